#pragma once
// The options of a high-score component; the component writes the default `_type` back.
#include <optional>
#include <string>
#include <variant>

struct ScoreOptions {
  /// The final score.
  std::optional<double> _score;
  /// "local" (default): the table on the device; "global": the portal's server.
  std::optional<std::string> _type;
  /// `_vPadding` and `_hPadding` of every dialog; the window's own defaults when missing.
  std::optional<int> _windowPadding;
  /// The root goes to this frame (number or label) and stops when the player closes a dialog.
  std::optional<std::variant<int, std::string>> _onCloseGotoFrame;
};
