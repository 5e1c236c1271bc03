/*
 * Adds logos through OzzleAPI::addLogo and checks how the options turn into a scale and an offset,
 * what happens with incomplete options, and when the logo leaves the stage. The logo itself stands
 * at the requested point; alignment moves only the artwork inside it.
 */
#include <gtest/gtest.h>

#include "ComponentFixture.h"

namespace {

class LogoTest : public ::testing::Test {
 protected:
  testkit::ComponentWorld world;
  std::shared_ptr<Logo> add(LogoOptions o) { return OzzleAPI::addLogo(*world.root, std::make_shared<LogoOptions>(o)); }
};

TEST_F(LogoTest, ScalingIntoABoxAndAligning) {
  // The ribbon artwork is 160 × 60 with its content at (0, 0); the button logo is
  // 100 × 50 with its content at (10, 5), so it is fitted as 100 + 10 by 50 + 5.
  struct Case {
    const char* name;
    LogoOptions options;
    // The offset follows from the scaled width. A box of 320 by 30 gives factors 2 and 0.5; the
    // smaller makes the ribbon 80 wide, and the default centring puts it at -40. Right alignment
    // at scale 2 shifts it by the full 320. For the button, 220 / (100 + 10) gives 2.
    double scale, artworkX;
  } cases[] = {
      {"width only: the height factor is 1000",
       {._type = "ribbon", ._x = 15, ._y = 10, ._width = 80, ._align = "left"},
       0.5,
       0},
      {"both: the smaller factor wins", {._type = "ribbon", ._x = 0, ._y = 0, ._width = 320, ._height = 30}, 0.5, -40},
      {"height only", {._type = "ribbon", ._x = 0, ._y = 0, ._height = 120, ._align = "right"}, 2, -320},
      {"content offset counts", {._type = "button", ._x = 0, ._y = 0, ._width = 220, ._align = "left"}, 2, 0},
      {"unknown alignment is left", {._type = "ribbon", ._x = 0, ._y = 0, ._width = 160, ._align = "top"}, 1, 0},
      {"no size keeps the artwork as drawn", {._type = "button", ._x = 0, ._y = 0, ._align = "right"}, 1, 0},
  };
  for (const auto& c : cases) {
    auto logo = add(c.options);
    ASSERT_TRUE(logo->artwork()) << c.name;
    EXPECT_DOUBLE_EQ(logo->artwork()->scaleX(), c.scale) << c.name;
    EXPECT_DOUBLE_EQ(logo->artwork()->scaleY(), c.scale) << c.name;
    EXPECT_DOUBLE_EQ(logo->artwork()->x(), c.artworkX) << c.name;
    EXPECT_DOUBLE_EQ(logo->x(), *c.options._x) << c.name;
  }
}

TEST_F(LogoTest, MissingXAndUnknownType) {
  // Without `_x` the other options are dropped too: `_y` stays 0, and the width of 80, which would
  // scale the ribbon to 0.5, is ignored.
  auto unplaced = add({._type = "ribbon", ._y = 10, ._width = 80});
  EXPECT_TRUE(rt::traceContains("Error Logo: (x, y) not set"));
  EXPECT_DOUBLE_EQ(unplaced->x(), 0);
  EXPECT_DOUBLE_EQ(unplaced->y(), 0);
  EXPECT_DOUBLE_EQ(unplaced->artwork()->scaleX(), 1);

  auto nothing = add({._type = "banner", ._x = 5, ._y = 5, ._width = 80});
  EXPECT_FALSE(nothing->artwork());
  EXPECT_EQ(nothing->numChildren(), 0);
}

TEST_F(LogoTest, DisplayOnlyAndFrameBound) {
  auto logo = add({._type = "ribbon", ._x = 15, ._y = 10, ._width = 80, ._align = "left", ._medium = "ingame"});
  EXPECT_FALSE(logo->hasEventListener(rt::EventType::CLICK));
  EXPECT_FALSE(logo->hasEventListener(rt::EventType::MOUSE_OVER));
  // The point lies on the logo, which covers 15 to 95 across and 10 to 40 down, so the click does
  // reach its area.
  world.click(30, 20);
  world.ticks(3);
  EXPECT_TRUE(logo->parent());
  world.root->gotoAndStop("splash");
  world.ticks(1);
  EXPECT_FALSE(logo->parent());
}

}  // namespace
