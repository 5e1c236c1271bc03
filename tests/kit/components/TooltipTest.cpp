/*
 * Shows tooltips on a test stage and checks how they are sized, placed, skinned and removed.
 * registerSkin() builds skins of known dimensions, show() opens a tooltip with one of them, and
 * the tests read the computed size back from the tooltip's own options. Pointer and frame changes
 * are played through the world's stage, and a queued pointer move needs a tick before its effect
 * can be read. The tooltip last shown is also held by the API object, which is how hideTooltip()
 * finds it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ComponentFixture.h"
#include "kit/components/Tooltip.h"

namespace {

/// A skin of nine 10 px pieces whose `_content` holds an empty `_bodyTXT` and a w × h block
/// whose top-left corner is at (0, top) in the content's space.
std::string registerSkin(double w, double h, double top) {
  // The name is made from the three dimensions, so asking for the same skin again finds the
  // registered symbol and returns early instead of registering it twice.
  std::string name = "StandIn_Tooltip_" + std::to_string(w) + "_" + std::to_string(h) + "_" + std::to_string(top);
  auto& lib = rt::symbols();
  if (lib.has(name)) return name;
  auto def = std::make_shared<rt::TimelineDef>();
  testkit::addNinePieces(*def, 10, 20);
  // The sizes are captured by value because this function runs when a skin is created, after
  // registerSkin() has returned.
  def->placements.push_back(testkit::place("_content", [w, h, top] {
    auto c = rt::MovieClip::create();
    auto block = testkit::box(w, h, 0x336699);
    block->setY(top);
    c->addChild(block);
    auto body = testkit::field(12);
    body->setName("_bodyTXT");
    body->setBoxSize(1, 1);
    // The field must stay within the block so that it does not alter the measured bounds. With
    // `top` at -3 the block spans -3 to 27 and the 1 px field sits at 0.
    body->setY(std::max(0.0, top));
    c->addChild(body);
    return c;
  }));
  lib.registerTimeline(name, testkit::stacked(def));
  return name;
}

class TooltipTest : public ::testing::Test {
 protected:
  testkit::ComponentWorld world;
  // The options are moved into a shared object. The computed values are read through the tooltip's
  // options(), not from the argument.
  std::shared_ptr<Tooltip> show(TooltipOptions o) {
    return OzzleAPI::showTooltip(*world.root, std::make_shared<TooltipOptions>(std::move(o)));
  }
  static rt::DisplayObject& content(const Tooltip& t) { return *t.skin()->getChildByName("_content"); }
};

TEST_F(TooltipTest, FrameIsTenWiderThanTheContentAndAsHighAndTheContentSitsAtYOneAndAHalf) {
  struct Case {
    const char* name;
    double w, h, top;
    double width, height, contentY;
  } cases[] = {
      {"content at its origin", 100, 30, 0, 110, 30, 1.5},
      {"fractions round up", 100.4, 30.2, 0, 111, 31, 1.5},
      // Bounds 3 above the content's origin: at y 5 they reach 2 ... 32, the frame 0 ... 30.
      {"content reaching above its origin", 100, 30, -3, 110, 30, 0},
  };
  for (const auto& c : cases) {
    auto t = show({._body = "", ._x = 40, ._y = 50, ._assets = registerSkin(c.w, c.h, c.top), ._padding = 20});
    const TooltipOptions& o = *t->options();
    EXPECT_EQ(o._padding, 5) << c.name << ": the padding option has no effect";
    // The width is the content's plus 10, rounded up: 100.4 + 10 = 110.4 gives 111. The height is
    // rounded up with nothing added, so 30.2 gives 31.
    EXPECT_EQ(o._width, c.width) << c.name;
    EXPECT_EQ(o._height, c.height) << c.name;
    EXPECT_DOUBLE_EQ(content(*t).x(), 4) << c.name;
    EXPECT_NEAR(content(*t).y(), c.contentY, 1e-9) << c.name;
    // The nine pieces span exactly the computed frame.
    auto br = t->skin()->getChildByName("_bottomRightCorner");
    EXPECT_DOUBLE_EQ(br->x() + br->width(), c.width) << c.name;
    EXPECT_DOUBLE_EQ(t->x(), 40) << c.name;
    EXPECT_DOUBLE_EQ(t->y(), 50) << c.name;
  }
}

TEST_F(TooltipTest, TheBodyFieldSizesItselfToTheHtmlText) {
  // The block is 1 px square, so the width of the content comes from the text. A field wider than
  // 20 shows that it has grown from its initial 1 px.
  auto t = show({._body = "<b>Scissors</b> cut", ._x = 0, ._y = 0, ._assets = registerSkin(1, 1, 0)});
  auto body = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(t->skin()->getChildByName("_content"))
                  ->child<rt::TextField>("_bodyTXT");
  EXPECT_EQ(body->text(), "Scissors cut");
  EXPECT_GT(body->width(), 20);
  EXPECT_EQ(*t->options()->_width, std::ceil(content(*t).width() + 10));
}

TEST_F(TooltipTest, FollowsThePointerWithItsBottomLeftCornerOnlyWhenAsked) {
  auto still = show({._body = "", ._x = 30, ._y = 40, ._assets = registerSkin(100, 30, 0)});
  auto follower = show({._body = "", ._x = 30, ._y = 40, ._followMouse = true, ._assets = registerSkin(100, 30, 0)});
  for (auto [px, py] : {std::pair{200.0, 300.0}, {415.0, 120.5}}) {
    world.stage->queuePointerMove(px, py);
    world.ticks(1);
    EXPECT_DOUBLE_EQ(follower->x(), px);
    // The tooltip's bottom edge is held at the pointer, so y is the pointer's y less the height:
    // at 300 a tooltip 30 high goes to 270. Fractions are kept, not rounded.
    EXPECT_DOUBLE_EQ(follower->y() + follower->height(), py);
    EXPECT_DOUBLE_EQ(still->x(), 30);
    EXPECT_DOUBLE_EQ(still->y(), 40);
  }
}

TEST_F(TooltipTest, NeverTakesPointerInput) {
  int below = 0;
  auto target = rt::Sprite::create();
  // The target lies under the whole tooltip, so a click at the tooltip's place must reach it.
  // Counting on both sides tells a click that passed through from one that was lost.
  target->graphics().beginFill(0x00FF00);
  target->graphics().drawRect(0, 0, 300, 200);
  target->graphics().endFill();
  target->addEventListener(rt::EventType::CLICK, [&](rt::Event&) { ++below; });
  world.root->addChild(target);
  auto t = show({._body = "", ._x = 10, ._y = 10, ._assets = registerSkin(100, 30, 0)});
  int seen = 0;
  t->addEventListener(rt::EventType::CLICK, [&](rt::Event&) { ++seen; });
  t->addEventListener(rt::EventType::MOUSE_OVER, [&](rt::Event&) { ++seen; });
  world.click(*t);
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(below, 1);
}

TEST_F(TooltipTest, StaysWhenTheRootChangesFrameAndLeavesOnlyWhenClosed) {
  OzzleAPI::hideTooltip(*world.root);  // nothing shown yet: nothing happens
  auto t = show({._body = "", ._x = 10, ._y = 10, ._assets = registerSkin(100, 30, 0)});
  EXPECT_EQ(world.api()._tooltip, t);
  // A window closes when the root changes frame; a tooltip must survive it and wait for
  // hideTooltip() or closeWindow().
  world.root->gotoAndStop("play");
  world.ticks(3);
  EXPECT_EQ(t->parent(), world.root);
  OzzleAPI::hideTooltip(*world.root);
  EXPECT_FALSE(t->parent());
  OzzleAPI::hideTooltip(*world.root);
  t->closeWindow();  // closing one that has left does nothing
  // Put somewhere else by its owner, a closed tooltip is not taken from there.
  world.root->addChild(t);
  auto other = rt::Sprite::create();
  world.root->addChild(other);
  other->addChild(t);
  t->closeWindow();
  EXPECT_EQ(t->parent(), other);
}

// A missing skin and "global" both mean the skin from the settings. Each tooltip needs its own
// copy because a display object can have only one parent: sharing it would take the skin away from
// the first tooltip.
TEST_F(TooltipTest, WithoutASkinOfItsOwnItCopiesTheSettingsSkin) {
  world.api()._settings->_tooltipAssets = rt::symbols().create(registerSkin(100, 30, 0));
  auto a = show({._body = "", ._x = 0, ._y = 0});
  auto b = show({._body = "", ._x = 0, ._y = 0, ._assets = "global"});
  EXPECT_EQ(a->options()->_width, 110);
  EXPECT_NE(a->skin(), world.api()._settings->_tooltipAssets);
  EXPECT_NE(a->skin(), b->skin());
  EXPECT_EQ(b->options()->_height, 30);
}

}  // namespace
