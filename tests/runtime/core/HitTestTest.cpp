// Point hit tests (bounds or exact shape) and the stage's choice of pointer target.
#include <gtest/gtest.h>

#include <functional>

#include "CoreTestUtil.h"
#include "runtime/display/Bitmap.h"

namespace {

using coretest::boxShape;
using coretest::boxSprite;

struct HitCase {
  const char* what;
  double x, y;
  bool byBounds, byShape;
};

// Checks each point twice: the last argument of hitTestPoint chooses between the bounding box
// (false) and the drawn shape (true).
void expectHits(const rt::DisplayObject& o, const std::vector<HitCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(o.hitTestPoint(c.x, c.y, false), c.byBounds) << c.what << " (bounds)";
    EXPECT_EQ(o.hitTestPoint(c.x, c.y, true), c.byShape) << c.what << " (shape)";
  }
}

// The disc is centred on 100,100 with radius 50. The point 140,140 is inside the box but about
// 56.6 from the centre, so only the bounds test hits. The point 149,100 is 49 away and hits both
// ways.
TEST(HitTestPoint, CircleBoundsVersusShape) {
  auto stage = rt::Stage::create();
  auto s = rt::Sprite::create();
  s->setPosition(100, 100);
  s->graphics().beginFill(0);
  s->graphics().drawCircle(0, 0, 50);
  s->graphics().endFill();
  stage->addChild(s);
  expectHits(*s, {{"centre", 100, 100, true, true},
                  {"corner of the box, off the disc", 140, 140, true, false},
                  {"outside", 200, 200, false, false},
                  {"edge of the disc", 149, 100, true, true}});
}

// The inner rectangle lies wholly within the outer one and is drawn in the same fill. Under the
// even-odd rule the doubly covered area becomes a hole; under the non-zero rule it stays filled,
// hence !evenOdd. The bounds test hits in either case.
TEST(HitTestPoint, EvenOddHolesAndNonZeroFills) {
  auto stage = rt::Stage::create();
  for (bool evenOdd : {true, false}) {
    auto s = rt::Sprite::create();
    s->graphics().setEvenOddFill(evenOdd);
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 100, 100);
    s->graphics().drawRect(25, 25, 50, 50);
    s->graphics().endFill();
    stage->addChild(s);
    expectHits(*s, {{"in the ring", 10, 10, true, true}, {"in the hole", 50, 50, true, !evenOdd}});
    stage->removeChild(s);
  }
}

// A line of thickness 10 reaches 5 to each side, so y 4 hits and y 8 misses. Round and square caps
// also extend it 5 past the end at x 100, which makes 105 a hit, with the limit itself included. A
// butt cap stops at 100.
TEST(HitTestPoint, StrokesHitAlongTheirThicknessAndCaps) {
  auto stage = rt::Stage::create();
  struct Case {
    rt::LineCap cap;
    double x, y;
    bool hit;
  };
  const std::vector<Case> cases = {
      {rt::LineCap::Round, 50, 4, true},   {rt::LineCap::Round, 50, -4, true},    {rt::LineCap::Round, 50, 8, false},
      {rt::LineCap::Round, 105, 0, true},  {rt::LineCap::Round, 110.5, 0, false}, {rt::LineCap::Butt, 105, 0, false},
      {rt::LineCap::Square, 105, 0, true},
  };
  for (const auto& c : cases) {
    auto s = rt::Shape::create();
    s->graphics().lineStyle(10, 0, 1, c.cap);
    s->graphics().moveTo(0, 0);
    s->graphics().lineTo(100, 0);
    stage->addChild(s);
    EXPECT_EQ(s->hitTestPoint(c.x, c.y, true), c.hit) << "cap " << int(c.cap) << " at " << c.x << "," << c.y;
    stage->removeChild(s);
  }
}

TEST(HitTestPoint, MaskLimitsShapeHits) {
  auto stage = rt::Stage::create();
  auto big = boxSprite("big", 0, 0, 200, 200);
  auto maskShape = boxShape("mask", 0, 0, 50, 50);
  stage->addChild(big);
  stage->addChild(maskShape);
  big->setMask(maskShape);
  EXPECT_TRUE(big->hitTestPoint(25, 25, true));
  EXPECT_FALSE(big->hitTestPoint(100, 100, true));
}

// A shape hit on a container counts its visible children only, so hiding the sole child leaves
// nothing to hit.
TEST(HitTestPoint, HiddenChildrenAndCollapsedObjectsAreNotHitByShape) {
  auto stage = rt::Stage::create();
  auto holder = rt::Sprite::create();
  auto child = holder->addChild(boxShape("c", 0, 0, 50, 50));
  stage->addChild(holder);
  EXPECT_TRUE(holder->hitTestPoint(10, 10, true));
  child->setVisible(false);
  EXPECT_FALSE(holder->hitTestPoint(10, 10, true));

  // Scaled to nothing: a pop-in animation starting at scale 0 must not catch presses.
  auto collapsed = boxSprite("z", 100, 100, 400, 400);
  collapsed->graphics().beginFill(0);
  // Together with the box drawn from 0 to 400, this puts drawing on both sides of the local
  // origin. With scale 0 the matrix has no inverse, and a stage point wrongly mapped to somewhere
  // near the origin could easily land on the artwork.
  collapsed->graphics().drawRect(-400, -400, 400, 400);
  collapsed->graphics().endFill();
  collapsed->setScale(0);
  stage->addChild(collapsed);
  EXPECT_FALSE(collapsed->hitTestPoint(120, 130, true));
  EXPECT_NE(stage->hitTarget(120, 130), collapsed);
}

// The bitmap starts fully transparent with one opaque pixel, which covers 3..4 on both axes, so
// 3.5,3.5 is its middle. A transparent pixel still counts for the bounds test.
TEST(HitTestPoint, BitmapsHitOnOpaquePixels) {
  auto stage = rt::Stage::create();
  auto data = rt::BitmapData::create(10, 10, true, 0x00000000);
  data->setPixel32(3, 3, 0xFF112233);
  auto bmp = rt::Bitmap::create(data);
  stage->addChild(bmp);
  expectHits(*bmp, {{"opaque pixel", 3.5, 3.5, true, true}, {"clear pixel", 5, 5, true, false}});
}

// stage > root > { btn (a sprite drawn by a Shape child, at 0..100), top (own graphics at 50..150) }
struct PointerScene {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> root = rt::Sprite::create();
  std::shared_ptr<rt::Sprite> btn = rt::Sprite::create();
  std::shared_ptr<rt::Shape> btnShape = boxShape("btnShape", 0, 0, 100, 100);
  std::shared_ptr<rt::Sprite> top = boxSprite("top", 50, 0, 100, 100);
  std::shared_ptr<rt::Sprite> inner = boxSprite("inner", 10, 10, 20, 20);
  // The order of addChild sets what lies on top: inner covers btnShape, and top covers btn where
  // they overlap between x 50 and 100.
  PointerScene() {
    root->setName("root");
    btn->setName("btn");
    btn->addChild(btnShape);
    btn->addChild(inner);
    root->addChild(btn);
    root->addChild(top);
    stage->addChild(root);
  }
};

// A shape is never the target itself; its hit goes to the container. If that container is
// disabled, the press falls through, so 40,50 ends at the stage, while inner at 15,15 can still be
// hit. With mouseChildren off, the container takes inner's hits instead.
TEST(HitTarget, TopmostEnabledObjectUnderThePoint) {
  struct Case {
    const char* what;
    std::function<void(PointerScene&)> setup;
    double x, y;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"a shape resolves to its container", [](PointerScene&) {}, 40, 50, "btn"},
      {"the topmost of overlapping objects", [](PointerScene&) {}, 75, 50, "top"},
      {"an interactive child is its own target", [](PointerScene&) {}, 15, 15, "inner"},
      {"nothing there gives the stage", [](PointerScene&) {}, 300, 300, "stage"},
      {"an inert object lets the press through",
       [](PointerScene& s) {
         s.top->setMouseEnabled(false);
         s.top->setMouseChildren(false);
       },
       75, 50, "btn"},
      {"a disabled container's own drawing is not a target", [](PointerScene& s) { s.top->setMouseEnabled(false); }, 75,
       50, "btn"},
      {"children of a disabled container still are", [](PointerScene& s) { s.btn->setMouseEnabled(false); }, 15, 15,
       "inner"},
      {"shapes of a disabled container let the press through", [](PointerScene& s) { s.btn->setMouseEnabled(false); },
       40, 50, "stage"},
      {"a container without pointer children takes their hits", [](PointerScene& s) { s.btn->setMouseChildren(false); },
       15, 15, "btn"},
      {"a disabled leaf is skipped", [](PointerScene& s) { s.inner->setMouseEnabled(false); }, 15, 15, "btn"},
      {"an invisible object is skipped", [](PointerScene& s) { s.top->setVisible(false); }, 75, 50, "btn"},
      {"a mask limits where an object is hit",
       [](PointerScene& s) {
         auto m = boxShape("m", 50, 0, 10, 100);
         s.stage->addChild(m);
         s.top->setMask(m);
       },
       75, 50, "btn"},
      {"inside the mask it is hit",
       [](PointerScene& s) {
         auto m = boxShape("m", 50, 0, 10, 100);
         // The mask is added to the stage after root, so it lies above everything at 55,50. The
         // target must still be top: a mask limits the object it is set on and does not catch the
         // press itself.
         s.stage->addChild(m);
         s.top->setMask(m);
       },
       55, 50, "top"},
  };
  for (const auto& c : cases) {
    PointerScene s;
    c.setup(s);
    auto t = s.stage->hitTarget(c.x, c.y);
    // The stage is the fallback when nothing else is hit, so a null result is a failure in every
    // case. The assertion also guards the name lookup that follows.
    ASSERT_TRUE(t) << c.what;
    EXPECT_EQ(t->name(), c.expected) << c.what;
  }
}

}  // namespace
