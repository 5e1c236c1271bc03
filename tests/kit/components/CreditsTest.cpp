/*
 * Puts the credits component on a simulated stage and checks its closed and open states, its
 * choice of language, its place on the stage and its removal. The artwork, texts and language must
 * be in the settings before OzzleAPI::addCredits is called, because the component fixes its
 * language when it is built. Clicks then toggle it, and the outcome is read back from the
 * artwork's frame, label and `_body` text.
 */
#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "kit/components/Credits.h"

namespace {

/// Credits artwork as the kit expects it: "en" and "ro" closed buttons, then the open panel
/// with its `_body` field.
std::shared_ptr<rt::MovieClip> creditsArt() {
  auto& lib = rt::symbols();
  const char* name = "StandIn_CreditsPanel";
  // The timeline is registered on the first call only; later calls find the name and just create
  // another clip from it.
  if (!lib.has(name)) {
    auto def = std::make_shared<rt::TimelineDef>();
    def->totalFrames = 3;
    def->labels = {{"en", 1}, {"ro", 2}};
    // Stopping on each of the three frames keeps the clip in the state it was sent to instead of
    // running on into the next one.
    def->stopFrames = {1, 2, 3};
    def->placements.push_back(testkit::place(
        "", [] { return testkit::box(100, 30, 0xFF66AA); }, -50, -15, 1, 2));
    def->placements.push_back(testkit::place(
        "", [] { return testkit::box(300, 180, 0xFFF6E6); }, -150, -170, 3, 3));
    def->placements.push_back(testkit::place(
        "_body",
        [] {
          auto f = testkit::field(12, true);
          f->setBoxSize(280, 150);
          return f;
        },
        -140, -160, 3, 3));
    lib.registerTimeline(name, testkit::stacked(def));
  }
  return lib.create(name);
}

class CreditsTest : public ::testing::Test {
 protected:
  testkit::ComponentWorld world;
  KitSettings& settings() { return *world.api()._settings; }
  // Installs a new clip on each call, so no frame position carries over from an earlier one. "de"
  // has a text here but no label in the artwork, which makes the two fallbacks testable apart.
  std::shared_ptr<Credits> add(const std::string& language) {
    settings()._creditsClip = creditsArt();
    settings()._credits = {{"en", "Made by the team"}, {"ro", "Facut de echipa"}, {"de", "Made by the team"}};
    settings()._language = language;
    return OzzleAPI::addCredits(*world.root);
  }
  // Use it only while the panel is open: `_body` is placed on frame 3 alone, and the result is
  // dereferenced unchecked.
  std::string body(const Credits& c) { return c.artwork()->child<rt::TextField>("_body")->text(); }
};

TEST_F(CreditsTest, ClosedButtonAndPanelByLanguage) {
  struct Case {
    const char* language;
    const char* closedLabel;
    const char* text;
  } cases[] = {
      {"en", "en", "Made by the team"},
      {"ro", "ro", "Facut de echipa"},
      {"de", "en", "Made by the team"},  // no German button: the English one, the German text
      {"xx", "en", ""},                  // no text at all for the language: an empty panel
  };
  for (const auto& c : cases) {
    auto credits = add(c.language);
    ASSERT_EQ(credits->artwork(), settings()._creditsClip) << "the settings' artwork itself, not a copy";
    EXPECT_EQ(credits->artwork()->currentLabel(), c.closedLabel) << c.language;
    EXPECT_TRUE(credits->useHandCursor() && credits->buttonMode()) << c.language;
    world.click(*credits);
    EXPECT_EQ(credits->artwork()->currentFrame(), Credits::OPEN_FRAME) << c.language;
    EXPECT_FALSE(credits->useHandCursor()) << c.language;
    EXPECT_EQ(body(*credits), c.text) << c.language;
    world.root->removeChild(credits);
  }
}

TEST_F(CreditsTest, SecondClickClosesAgainWithTheHandCursor) {
  auto credits = add("ro");
  world.click(*credits);
  ASSERT_TRUE(credits->isOpen());
  world.click(*credits);
  EXPECT_FALSE(credits->isOpen());
  EXPECT_EQ(credits->artwork()->currentLabel(), "ro");
  EXPECT_TRUE(credits->useHandCursor());
  world.click(*credits);
  EXPECT_TRUE(credits->isOpen());
}

TEST_F(CreditsTest, TheLanguageIsTakenOnceWhenBuilt) {
  auto credits = add("ro");
  world.api().setLanguage("en");
  world.click(*credits);
  EXPECT_EQ(body(*credits), "Facut de echipa");
  // Closing goes back to the "ro" button although the settings now say "en", so the closed label
  // also follows the language stored at construction.
  world.click(*credits);
  EXPECT_EQ(credits->artwork()->currentLabel(), "ro");
  EXPECT_EQ(credits->language(), "ro");
}

TEST_F(CreditsTest, SitsAtTheBottomCentreAndLeavesWithItsFrame) {
  auto credits = add("en");
  EXPECT_DOUBLE_EQ(credits->x(), 360);
  EXPECT_DOUBLE_EQ(credits->y(), 460);
  world.ticks(2);
  EXPECT_EQ(credits->parent(), world.root);
  world.root->gotoAndStop("play");
  world.ticks(1);
  EXPECT_FALSE(credits->parent());
}

// Half of 721 is 360.5, expected as 361; 481 less the 20 pixels kept from the bottom gives 461.
// The test builds its own stage and root, so it fills that root's settings directly instead of
// using add(), which works on the world's.
TEST_F(CreditsTest, AnOddStageWidthRoundsToTheNearestPixel) {
  auto stage = rt::Stage::create(721, 481);
  auto root = std::make_shared<testkit::TestRoot>();
  testkit::addFacade(*root);
  stage->addChild(root);
  root->_ozzleAPI->_settings->_creditsClip = creditsArt();
  auto credits = OzzleAPI::addCredits(*root);
  EXPECT_DOUBLE_EQ(credits->x(), 361);
  EXPECT_DOUBLE_EQ(credits->y(), 461);
}

}  // namespace
