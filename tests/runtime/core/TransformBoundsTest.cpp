// Nested transforms, bounds in various spaces, width/height and the curve-exact bounds of
// vector content.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CoreTestUtil.h"
#include "runtime/display/Graphics.h"

namespace {

using coretest::boxShape;
using coretest::boxSprite;
using rt::Point;
using rt::Rect;

// Checks how display objects map points between spaces, normalise rotations and report bounds and
// sizes, and how vector drawings measure themselves. Table-driven tests put a row's values on an
// object or a drawing, read the result back and label a failure with the row's name or input.
// Expected numbers are worked out by hand, except for curves, where sampledBounds derives them
// from the curve equation. Angles are in degrees and, as y points down, a positive turn is
// clockwise on screen.
struct Xform {
  // The defaults form the identity, so a row may give just the leading values: {10, 20} is a pure
  // move, and {} leaves the object as it was drawn.
  double x = 0, y = 0, sx = 1, sy = 1, rot = 0;
  void applyTo(rt::DisplayObject& o) const {
    o.setPosition(x, y);
    o.setScaleX(sx);
    o.setScaleY(sy);
    o.setRotation(rot);
  }
};

// Uses EXPECT rather than ASSERT, so a wrong x still lets y and the remaining rows be checked.
void expectPoint(Point got, Point want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

// The default tolerance only absorbs floating-point rounding; the curve test passes a wider one
// because its reference is sampled.
void expectRect(const Rect& got, const Rect& want, const std::string& what, double tol = 1e-9) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.width, want.width, tol) << what;
  EXPECT_NEAR(got.height, want.height, tol) << what;
}

TEST(Transform, NestedLocalToGlobalAndBack) {
  struct Case {
    const char* what;
    Xform parent, child;
    Point local, global;
  };
  // Points go through the child first, then the parent; within one object scale comes before turn,
  // and turn before move. For "turns and scales compose", (1,0) is scaled to (3,0), turned by -90
  // to (0,-3) and moved to (5,-3); the parent then scales it to (10,-6) and turns it by 90 to
  // (6,10).
  const std::vector<Case> cases = {
      {"translations add", {100, 50}, {10, 20}, {0, 0}, {110, 70}},
      {"parent scale scales the child's offset", {0, 0, 2, 3}, {10, 10}, {1, 1}, {22, 33}},
      {"parent turn moves the child clockwise", {100, 100, 1, 1, 90}, {10, 0}, {0, 0}, {100, 110}},
      {"turns and scales compose", {0, 0, 2, 2, 90}, {5, 0, 3, 3, -90}, {1, 0}, {6, 10}},
      {"a mirrored parent", {50, 0, -1, 1}, {10, 5}, {0, 0}, {40, 5}},
      {"half a turn", {0, 0, 1, 1, 180}, {10, 20}, {0, 0}, {-10, -20}},
  };
  auto stage = rt::Stage::create();
  for (const auto& c : cases) {
    auto parent = rt::Sprite::create();
    auto child = rt::Sprite::create();
    c.parent.applyTo(*parent);
    c.child.applyTo(*child);
    parent->addChild(child);
    stage->addChild(parent);
    expectPoint(child->localToGlobal(c.local), c.global, c.what);
    expectPoint(child->globalToLocal(c.global), c.local, std::string(c.what) + " (back)");
    // A round trip needs no expected value, so it checks the inverse at points away from the
    // simple ones in the table.
    for (Point p : {Point{3, -7}, Point{250.5, 13}})
      expectPoint(child->globalToLocal(child->localToGlobal(p)), p, c.what);
    // Takes this row's parent off the shared stage, so the next row starts with an empty one.
    stage->removeChild(parent);
  }
}

TEST(Transform, RotationIsKeptWithinMinus180To180) {
  struct Case {
    double in, out;
  };
  // The kept range excludes -180 and includes 180, so half a turn has one form: -180 and 540 both
  // read back as 180. Other values shift by whole turns, as in 190 - 360 = -170 and 725 - 720 = 5.
  const std::vector<Case> cases = {{0, 0},     {45, 45}, {180, 180}, {-180, 180}, {190, -170}, {-190, 170},
                                   {270, -90}, {360, 0}, {540, 180}, {725, 5},    {-45, -45},  {-725, -5}};
  auto s = rt::Sprite::create();
  for (const auto& c : cases) {
    s->setRotation(c.in);
    EXPECT_NEAR(s->rotation(), c.out, 1e-9) << c.in;
  }
}

TEST(Transform, SetMatrixRecoversPositionScaleAndRotation) {
  auto s = rt::Sprite::create();
  // Both scales are positive here because a matrix alone does not settle the signs: scaling by
  // (-1, -1) gives the same matrix as a turn of 180.
  s->setMatrix(rt::Matrix::fromTransform(12, -3, 2, 0.5, 135));
  EXPECT_NEAR(s->x(), 12, 1e-9);
  EXPECT_NEAR(s->y(), -3, 1e-9);
  EXPECT_NEAR(s->scaleX(), 2, 1e-9);
  EXPECT_NEAR(s->scaleY(), 0.5, 1e-9);
  EXPECT_NEAR(s->rotation(), 135, 1e-9);
}

// A parent at (100, 100) scaled by 2 holds a 10 × 20 box at (5, 5), a box turned 90 degrees
// and an empty sibling at (50, 0).
struct BoundsScene {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> parent = rt::Sprite::create();
  std::shared_ptr<rt::Sprite> box = boxSprite("box", 5, 5, 10, 20);
  std::shared_ptr<rt::Sprite> sibling = rt::Sprite::create();
  BoundsScene() {
    parent->setPosition(100, 100);
    parent->setScale(2);
    sibling->setPosition(50, 0);
    parent->addChild(box);
    parent->addChild(sibling);
    stage->addChild(parent);
  }
};

TEST(Bounds, GetBoundsInVariousSpaces) {
  BoundsScene s;
  struct Case {
    const char* what;
    // Held as a function, so the bounds are computed in the loop below, once the whole scene
    // stands.
    std::function<Rect()> get;
    Rect expected;
  };
  // On the stage the box starts at 100 + 2 * 5 = 110 and doubles to 20 × 40. The sibling sits 50
  // to the right inside the same parent, so its space sees the box at 5 - 50 = -45. In both
  // container rows the empty sibling adds nothing; if its origin counted, the width would reach
  // out to x = 50.
  const std::vector<Case> cases = {
      {"own space", [&] { return s.box->getBounds(s.box.get()); }, {0, 0, 10, 20}},
      {"parent space", [&] { return s.box->getBounds(s.parent.get()); }, {5, 5, 10, 20}},
      {"stage space", [&] { return s.box->getBounds(nullptr); }, {110, 110, 20, 40}},
      {"the stage object as space", [&] { return s.box->getBounds(s.stage.get()); }, {110, 110, 20, 40}},
      {"a sibling's space", [&] { return s.box->getBounds(s.sibling.get()); }, {-45, 5, 10, 20}},
      {"container in a child's space", [&] { return s.parent->getBounds(s.box.get()); }, {0, 0, 10, 20}},
      {"container in its own space", [&] { return s.parent->getBounds(s.parent.get()); }, {5, 5, 10, 20}},
  };
  for (const auto& c : cases) expectRect(c.get(), c.expected, c.what);
}

TEST(Bounds, TurnedChildGivesTheBoxOfItsCorners) {
  BoundsScene s;
  s.box->setRotation(90);
  // Corners (0,0) (10,0) (0,20) (10,20) turn to (0,0) (0,10) (-20,0) (-20,10), then move by (5,5).
  expectRect(s.box->getBounds(s.parent.get()), {-15, 5, 20, 10}, "turned 90");
  s.box->setRotation(45);
  Rect r = s.box->getBounds(s.parent.get());
  // At 45 degrees each side contributes its length divided by √2 to both axes, so width and height
  // are equal: (10 + 20) / √2, about 21.21.
  EXPECT_NEAR(r.width, 30 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(r.height, 30 / std::sqrt(2.0), 1e-9);
}

TEST(Bounds, StrokesCountInGetBoundsButNotInGetRect) {
  auto s = rt::Sprite::create();
  // The stroke is centred on the outline, so thickness 4 puts 2 outside each edge: the box runs
  // from -2 to 12, which is 14 wide.
  s->graphics().lineStyle(4, 0);
  s->graphics().beginFill(0xFFFFFF);
  s->graphics().drawRect(0, 0, 10, 10);
  s->graphics().endFill();
  expectRect(s->getBounds(s.get()), {-2, -2, 14, 14}, "with stroke");
  expectRect(s->getRect(s.get()), {0, 0, 10, 10}, "without stroke");
}

TEST(Bounds, HiddenChildrenStillCount) {
  auto holder = rt::Sprite::create();
  holder->addChild(boxShape("a", 0, 0, 10, 10));
  auto far = holder->addChild(boxShape("b", 90, 40, 10, 10));
  // If hidden children were left out, the holder would shrink to the first box, 10 × 10, instead
  // of reaching 90 + 10 and 40 + 10.
  far->setVisible(false);
  EXPECT_DOUBLE_EQ(holder->width(), 100);
  EXPECT_DOUBLE_EQ(holder->height(), 50);
}

TEST(Size, WidthAndHeightAreMeasuredInTheParentsSpace) {
  struct Case {
    const char* what;
    Xform t;
    double width, height;
  };
  // A 100 × 50 box turned by 45 degrees spans (100 + 50) / √2 on both axes, about 106.07.
  const double diag = 150 / std::sqrt(2.0);
  const std::vector<Case> cases = {
      {"plain", {}, 100, 50},
      {"scaled", {7, 7, 2, 0.5}, 200, 25},
      {"turned 90", {0, 0, 1, 1, 90}, 50, 100},
      {"turned 45", {0, 0, 1, 1, 45}, diag, diag},
      {"mirrored", {0, 0, -1, 1}, 100, 50},
  };
  for (const auto& c : cases) {
    auto s = boxShape("s", 0, 0, 100, 50);
    c.t.applyTo(*s);
    // Size is an extent, so it stays positive under the mirrored row's scale of -1, and the
    // position (7, 7) of the scaled row has no part in it.
    EXPECT_NEAR(s->width(), c.width, 1e-9) << c.what;
    EXPECT_NEAR(s->height(), c.height, 1e-9) << c.what;
  }
}

TEST(Size, SettingWidthOrHeightSetsTheScale) {
  struct Case {
    const char* what;
    double startScaleX, startScaleY;
    double setWidth, setHeight;  // negative: leave alone
    double scaleX, scaleY;
  };
  // The resulting scale is the wanted size over the unscaled 100 × 50: height 10 gives 10 / 50 =
  // 0.2, and width 50 gives 0.5 whatever the start scale was. In the rows starting at 0 the
  // measured size is 0 too, so scaling up from the current size could not reach the target.
  const std::vector<Case> cases = {
      {"width from scale 1", 1, 1, 300, -1, 3, 1},
      {"height from scale 1", 1, 1, -1, 10, 1, 0.2},
      {"width from scale 2", 2, 1, 50, -1, 0.5, 1},
      {"both at once", 1, 1, 25, 25, 0.25, 0.5},
      // A clip popping in from scale 0 must still take a width.
      {"width from scale 0", 0, 1, 300, -1, 3, 1},
      {"height from scale 0", 1, 0, -1, 100, 1, 2},
  };
  for (const auto& c : cases) {
    auto s = boxShape("s", 0, 0, 100, 50);
    s->setScaleX(c.startScaleX);
    s->setScaleY(c.startScaleY);
    if (c.setWidth >= 0) s->setWidth(c.setWidth);
    if (c.setHeight >= 0) s->setHeight(c.setHeight);
    EXPECT_NEAR(s->scaleX(), c.scaleX, 1e-9) << c.what;
    EXPECT_NEAR(s->scaleY(), c.scaleY, 1e-9) << c.what;
    // Reading the size back checks that setter and getter agree, not just that the scale came out
    // right.
    if (c.setWidth >= 0) {
      EXPECT_NEAR(s->width(), c.setWidth, 1e-9) << c.what;
    }
    if (c.setHeight >= 0) {
      EXPECT_NEAR(s->height(), c.setHeight, 1e-9) << c.what;
    }
  }
}

TEST(Size, ContainerWidthSpansItsChildren) {
  auto holder = rt::Sprite::create();
  holder->addChild(boxShape("a", 0, 0, 10, 10));
  holder->addChild(boxShape("b", 90, 40, 10, 10));
  // The children span 0 to 100, so a width of 200 means a scale of 2 on x; y keeps its scale, and
  // the height stays 50.
  holder->setWidth(200);
  EXPECT_NEAR(holder->scaleX(), 2, 1e-9);
  EXPECT_NEAR(holder->width(), 200, 1e-9);
  EXPECT_NEAR(holder->height(), 50, 1e-9);
}

// Reference bounds of a path by dense sampling, independent of the extremum formulas.
Rect sampledBounds(Point p0, const std::vector<Point>& ctrl, Point p1) {
  rt::BoundsBuilder bb;
  // Both ends are sampled, as i runs from 0 to n inclusive. Near a smooth extremum the miss
  // shrinks with the square of the step, so this many samples stay far inside the 1e-3 tolerance
  // of the caller.
  const int n = 200000;
  for (int i = 0; i <= n; ++i) {
    double t = static_cast<double>(i) / n, mt = 1 - t;
    Point p;
    // ctrl must hold one or two points: one selects the quadratic weights, anything else reads
    // ctrl[1] for the cubic ones.
    if (ctrl.size() == 1) {
      p = p0 * (mt * mt) + ctrl[0] * (2 * mt * t) + p1 * (t * t);
    } else {
      p = p0 * (mt * mt * mt) + ctrl[0] * (3 * mt * mt * t) + ctrl[1] * (3 * mt * t * t) + p1 * (t * t * t);
    }
    bb.add(p.x, p.y);
  }
  return bb.rect();
}

TEST(GraphicsBounds, CurvesAreMeasuredByTheirExtremaNotTheirControlPoints) {
  struct Case {
    const char* what;
    Point p0;
    std::vector<Point> ctrl;  // one: quadratic, two: cubic
    Point p1;
  };
  // The control points often lie outside the curve: the quadratic arch has its control at y = 100
  // but peaks at 50, and the cubic arch peaks at 75.
  const std::vector<Case> cases = {
      {"quadratic arch", {0, 0}, {{50, 100}}, {100, 0}},
      {"quadratic leaning", {0, 0}, {{-60, 40}}, {100, 80}},
      {"cubic arch", {0, 0}, {{0, 100}, {100, 100}}, {100, 0}},
      {"cubic overshooting both ways", {0, 0}, {{-50, 50}, {150, 50}}, {100, 0}},
      {"cubic S", {0, 0}, {{100, -80}, {-100, 180}}, {0, 100}},
      {"cubic inside its ends", {0, 0}, {{10, 10}, {20, 20}}, {30, 30}},
  };
  for (const auto& c : cases) {
    for (double thickness : {0.0, 10.0}) {
      rt::Graphics g;
      // At thickness 0 no line style is set at all, so bounds with and without strokes must agree.
      if (thickness > 0) g.lineStyle(thickness, 0);
      g.beginFill(0);
      g.moveTo(c.p0.x, c.p0.y);
      if (c.ctrl.size() == 1)
        g.curveTo(c.ctrl[0].x, c.ctrl[0].y, c.p1.x, c.p1.y);
      else
        g.cubicCurveTo(c.ctrl[0].x, c.ctrl[0].y, c.ctrl[1].x, c.ctrl[1].y, c.p1.x, c.p1.y);
      g.endFill();
      // Half the stroke lies outside the path on each side. Closing the fill adds only a straight
      // edge between the two end points, which cannot widen the sampled box.
      Rect want = sampledBounds(c.p0, c.ctrl, c.p1).inflated(thickness / 2);
      expectRect(g.bounds(true), want, std::string(c.what) + " thickness " + std::to_string(thickness), 1e-3);
      expectRect(g.bounds(false), sampledBounds(c.p0, c.ctrl, c.p1), c.what, 1e-3);
    }
  }
}

TEST(GraphicsBounds, CirclesAndOpenPaths) {
  rt::Graphics g;
  g.beginFill(0);
  g.drawCircle(50, 50, 20);
  g.endFill();
  expectRect(g.bounds(), {30, 30, 40, 40}, "circle");

  rt::Graphics open;
  open.lineStyle(2, 0);
  open.moveTo(0, 0);
  open.lineTo(0, 100);  // still being drawn: counts already, a vertical line has its thickness
  // The stroke also reaches 1 beyond both ends of the line, so y runs from -1 to 101, a height of
  // 102.
  expectRect(open.bounds(), {-1, -1, 2, 102}, "open vertical line");
}

TEST(GraphicsBounds, AMoveWithoutDrawingAddsNothing) {
  struct Case {
    const char* what;
    std::function<void(rt::Graphics&)> draw;
    Rect expected;
  };
  const std::vector<Case> cases = {
      {"trailing move inside a fill",
       [](rt::Graphics& g) {
         g.beginFill(0);
         g.drawRect(0, 0, 10, 10);
         // Moves the pen without a segment; if the point counted, the box would stretch from (0,
         // 0) to (500, 500).
         g.moveTo(500, 500);
         g.endFill();
       },
       {0, 0, 10, 10}},
      {"trailing move after a stroked line",
       [](rt::Graphics& g) {
         g.lineStyle(2, 0);
         g.moveTo(0, 0);
         g.lineTo(10, 0);
         // The line alone gives x from -1 to 11 and y from -1 to 1, so the later pen position must
         // not show up.
         g.moveTo(300, 300);
       },
       {-1, -1, 12, 2}},
      {"only a move",
       [](rt::Graphics& g) {
         g.lineStyle(2, 0);
         // With no segment there is nothing to stroke, so the result is the empty rectangle rather
         // than a dot of thickness 2 at (40, 40).
         g.moveTo(40, 40);
       },
       {}},
  };
  for (const auto& c : cases) {
    rt::Graphics g;
    c.draw(g);
    expectRect(g.bounds(), c.expected, c.what);
  }
}

}  // namespace
