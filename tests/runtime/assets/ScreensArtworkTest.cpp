// The screens artwork against what the root clip's code relies on: the labels stand on the
// frames whose entry actions they trigger, every screen frame stops, each screen carries the
// instances the code looks up by name (and no screen leaks another's), the two main-menu
// frames share their instances, and the watermark has its Romanian frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace {

const std::string SCREENS_SVG = SNIP_SOURCE_DIR "/assets/art/screens.svg";

// The fixture builds a new Main clip per test, because the tests move its playhead with
// gotoAndStop and gotoAndPlay and would otherwise start from wherever the last one left it.
class ScreensArtwork : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::setTraceToStderr(false);
    // GTEST_SKIP in SetUp also keeps the test body from running, so _root is not used while it is
    // still null.
    if (!std::filesystem::exists(SCREENS_SVG)) GTEST_SKIP() << "no " << SCREENS_SVG << " yet";
    rt::loadArtLibrary(SNIP_SOURCE_DIR "/assets/art");
    _root = rt::symbols().create("Main");
  }
  std::shared_ptr<rt::MovieClip> _root;
};

TEST_F(ScreensArtwork, LabelsStandOnTheFramesOfTheirActionsAndEveryScreenStops) {
  struct Case {
    const char* label;
    int frame;
  };
  const Case cases[] = {{"preload", 10}, {"splash", 29}, {"all", 35}, {"preplay", 43}, {"play", 51}};
  for (const auto& c : cases) EXPECT_EQ(_root->frameOfLabel(c.label), c.frame) << c.label;
  EXPECT_EQ(_root->totalFrames(), 51);
  const auto& stops = _root->timeline()->stopFrames;
  for (int f : {10, 29, 35, 39, 43, 51}) EXPECT_TRUE(stops.count(f)) << "frame " << f << " does not stop";

  // Played from any screen, the playhead stays on it.
  for (int f : {35, 39, 43}) {
    // The clip is set playing here, so holding still proves the stop: without one, three ticks
    // from frame 43 would end on 46.
    _root->gotoAndPlay(f);
    for (int i = 0; i < 3; ++i) _root->advanceFrame();
    EXPECT_EQ(_root->currentFrame(), f);
  }
}

TEST_F(ScreensArtwork, EachScreenHoldsTheInstancesTheCodeFindsByName) {
  struct Case {
    int frame;
    const char* name;
    const char* className;  // nullptr: must be absent on that frame
  };
  const Case cases[] = {
      {43, "_clientSelect1", "HairEngine"}, {43, "_clientSelect2", "HairEngine"}, {43, "_clientName1", "TextField"},
      {43, "_clientName2", "TextField"},    {43, "_unMask", "MovieClip"},         {43, "_gameEngine", nullptr},
      {51, "_gameEngine", "HairEngine"},    {51, "_clientSelect1", nullptr},      {51, "_clientName1", nullptr},
      {35, "_gameEngine", nullptr},         {35, "_clientSelect1", nullptr},      {39, "_clientSelect2", nullptr},
      {10, "_gameEngine", nullptr},         {29, "_gameEngine", nullptr},
  };
  // The rows share one clip and run in order, so a row with a null class also checks that the jump
  // took the earlier screen's instance away. _gameEngine is found on frame 51, for example, and a
  // few rows later must be gone on 35.
  for (const auto& c : cases) {
    _root->gotoAndStop(c.frame);
    auto child = _root->getChildByName(c.name);
    if (!c.className) {
      EXPECT_FALSE(child) << c.name << " on frame " << c.frame;
      // An absent child is the expected result here; falling through would hit the ASSERT below
      // and end the test with rows unchecked.
      continue;
    }
    ASSERT_TRUE(child) << c.name << " missing on frame " << c.frame;
    EXPECT_EQ(child->className(), c.className) << c.name;
  }

  _root->gotoAndStop(43);
  for (const char* name : {"_clientName1", "_clientName2"}) {
    // The className check above cannot tell a dynamic field from an input one, so the type is read
    // from the field itself.
    auto field = _root->child<rt::TextField>(name);
    ASSERT_TRUE(field) << name;
    EXPECT_EQ(field->type(), rt::TextFieldType::Dynamic) << name;
  }
  _root->gotoAndStop(51);
  ASSERT_EQ(_root->numChildren(), 1) << "the play screen is the engine alone";
  EXPECT_EQ(_root->getChildAt(0)->x(), 0);
  EXPECT_EQ(_root->getChildAt(0)->scaleX(), 1);
}

TEST_F(ScreensArtwork, TheTwoMainMenuFramesShareTheirInstances) {
  _root->gotoAndStop(35);
  std::vector<const rt::DisplayObject*> menu;
  // Addresses are collected in child order, so a lookalike made anew on frame 39, or the same
  // instances in another order, would fail the comparison below.
  for (int i = 0; i < _root->numChildren(); ++i) menu.push_back(_root->getChildAt(i).get());
  ASSERT_FALSE(menu.empty());
  _root->gotoAndStop(39);
  ASSERT_EQ(static_cast<size_t>(_root->numChildren()), menu.size());
  for (size_t i = 0; i < menu.size(); ++i) EXPECT_EQ(_root->getChildAt(static_cast<int>(i)).get(), menu[i]);
}

TEST_F(ScreensArtwork, TheWatermarkShowsItsStandardAndRomanianFrames) {
  auto mark = rt::symbols().create("WatermarkClip");
  auto inside = mark->child<rt::MovieClip>("_inside");
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->currentFrame(), 1);
  int ro = inside->frameOfLabel("ro");
  ASSERT_GT(ro, 1);
  // Playing from the label, not stopping on it, makes the tick below a test of the frame's own
  // stop.
  inside->gotoAndPlay(ro);
  inside->advanceFrame();
  EXPECT_EQ(inside->currentFrame(), ro);
}

}  // namespace
