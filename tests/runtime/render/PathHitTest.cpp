// The display's own path geometry answers hit tests as the rasteriser draws: every point of
// a grid over each shape is in the fill or on the stroke exactly when Cairo says so, but for
// points within a fifth of a pixel of an edge (flattening and fixed-point rounding).
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "runtime/display/Graphics.h"
#include "runtime/display/PathGeometry.h"

using namespace rt;

namespace {

// One drawing to probe. The names may contain spaces because the suite is instantiated without a
// name generator, so the tests are numbered instead.
struct ShapeCase {
  const char* name;
  std::function<void(Graphics&)> draw;
};
// Found by GoogleTest through the argument's type; a failing case is then reported by its name
// rather than as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// Appends to the context's current path and does not clear it, so the caller has to start a new
// one first.
void cairoPath(cairo_t* cr, const std::vector<PathCmd>& cmds) {
  for (const auto& c : cmds) {
    switch (c.op) {
      case PathOp::Move:
        cairo_move_to(cr, c.x1, c.y1);
        break;
      case PathOp::Line:
        cairo_line_to(cr, c.x1, c.y1);
        break;
      case PathOp::Quad: {
        double x0, y0;
        // Cairo has no quadratic curves, so the start point is needed to raise the curve to a
        // cubic. Both cubic controls lie two thirds of the way from an end to the quadratic
        // control: from (0, 0) by (100, 0) to (100, 100) they are (66.7, 0) and (100, 33.3).
        cairo_get_current_point(cr, &x0, &y0);
        cairo_curve_to(cr, x0 + 2.0 / 3 * (c.x1 - x0), y0 + 2.0 / 3 * (c.y1 - y0), c.x2 + 2.0 / 3 * (c.x1 - c.x2),
                       c.y2 + 2.0 / 3 * (c.y1 - c.y2), c.x2, c.y2);
        break;
      }
      case PathOp::Cubic:
        cairo_curve_to(cr, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
        break;
      case PathOp::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

/// Cairo's answer for one path at (x, y).
bool cairoHit(cairo_t* cr, const ShapePath& p, double x, double y) {
  // The context is shared by all queries of a test, so without this the paths would pile up and
  // earlier shapes would count as hits.
  cairo_new_path(cr);
  cairoPath(cr, p.cmds);
  if (p.fill) {
    // The rule is part of the context's state and has to be set before the query, as an earlier
    // path may have left the other one.
    cairo_set_fill_rule(cr, p.fill->evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (cairo_in_fill(cr, x, y)) return true;
  }
  if (p.line) {
    // Both tables are indexed by the enum's numeric value, so they must keep the order of LineCap
    // and LineJoin. Reordering either enum would silently compare different styles.
    static constexpr cairo_line_cap_t CAPS[] = {CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t JOINS[] = {CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_cap(cr, CAPS[static_cast<int>(p.line->cap)]);
    cairo_set_line_join(cr, JOINS[static_cast<int>(p.line->join)]);
    cairo_set_miter_limit(cr, p.line->miterLimit);
    // Lines thinner than one pixel are tested as one pixel wide. ownHit() applies the same
    // minimum; the two must change together or thin lines would disagree.
    cairo_set_line_width(cr, std::max(p.line->thickness, 1.0));
    if (cairo_in_stroke(cr, x, y)) return true;
  }
  return false;
}

// Mirrors cairoHit() step by step: a hit in the fill is enough, otherwise the stroke decides. A
// path without a fill or without a line skips that half.
bool ownHit(const ShapePath& p, double x, double y) {
  if (p.fill && pointInFill(p.cmds, p.fill->evenOdd, x, y)) return true;
  return p.line &&
         pointInStroke(p.cmds, std::max(p.line->thickness, 1.0), p.line->cap, p.line->join, p.line->miterLimit, x, y);
}

class PathHit : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PathHit, AgreesWithTheRasteriserAwayFromEdges) {
  Graphics g;
  GetParam().draw(g);
  // With no paths the loops below would compare nothing, so stop here with a clear failure.
  ASSERT_FALSE(g.paths().empty());
  // One pixel is enough: the context needs a target, but Cairo's fill and stroke queries work on
  // the path and ignore the surface's size.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  constexpr double NEAR = 0.2;
  int hits = 0, misses = 0;
  // Gives 214 steps on each axis, from -30.25 to 129.5, which surrounds the shapes with a margin
  // of misses. Start and step are exact in binary, so the repeated adding does not drift.
  for (double y = -30.25; y < 130; y += 0.75)
    for (double x = -30.25; x < 130; x += 0.75)
      for (const auto& p : g.paths()) {
        // Paths are compared one by one, not as a whole drawing, so a hit in one path cannot hide
        // a disagreement in another.
        bool expected = cairoHit(cr, p, x, y), got = ownHit(p, x, y);
        (expected ? hits : misses)++;
        if (expected == got) continue;
        bool nearEdge = false;
        // A disagreement is forgiven if moving the point by 0.2 left, right, up or down brings our
        // answer round to Cairo's, which means our edge passes that close. Deep inside or far
        // outside a shape no such step changes the answer.
        for (auto [dx, dy] : {std::pair{NEAR, 0.0}, {-NEAR, 0.0}, {0.0, NEAR}, {0.0, -NEAR}})
          nearEdge = nearEdge || ownHit(p, x + dx, y + dy) == expected;
        // Stops at the first real disagreement, as a wrong shape would otherwise report thousands
        // of points.
        ASSERT_TRUE(nearEdge) << "at " << x << ", " << y << " the rasteriser says " << expected;
      }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // Guards against agreement that means nothing, such as both sides missing everywhere. The
  // thinnest case still passes: the hairline is about 107 long and 1 wide, which at one point per
  // 0.5625 square pixels gives roughly 190 hits.
  EXPECT_GT(hits, 50);
  EXPECT_GT(misses, 50);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PathHit,
                         ::testing::Values(ShapeCase{"rectangle",
                                                     [](Graphics& g) {
                                                       g.beginFill(0);
                                                       // The fractional width puts the right edge at 70.5,
                                                       // between whole pixels.
                                                       g.drawRect(10, 10, 60.5, 40);
                                                       g.endFill();
                                                     }},
                                           ShapeCase{"circle",
                                                     [](Graphics& g) {
                                                       g.beginFill(0);
                                                       g.drawCircle(50, 50, 37);
                                                       g.endFill();
                                                     }},
                                           ShapeCase{"ring even-odd",
                                                     [](Graphics& g) {
                                                       g.beginFill(0);
                                                       // Both circles belong to one fill, so the fill rule
                                                       // alone decides whether the inside of the smaller
                                                       // one counts.
                                                       g.drawCircle(50, 50, 40);
                                                       g.drawCircle(50, 50, 20);
                                                       g.endFill();
                                                     }},
                                           ShapeCase{"star non-zero",
                                                     [](Graphics& g) {
                                                       g.beginFill(0);
                                                       // Five lines that cross each other. The pentagon in
                                                       // the middle is wound round twice, so it is inside
                                                       // by the non-zero rule and outside by even-odd.
                                                       g.moveTo(50, 0);
                                                       g.lineTo(79, 90);
                                                       g.lineTo(2, 35);
                                                       g.lineTo(98, 35);
                                                       g.lineTo(21, 90);
                                                       g.lineTo(50, 0);
                                                       g.endFill();
                                                     }},
                                           ShapeCase{"curved open fill",
                                                     [](Graphics& g) {
                                                       g.beginFill(0);
                                                       g.moveTo(0, 0);
                                                       g.curveTo(100, 0, 100, 100);
                                                       // The outline stops at (0, 80), so the edge back to
                                                       // (0, 0) is implied and both sides have to close the
                                                       // fill themselves.
                                                       g.lineTo(0, 80);
                                                       g.endFill();
                                                     }},
                                           ShapeCase{"round polyline",
                                                     [](Graphics& g) {
                                                       // Leaves cap and join at their defaults; the last
                                                       // turn, at (90, 90), is nearly a full reversal.
                                                       g.lineStyle(9);
                                                       g.moveTo(10, 90);
                                                       g.lineTo(50, 10);
                                                       g.lineTo(90, 90);
                                                       g.lineTo(95, 20);
                                                     }},
                                           ShapeCase{"butt bevel polyline",
                                                     [](Graphics& g) {
                                                       // Butt ends stop flat at the end points, and the
                                                       // bevel cuts off the outer corner at (50, 10), so
                                                       // points just beyond either must miss.
                                                       g.lineStyle(12, 0, 1, LineCap::Butt, LineJoin::Bevel);
                                                       g.moveTo(10, 90);
                                                       g.lineTo(50, 10);
                                                       g.lineTo(90, 90);
                                                     }},
                                           ShapeCase{"square miter polyline",
                                                     [](Graphics& g) {
                                                       // Square caps reach 5 past the ends, half the
                                                       // thickness. The miter ratios at the two corners are
                                                       // about 1.8, under the limit of 4, so both stay
                                                       // pointed.
                                                       g.lineStyle(10, 0, 1, LineCap::Square, LineJoin::Miter, 4);
                                                       g.moveTo(10, 80);
                                                       g.lineTo(50, 20);
                                                       g.lineTo(90, 80);
                                                       g.lineTo(60, 85);
                                                     }},
                                           ShapeCase{"sharp miter past its limit",
                                                     [](Graphics& g) {
                                                       // The angle at (50, 10) is about 34 degrees, which
                                                       // gives a miter ratio of 1 / sin(17°), roughly 3.4.
                                                       // That is over the limit of 2, so the corner must
                                                       // fall back to a bevel.
                                                       g.lineStyle(10, 0, 1, LineCap::Butt, LineJoin::Miter, 2);
                                                       g.moveTo(10, 90);
                                                       g.lineTo(50, 10);
                                                       g.lineTo(60, 90);
                                                     }},
                                           ShapeCase{"stroked curve with miter joins",
                                                     [](Graphics& g) {
                                                       // The join at (95, 95) depends on the curve's
                                                       // direction at its end, from (50, -40). Its ratio of
                                                       // about 2.5 is under the limit of 3, so the point is
                                                       // kept.
                                                       g.lineStyle(14, 0, 1, LineCap::Round, LineJoin::Miter, 3);
                                                       g.moveTo(5, 95);
                                                       g.curveTo(50, -40, 95, 95);
                                                       g.lineTo(20, 60);
                                                     }},
                                           ShapeCase{"filled and stroked rectangle",
                                                     [](Graphics& g) {
                                                       // Fill and stroke together: the stroke adds 3
                                                       // outside the edges, and right-angled corners have a
                                                       // ratio of 1.41, so hits should fill the rectangle
                                                       // from (17, 17) to (73, 53).
                                                       g.lineStyle(6, 0, 1, LineCap::Round, LineJoin::Miter, 3);
                                                       g.beginFill(0);
                                                       g.drawRect(20, 20, 50, 30);
                                                       g.endFill();
                                                     }},
                                           ShapeCase{"hairline", [](Graphics& g) {
                                                       // A thickness of 0 is raised to 1 on both sides, so
                                                       // points within half a pixel of the line count as
                                                       // hits.
                                                       g.lineStyle(0);
                                                       g.moveTo(0, 0);
                                                       g.lineTo(100, 37);
                                                     }}));

}  // namespace
