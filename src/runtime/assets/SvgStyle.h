#pragma once
// Presentation values of the artwork: colours, paints, transform lists, and the inherited
// style of an element (its attributes and its style="..." declarations over its parent's).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/display/Geom.h"
#include "runtime/display/Graphics.h"

namespace rt {

struct SvgColor {
  uint32_t rgb = 0;
  double alpha = 1;  // from rgba() or #rrggbbaa; 1 otherwise
  friend bool operator==(const SvgColor&, const SvgColor&) = default;
};

/// #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(), rgba(), and the SVG colour keywords; throws SvgSyntaxError.
SvgColor parseColor(std::string_view text);

/// A fill or stroke: none, a colour, or a gradient by id.
struct SvgPaint {
  enum class Kind : uint8_t { None, Color, Url } kind = Kind::None;
  SvgColor color;
  std::string url;  // gradient id without '#'
};
SvgPaint parsePaint(std::string_view text);

/// A transform list ("translate(10 5) rotate(30, 2, 2) skewX(4)"); the first one listed is
/// applied last, as in SVG. Throws SvgSyntaxError.
Matrix parseTransform(std::string_view text);

/// The inherited presentation properties of an element.
struct SvgStyle {
  SvgPaint fill{SvgPaint::Kind::Color, {0, 1}, {}};
  SvgPaint stroke;
  double fillOpacity = 1, strokeOpacity = 1, strokeWidth = 1, miterLimit = 4;
  bool evenOdd = false;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  std::string fontFamily = "Quicksand";
  double fontSize = 16;
  bool bold = false, italic = false;
  bool hidden = false;  // visibility="hidden"
  // Properties that are not inherited, read per element.
  double opacity = 1;
  bool displayNone = false;
  std::optional<double> stopOpacity;
  std::optional<SvgColor> stopColor;
};

/// The style of an element: `parent`'s inherited part, then its presentation attributes
/// (`attributes`, by name), then the declarations of its style attribute. Throws SvgSyntaxError
/// naming the property whose value is bad.
SvgStyle resolveStyle(const SvgStyle& parent, const std::map<std::string, std::string, std::less<>>& attributes);

/// Splits "a: b; c: d" into properties.
std::map<std::string, std::string, std::less<>> parseStyleDeclarations(std::string_view style);

}  // namespace rt
