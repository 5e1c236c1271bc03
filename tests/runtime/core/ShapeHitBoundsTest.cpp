// Shape hit tests of a subtree reject points far from it by the subtree's bounds: a hit
// right at the edge of any kind of content still counts, and changes anywhere below the
// tested object (moved, redrawn, resized, added) are seen at once.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

using namespace rt;

namespace {

// Checks exact hit tests made through a container, where bounds may settle early that a point is
// out of reach. The parameterised test puts each content in a holder on a stage and asks for one
// point just inside its reach, which must hit, and one just outside, which must miss. The second
// test keeps one tree and changes it in several ways, each of which must bring a far point into
// reach straight after a query that missed it.
struct EdgeCase {
  const char* name;
  std::function<std::shared_ptr<DisplayObject>()> content;  // placed in a holder at (100, 50)
  Point hit, miss;                                          // stage points
};
// GoogleTest finds this function by argument-dependent lookup when it prints a parameter; without
// it a struct holding a std::function would be shown as raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class ShapeHitEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(ShapeHitEdges, HitsAtTheEdgeOfTheContentCount) {
  auto stage = Stage::create();
  auto holder = Sprite::create();
  holder->setPosition(100, 50);
  stage->addChild(holder);
  holder->addChild(GetParam().content());
  const Point hit = GetParam().hit, miss = GetParam().miss;
  // The holder is asked and not the content, so bounds even slightly too tight would reject this
  // point before the content is tried.
  EXPECT_TRUE(holder->hitTestPoint(hit.x, hit.y, true));
  EXPECT_FALSE(holder->hitTestPoint(miss.x, miss.y, true));
}

std::shared_ptr<DisplayObject> hairlineSquare() {
  auto s = Shape::create();
  // Thickness 0 makes the hairline, and no fill is begun, so only the outline can be hit. The
  // right edge lies at stage x 120: the hit at 120.45 is within half a pixel of it, the miss at
  // 122 is two away.
  s->graphics().lineStyle(0, 0x000000);
  s->graphics().drawRect(0, 0, 20, 20);
  return s;
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Content, ShapeHitEdges,
                         ::testing::Values(
                             // A hairline is hit as a one-pixel line: half a pixel beside the path still hits.
                             EdgeCase{"hairlineOutsideEdge", hairlineSquare, {100 + 20.45, 60}, {100 + 22, 60}},
                             EdgeCase{"hairlineTopEdge", hairlineSquare, {110, 50 - 0.45}, {110, 50 - 2}},
                             EdgeCase{"turnedAndScaledFill",
                                      [] {
                                        auto s = Shape::create();
                                        s->graphics().beginFill(0xFF0000);
                                        s->graphics().drawRect(0, 0, 10, 10);
                                        s->graphics().endFill();
                                        // Scale applies before the turn: the square becomes 30
                                        // wide, then the quarter turn sends (x, y) to (-y, x), so
                                        // it covers x 90 to 100 and y 50 to 80 on the stage. The
                                        // hit at (90.1, 79.9) is in its far corner; x 89.5 is half
                                        // a pixel out.
                                        s->setRotation(90);
                                        s->setScaleX(3);
                                        return std::static_pointer_cast<DisplayObject>(s);
                                      },
                                      {100 - 9.9, 50 + 29.9},
                                      {100 - 10.5, 50 + 29.9}},
                             EdgeCase{"bitmapLastPixel",
                                      [] {
                                        auto b = Bitmap::create(BitmapData::create(8, 4, true, 0xFF00FF00));
                                        // The 8 by 4 pixels cover x 102 to 110 and y 53 to 57 on
                                        // the stage, so (109.9, 56.9) is in the last pixel and x
                                        // 110.1 is past it.
                                        b->setPosition(2, 3);
                                        return std::static_pointer_cast<DisplayObject>(b);
                                      },
                                      {100 + 9.9, 50 + 6.9},
                                      {100 + 10.1, 50 + 6.9}},
                             EdgeCase{"textBoxCorner",
                                      [] {
                                        auto t = TextField::create();
                                        // No text is set, so the hit has to come from the 30 by 12
                                        // box itself.
                                        t->setBoxSize(30, 12);
                                        return std::static_pointer_cast<DisplayObject>(t);
                                      },
                                      {100 + 29.9, 50 + 11.9},
                                      {100 + 30.1, 50 + 11.9}},
                             EdgeCase{"nestedChild",
                                      [] {
                                        auto inner = Sprite::create();
                                        // Puts the circle's centre at (140, 50) on the stage. With
                                        // radius 5 its lowest point is y 55, between the hit at
                                        // 54.9 and the miss at 55.6.
                                        inner->setPosition(40, 0);
                                        auto s = Shape::create();
                                        s->graphics().beginFill(0);
                                        s->graphics().drawCircle(0, 0, 5);
                                        s->graphics().endFill();
                                        inner->addChild(s);
                                        return std::static_pointer_cast<DisplayObject>(inner);
                                      },
                                      {140, 54.9},
                                      {140, 55.6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeHitBounds, ChangesBelowTheTestedObjectAreSeenAtOnce) {
  auto stage = Stage::create();
  auto button = Sprite::create();
  stage->addChild(button);
  auto inside = Sprite::create();
  button->addChild(inside);
  auto face = Shape::create();
  face->graphics().beginFill(0);
  face->graphics().drawRect(0, 0, 10, 10);
  face->graphics().endFill();
  inside->addChild(face);
  ASSERT_TRUE(button->hitTestPoint(5, 5, true));
  ASSERT_FALSE(button->hitTestPoint(55, 5, true));

  // Each change covers (55, 5) in its own way: a shift by 50 puts the square at x 50 to 60, scale
  // 6 stretches it to 0 to 60, and the last two draw a second rectangle at 50 to 60, in the same
  // shape or in a new one.
  const std::function<void()> changes[] = {
      [&] { face->setX(50); },
      [&] { inside->setX(50); },
      [&] { face->setScaleX(6); },
      [&] {
        face->graphics().beginFill(0);
        face->graphics().drawRect(50, 0, 10, 10);
        face->graphics().endFill();
      },
      [&] {
        auto extra = Shape::create();
        extra->graphics().beginFill(0);
        extra->graphics().drawRect(50, 0, 10, 10);
        extra->graphics().endFill();
        inside->addChild(extra);
      },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    // Back to the start: the face alone at the origin.
    while (inside->numChildren() > 1) inside->removeChildAt(1);
    // The changes run on one tree, so whatever one of them touched has to be put back, or the next
    // would hit for the wrong reason.
    inside->setX(0);
    face->setX(0);
    face->setScaleX(1);
    face->graphics().clear();
    face->graphics().beginFill(0);
    face->graphics().drawRect(0, 0, 10, 10);
    face->graphics().endFill();
    // This miss proves the reset and also makes the tree work out its bounds for the old state,
    // which the query after the change must not reuse.
    ASSERT_FALSE(button->hitTestPoint(55, 5, true));
    changes[i]();
    EXPECT_TRUE(button->hitTestPoint(55, 5, true));
  }
}

}  // namespace
