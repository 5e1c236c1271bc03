#pragma once
// The options of a kit button. The button keeps the caller's record and writes the size it
// computes back into it, so a second button built from the same record gets the same size.
#include <functional>
#include <optional>
#include <string>

#include "runtime/display/Event.h"

struct ButtonOptions {
  /// Called with the click event on every click; empty: a click does nothing.
  std::function<void(rt::Event&)> _function;
  std::optional<std::string> _label;
  /// The position in the parent; used only when both are given.
  std::optional<double> _x, _y;
  /// Skin size in pixels; computed from the label and the skin when missing.
  std::optional<int> _width, _height;
  std::optional<int> _labelIndent;
  /// "left", "center" (default) or "right": how the text sits in the label field.
  std::optional<std::string> _labelAlign;
  std::optional<double> _fontNudge;
  /// "left", "center" (default) or "right": where the skin lies about the button's origin.
  std::optional<std::string> _buttonAlign;
  /// Library class of the skin; "global" or missing: the settings' `_buttonAssets`.
  std::optional<std::string> _assets;
  std::optional<std::string> _instanceName;
  std::optional<bool> _static;
};
