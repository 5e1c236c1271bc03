// The order of work inside one tick, one-shot timers in stage time, and tick listeners.
#include <gtest/gtest.h>

#include "CoreTestUtil.h"

namespace {

using coretest::boxSprite;
using Lines = std::vector<std::string>;

// Drives stages by explicit tick calls and records in captured vectors and counters what ran and
// when. Time is counted in ticks of 1000 / fps milliseconds, so nothing waits on a real clock. The
// tests cover the order of work within a tick, when timeouts come due, and listeners or clips that
// are added, removed or destroyed while a tick is under way.
TEST(Tick, InputThenTimelinesThenTickListenersThenTimers) {
  auto stage = rt::Stage::create();
  Lines got;
  auto button = boxSprite("button", 0, 0, 50, 50);
  button->addEventListener(rt::EventType::MOUSE_DOWN, [&](rt::Event&) { got.push_back("input"); });
  stage->addChild(button);
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 2;
  auto mc = rt::MovieClip::create();
  // A clip starts on frame 1 and the single tick moves it to 2, so a script on frame 2 runs inside
  // the tick being checked.
  mc->addFrameScript(2, [&] { got.push_back("frame script"); });
  mc->setTimeline(def);
  stage->addChild(mc);
  mc->addEventListener(rt::EventType::ENTER_FRAME, [&](rt::Event&) { got.push_back("enterFrame"); });
  stage->setTimeout(0, [&] { got.push_back("timer"); });
  // Only queued here: the press, inside the 50 by 50 button, is handled when the tick runs.
  stage->queuePointerDown(10, 10);
  stage->tick();
  EXPECT_EQ(got, (Lines{"input", "frame script", "enterFrame", "timer"}));
}

TEST(Timers, FireAtTheFirstTickEndAtOrAfterTheirTime) {
  struct Case {
    double fps, ms;
    int ticksBefore;  // ticks run before the timer is set
    int firesOnTick;  // counted from when it was set
  };
  // At 30 fps a tick is 33.3 ms, so 33 ms fits in one and 34 needs two. The 1000 ms case must fire
  // on tick 30 and not slip to 31 through rounding. After 7 earlier ticks 50 ms still takes two,
  // as the delay counts from when it was set.
  const std::vector<Case> cases = {
      {30, 50, 0, 2},  // 1 tick = 33.3 ms, 2 ticks = 66.7 ms
      {30, 0, 0, 1},     {30, 33, 0, 1}, {30, 34, 0, 2},
      {30, 1000, 0, 30}, {60, 50, 0, 3},  // exactly 50 ms after 3 ticks
      {24, 100, 0, 3},   {30, 50, 7, 2},
  };
  for (const auto& c : cases) {
    auto stage = rt::Stage::create(720, 480, c.fps);
    for (int i = 0; i < c.ticksBefore; ++i) stage->tick();
    int firedOn = 0, ticks = 0;
    stage->setTimeout(c.ms, [&] { firedOn = ticks; });
    while (firedOn == 0 && ticks < 100) {
      // Raised before tick() so that the callback records the number of the running tick. The cap
      // of 100 ends the loop if the timer never fires, and firedOn then stays 0 and fails the
      // check.
      ++ticks;
      stage->tick();
    }
    EXPECT_EQ(firedOn, c.firesOnTick) << c.ms << " ms at " << c.fps << " fps after " << c.ticksBefore << " ticks";
    EXPECT_EQ(stage->pendingTimers(), 0u);
  }
}

TEST(Timers, StageTimeCountsTicks) {
  auto stage = rt::Stage::create(720, 480, 30);
  for (int i = 0; i < 45; ++i) stage->tick();
  EXPECT_EQ(stage->tickCount(), 45u);
  EXPECT_DOUBLE_EQ(stage->timeMs(), 1500);
}

TEST(Timers, ClearedTimersNeverFire) {
  auto stage = rt::Stage::create();
  Lines got;
  int a = stage->setTimeout(10, [&] { got.push_back("a"); });
  // Declared ahead of the clearing timer so its callback can capture it by reference; the real id
  // is stored below, before a tick runs.
  int b = 0;
  stage->setTimeout(5, [&] {
    got.push_back("clearer");
    // On a stage made this way one tick covers 30 ms, as the next test shows, so the timers at 5
    // and 20 ms fall due together. Clearing must work even on a timer already due in the running
    // tick.
    stage->clearTimeout(b);
  });
  b = stage->setTimeout(20, [&] { got.push_back("b"); });
  stage->clearTimeout(a);
  stage->clearTimeout(12345);  // unknown ids are ignored
  for (int i = 0; i < 3; ++i) stage->tick();
  EXPECT_EQ(got, (Lines{"clearer"}));
}

TEST(Timers, DueTimersRunInDueOrder) {
  auto stage = rt::Stage::create();
  Lines got;
  stage->setTimeout(30, [&] { got.push_back("30"); });
  stage->setTimeout(10, [&] { got.push_back("10"); });
  stage->setTimeout(10, [&] { got.push_back("10 again"); });
  // One tick makes all three due. They run by due time and not by order of setting, and the two at
  // 10 ms keep the order they were set in.
  stage->tick();
  EXPECT_EQ(got, (Lines{"10", "10 again", "30"}));
}

TEST(Timers, TimerSetByATimerWaitsForALaterTick) {
  auto stage = rt::Stage::create();
  std::vector<uint64_t> firedAt;
  stage->setTimeout(0, [&] {
    firedAt.push_back(stage->tickCount());
    // A delay of 0 set during tick 1 is due at once, yet has to wait for tick 2; otherwise a timer
    // that keeps setting itself again could stop a tick from ending.
    stage->setTimeout(0, [&] { firedAt.push_back(stage->tickCount()); });
  });
  for (int i = 0; i < 3; ++i) stage->tick();
  EXPECT_EQ(firedAt, (std::vector<uint64_t>{1, 2}));
}

TEST(TickListeners, OffStageObjectsTickToo) {
  auto stage = rt::Stage::create();
  auto onStage = rt::Sprite::create(), offStage = rt::Sprite::create();
  stage->addChild(onStage);
  int on = 0, off = 0;
  onStage->addEventListener(rt::EventType::ENTER_FRAME, [&](rt::Event&) { ++on; });
  offStage->addEventListener(rt::EventType::ENTER_FRAME, [&](rt::Event&) { ++off; });
  for (int i = 0; i < 3; ++i) stage->tick();
  EXPECT_EQ(on, 3);
  EXPECT_EQ(off, 3);
}

TEST(TickListeners, ListenerAddedDuringATickStartsNextTick) {
  auto stage = rt::Stage::create();
  auto first = rt::Sprite::create(), later = rt::Sprite::create();
  int laterTicks = 0;
  bool added = false;
  first->addEventListener(rt::EventType::ENTER_FRAME, [&](rt::Event&) {
    // Without this flag the second tick would add another listener, and later counts would grow by
    // more than one a tick.
    if (added) return;
    added = true;
    later->addEventListener(rt::EventType::ENTER_FRAME, [&](rt::Event&) { ++laterTicks; });
  });
  stage->tick();
  EXPECT_EQ(laterTicks, 0);
  stage->tick();
  EXPECT_EQ(laterTicks, 1);
}

TEST(TickListeners, ListenerMayRemoveItselfAndDestroyLaterListeners) {
  auto stage = rt::Stage::create();
  auto holder = rt::Sprite::create();
  stage->addChild(holder);
  auto self = rt::Sprite::create();
  holder->addChild(self);
  int victimTicks = 0, selfTicks = 0;
  // Ticks first: takes itself off the stage and drops the victim, whose only owner is the holder.
  self->addEventListener(rt::EventType::ENTER_FRAME, [&](rt::Event&) {
    ++selfTicks;
    // Changes the tree while the tick is being delivered. The test's own pointer keeps self alive,
    // and it goes on hearing ticks off the stage, hence 2. The victim loses its last owner here
    // and must be skipped in this same tick.
    holder->removeChildren();
  });
  {
    auto victim = rt::Sprite::create();
    victim->addEventListener(rt::EventType::ENTER_FRAME, [&](rt::Event&) { ++victimTicks; });
    holder->addChild(victim);
  }
  stage->tick();
  stage->tick();
  EXPECT_EQ(holder->numChildren(), 0);
  EXPECT_EQ(selfTicks, 2);
  EXPECT_EQ(victimTicks, 0);
}

TEST(TickListeners, FrameScriptRemovingItsOwnClip) {
  auto stage = rt::Stage::create();
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 3;
  auto mc = rt::MovieClip::create();
  // The clip holds its script, so a shared_ptr to the clip captured there would be a cycle that
  // keeps it alive.
  rt::MovieClip* raw = mc.get();
  mc->addFrameScript(2, [raw] {
    if (auto p = raw->parent()) p->removeChild(raw);
  });
  mc->setTimeline(def);
  stage->addChild(mc);
  mc.reset();  // only the stage holds it
  // Enters frame 2, where the script removes the clip from its last owner while that script is
  // still running. The second tick must then get by without the clip.
  stage->tick();
  stage->tick();
  EXPECT_EQ(stage->numChildren(), 0);
}

}  // namespace
