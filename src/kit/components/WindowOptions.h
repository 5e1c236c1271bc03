#pragma once
// The options of a dialog window and of the buttons in its button row. The window keeps
// the caller's record and writes its defaults and computed height back into it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Event.h"

struct WindowButton {
  /// "close": the close button in the corner; "playmoregames": the kit's button logo;
  /// any other text: a labelled kit button.
  std::optional<std::string> _label;
  /// The click action; for "close" it runs (with no event) before the window closes.
  std::function<void(rt::Event*)> _function;
  /// A labelled button that also closes the window, before its action runs.
  std::optional<bool> _closeWindow;
  std::optional<std::string> _assets;
  std::optional<double> _fontNudge;
  /// For "playmoregames": the logo's `_medium`.
  std::optional<std::string> _medium;
};

struct WindowOptions {
  std::optional<std::string> _title;
  /// HTML text of the body.
  std::optional<std::string> _body;
  std::optional<int> _width;
  std::optional<int> _vPadding;
  /// Replaces `_vPadding` when given (the vertical padding only).
  std::optional<int> _padding;
  std::optional<int> _hPadding;
  /// Replaces `_hPadding` when given.
  std::optional<int> _hpadding;
  std::optional<std::vector<WindowButton>> _buttons;
  std::optional<int> _textToButtonsDistance;
  std::optional<int> _vContentNudge, _hContentNudge;
  /// Library class of the skin; "global" or missing: the settings' `_windowAssets`.
  std::optional<std::string> _assets;
  std::optional<std::string> _instanceName;
  std::optional<std::string> _label;
  /// Written by the window: the frame's height.
  std::optional<int> _height;
};
