/*
 * Collects the gradient elements of a document and turns them into runtime gradients when a shape
 * asks for one. add() keeps the geometry as text, because its meaning depends on the units and on
 * values inherited through href, and a gradient may refer to one that comes later. resolve()
 * follows the href chain, fills in defaults, reads the numbers and builds the matrix from gradient
 * space to the shape's space. It works on copies, so one definition can serve many shapes.
 */
#include "runtime/assets/SvgGradients.h"

#include <cmath>
#include <pugixml.hpp>

#include "runtime/assets/AssetError.h"
#include "runtime/assets/SvgScanner.h"
#include "runtime/assets/SvgStyle.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {

constexpr int MAX_HREF_CHAIN = 16;
// Percentages in user-space units are of the viewport, which for our artwork is the stage.
constexpr double VIEW_W = Stage::DEFAULT_WIDTH, VIEW_H = Stage::DEFAULT_HEIGHT;

std::string hrefOf(const pugi::xml_node& n) {
  // Gives the bare id: "#a" becomes "a". A lone "#" or a reference into another document gives an
  // empty string, which ends the chain in resolve().
  const char* h = n.attribute("href").value();
  if (!*h) h = n.attribute("xlink:href").value();
  std::string s = h;
  return s.size() > 1 && s[0] == '#' ? s.substr(1) : std::string();
}

/// A coordinate: a number, or a percentage (a fraction of `percentOf`).
double coordinate(const std::string& text, double percentOf, const char* name) {
  try {
    SvgScanner sc(text);
    // Takes "12", "12px" or "50%". The scanner must be at the end afterwards, so trailing text is
    // an error and not silently dropped.
    double v = sc.number();
    if (sc.consume('%'))
      v = v / 100 * percentOf;
    else if (sc.peek() == 'p') {
      sc.advance();
      if (!sc.consume('x')) sc.fail("unsupported unit");
    }
    if (!sc.atEnd()) sc.fail("unexpected text");
    return v;
  } catch (const SvgSyntaxError& e) {
    throw SvgSyntaxError(std::string(name) + ": " + e.what());
  }
}

}  // namespace

void SvgGradients::add(const pugi::xml_node& node) {
  Def d;
  d.radial = std::string_view(node.name()) == "radialGradient";
  for (const char* a :
       {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy", "gradientUnits", "gradientTransform", "spreadMethod"})
    if (auto at = node.attribute(a)) d.attrs[a] = at.value();
  d.href = hrefOf(node);
  double last = 0;
  for (auto stop : node.children("stop")) {
    std::map<std::string, std::string, std::less<>> attrs;
    for (auto at : stop.attributes()) attrs[at.name()] = at.value();
    SvgStyle st = resolveStyle(SvgStyle{}, attrs);
    double offset = 0;
    if (auto at = stop.attribute("offset")) {
      try {
        SvgScanner sc(at.value());
        offset = sc.number();
        if (sc.consume('%')) offset /= 100;
        if (!sc.atEnd()) sc.fail("unexpected text");
      } catch (const SvgSyntaxError& e) {
        throw SvgSyntaxError(std::string("stop offset: ") + e.what());
      }
    }
    // Offsets are clamped to 0..1 and never go back, as SVG asks.
    offset = std::max(last, std::clamp(offset, 0.0, 1.0));
    last = offset;
    SvgColor c = st.stopColor.value_or(SvgColor{});
    d.stops.push_back({offset, c.rgb, c.alpha * st.stopOpacity.value_or(1.0)});
  }
  // A later gradient with the same id replaces the earlier one.
  _defs[node.attribute("id").value()] = std::move(d);
}

std::optional<Gradient> SvgGradients::resolve(const std::string& id, const Rect& bbox, const Matrix& userToShape,
                                              double alpha) const {
  auto it = _defs.find(id);
  if (it == _defs.end()) throw SvgSyntaxError("unknown gradient '#" + id + "'");
  // Attributes and stops not given are taken from the gradient named by href, and so on up.
  const Def& self = it->second;
  // Starts from the gradient's own attributes; emplace() below never overwrites, so the nearest
  // gradient in the chain wins. Stops are inherited as a whole list, from the first gradient that
  // has any.
  std::map<std::string, std::string> attrs = self.attrs;
  const std::vector<GradientStop>* stops = self.stops.empty() ? nullptr : &self.stops;
  const Def* cur = &self;
  for (int hops = 0; !cur->href.empty(); ++hops) {
    // Sixteen links are followed; a seventeenth, or a circle, ends here.
    if (hops == MAX_HREF_CHAIN) throw SvgSyntaxError("gradient '#" + id + "': href chain is circular or too long");
    auto next = _defs.find(cur->href);
    if (next == _defs.end())
      throw SvgSyntaxError("gradient '#" + id + "' refers to unknown gradient '#" + cur->href + "'");
    cur = &next->second;
    for (const auto& [k, v] : cur->attrs) attrs.emplace(k, v);
    if (!stops && !cur->stops.empty()) stops = &cur->stops;
  }
  if (!stops) return std::nullopt;

  auto attr = [&](const char* name) -> const std::string* {
    auto a = attrs.find(name);
    return a == attrs.end() ? nullptr : &a->second;
  };
  bool userSpace = attr("gradientUnits") && *attr("gradientUnits") == "userSpaceOnUse";
  // Box units would squeeze a flat shape's gradient to nothing, so it paints none. User-space
  // units do not depend on the box.
  if (!userSpace && (bbox.width <= 0 || bbox.height <= 0)) return std::nullopt;
  auto coord = [&](const char* name, const char* fallback, bool horizontal) {
    const std::string* v = attr(name);
    std::string text = v ? *v : fallback;
    return coordinate(text, userSpace ? (horizontal ? VIEW_W : VIEW_H) : 1.0, name);
  };

  Gradient g;
  // The kind comes from the gradient itself and is never inherited, so a radial gradient can
  // borrow the stops of a linear one.
  g.type = self.radial ? Gradient::Type::Radial : Gradient::Type::Linear;
  if (const std::string* s = attr("spreadMethod")) {
    if (*s == "reflect")
      g.spread = Gradient::Spread::Reflect;
    else if (*s == "repeat")
      g.spread = Gradient::Spread::Repeat;
    else if (*s != "pad")
      throw SvgSyntaxError("unknown spreadMethod '" + *s + "'");
  }
  if (self.radial) {
    double cx = coord("cx", "50%", true), cy = coord("cy", "50%", false);
    double r = coord("r", "50%", true);
    if (r < 0) throw SvgSyntaxError("negative gradient radius");
    // A missing focal coordinate follows the centre as resolved above, inherited values included.
    double fx = attr("fx") ? coord("fx", "", true) : cx, fy = attr("fy") ? coord("fy", "", false) : cy;
    g.center = {cx, cy};
    g.focal = {fx, fy};
    g.radius = r;
  } else {
    g.p0 = {coord("x1", "0%", true), coord("y1", "0%", false)};
    g.p1 = {coord("x2", "100%", true), coord("y2", "0%", false)};
  }
  Matrix m;
  if (const std::string* t = attr("gradientTransform")) {
    try {
      m = parseTransform(*t);
    } catch (const SvgSyntaxError& e) {
      throw SvgSyntaxError(std::string("gradientTransform: ") + e.what());
    }
  }
  // Order matters: first the gradient's own transform, then the unit square onto the box, then the
  // shape's transform. With a box of 200 by 100 at (10,20), the unit point (0.5, 0) lands on (110,
  // 20).
  if (!userSpace) m = m.then(Matrix{bbox.width, 0, 0, bbox.height, bbox.x, bbox.y});
  g.matrix = m.then(userToShape);
  g.stops = *stops;
  for (auto& s : g.stops) s.alpha *= alpha;
  return g;
}

}  // namespace rt
