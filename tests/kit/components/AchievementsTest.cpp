// Achievements on the real local store and the kit's artwork: unlocks once per run and for
// good, free notifications, the data list, reset, and the notification's motion.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../RecordsWorld.h"
#include "kit/components/Achievements.h"
#include "kit/components/Window.h"
#include "kit/utils/SaveUtils.h"
#include "runtime/display/TextField.h"

namespace {

// Drives OzzleAPI's achievement calls on a fresh root and checks the two saved comma lists, the
// facade's in-memory `_achAux` and the clip put on the root. A gift already held in the memory or
// in the record returns null; otherwise it is saved, sounded and shown. A call of type
// "notification" bypasses both. restart() drops the memory but keeps the saved data, so a test
// uses it to see what the store alone remembers. The motion tests tick the stage and compare the
// clip's y frame by frame.
class AchievementsTest : public testkit::RecordsWorld {
 protected:
  std::optional<std::string> unlocks() { return SaveUtils::loadData("ach_test-game"); }
  std::optional<std::string> data() { return SaveUtils::loadData("achd_test-game"); }
  std::shared_ptr<AchievementOptions> notification(std::string title, std::string body) {
    auto o = std::make_shared<AchievementOptions>();
    o->_type = "notification";
    o->_title = std::move(title);
    o->_body = std::move(body);
    // Differs from the frame that id 0 would give, 0 + 1 = 1, so the notification test can tell a
    // frame taken from the options from one worked out from the id.
    o->_frame = 3;
    return o;
  }
};

// Ids count from 0: id 1 is the second of the book's three, so the list becomes "0,1,0" and the
// icon stands on frame 1 + 1 = 2. The body is the book's text in capitals.
TEST_F(AchievementsTest, AGiftIsSavedShownOnTopAndNeverTwiceInARun) {
  auto clip = OzzleAPI::giveAchievement(*root, 1);
  ASSERT_TRUE(clip);
  EXPECT_EQ(unlocks(), "0,1,0");
  EXPECT_EQ(achievementSounds(), 1u);
  EXPECT_EQ(root->getChildAt(root->numChildren() - 1), clip);
  EXPECT_EQ(clip->currentLabel(), "ingame");
  auto content = clip->child<rt::MovieClip>("_content");
  EXPECT_EQ(content->child<rt::TextField>("_title")->text(), "Achievement unlocked");
  EXPECT_EQ(content->child<rt::TextField>("_body")->text(), "TEN CLIENTS");
  auto icon = clip->child<rt::MovieClip>("_icon");
  EXPECT_EQ(icon->currentFrame(), 2);
  EXPECT_FALSE(icon->getChildByName("_lock")->visible());
  // With both off, the card can lie over the game without taking its clicks.
  EXPECT_FALSE(clip->mouseEnabled());
  EXPECT_FALSE(clip->mouseChildren());
  EXPECT_TRUE(OzzleAPI::isAchievementUnlocked(*root, 1));
  EXPECT_FALSE(OzzleAPI::isAchievementUnlocked(*root, 0));

  // Twice in one run: nothing shown, no sound, nothing written, even over a damaged record.
  SaveUtils::saveData("ach_test-game", "0,0,0");
  const size_t children = root->numChildren();
  EXPECT_EQ(OzzleAPI::giveAchievement(*root, 1), nullptr);
  EXPECT_EQ(achievementSounds(), 1u);
  EXPECT_EQ(unlocks(), "0,0,0");
  EXPECT_EQ(root->numChildren(), children);
}

TEST_F(AchievementsTest, AnEarlierRunsUnlockShowsNothingUntilAReset) {
  ASSERT_TRUE(OzzleAPI::giveAchievement(*root, 2));
  restart();
  EXPECT_TRUE(api()._achAux.empty());
  EXPECT_EQ(OzzleAPI::giveAchievement(*root, 2), nullptr);
  EXPECT_EQ(achievementSounds(), 1u);
  // The refused gift still notes the earlier unlock in the new run's memory. Ids 0 and 1 were only
  // skipped over, so they hold empty texts, unlike the "0" that a reset writes.
  EXPECT_EQ(api()._achAux, (std::vector<std::string>{"", "", "1"}));

  OzzleAPI::setAchievementData(*root, 0, "level 3");
  // The memory has to be reset along with both saved lists: with a "1" left for id 2, the gift
  // below would still be refused.
  OzzleAPI::resetAchievements(*root);
  EXPECT_EQ(unlocks(), "0,0,0");
  EXPECT_EQ(data(), "0,0,0");
  EXPECT_EQ(api()._achAux, (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_FALSE(OzzleAPI::isAchievementUnlocked(*root, 2));
  EXPECT_TRUE(OzzleAPI::giveAchievement(*root, 2));
  EXPECT_EQ(achievementSounds(), 2u);
  EXPECT_EQ(unlocks(), "0,0,1");
}

TEST_F(AchievementsTest, ATamperedRecordReadsAsNothingUnlocked) {
  ASSERT_TRUE(OzzleAPI::giveAchievement(*root, 0));
  // Changes the saved text without going through SaveUtils and leaves the record's other fields
  // alone. The whole record is then disregarded: the genuine unlock of id 0 is lost too, and the
  // next gift gives "0,1,0", not "1,1,0".
  auto fields = *store().read("ach_test-game");
  fields["_savedData"] = "1,1,1";
  store().write("ach_test-game", fields);
  restart();
  for (unsigned id : {0u, 1u, 2u}) EXPECT_FALSE(OzzleAPI::isAchievementUnlocked(*root, id)) << id;
  EXPECT_TRUE(OzzleAPI::giveAchievement(*root, 1));
  EXPECT_EQ(unlocks(), "0,1,0");
}

TEST_F(AchievementsTest, NotificationsShowAnyNumberOfTimesAndTouchNoRecord) {
  for (int i = 0; i < 3; ++i) {
    auto clip = OzzleAPI::giveAchievement(*root, 0, notification("Hello", "stylist of the day"));
    ASSERT_TRUE(clip);
    auto content = clip->child<rt::MovieClip>("_content");
    EXPECT_EQ(content->child<rt::TextField>("_title")->text(), "Hello");
    EXPECT_EQ(content->child<rt::TextField>("_body")->text(), "STYLIST OF THE DAY");
    EXPECT_EQ(clip->child<rt::MovieClip>("_icon")->currentFrame(), 3);
  }
  EXPECT_EQ(achievementSounds(), 3u);
  // Not even a list of zeros is written. If a notification sent with id 0 left a mark in either
  // place, it would block the real achievement 0.
  EXPECT_EQ(unlocks(), std::nullopt);
  EXPECT_TRUE(api()._achAux.empty());
  EXPECT_FALSE(std::filesystem::exists(folder() / "ach_test-game.json"));
}

TEST_F(AchievementsTest, TheOptionsRecordReceivesItsDefaults) {
  auto o = std::make_shared<AchievementOptions>();
  auto clip = OzzleAPI::giveAchievement(*root, 0, o);
  // The defaults are written into the caller's own object, so an options object used again carries
  // them along.
  EXPECT_EQ(o->_position, "up");
  EXPECT_EQ(o->_timeOnStage, 2000);
  EXPECT_DOUBLE_EQ(clip->scaleX(), 0.75);
  // Centred on a stage 720 wide: 360 less half of the clip's width, which is first rounded to a
  // whole pixel.
  EXPECT_DOUBLE_EQ(clip->x(), 360 - std::floor(clip->width() + 0.5) / 2);
  // The text is centred vertically in the card.
  auto content = clip->child<rt::MovieClip>("_content");
  EXPECT_NEAR(content->y(), (84 - content->height()) / 2, 0.5);
}

TEST_F(AchievementsTest, DataTextsDefaultToZeroAndRefuseCommas) {
  EXPECT_EQ(OzzleAPI::getAchievementData(*root, 1), "0");
  EXPECT_EQ(OzzleAPI::getAchievementData(*root, 7), "undefined");
  OzzleAPI::setAchievementData(*root, 1, "best 40");
  EXPECT_EQ(data(), "0,best 40,0");
  // Writing id 5 into a list of three fills ids 3 and 4 with empty texts, so id 4 then reads as ""
  // and no longer as "undefined".
  OzzleAPI::setAchievementData(*root, 5, "far");
  EXPECT_EQ(data(), "0,best 40,0,,,far");
  EXPECT_EQ(OzzleAPI::getAchievementData(*root, 4), "");
  rt::clearTraceLog();
  // The texts are stored joined by commas, so "a,b" at id 0 would move the later ones a place
  // along. The call leaves the list as it was and only traces.
  OzzleAPI::setAchievementData(*root, 0, "a,b");
  EXPECT_EQ(data(), "0,best 40,0,,,far");
  EXPECT_TRUE(rt::traceContains("holds a comma"));
}

// The distance is the height plus the 10 pixels of the resting place, and 1 + 2 + ... + n must
// exceed it, not just equal it: height 44 gives 54, below 55, so 10; height 45 gives 55, so 11. A
// distance of 0 still gives 4, and large heights stop at 100.
TEST(AchievementsMotion, StartSpeedIsTheFirstTriangleNumberBeyondTheDistance) {
  struct Case {
    double height;
    int speed;
  } cases[] = {{40, 10}, {40.9, 10}, {-10, 4}, {0, 5}, {44, 10}, {45, 11}, {4939, 99}, {4940, 100}, {1e6, 100}};
  for (const auto& c : cases) EXPECT_EQ(Achievements::startSpeed(c.height), c.speed) << c.height;
}

// The clip's y on every frame, from the first tick until it is gone.
std::vector<double> path(rt::Stage& stage, const std::shared_ptr<Achievement>& clip) {
  std::vector<double> ys;
  // The limit ends the loop should the clip never leave; the callers then fail on its parent. The
  // last entry is the y the clip kept when it was removed.
  for (int i = 0; i < 400 && clip->parent(); ++i) {
    stage.tick();
    ys.push_back(clip->y());
  }
  return ys;
}

TEST_F(AchievementsTest, FromAboveItSlowsToTenPixelsRestsSixtyOneFramesAndLeaves) {
  auto o = std::make_shared<AchievementOptions>();
  o->_scale = 40.0 / 84;  // 40 px high on the stage
  auto clip = OzzleAPI::giveAchievement(*root, 0, o);
  ASSERT_NEAR(clip->height(), 40, 1e-9);
  EXPECT_EQ(clip->_speed, -10);
  EXPECT_EQ(clip->y(), -40);
  auto ys = path(*stage, clip);
  // Down by 10, 9, 8, ... while that stays above 10, then set to 10.
  const std::vector<double> in{-30, -21, -13, -6, 0, 5, 9, 10};
  ASSERT_GT(ys.size(), in.size() + 61);
  // From 9 the next step, 3, would reach 12, past the resting place, so the eighth frame is set to
  // 10 instead.
  EXPECT_EQ(std::vector<double>(ys.begin(), ys.begin() + long(in.size())), in);
  // 61 frames of rest after the one that reached 10, then up by 0, 1, 2, ... until it is
  // above the top, and off the root.
  size_t still = 0;
  // Starts after the frame that arrived. The default 2000 ms is 60 frames at 30 a second, and the
  // counter has to pass 60, hence 61; the extra one is the first leaving step, of 0 pixels.
  for (size_t i = in.size(); i < ys.size() && ys[i] == 10; ++i) ++still;
  EXPECT_EQ(still, 61u + 1);
  EXPECT_EQ(ys[in.size() + 62], 9);
  EXPECT_EQ(ys[in.size() + 63], 7);
  EXPECT_EQ(clip->parent(), nullptr);
  // Steps of 0, 1, 2 and so on lead from 10 down to -35 and then -45, so the bound shows that the
  // clip does not keep the y that lies beyond the top.
  EXPECT_GT(ys.back(), -41);
}

TEST_F(AchievementsTest, FromBelowItRestsTenPixelsAboveTheBottom) {
  auto o = std::make_shared<AchievementOptions>();
  o->_position = "down";
  o->_timeOnStage = 500;
  // A given x replaces the centring.
  o->_x = 33;
  auto clip = OzzleAPI::giveAchievement(*root, 0, o);
  EXPECT_EQ(clip->x(), 33);
  EXPECT_EQ(clip->y(), 480);
  auto ys = path(*stage, clip);
  const double resting = 480 - clip->height() - 10;
  size_t rest = 0;
  for (double y : ys) rest += y == resting;
  // 500 ms at 30 frames a second: the counter passes 15 at its 16th frame of rest, which
  // follow the frame that arrived and precede the first step away, of 0 pixels.
  EXPECT_EQ(rest, 1 + 16u + 1);
  // Stops at the first resting frame, because y grows again once the card leaves downwards.
  for (size_t i = 1; i < ys.size() && ys[i] != resting; ++i) EXPECT_LT(ys[i], ys[i - 1]) << "frame " << i;
  EXPECT_EQ(clip->parent(), nullptr);
  EXPECT_GE(ys.back(), 480 - 20);
}

TEST_F(AchievementsTest, TheShowListsEveryAchievementLockedOrNotAndScrolls) {
  OzzleAPI::giveAchievement(*root, 1);
  auto show = std::dynamic_pointer_cast<AchievementsShow>(
      OzzleAPI::setupAchievementsShow(*root, nullptr, std::make_shared<WindowOptions>()));
  ASSERT_TRUE(show);
  root->addChild(show);
  show->openWindow();
  ASSERT_TRUE(show->_window);
  ASSERT_EQ(show->_achContainer->numChildren(), 3);
  for (int id = 0; id < 3; ++id) {
    auto row = std::dynamic_pointer_cast<rt::MovieClip>(show->_achContainer->getChildAt(id));
    auto icon = row->child<rt::MovieClip>("_icon");
    EXPECT_EQ(icon->currentFrame(), id + 1);
    EXPECT_EQ(icon->getChildByName("_lock")->visible(), id != 1) << id;
  }
  EXPECT_EQ(show->_achContainer->mask(), show->_achMask);
  // Holding the down arrow moves the list up, never past its last row; the up arrow back.
  const double lowest = AchievementsShow::ROW_HEIGHT * AchievementsShow::ROWS_SHOWN - show->_achContainer->height();
  // Makes sure the list is long enough that the first three ticks do not already run into the
  // limit, which would spoil the exact check after them.
  ASSERT_LT(lowest, -AchievementsShow::SCROLL_SPEED * 3);
  show->_scrollDirection = 1;
  ticks(3);
  EXPECT_EQ(show->_achContainer->y(), -3 * AchievementsShow::SCROLL_SPEED);
  ticks(100);
  EXPECT_DOUBLE_EQ(show->_achContainer->y(), lowest);
  show->_scrollDirection = -1;
  ticks(100);
  EXPECT_EQ(show->_achContainer->y(), 0);
}

}  // namespace
