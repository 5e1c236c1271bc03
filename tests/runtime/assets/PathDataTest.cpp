// Path data and value syntax of the artwork: what each attribute string turns into, and the
// messages for strings that are wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "runtime/assets/AssetError.h"
#include "runtime/assets/PathData.h"
#include "runtime/assets/SvgStyle.h"

namespace {

/// "M10,-5 L20,30 Q.. C.. Z" with numbers rounded to 3 decimals, for readable expectations.
std::string show(const std::vector<rt::PathCmd>& cmds) {
  std::ostringstream out;
  auto n = [&](double v) {
    double r = std::round(v * 1000) / 1000;
    // A small negative such as -0.0004 rounds to -0, which would print as "-0"; this makes it a
    // plain 0.
    out << (r == 0 ? 0.0 : r);
  };
  auto pt = [&](double x, double y) {
    n(x);
    out << ',';
    n(y);
  };
  for (size_t i = 0; i < cmds.size(); ++i) {
    const auto& c = cmds[i];
    if (i) out << ' ';
    switch (c.op) {
      case rt::PathOp::Move:
        out << 'M';
        pt(c.x1, c.y1);
        break;
      case rt::PathOp::Line:
        out << 'L';
        pt(c.x1, c.y1);
        break;
      case rt::PathOp::Quad:
        out << 'Q';
        pt(c.x1, c.y1);
        out << ' ';
        pt(c.x2, c.y2);
        break;
      case rt::PathOp::Cubic:
        out << 'C';
        pt(c.x1, c.y1);
        out << ' ';
        pt(c.x2, c.y2);
        out << ' ';
        pt(c.x3, c.y3);
        break;
      case rt::PathOp::Close:
        out << 'Z';
        break;
    }
  }
  return out.str();
}

struct PathCase {
  const char* d;
  const char* expected;
};

// Relative commands, shorthands and repeated pairs must all come out as absolute commands. A sign
// or a second point can end a number, and pairs after a move are lines. S mirrors the last control
// point: 3,4 about 5,6 gives 7,8. T does the same: 5,5 about 10,0 gives 15,-5. With no curve
// before them, both use the current point. Drawing after Z starts with a new move to the subpath's
// start. An arc with a zero radius becomes a line, and one that ends where it starts vanishes.
TEST(PathData, ParsesCommandsToAbsoluteOnes) {
  const PathCase cases[] = {
      {"M10-5L20,30", "M10,-5 L20,30"},
      {"m10 10 20 0 0 20z", "M10,10 L30,10 L30,30 Z"},
      {"M10 10 20 20 30 10", "M10,10 L20,20 L30,10"},
      {"M0 0H10V10h-5v-5", "M0,0 L10,0 L10,10 L5,10 L5,5"},
      {"M0 0C1 2 3 4 5 6S9 10 11 12", "M0,0 C1,2 3,4 5,6 C7,8 9,10 11,12"},
      {"M0 0S5 5 10 0", "M0,0 C0,0 5,5 10,0"},
      {"M0 0c1 1 2 2 3 3s1 1 2 2", "M0,0 C1,1 2,2 3,3 C4,4 4,4 5,5"},
      {"M0 0Q5 5 10 0T20 0", "M0,0 Q5,5 10,0 Q15,-5 20,0"},
      {"M0 0q5 5 10 0t10 0", "M0,0 Q5,5 10,0 Q15,-5 20,0"},
      {"M0 0T10 0", "M0,0 Q0,0 10,0"},
      {"M1e1,2E-1l.5.5", "M10,0.2 L10.5,0.7"},
      {"M-1.5-.5-2.5e0+3", "M-1.5,-0.5 L-2.5,3"},
      {"M0 0L10 0Z l5 5", "M0,0 L10,0 Z M0,0 L5,5"},
      {"M5 5l5 0zm1 1l1 1", "M5,5 L10,5 Z M6,6 L7,7"},
      {"M0 0A0 10 0 0 1 20 0", "M0,0 L20,0"},
      {"M0 0A10 10 0 0 1 0 0", "M0,0"},
      {"  M 1 , 2 \n L 3 4 ", "M1,2 L3,4"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(show(rt::parsePathData(c.d)), c.expected) << c.d;
}

/// Points of a cubic at t.
rt::Point at(rt::Point p0, const rt::PathCmd& c, double t) {
  double mt = 1 - t;
  // The four Bernstein weights, which add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and
  // 0.125.
  double a = mt * mt * mt, b = 3 * mt * mt * t, cc = 3 * mt * t * t, d = t * t * t;
  return {a * p0.x + b * c.x1 + cc * c.x2 + d * c.x3, a * p0.y + b * c.y1 + cc * c.y2 + d * c.y3};
}

// Checks the cubics by sampling them, not by comparing control points, so any good approximation
// of the ellipse passes.
TEST(PathData, ArcsBecomeCubicsOnTheEllipse) {
  struct ArcCase {
    const char* d;
    rt::Point centre;
    double rx, ry;
    double rotation;  // radians
    // One cubic covers at most a quarter turn here, so a half turn takes 2 and the three-quarter
    // turn takes 3.
    size_t segments;
    rt::Point mid;  // a point the arc must pass through at its middle
  };
  // The first two differ in the sweep flag alone, which picks the side: through y -10 or y 10. In
  // "0120" the two flags are single digits, so it reads as 0, 1 and 20. The too small radii of 1
  // grow to 10, half the distance between the endpoints.
  const ArcCase cases[] = {
      {"M0 0A10 10 0 0 1 20 0", {10, 0}, 10, 10, 0, 2, {10, -10}},
      {"M0 0A10 10 0 0 0 20 0", {10, 0}, 10, 10, 0, 2, {10, 10}},
      {"M0 0a10 10 0 0120 0", {10, 0}, 10, 10, 0, 2, {10, -10}},
      // Radii too small for the endpoints grow until the arc fits.
      {"M0 0A1 1 0 0 1 20 0", {10, 0}, 10, 10, 0, 2, {10, -10}},
      {"M10 0A10 5 0 1 0 0 5", {0, 0}, 10, 5, 0, 3, {-10, 0}},
      {"M0 0A20 10 90 0 1 0 40", {0, 20}, 20, 10, 3.14159265358979 / 2, 2, {10, 20}},
  };
  for (const auto& c : cases) {
    auto cmds = rt::parsePathData(c.d);
    // One more than the segments, for the move at the start.
    ASSERT_EQ(cmds.size(), c.segments + 1) << c.d;
    // A cubic command doesn't hold its own start, so pen carries the end of the one before.
    rt::Point pen{cmds[0].x1, cmds[0].y1};
    double rot = c.rotation;
    bool passes = false;
    for (size_t i = 1; i < cmds.size(); ++i) {
      ASSERT_EQ(cmds[i].op, rt::PathOp::Cubic) << c.d;
      for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        rt::Point p = at(pen, cmds[i], t) - c.centre;
        // Back into the ellipse's own axes, where it is x²/rx² + y²/ry² = 1.
        double ex = p.x * std::cos(rot) + p.y * std::sin(rot), ey = -p.x * std::sin(rot) + p.y * std::cos(rot);
        // A cubic can't follow an ellipse exactly. For a quarter turn the error is about 0.0003 of
        // the radius, within this tolerance.
        EXPECT_NEAR(std::hypot(ex / c.rx, ey / c.ry), 1.0, 1e-3) << c.d;
        // The middle points lie where two cubics join, so the samples at t = 0 and t = 1 hit them
        // almost exactly.
        if ((at(pen, cmds[i], t) - c.mid).length() < 1e-6) passes = true;
      }
      pen = {cmds[i].x3, cmds[i].y3};
    }
    EXPECT_TRUE(passes) << c.d << " does not pass through its middle point";
  }
}

// Positions count from 1, so in "M10" the missing number is at character 4, just past the end. The
// words nan and inf must be refused even though the standard number parsers accept them.
TEST(PathData, RefusesBadStringsNamingThePosition) {
  struct BadCase {
    const char* d;
    const char* message;
  };
  const BadCase cases[] = {
      {"L10 10", "path data must begin with a move (M or m) at character 1"},
      {"10 10", "path data must begin with a move (M or m) at character 1"},
      {"M10", "expected a number at character 4 (end of text)"},
      {"M10 10 Lx 5", "expected a number at character 9 ('x 5')"},
      {"M10 10 K 5", "expected a path command or a number at character 8"},
      {"M1e999 0", "number out of range at character 2"},
      {"M0 0 A10 10 0 2 1 5 5", "expected an arc flag (0 or 1) at character 15"},
      {"M0 0 Z 5", "numbers after a close (Z) need a command"},
      {"M0 0 L1 nan", "expected a number"},
      {"M0 0 L1 inf", "expected a number"},
  };
  for (const auto& c : cases) {
    try {
      rt::parsePathData(c.d);
      ADD_FAILURE() << c.d << " was accepted";
    } catch (const rt::SvgSyntaxError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.d << ": " << e.what();
    }
  }
}

TEST(SvgValues, ParsesColours) {
  struct ColorCase {
    const char* text;
    uint32_t rgb;
    double alpha;
  };
  // Short forms double each digit: #abc is AABBCC, and the 8 of #f008 is 88, or 136 of 255. Half
  // of 255 is 127.5 and rounds up to 80 in hex. Parts out of range are clamped, 300 to 255 and -5
  // to 0.
  const ColorCase cases[] = {
      {"#5A3A31", 0x5A3A31, 1},          {"#abc", 0xAABBCC, 1},
      {"#F2DA91", 0xF2DA91, 1},          {"#00000080", 0, 128 / 255.0},
      {"#f008", 0xFF0000, 136 / 255.0},  {"red", 0xFF0000, 1},
      {" MintCream ", 0xF5FFFA, 1},      {"rgb(255, 0, 10)", 0xFF000A, 1},
      {"rgb(100%,0%,50%)", 0xFF0080, 1}, {"rgba(0,0,0,0.5)", 0, 0.5},
      {"rgb(300,-5,0)", 0xFF0000, 1},    {"transparent", 0, 0},
  };
  for (const auto& c : cases) {
    rt::SvgColor got = rt::parseColor(c.text);
    EXPECT_EQ(got.rgb, c.rgb) << c.text;
    EXPECT_NEAR(got.alpha, c.alpha, 1e-9) << c.text;
  }
  for (const char* bad : {"", "#12", "#ggg", "#12345", "reddish", "rgb(1,2)", "rgb(1,2,3", "url(#x)"})
    EXPECT_THROW(rt::parseColor(bad), rt::SvgSyntaxError) << bad;
}

// Quotes and the # are dropped from the reference, and a fallback colour after it leaves the url
// unchanged. A reference into another file is refused.
TEST(SvgValues, ParsesPaints) {
  EXPECT_EQ(rt::parsePaint("none").kind, rt::SvgPaint::Kind::None);
  EXPECT_EQ(rt::parsePaint("url(#shine)").url, "shine");
  EXPECT_EQ(rt::parsePaint("url('#shine') red").url, "shine");
  EXPECT_EQ(rt::parsePaint("#010203").color.rgb, 0x010203u);
  EXPECT_THROW(rt::parsePaint("url(other.svg#shine)"), rt::SvgSyntaxError);
}

TEST(SvgValues, ParsesTransformListsFirstAppliedLast) {
  struct TransformCase {
    const char* text;
    rt::Point in, out;
  };
  // The rightmost transform meets the point first: for "translate(10,20) scale(2)", 1,1 becomes
  // 2,2 and then 12,22. A rotation with a centre turns the offset from it: 11,0 is 1,0 away from
  // 10,0, which turns to 0,1 and gives 10,1. The matrix runs column by column: x = 1 + 3 + 5 = 9
  // and y = 2 + 4 + 6 = 12.
  const TransformCase cases[] = {
      {"translate(10,20)", {1, 1}, {11, 21}},
      {"translate(10)", {1, 1}, {11, 1}},
      {"scale(2)", {1, 3}, {2, 6}},
      {"scale(2 -1)", {1, 3}, {2, -3}},
      {"translate(10,20) scale(2)", {1, 1}, {12, 22}},
      {"scale(2) translate(10,20)", {1, 1}, {22, 42}},
      {"rotate(90)", {1, 0}, {0, 1}},
      {"rotate(90, 10, 0)", {11, 0}, {10, 1}},
      {"rotate(90 10 0)", {10, 0}, {10, 0}},
      {"skewX(45)", {0, 1}, {1, 1}},
      {"skewY(45)", {1, 0}, {1, 1}},
      {"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
      {"translate(1,1),scale(2)", {1, 1}, {3, 3}},
      {" ", {4, 5}, {4, 5}},
  };
  for (const auto& c : cases) {
    rt::Point p = rt::parseTransform(c.text).apply(c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.text;
    EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.text;
  }
  // Covers a missing bracket, an unknown or missing name, wrong counts of numbers and one too
  // large for a double. A rotation takes one number or three, not two.
  for (const char* bad : {"translate(1", "shift(1)", "matrix(1 2 3)", "rotate(1 2)", "scale()", "scale(1e999)",
                          "translate(1 2 3 4 5 6 7)", "(1)"})
    EXPECT_THROW(rt::parseTransform(bad), rt::SvgSyntaxError) << bad;
}

// The first argument is the style to inherit from, with {} standing for the defaults. The child's
// fill is given twice, and the value in its style attribute wins over the plain one.
TEST(SvgValues, StyleAttributesInheritAndTheStyleAttributeWins) {
  rt::SvgStyle parent = rt::resolveStyle({}, {{"fill", "#111111"}, {"stroke-width", "3"}, {"opacity", "0.5"}});
  rt::SvgStyle child = rt::resolveStyle(parent, {{"fill", "#222222"}, {"style", "fill: #333333; stroke:blue"}});
  EXPECT_EQ(child.fill.color.rgb, 0x333333u);
  EXPECT_EQ(child.stroke.color.rgb, 0x0000FFu);
  EXPECT_EQ(child.strokeWidth, 3);  // inherited
  EXPECT_EQ(child.opacity, 1);      // group opacity is not inherited
  EXPECT_EQ(parent.opacity, 0.5);
  rt::SvgStyle defaults = rt::resolveStyle({}, {});
  EXPECT_EQ(defaults.fill.kind, rt::SvgPaint::Kind::Color);  // black
  EXPECT_EQ(defaults.stroke.kind, rt::SvgPaint::Kind::None);
  EXPECT_FALSE(defaults.evenOdd);
  // A bad value must throw wherever it stands, inside a style attribute or as an attribute of its
  // own.
  EXPECT_THROW(rt::resolveStyle({}, {{"style", "fill: #12"}}), rt::SvgSyntaxError);
  EXPECT_THROW(rt::resolveStyle({}, {{"stroke-width", "1em"}}), rt::SvgSyntaxError);
  EXPECT_THROW(rt::resolveStyle({}, {{"fill-rule", "odd"}}), rt::SvgSyntaxError);
}

}  // namespace
