// The bus, its event, the application hooks and the direction pad.
#include <gtest/gtest.h>

#include "PhoneFixture.h"
#include "event/EventBroadcaster.h"
#include "mobile/android/NE.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Runtime.h"
#include "runtime/media/Sound.h"

namespace {

using testphone::PhoneFixture;

// The three getIns calls make sure each instance exists, so the constructions below are second
// ones and must throw.
TEST(SingleInstances, SecondConstructionFailsWithItsText) {
  EventBroadcaster::getIns();
  NE::getIns();
  AneGlobal::getIns();
  // Runs a construction and returns the text of its std::logic_error, or "no error" if nothing is
  // thrown. An exception of another type would escape and fail the test.
  auto message = [](auto make) -> std::string {
    try {
      make();
    } catch (const std::logic_error& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(message([] { EventBroadcaster b; }), "EventBroadcaster ins exists already");
  EXPECT_EQ(message([] { NE n; }), "NE ins exists already");
  EXPECT_EQ(message([] { AneGlobal a; }), "AneGlobal ins exists already");
}

// Setting the outer flag to true first makes the inner check meaningful: a false inside can only
// come from a separate NE. When the block ends, inner is destroyed and getIns must give the outer
// instance again.
TEST(SingleInstances, EachRuntimeHasItsOwn) {
  EventBroadcaster* outer = &EventBroadcaster::getIns();
  NE::getIns().gamePaused = true;
  {
    rt::Runtime inner;
    EXPECT_NE(&EventBroadcaster::getIns(), outer);
    EXPECT_FALSE(NE::getIns().gamePaused);
  }
  EXPECT_EQ(&EventBroadcaster::getIns(), outer);
}

// The data is set before cloning, so its absence from the copy shows that clone drops it, while
// the original keeps its 42.
TEST(GlobalEventTest, CopyKeepsTypeAndFlagsButNotData) {
  GlobalEvent e(GlobalEvent::TAVO_UP, true, true);
  e.data = 42;
  GlobalEvent copy = e.clone();
  EXPECT_EQ(copy.type, "TAVO_UP");
  EXPECT_TRUE(copy.bubbles);
  EXPECT_TRUE(copy.cancelable);
  EXPECT_FALSE(copy.data.has_value());
  EXPECT_EQ(std::any_cast<int>(e.data), 42);
  EXPECT_EQ(GlobalEvent("game_paused").toString(),
            "[GlobalEvent type=\"game_paused\" bubbles=false cancelable=false eventPhase=0]");
}

// The second listener under key a is ignored, so "again" is never added. The first dispatch gives
// "a1" from the data and "b2" from the event phase. With a removed, the second dispatch adds just
// "b2".
TEST(EventBroadcasterTest, ListenersRunAtOnceInOrderAndOnceEach) {
  auto& bus = EventBroadcaster::getIns();
  std::string calls;
  // Lambdas can't be compared, so this key is what identifies the listener, both for spotting a
  // duplicate and for removing it.
  const rt::ListenerKey a{&calls, "a"};
  bus.addEventListener("x", a, [&](GlobalEvent& e) { calls += "a" + std::any_cast<std::string>(e.data); });
  bus.addEventListener("x", a, [&](GlobalEvent&) { calls += "again"; });
  bus.addEventListener("x", [&](GlobalEvent& e) { calls += "b" + std::to_string(e.eventPhase); });
  bus.addEventListener("y", [&](GlobalEvent&) { calls += "y"; });
  GlobalEvent e("x");
  e.data = std::string("1");
  bus.dispatchEvent(e);
  EXPECT_EQ(calls, "a1b2");
  bus.removeEventListener("x", a);
  bus.dispatchEvent(e);
  EXPECT_EQ(calls, "a1b2b2");
}

// Counts the pause announcements on the bus. The base constructor runs first, so the stage is
// already registered when the listener is added.
struct NEFixture : PhoneFixture {
  int paused = 0;
  NEFixture() {
    EventBroadcaster::getIns().addEventListener(GlobalEvent::GAME_PAUSED, [this](GlobalEvent&) { ++paused; });
  }
  // Activation is queued, so it needs the tick to take effect.
  void focus(bool active) {
    stage->queueActivation(active);
    stage->tick();
  }
};

// Going to the background must mute the mix, set the flag and send one event. Coming back undoes
// the first two, and paused staying at 1 shows that no second event is sent.
TEST_F(NEFixture, BackgroundSilencesAndAnnouncesOnceForegroundRestoresQuietly) {
  ASSERT_TRUE(ane().isForAndroid());
  EXPECT_FALSE(NE::getIns().gamePaused);
  focus(false);
  EXPECT_EQ(rt::Audio::masterVolume(), 0);
  EXPECT_TRUE(NE::getIns().gamePaused);
  EXPECT_EQ(paused, 1);
  focus(true);
  EXPECT_EQ(rt::Audio::masterVolume(), 1);
  EXPECT_FALSE(NE::getIns().gamePaused);
  EXPECT_EQ(paused, 1);
}

// Five reads come before a single deactivation. A hook added on each read would raise paused to 5.
TEST_F(NEFixture, ManyReadsOfTheFlagInstallEachHookOnce) {
  for (int i = 0; i < 5; ++i) ane().isForAndroid();
  focus(false);
  EXPECT_EQ(paused, 1);
  stage->queueKeyDown(65);
  stage->tick();
  EXPECT_EQ(ane().status(), "keycode65");
  focus(true);
}

TEST_F(NEFixture, QuitAsksTheShellToEnd) {
  ane().isForAndroid();
  EXPECT_FALSE(stage->exitRequested());
  NE::getIns().quitGame();
  EXPECT_TRUE(stage->exitRequested());
}

// The inner runtime has its own AneGlobal, so it needs a stage registered before the flag is read.
// No activation follows the deactivation: the end of the runtime alone must bring the volume from
// 0 back to 1.
TEST_F(NEFixture, RuntimeEndingInTheBackgroundGivesTheMixItsVolumeBack) {
  {
    rt::Runtime inner;
    auto s = rt::Stage::create();
    AneGlobal::getIns().registerStage(s);
    AneGlobal::getIns().isForAndroid();
    s->queueActivation(false);
    s->tick();
    EXPECT_EQ(rt::Audio::masterVolume(), 0);
  }
  EXPECT_EQ(rt::Audio::masterVolume(), 1);
}

struct PadFixture : PhoneFixture {
  PadFixture() { rt::loadArtLibrary(rt::defaultArtDir()); }
  // Presses and releases at the centre of a button, both handled in one tick. The bounds serve
  // directly as stage positions: x 300 and width 40 would press at 320. A pad must exist, as it is
  // used unchecked.
  void click(const char* button) {
    auto b = ane().arrowPad()->getChildByName(button);
    auto r = b->getBounds(nullptr);
    stage->queuePointerDown(r.x + r.width / 2, r.y + r.height / 2);
    stage->queuePointerUp(r.x + r.width / 2, r.y + r.height / 2);
    stage->tick();
  }
  int pads() const {
    int n = 0;
    // The comparison adds 1 for each direct child of the stage with the pad's name.
    for (auto& c : stage->children()) n += c->name() == AneGlobal::ARROW_PAD_NAME;
    return n;
  }
};

// The first pad's action would add "old", so its absence from calls shows that the replaced pad no
// longer answers.
TEST_F(PadFixture, SecondPadReplacesTheFirstAndCallsItsOwnActions) {
  std::string calls;
  ane().initArrowPad(0, 0, 1, false, [&] { calls += "old"; });
  auto first = ane().arrowPad();
  ane().initArrowPad(
      300, 200, 1.5, false, [&] { calls += "up"; }, [&] { calls += "down"; }, [&] { calls += "left"; },
      [&] { calls += "right"; }, 0.5, false);
  EXPECT_EQ(pads(), 1);
  EXPECT_NE(ane().arrowPad(), first);
  EXPECT_EQ(ane().arrowPad()->x(), 300);
  EXPECT_DOUBLE_EQ(ane().arrowPad()->getChildByName("upBtn")->alpha(), 0.5);
  for (const char* b : {"upBtn", "downBtn", "leftBtn", "rightBtn"}) click(b);
  EXPECT_EQ(calls, "updownleftright");
  ane().destroyArrowPad();
  EXPECT_EQ(pads(), 0);
  // No pad is left here, so this call must do nothing.
  ane().destroyArrowPad();
}

// With the fourth argument true, clicks go out as bus events, and the action passed in must stay
// uncalled.
TEST_F(PadFixture, BroadcastingTouchPadAnnouncesDirectionsOnTheBus) {
  std::string seen;
  for (const char* t : {GlobalEvent::TAVO_UP, GlobalEvent::TAVO_DOWN, GlobalEvent::TAVO_LEFT, GlobalEvent::TAVO_RIGHT})
    EventBroadcaster::getIns().addEventListener(t, [&](GlobalEvent& e) { seen += e.type + " "; });
  bool called = false;
  ane().initArrowPad(0, 0, 1, true, [&] { called = true; });
  for (const char* b : {"upBtn", "downBtn", "leftBtn", "rightBtn"}) click(b);
  EXPECT_EQ(seen, "TAVO_UP TAVO_DOWN TAVO_LEFT TAVO_RIGHT ");
  EXPECT_FALSE(called);
}

}  // namespace
