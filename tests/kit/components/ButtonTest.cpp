/*
 * Puts buttons on a stage and checks the skin, label, position and click behaviour that come out.
 * The options record is both input and output: when a button joins the stage it works out the
 * sizes left open and writes them back, so many tests read the record after adding. Most tests go
 * through OzzleAPI::addButton, while a few construct the Button themselves to look at it or move
 * it before it is on stage. Pointer input is queued on the stage and acts at the next tick, so a
 * tick stands between each move and its check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ComponentFixture.h"

namespace {

class ButtonTest : public ::testing::Test {
 protected:
  testkit::ComponentWorld world;
  // The root is already on the stage, so the button is fully built on return. The caller keeps the
  // same record and can read the computed sizes from it.
  std::shared_ptr<Button> add(std::shared_ptr<ButtonOptions> o) { return OzzleAPI::addButton(*world.root, o); }
  // The label is a child of the skin, not of the button, so this works only once the skin has been
  // built.
  static std::shared_ptr<rt::TextField> label(const Button& b) { return b._button->child<rt::TextField>("_labelTXT"); }
  // Measured in the button's own coordinates: where the button stands has no effect, but the
  // alignment offset of the skin does show in x.
  static rt::Rect skinBounds(const Button& b) { return b._button->getBounds(&b); }
};

TEST_F(ButtonTest, NothingIsBuiltBeforeTheStage) {
  auto o = std::make_shared<ButtonOptions>(ButtonOptions{._label = "PLAY"});
  auto b = std::make_shared<Button>(o);
  // Neither the skin nor the computed width exists yet. Code that constructs a Button directly
  // must not use _button until the button is on a stage.
  EXPECT_FALSE(b->_button);
  EXPECT_FALSE(o->_width);
  world.root->addChild(b);
  EXPECT_TRUE(b->_button);
  EXPECT_EQ(b->getLabel(), "PLAY");
}

TEST_F(ButtonTest, DefaultSizeIsTheLabelPlusIndentsAndTheNaturalHeightAndIsWrittenBack) {
  auto o = std::make_shared<ButtonOptions>(ButtonOptions{._label = "PLAY MORE GAMES"});
  auto b = add(o);
  // These optionals are dereferenced below, so the test has to stop here if one was not written
  // back.
  ASSERT_TRUE(o->_width && o->_height && o->_labelIndent);
  auto text = label(*b);
  EXPECT_EQ(*o->_labelIndent, 10);
  EXPECT_GT(text->boxWidth(), 0);
  // The natural height is that of the skin's three rows: 10 for the top, 20 for the middle and 10
  // for the bottom.
  EXPECT_EQ(*o->_height, 40);
  rt::Rect skin = skinBounds(*b);
  EXPECT_DOUBLE_EQ(skin.width, *o->_width);
  EXPECT_DOUBLE_EQ(skin.height, 40);
  // The label spans the skin between the indents, centred vertically.
  EXPECT_DOUBLE_EQ(text->x(), 10);
  EXPECT_DOUBLE_EQ(text->boxWidth(), *o->_width - 20);
  // Adding 0.5 and taking the floor rounds to a whole pixel, with halves going up: a text 17 high
  // gives (40 - 17) / 2 = 11.5, so y is 12.
  EXPECT_DOUBLE_EQ(text->y(), std::floor((40 - text->height()) / 2 + 0.5));
  EXPECT_EQ(text->defaultTextFormat().align, rt::TextAlign::Center);
}

TEST_F(ButtonTest, TheDefaultWidthFollowsTheFittedLabel) {
  auto shortOne = std::make_shared<ButtonOptions>(ButtonOptions{._label = "GO"});
  auto longOne = std::make_shared<ButtonOptions>(ButtonOptions{._label = "GO GO GO GO GO GO"});
  add(shortOne);
  add(longOne);
  // Only the order is compared, since the widths themselves depend on how the font measures.
  EXPECT_LT(*shortOne->_width, *longOne->_width);
}

TEST_F(ButtonTest, ASecondButtonFromTheSameRecordTakesTheFirstOnesSize) {
  auto o = std::make_shared<ButtonOptions>(ButtonOptions{._label = "A MUCH LONGER LABEL"});
  auto first = add(o);
  // Copied before the label changes. The record now holds a width, so the second button treats it
  // as given and does not measure "OK".
  const int w = *o->_width;
  o->_label = "OK";
  auto second = add(o);
  EXPECT_DOUBLE_EQ(skinBounds(*second).width, w);
}

TEST_F(ButtonTest, SizesGivenOrComputedPerSide) {
  struct Case {
    const char* name;
    // An absent side is left for the button to compute; the natural height of 40 then applies, as
    // in "only width".
    std::optional<int> width, height;
    int wantHeight;
  } cases[] = {
      {"both", 150, 50, 50},
      {"only height", std::nullopt, 60, 60},
      {"only width", 120, std::nullopt, 40},
  };
  for (const auto& c : cases) {
    auto o = std::make_shared<ButtonOptions>(ButtonOptions{._label = "PLAY", ._width = c.width, ._height = c.height});
    auto b = add(o);
    rt::Rect skin = skinBounds(*b);
    EXPECT_DOUBLE_EQ(skin.height, c.wantHeight) << c.name;
    EXPECT_DOUBLE_EQ(skin.width, *o->_width) << c.name;
    // A computed width depends on the font, so only a given one can be compared with a fixed
    // number.
    if (c.width) {
      EXPECT_EQ(*o->_width, *c.width) << c.name;
    }
  }
}

TEST_F(ButtonTest, NinePiecesTileTheRequestedSize) {
  auto b = add(std::make_shared<ButtonOptions>(ButtonOptions{._width = 150, ._height = 50, ._buttonAlign = "left"}));
  struct Case {
    const char* piece;
    // Corners keep their 10 by 10 size and the rest stretches: 150 - 20 leaves 130 across and 50 -
    // 20 leaves 30 down, starting from a middle piece of 10 by 20.
    rt::Rect want;
  } cases[] = {
      {"_topLeftCorner", {0, 0, 10, 10}},     {"_top", {10, 0, 130, 10}},     {"_topRightCorner", {140, 0, 10, 10}},
      {"_leftSide", {0, 10, 10, 30}},         {"_middle", {10, 10, 130, 30}}, {"_rightSide", {140, 10, 10, 30}},
      {"_bottomLeftCorner", {0, 40, 10, 10}}, {"_bottom", {10, 40, 130, 10}}, {"_bottomRightCorner", {140, 40, 10, 10}},
  };
  for (const auto& c : cases) {
    auto p = b->_button->getChildByName(c.piece);
    ASSERT_TRUE(p) << c.piece;
    // Taken relative to the skin, so the alignment of the skin within the button plays no part.
    rt::Rect r = p->getBounds(b->_button.get());
    EXPECT_NEAR(r.x, c.want.x, 1e-6) << c.piece;
    EXPECT_NEAR(r.y, c.want.y, 1e-6) << c.piece;
    EXPECT_NEAR(r.width, c.want.width, 1e-6) << c.piece;
    EXPECT_NEAR(r.height, c.want.height, 1e-6) << c.piece;
  }
}

TEST_F(ButtonTest, AlignmentOfTheSkinAboutTheOrigin) {
  struct Case {
    // No alignment at all means centred. A name that is not recognised, such as "middle", leaves
    // the left edge at the origin. An odd width centres on a whole pixel: 151 / 2 = 75.5 puts the
    // edge at -76.
    std::optional<std::string> align;
    int width;
    double left;
  } cases[] = {
      {"right", 150, -150}, {"center", 151, -76}, {std::nullopt, 150, -75},
      {"left", 150, 0},     {"middle", 150, 0},   {"", 151, 0},
  };
  for (const auto& c : cases) {
    auto b =
        add(std::make_shared<ButtonOptions>(ButtonOptions{._width = c.width, ._height = 50, ._buttonAlign = c.align}));
    EXPECT_DOUBLE_EQ(b->_button->x(), c.left) << c.align.value_or("(none)") << " " << c.width;
  }
}

TEST_F(ButtonTest, ThePlayButtonSpans535To685) {
  auto b = add(std::make_shared<ButtonOptions>(
      ButtonOptions{._label = "PLAY", ._x = 685, ._y = 315, ._width = 150, ._height = 50, ._buttonAlign = "right"}));
  // Bounds against no object are in stage coordinates. With right alignment _x names the right
  // edge, so the left one is 685 - 150 = 535.
  rt::Rect r = b->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(r.x, 535);
  EXPECT_DOUBLE_EQ(r.right(), 685);
  EXPECT_DOUBLE_EQ(r.y, 315);
}

TEST_F(ButtonTest, PositionNeedsBothCoordinates) {
  struct Case {
    std::optional<double> x, y;
    double wantX, wantY;
  } cases[] = {{100, 200, 100, 200}, {100, std::nullopt, 7, 8}, {std::nullopt, 200, 7, 8}};
  for (const auto& c : cases) {
    // Constructed directly so that it can have a position before it joins the stage. With one
    // coordinate missing the other is ignored too: x = 100 without y leaves the button at (7, 8).
    auto b = std::make_shared<Button>(std::make_shared<ButtonOptions>(ButtonOptions{._x = c.x, ._y = c.y}));
    b->setPosition(7, 8);
    world.root->addChild(b);
    EXPECT_DOUBLE_EQ(b->x(), c.wantX);
    EXPECT_DOUBLE_EQ(b->y(), c.wantY);
  }
}

TEST_F(ButtonTest, FontNudgeIndentAndLabelAlignment) {
  auto plain = add(std::make_shared<ButtonOptions>(ButtonOptions{._label = "X", ._width = 120, ._height = 50}));
  auto nudged =
      add(std::make_shared<ButtonOptions>(ButtonOptions{._label = "X", ._width = 120, ._height = 50, ._fontNudge = 3}));
  // The two buttons differ only in the nudge, so the font's height cancels out of the comparison.
  EXPECT_DOUBLE_EQ(label(*nudged)->y(), label(*plain)->y() + 3);

  auto flush = add(std::make_shared<ButtonOptions>(
      ButtonOptions{._label = "X", ._width = 120, ._height = 50, ._labelIndent = 0, ._labelAlign = "left"}));
  EXPECT_DOUBLE_EQ(label(*flush)->x(), 0);
  // With no indent the field fills the whole width of 120. Left alignment is set in the text
  // format, not by narrowing or moving the field.
  EXPECT_DOUBLE_EQ(label(*flush)->boxWidth(), 120);
  EXPECT_EQ(label(*flush)->defaultTextFormat().align, rt::TextAlign::Left);
}

TEST_F(ButtonTest, HoverClickAndCursor) {
  int clicks = 0;
  // With no alignment given the skin is centred on x = 200, so it covers 150 to 250 across and 200
  // to 240 down. The pointer at (200, 220) is in its middle.
  auto b = add(std::make_shared<ButtonOptions>(ButtonOptions{._function =
                                                                 [&](rt::Event& e) {
                                                                   EXPECT_EQ(e.type, "click");
                                                                   ++clicks;
                                                                 },
                                                             ._x = 200,
                                                             ._y = 200,
                                                             ._width = 100,
                                                             ._height = 40}));
  auto piece = b->_button->child<rt::MovieClip>("_middle");
  EXPECT_EQ(piece->currentFrameLabel(), "out");
  world.stage->queuePointerMove(200, 220);
  world.ticks(1);
  EXPECT_EQ(piece->currentFrameLabel(), "over");
  EXPECT_TRUE(world.stage->wantsHandCursor());
  // The button, not its pieces or label, is the target.
  EXPECT_EQ(world.stage->pointerTarget(), b);
  world.click(200, 220);
  EXPECT_EQ(clicks, 1);
  world.stage->queuePointerMove(10, 10);
  world.ticks(1);
  EXPECT_EQ(piece->currentFrameLabel(), "out");
}

TEST_F(ButtonTest, AddingABuiltButtonAgainChangesNothing) {
  int clicks = 0;
  auto o = std::make_shared<ButtonOptions>(
      ButtonOptions{._function = [&](rt::Event&) { ++clicks; }, ._x = 300, ._y = 300, ._width = 100, ._height = 40});
  auto b = add(o);
  // Kept to show below that the skin is the same object after the second add, not an equal new
  // one.
  auto skin = b->_button;
  world.root->removeChild(b);
  world.root->addChild(b);
  EXPECT_EQ(b->_button, skin);
  // One child and one counted click together show that neither the skin nor the click listener was
  // added twice.
  EXPECT_EQ(b->numChildren(), 1);
  world.click(300, 320);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, LeavesWithTheRootsFrameUnlessStatic) {
  int clicks = 0;
  auto fn = [&](rt::Event&) { ++clicks; };
  auto bound = add(std::make_shared<ButtonOptions>(ButtonOptions{._function = fn, ._x = 100, ._y = 100, ._width = 80}));
  auto kept = add(std::make_shared<ButtonOptions>(
      ButtonOptions{._function = fn, ._x = 400, ._y = 100, ._width = 80, ._static = true}));
  // Time passing on the same frame must not remove the button; only the change of frame below may.
  world.ticks(2);
  EXPECT_TRUE(bound->parent());
  world.root->gotoAndStop("play");
  world.ticks(1);
  EXPECT_FALSE(bound->parent());
  EXPECT_TRUE(kept->parent());
  // Put back by hand, the removed one no longer acts on clicks.
  world.root->addChild(bound);
  // Inside the re-added button, which covers 60 to 140 across and 100 to 140 down, so a listener
  // still attached would raise the count.
  world.click(100, 120);
  EXPECT_EQ(clicks, 0);
  world.click(400, 120);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NamedSkinAndBrokenArtwork) {
  auto named = add(std::make_shared<ButtonOptions>(
      ButtonOptions{._assets = "StandIn_OtherButtonSkin", ._instanceName = "_playButton"}));
  EXPECT_EQ(named->_button->className(), "StandIn_OtherButtonSkin");
  EXPECT_EQ(world.root->getChildByName("_playButton"), named);

  auto missing = add(std::make_shared<ButtonOptions>(ButtonOptions{._label = "X", ._assets = "NoSuchSkin"}));
  // A skin name that is not registered still gives a usable _button, and the name goes to the
  // trace.
  EXPECT_TRUE(missing->_button);
  EXPECT_TRUE(rt::traceContains("NoSuchSkin"));
}

}  // namespace
