/*
 * Turns the text of presentation attributes into colours, paints, matrices and a resolved
 * SvgStyle. resolveStyle() copies the parent's style, resets what is not inherited, then sends the
 * element's attributes and after them its style declarations through applyProperty(), which picks
 * a parser by property name. The parsers read numbers with SvgScanner and refuse other text
 * through badValue(), so faults surface as SvgSyntaxError, and applyProperty() puts the property's
 * name in front. parseTransform() stands apart from the style and composes one matrix. No state is
 * kept between calls.
 */
#include "runtime/assets/SvgStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "runtime/assets/AssetError.h"
#include "runtime/assets/SvgScanner.h"

namespace rt {

namespace {

// Names must be lower case, since parseColor() lowers its input before the lookup; rgb is laid out
// as 0xRRGGBB.
struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};

// The SVG 1.1 colour keywords, sorted for binary search.
constexpr std::array<NamedColor, 148> NAMED_COLORS{{
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
}};

// Returns a view into the same characters, so the result is valid no longer than the text behind
// s. Blank input gives an empty view.
std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Changes ASCII letters only, whatever the locale, and returns a copy that must stay alive while
// views into it are in use.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Returns -1 for a character that is no hex digit; test for it before converting to unsigned.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Quotes at most 40 characters, with control and non-ASCII bytes shown as '?'. Being noreturn, it
// can end a value-returning parser without a return statement after it.
[[noreturn]] void badValue(std::string_view what, std::string_view text) {
  std::string shown(text.substr(0, 40));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  throw SvgSyntaxError(std::string(what) + " '" + shown + "'");
}

/// One rgb() channel: 0..255 or a percentage.
uint32_t channel(SvgScanner& sc) {
  double v = sc.number();
  // 50% becomes 127.5 and rounds to 128. Values outside the range are clamped, not refused: 300
  // gives 255 and -5 gives 0.
  if (sc.consume('%')) v = v * 255.0 / 100.0;
  return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// "50%" gives 0.5 and "1.5" is clamped to 1, but text left over after the value throws.
double parseOpacity(std::string_view text) {
  SvgScanner sc(text);
  double v = sc.number();
  if (sc.consume('%')) v /= 100;
  if (!sc.atEnd()) sc.fail("unexpected text after the opacity");
  return std::clamp(v, 0.0, 1.0);
}

LineCap parseCap(std::string_view v) {
  if (v == "butt") return LineCap::Butt;
  if (v == "round") return LineCap::Round;
  if (v == "square") return LineCap::Square;
  badValue("unknown stroke-linecap", v);
}

LineJoin parseJoin(std::string_view v) {
  // The two newer SVG join names fall back to a plain mitre instead of failing the load.
  if (v == "miter" || v == "miter-clip" || v == "arcs") return LineJoin::Miter;
  if (v == "round") return LineJoin::Round;
  if (v == "bevel") return LineJoin::Bevel;
  badValue("unknown stroke-linejoin", v);
}

/// A length in px; "pt" is converted, other units are refused rather than guessed.
double parseLength(std::string_view text) {
  SvgScanner sc(text);
  double v = sc.number();
  // The unit is whatever the number left unread, so "12pt" yields 16 and "2em" is refused with the
  // whole value quoted.
  std::string_view unit = trim(text.substr(sc.position()));
  if (unit.empty() || unit == "px") return v;
  if (unit == "pt") return v * 4.0 / 3.0;
  badValue("unsupported length (use px)", text);
}

// Keeps the first family of a fallback list and strips one matching pair of quotes: "'Open Sans',
// Arial" gives Open Sans.
std::string firstFontFamily(std::string_view v) {
  std::string_view first = v.substr(0, v.find(','));
  first = trim(first);
  if (first.size() >= 2 && (first.front() == '\'' || first.front() == '"') && first.back() == first.front())
    first = first.substr(1, first.size() - 2);
  return std::string(first);
}

// Overwrites in s the field that belongs to one property. Names are compared exactly and in lower
// case; a name that matches no branch falls through without effect, so unknown style declarations
// are ignored, not refused.
void applyProperty(SvgStyle& s, const SvgStyle& parent, std::string_view name, std::string_view rawValue) {
  std::string_view v = trim(rawValue);
  // "!important" has no meaning with a single source of style.
  if (auto bang = v.find('!'); bang != std::string_view::npos) v = trim(v.substr(0, bang));
  if (v == "inherit") {
    // resolveStyle() has already reset opacity to 1, so inheriting it means copying the parent's
    // value back explicitly.
    if (name == "opacity") s.opacity = parent.opacity;
    return;
  }
  try {
    if (name == "fill")
      s.fill = parsePaint(v);
    else if (name == "stroke")
      s.stroke = parsePaint(v);
    else if (name == "fill-opacity")
      s.fillOpacity = parseOpacity(v);
    else if (name == "stroke-opacity")
      s.strokeOpacity = parseOpacity(v);
    else if (name == "opacity")
      s.opacity = parseOpacity(v);
    else if (name == "stroke-width")
      s.strokeWidth = std::max(0.0, parseLength(v));
    else if (name == "stroke-miterlimit")
      s.miterLimit = std::max(1.0, parseSvgNumber(v));
    else if (name == "stroke-linecap")
      s.cap = parseCap(v);
    else if (name == "stroke-linejoin")
      s.join = parseJoin(v);
    else if (name == "fill-rule") {
      if (v != "evenodd" && v != "nonzero") badValue("unknown fill-rule", v);
      s.evenOdd = v == "evenodd";
    } else if (name == "display")
      s.displayNone = v == "none";
    else if (name == "visibility")
      s.hidden = v == "hidden" || v == "collapse";
    else if (name == "font-family")
      s.fontFamily = firstFontFamily(v);
    else if (name == "font-size")
      s.fontSize = std::max(0.0, parseLength(v));
    else if (name == "font-weight") {
      // bolder and lighter are taken as plain bold and normal, not relative to the parent. Numeric
      // weights split at 600: 700 is bold, 500 is not.
      if (v == "bold" || v == "bolder")
        s.bold = true;
      else if (v == "normal" || v == "lighter")
        s.bold = false;
      else
        s.bold = parseSvgNumber(v) >= 600;
    } else if (name == "font-style")
      s.italic = v == "italic" || v == "oblique";
    else if (name == "stop-color")
      s.stopColor = parseColor(v);
    else if (name == "stop-opacity")
      s.stopOpacity = parseOpacity(v);
  } catch (const SvgSyntaxError& e) {
    // The parsers do not know which property they serve, so the name is added here, as in
    // "stroke-width: unsupported length (use px) '2em'".
    throw SvgSyntaxError(std::string(name) + ": " + e.what());
  }
}

// The attribute names resolveStyle() looks up. A new property needs an entry here as well as a
// branch in applyProperty(); with the branch alone it would work from style declarations but not
// as an attribute.
constexpr std::array<std::string_view, 18> STYLE_PROPERTIES{"fill",
                                                            "stroke",
                                                            "fill-opacity",
                                                            "stroke-opacity",
                                                            "opacity",
                                                            "stroke-width",
                                                            "stroke-miterlimit",
                                                            "stroke-linecap",
                                                            "stroke-linejoin",
                                                            "fill-rule",
                                                            "display",
                                                            "visibility",
                                                            "font-family",
                                                            "font-size",
                                                            "font-weight",
                                                            "font-style",
                                                            "stop-color",
                                                            "stop-opacity"};

}  // namespace

SvgColor parseColor(std::string_view text) {
  std::string_view t = trim(text);
  if (t.empty()) badValue("empty colour", text);
  if (t.front() == '#') {
    std::string_view h = t.substr(1);
    if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) badValue("bad colour", text);
    uint32_t digits[8] = {};
    for (size_t i = 0; i < h.size(); ++i) {
      int d = hexDigit(h[i]);
      if (d < 0) badValue("bad colour", text);
      digits[i] = static_cast<uint32_t>(d);
    }
    bool shortForm = h.size() <= 4;
    // A short-form digit stands for itself doubled, and times 17 does that: #f80 gives 255, 136,
    // 0, the same as #ff8800.
    auto byte = [&](int i) { return shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1]; };
    SvgColor c{(byte(0) << 16) | (byte(1) << 8) | byte(2), 1};
    // With 4 or 8 digits the last channel is alpha: #ff000080 gives 128 / 255, about 0.502.
    if (h.size() == 4 || h.size() == 8) c.alpha = byte(3) / 255.0;
    return c;
  }
  std::string name = lower(t);
  if (name.rfind("rgb(", 0) == 0 || name.rfind("rgba(", 0) == 0) {
    // The scanner views the characters of name, not a copy, so name must live until the closing
    // bracket has been checked.
    SvgScanner sc(std::string_view(name).substr(name.find('(') + 1));
    uint32_t r = channel(sc);
    sc.skipSeparator();
    uint32_t g = channel(sc);
    sc.skipSeparator();
    uint32_t b = channel(sc);
    double a = 1;
    sc.skipSpace();
    // No skipSeparator() after blue, because it would swallow the comma that announces an alpha
    // value. Both "rgb(1,2,3,50%)" and "rgb(1 2 3 / 50%)" give 0.5, while a fourth number after a
    // mere space fails at the bracket test.
    if (sc.consume(',') || sc.consume('/')) {
      a = sc.number();
      if (sc.consume('%')) a /= 100;
      a = std::clamp(a, 0.0, 1.0);
    }
    if (!sc.consume(')') || !sc.atEnd()) badValue("bad colour", text);
    return {(r << 16) | (g << 8) | b, a};
  }
  if (name == "transparent") return {0, 0};
  // lower_bound gives the first entry not below name, which need not be equal: "redd" lands on
  // "rosybrown". Hence the comparison that follows. An entry added out of order could make this
  // search miss existing names.
  auto it = std::lower_bound(NAMED_COLORS.begin(), NAMED_COLORS.end(), name,
                             [](const NamedColor& c, const std::string& n) { return c.name < n; });
  if (it != NAMED_COLORS.end() && it->name == name) return {it->rgb, 1};
  badValue("unknown colour", text);
}

SvgPaint parsePaint(std::string_view text) {
  std::string_view t = trim(text);
  if (t == "none") return {};
  // "url('#g1')" gives the id g1. Whether such a gradient exists is not checked here, and text
  // after the closing bracket is not read, so a fallback colour there has no effect.
  if (t.rfind("url(", 0) == 0) {
    size_t close = t.find(')');
    if (close == std::string_view::npos) badValue("bad paint", text);
    std::string_view ref = trim(t.substr(4, close - 4));
    if (ref.size() >= 2 && (ref.front() == '\'' || ref.front() == '"') && ref.back() == ref.front())
      ref = ref.substr(1, ref.size() - 2);
    if (ref.empty() || ref.front() != '#') badValue("only local gradients (url(#id)) are supported, not", text);
    return {SvgPaint::Kind::Url, {}, std::string(ref.substr(1))};
  }
  // SvgStyle holds no current colour to refer to, so this keyword becomes opaque black.
  if (t == "currentColor") return {SvgPaint::Kind::Color, {0, 1}, {}};
  return {SvgPaint::Kind::Color, parseColor(t), {}};
}

// Folds the list into one matrix from left to right, starting from the identity. For "translate(10
// 5) scale(2)" the point (1, 1) is first scaled to (2, 2), then moved to (12, 7). An empty list
// returns the identity.
Matrix parseTransform(std::string_view text) {
  SvgScanner sc(text);
  Matrix total;
  while (!sc.atEnd()) {
    std::string_view fn = sc.word();
    if (fn.empty()) sc.fail("expected a transform function");
    if (!sc.consume('(')) sc.fail("expected '(' after " + std::string(fn));
    double args[6];
    int n = 0;
    // An unclosed list still ends the loop: at the end of the text number() throws.
    while (!sc.consume(')')) {
      // Tested before the write below, since args has room for six values.
      if (n == 6) sc.fail("too many arguments to " + std::string(fn));
      args[n++] = sc.number();
      sc.skipSeparator();
    }
    // Entries of args beyond n are uninitialised, so each branch must check its count before it
    // reads them.
    auto want = [&](int lo, int hi) {
      if (n < lo || n > hi) sc.fail("wrong number of arguments to " + std::string(fn));
    };
    Matrix m;
    if (fn == "matrix") {
      want(6, 6);
      m = {args[0], args[1], args[2], args[3], args[4], args[5]};
    } else if (fn == "translate") {
      want(1, 2);
      m = Matrix::translation(args[0], n == 2 ? args[1] : 0);
    } else if (fn == "scale") {
      want(1, 2);
      // A single argument scales both axes alike, whereas a single argument to translate leaves y
      // at 0.
      m = Matrix::scaling(args[0], n == 2 ? args[1] : args[0]);
    } else if (fn == "rotate") {
      if (n != 1 && n != 3) sc.fail("wrong number of arguments to rotate");
      double r = args[0] * std::numbers::pi / 180, cs = std::cos(r), sn = std::sin(r);
      m = {cs, sn, -sn, cs, 0, 0};
      // Turning about a centre moves the centre to the origin, rotates, and moves it back. With
      // rotate(90, 2, 2) the point (3, 2) goes to (1, 0), then (0, 1), then (2, 3).
      if (n == 3) m = Matrix::translation(-args[1], -args[2]).then(m).then(Matrix::translation(args[1], args[2]));
    } else if (fn == "skewX") {
      want(1, 1);
      m = {1, 0, std::tan(args[0] * std::numbers::pi / 180), 1, 0, 0};
    } else if (fn == "skewY") {
      want(1, 1);
      m = {1, std::tan(args[0] * std::numbers::pi / 180), 0, 1, 0, 0};
    } else {
      sc.fail("unknown transform function '" + std::string(fn) + "'");
    }
    // Listed first is applied last: the new one applies to points before what came before.
    total = m.then(total);
    sc.skipSeparator();
  }
  // Each argument is within the limit, but results need not be: two scale(100000) in a row
  // multiply to 1e10, and the tangent in skewX(90) comes out near 1.6e16.
  for (double v : {total.a, total.b, total.c, total.d, total.tx, total.ty})
    if (!std::isfinite(v) || std::abs(v) > SvgScanner::MAX_MAGNITUDE) throw SvgSyntaxError("transform out of range");
  return total;
}

// Blank declarations, such as the one after a final semicolon, are skipped; other text without a
// colon throws. When a property is repeated, the later value replaces the earlier one.
std::map<std::string, std::string, std::less<>> parseStyleDeclarations(std::string_view style) {
  std::map<std::string, std::string, std::less<>> out;
  while (!style.empty()) {
    size_t semi = style.find(';');
    std::string_view decl = style.substr(0, semi);
    style = semi == std::string_view::npos ? std::string_view{} : style.substr(semi + 1);
    size_t colon = decl.find(':');
    if (colon == std::string_view::npos) {
      if (!trim(decl).empty()) badValue("bad style declaration", decl);
      continue;
    }
    // Names are lowered to match applyProperty(), but values keep their case because gradient ids
    // and font names depend on it. The first colon splits, so a value may contain further colons.
    std::string name = lower(trim(decl.substr(0, colon)));
    out[name] = std::string(trim(decl.substr(colon + 1)));
  }
  return out;
}

SvgStyle resolveStyle(const SvgStyle& parent, const std::map<std::string, std::string, std::less<>>& attributes) {
  SvgStyle s = parent;
  // These fields describe the element itself. Left in the copy, a parent's opacity of 0.5 would
  // appear again on each child. It also follows that a child's style does not show that its parent
  // has display none; empty stop values mean the element did not set them.
  s.opacity = 1;
  s.displayNone = false;
  s.stopColor.reset();
  s.stopOpacity.reset();
  for (std::string_view prop : STYLE_PROPERTIES) {
    if (auto it = attributes.find(prop); it != attributes.end()) applyProperty(s, parent, prop, it->second);
  }
  // Runs after the attributes so that a style declaration wins over an attribute of the same name.
  // The map yields declarations in name order, not as written, which is harmless because each
  // property writes a field of its own.
  if (auto it = attributes.find("style"); it != attributes.end())
    for (const auto& [name, value] : parseStyleDeclarations(it->second)) applyProperty(s, parent, name, value);
  return s;
}

}  // namespace rt
