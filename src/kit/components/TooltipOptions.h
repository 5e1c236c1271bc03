#pragma once
// The options of a tooltip. The tooltip keeps the caller's record and writes its padding and
// computed size back into it.
#include <optional>
#include <string>

struct TooltipOptions {
  /// The text, HTML-styled.
  std::optional<std::string> _body;
  /// The top-left corner in the parent.
  std::optional<double> _x, _y;
  /// True: at every tick the bottom-left corner moves to the pointer.
  std::optional<bool> _followMouse;
  /// Library class of the skin; "global" or missing: the settings' `_tooltipAssets`.
  std::optional<std::string> _assets;
  /// Written by the tooltip: always 5, whatever the caller put here.
  std::optional<double> _padding;
  /// Written by the tooltip: the frame's size in pixels.
  std::optional<double> _width, _height;
};
