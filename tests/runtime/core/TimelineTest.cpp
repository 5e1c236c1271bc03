// Timelines built in code: labels, go-to, playing and looping, stop frames, frame
// scripts, children placed on keyframes, tweens and the symbol library.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "CoreTestUtil.h"

namespace {

using Lines = std::vector<std::string>;

/// A keyframe that sets only the frame, position and turn; tweens set the rest below.
rt::PlacementKey key(int frame, double x = 0, double y = 0, double rotation = 0, bool tween = false) {
  rt::PlacementKey k;
  k.frame = frame;
  k.x = x;
  k.y = y;
  k.rotation = rotation;
  // When off, the values hold until the next key; when on, the frames up to the next key are
  // interpolated.
  k.tweenToNext = tween;
  return k;
}

/// Counts the instances each placement has made.
struct Makes {
  // Raised when an instance is made, so it tells a child that was kept (still 1) from one that was
  // made again (2).
  std::map<std::string, int> count;
  rt::Placement place(const std::string& name, int first, int last, int depth = 0) {
    rt::Placement p;
    p.name = name;
    p.depth = depth;
    p.firstFrame = first;
    p.lastFrame = last;
    // The name is copied because the callback runs after place has returned. It also holds this,
    // so the Makes object must stay at its address for as long as the timeline may make children.
    p.make = [this, name] {
      ++count[name];
      return rt::Sprite::create();
    };
    p.keys.push_back(key(first));
    return p;
  }
};

// Ten frames with labels starting at 1, 4 and 8. Each call gives a new definition, so a test can
// change its labels or placements without touching another's.
std::shared_ptr<rt::TimelineDef> labelledTimeline() {
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 10;
  def->labels = {{"intro", 1}, {"walk", 4}, {"end", 8}};
  return def;
}

TEST(Timeline, LabelsAndCurrentLabel) {
  auto mc = rt::MovieClip::create();
  mc->setTimeline(labelledTimeline());
  struct Case {
    int frame;
    const char* label;
    const char* frameLabel;
  };
  // currentLabel is the nearest label at or before the frame, while currentFrameLabel is only one
  // that sits exactly on it. Frame 7 still belongs to walk, which starts at 4, but has no label of
  // its own.
  for (const Case& c : std::vector<Case>{{1, "intro", "intro"},
                                         {3, "intro", ""},
                                         {4, "walk", "walk"},
                                         {7, "walk", ""},
                                         {8, "end", "end"},
                                         {10, "end", ""}}) {
    mc->gotoAndStop(c.frame);
    EXPECT_EQ(mc->currentFrame(), c.frame);
    EXPECT_EQ(mc->currentLabel(), c.label) << c.frame;
    EXPECT_EQ(mc->currentFrameLabel(), c.frameLabel) << c.frame;
  }
  EXPECT_EQ(mc->frameOfLabel("walk"), 4);
  // Frames count from 1, so 0 is free to mean that there is no such label.
  EXPECT_EQ(mc->frameOfLabel("missing"), 0);
  EXPECT_EQ(mc->currentLabels().size(), 3u);
}

TEST(Timeline, LabelsListedOutOfOrderStillGiveTheNearestBefore) {
  auto def = labelledTimeline();
  def->labels = {{"end", 8}, {"intro", 1}, {"walk", 4}};
  auto mc = rt::MovieClip::create();
  mc->setTimeline(def);
  // Frame 6 lies between walk (4) and end (8). Taking the first listed label at or before 6 would
  // give intro, and stopping at the first one past 6 would find nothing, so the whole list has to
  // be compared.
  mc->gotoAndStop(6);
  EXPECT_EQ(mc->currentLabel(), "walk");
}

TEST(Timeline, GotoByNumberAndLabel) {
  struct Case {
    const char* what;
    std::function<void(rt::MovieClip&)> go;
    int frame;
    bool playing;
  };
  // The stepping cases begin with gotoAndStop, so the false they expect shows that nextFrame and
  // prevFrame do not start a stopped clip.
  const std::vector<Case> cases = {
      {"stop at a number", [](rt::MovieClip& m) { m.gotoAndStop(5); }, 5, false},
      {"play from a number", [](rt::MovieClip& m) { m.gotoAndPlay(6); }, 6, true},
      {"stop at a label", [](rt::MovieClip& m) { m.gotoAndStop("walk"); }, 4, false},
      {"play from a label", [](rt::MovieClip& m) { m.gotoAndPlay("end"); }, 8, true},
      {"past the end is clamped", [](rt::MovieClip& m) { m.gotoAndStop(99); }, 10, false},
      {"before the start is clamped", [](rt::MovieClip& m) { m.gotoAndStop(0); }, 1, false},
      {"next frame",
       [](rt::MovieClip& m) {
         m.gotoAndStop(3);
         m.nextFrame();
       },
       4, false},
      {"next frame stays on the last",
       [](rt::MovieClip& m) {
         m.gotoAndStop(10);
         m.nextFrame();
       },
       10, false},
      {"previous frame",
       [](rt::MovieClip& m) {
         m.gotoAndStop(3);
         m.prevFrame();
       },
       2, false},
  };
  for (const auto& c : cases) {
    // A new clip for each case, so neither the playhead nor the playing state carries over.
    auto mc = rt::MovieClip::create();
    mc->setTimeline(labelledTimeline());
    c.go(*mc);
    EXPECT_EQ(mc->currentFrame(), c.frame) << c.what;
    EXPECT_EQ(mc->isPlaying(), c.playing) << c.what;
  }
}

TEST(Timeline, MissingLabelThrowsNamingIt) {
  auto mc = rt::MovieClip::create();
  mc->setName("_face");
  mc->setTimeline(labelledTimeline());
  // The unary plus turns each lambda into a plain function pointer. Without it the two have
  // different types, and the loop could not deduce one element type for the list.
  for (auto go :
       {+[](rt::MovieClip& m) { m.gotoAndStop("state9"); }, +[](rt::MovieClip& m) { m.gotoAndPlay("state9"); }}) {
    try {
      go(*mc);
      FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("state9"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("_face"), std::string::npos) << e.what();
    }
  }
  // Both failed go-to calls must leave the playhead where it was.
  EXPECT_EQ(mc->currentFrame(), 1);
}

TEST(Timeline, PlayingClipAdvancesOneFramePerTickAndLoops) {
  auto stage = rt::Stage::create();
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 4;
  auto mc = rt::MovieClip::create();
  mc->setTimeline(def);
  stage->addChild(mc);
  std::vector<int> frames;
  // The clip stands on frame 1 before the first tick, so the first frame recorded is 2. The tick
  // after frame 4 wraps to 1, which makes a loop of four ticks.
  for (int i = 0; i < 9; ++i) {
    stage->tick();
    frames.push_back(mc->currentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 1, 2, 3, 4, 1, 2}));
}

TEST(Timeline, StopFramesHoldThePlayhead) {
  auto stage = rt::Stage::create();
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 6;
  // Tick 2 enters frame 3, and ticks 3 and 4 stay there. After play() the next tick moves on to 4,
  // so a stop frame acts on being entered and does not catch the playhead again as it leaves.
  def->stopFrames = {3};
  auto mc = rt::MovieClip::create();
  mc->setTimeline(def);
  stage->addChild(mc);
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    stage->tick();
    frames.push_back(mc->currentFrame());
  }
  mc->play();
  stage->tick();
  frames.push_back(mc->currentFrame());
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 3, 3, 4}));
  EXPECT_TRUE(mc->isPlaying());
}

TEST(Timeline, OneFrameClipDoesNotRerunItsScript) {
  auto stage = rt::Stage::create();
  auto mc = rt::MovieClip::create();
  int runs = 0;
  mc->addFrameScript(1, [&] { ++runs; });
  // Set after the script, so that entering frame 1 finds it. With a single frame, looping back
  // must not count as entering it again, or the three ticks would add to the one run.
  mc->setTimeline(std::make_shared<rt::TimelineDef>());
  stage->addChild(mc);
  for (int i = 0; i < 3; ++i) stage->tick();
  EXPECT_EQ(runs, 1);
}

TEST(Timeline, FrameScriptsRunOnEnteringTheirFrame) {
  struct Case {
    const char* what;
    std::function<void(rt::MovieClip&, rt::Stage&)> drive;
    Lines expected;
  };
  // Frame 2 has no script, so two ticks from frame 1 record only f3 after the opening f1, and a
  // third tick wraps round and records f1 again. The go-to cases never tick and still expect f1,
  // so that script has to run while the clip is being set up, before drive.
  const std::vector<Case> cases = {
      {"by playing",
       [](rt::MovieClip&, rt::Stage& s) {
         for (int i = 0; i < 2; ++i) s.tick();
       },
       {"f1", "f3"}},
      {"by go-to", [](rt::MovieClip& m, rt::Stage&) { m.gotoAndStop(3); }, {"f1", "f3"}},
      {"by label", [](rt::MovieClip& m, rt::Stage&) { m.gotoAndPlay("three"); }, {"f1", "f3"}},
      {"on the loop back to frame 1",
       [](rt::MovieClip&, rt::Stage& s) {
         for (int i = 0; i < 3; ++i) s.tick();
       },
       {"f1", "f3", "f1"}},
      {"not while stopped",
       [](rt::MovieClip& m, rt::Stage& s) {
         m.stop();
         for (int i = 0; i < 4; ++i) s.tick();
       },
       {"f1"}},
  };
  for (const auto& c : cases) {
    auto stage = rt::Stage::create();
    auto def = std::make_shared<rt::TimelineDef>();
    def->totalFrames = 3;
    def->labels = {{"three", 3}};
    Lines got;
    auto mc = rt::MovieClip::create();
    mc->addFrameScript(1, [&] { got.push_back("f1"); });
    mc->addFrameScript(3, [&] { got.push_back("f3"); });
    // The scripts are added before this, so the one on frame 1 is already there when the timeline
    // puts the clip on that frame.
    mc->setTimeline(def);
    stage->addChild(mc);
    c.drive(*mc, *stage);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(Timeline, ScriptMayStopOrRedirectThePlayhead) {
  auto stage = rt::Stage::create();
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 5;
  auto mc = rt::MovieClip::create();
  mc->setTimeline(def);
  rt::MovieClip* raw = mc.get();
  // The first tick enters frame 2 and is sent on to 4 within the same tick, so 2 is never
  // recorded. The clip keeps playing into 5, where the second script stops it before it can loop.
  mc->addFrameScript(2, [raw] { raw->gotoAndPlay(4); });
  mc->addFrameScript(5, [raw] { raw->stop(); });
  stage->addChild(mc);
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    stage->tick();
    frames.push_back(mc->currentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{4, 5, 5, 5}));
}

// Placements: "a" spans 1..5, "b" 3..4, "c" 6..10.
struct PlacedClip {
  // Declared first and so destroyed last, since the placements below hold a pointer to it. For the
  // same reason a PlacedClip must not be copied or moved: the callbacks would still count into the
  // old one.
  Makes makes;
  std::shared_ptr<rt::TimelineDef> def = labelledTimeline();
  std::shared_ptr<rt::MovieClip> mc = rt::MovieClip::create();
  PlacedClip() {
    def->placements = {makes.place("a", 1, 5, 1), makes.place("b", 3, 4, 2), makes.place("c", 6, 10, 3)};
    // Shows frame 1 at once, so "a" exists as soon as the fixture does, with no stage and no tick.
    mc->setTimeline(def);
  }
};

TEST(TimelineChildren, PersistentPlacementKeepsTheSameInstance) {
  PlacedClip p;
  auto stage = rt::Stage::create();
  stage->addChild(p.mc);
  auto a = p.mc->getChildByName("a");
  ASSERT_TRUE(a);
  std::shared_ptr<rt::DisplayObject> b;
  for (int frame = 2; frame <= 5; ++frame) {
    stage->tick();
    ASSERT_EQ(p.mc->currentFrame(), frame);
    EXPECT_EQ(p.mc->getChildByName("a"), a) << "frame " << frame;
    // Frame 3 is the first in b's span; the instance is kept to compare with the one found on
    // frame 4.
    if (frame == 3) b = p.mc->getChildByName("b");
    if (frame == 4) {
      EXPECT_EQ(p.mc->getChildByName("b"), b);
    }
  }
  // Guards the comparison on frame 4, which would also have held between two null pointers.
  EXPECT_TRUE(b);
  EXPECT_EQ(p.mc->getChildByName("b"), nullptr) << "b ends on frame 4";
  stage->tick();
  EXPECT_EQ(p.mc->getChildByName("a"), nullptr) << "a ends on frame 5";
  EXPECT_TRUE(p.mc->getChildByName("c"));
  // The test's pointer keeps the removed child alive, so it can still be asked for its parent,
  // which must be cleared.
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(p.makes.count["a"], 1);
  EXPECT_EQ(p.makes.count["b"], 1);
}

TEST(TimelineChildren, GotoMakesChildrenReachableAtOnce) {
  struct Case {
    const char* what;
    std::function<void(rt::MovieClip&)> go;
    Lines present;
  };
  // No tick runs in this test, so the children must be in place when the go-to returns. Frame 4
  // lies in both a's and b's span, and "end" is frame 8, where only c is placed.
  const std::vector<Case> cases = {
      {"into b's span", [](rt::MovieClip& m) { m.gotoAndStop(4); }, {"a", "b"}},
      {"by label", [](rt::MovieClip& m) { m.gotoAndStop("walk"); }, {"a", "b"}},
      {"out of every early span", [](rt::MovieClip& m) { m.gotoAndStop("end"); }, {"c"}},
      {"and back again",
       [](rt::MovieClip& m) {
         m.gotoAndStop(9);
         m.gotoAndStop(3);
       },
       {"a", "b"}},
  };
  for (const auto& c : cases) {
    PlacedClip p;
    c.go(*p.mc);
    Lines names;
    for (const auto& ch : p.mc->children()) names.push_back(ch->name());
    EXPECT_EQ(names, c.present) << c.what;
  }
}

TEST(TimelineChildren, LeavingASpanAndComingBackMakesANewInstance) {
  PlacedClip p;
  // Holding the old instance keeps its memory in use, so a new one cannot land on the same address
  // and upset the comparison.
  auto first = p.mc->getChildByName("a");
  p.mc->gotoAndStop(7);
  p.mc->gotoAndStop(2);
  EXPECT_NE(p.mc->getChildByName("a"), first);
  EXPECT_EQ(p.makes.count["a"], 2);
  // Within the span a go-to keeps it.
  auto second = p.mc->getChildByName("a");
  p.mc->gotoAndStop(5);
  p.mc->gotoAndStop(1);
  EXPECT_EQ(p.mc->getChildByName("a"), second);
}

TEST(TimelineChildren, ChildRemovedByCodeStaysAwayUntilItsSpanIsEnteredAgain) {
  struct Case {
    const char* what;
    std::function<void(rt::MovieClip&)> after;  // run once "a" (span 1..5) was removed on frame 2
    bool present;
  };
  // A removal lasts while the playhead stays put or moves forward inside the span. Going backwards
  // counts as entering it again: from frame 2 a jump to 5 leaves "a" away, but a jump to 1 brings
  // it back.
  const std::vector<Case> cases = {
      {"the next frame", [](rt::MovieClip& m) { m.gotoAndPlay(3); }, false},
      {"a jump forward within the span", [](rt::MovieClip& m) { m.gotoAndStop(5); }, false},
      {"the same frame again", [](rt::MovieClip& m) { m.gotoAndStop(2); }, false},
      {"back within the span", [](rt::MovieClip& m) { m.gotoAndStop(1); }, true},
      {"out and into the span again",
       [](rt::MovieClip& m) {
         m.gotoAndStop(7);
         m.gotoAndStop(3);
       },
       true},
  };
  for (const auto& c : cases) {
    PlacedClip p;
    p.mc->gotoAndStop(2);
    auto a = p.mc->getChildByName("a");
    p.mc->removeChild(a);
    c.after(*p.mc);
    EXPECT_EQ(p.mc->getChildByName("a") != nullptr, c.present) << c.what;
  }
}

TEST(TimelineChildren, ChildRemovedByCodeReturnsWhenThePlayheadLoops) {
  PlacedClip p;
  auto stage = rt::Stage::create();
  stage->addChild(p.mc);
  p.mc->removeChild(p.mc->getChildByName("a"));
  std::vector<bool> present;
  for (int i = 0; i < 10; ++i) {
    stage->tick();
    present.push_back(p.mc->getChildByName("a") != nullptr);
  }
  // Frames 2..10 without it, then frame 1 of the next loop makes it anew.
  EXPECT_EQ(present, (std::vector<bool>{false, false, false, false, false, false, false, false, false, true}));
}

TEST(TimelineChildren, StackedByDepthBelowChildrenAddedByCode) {
  PlacedClip p;
  auto mine = rt::Sprite::create();
  mine->setName("mine");
  // Added on frame 1, before b exists. On frame 3 b has to be put between "a" and this child, not
  // at the end of the list.
  p.mc->addChild(mine);
  p.mc->gotoAndStop(3);
  Lines names;
  for (const auto& ch : p.mc->children()) names.push_back(ch->name());
  EXPECT_EQ(names, (Lines{"a", "b", "mine"}));
}

TEST(TimelineChildren, FrameScriptSeesTheChildrenOfItsFrame) {
  PlacedClip p;
  bool sawB = false;
  rt::MovieClip* raw = p.mc.get();
  // b is made on entering frame 3, so the script finds it only if the children are placed before
  // the frame's script runs.
  p.mc->addFrameScript(3, [&] { sawB = raw->getChildByName("b") != nullptr; });
  p.mc->gotoAndStop(3);
  EXPECT_TRUE(sawB);
}

TEST(TimelineChildren, CodeMovedChildIsNotResetOnANonKeyFrame) {
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 6;
  rt::Placement pl;
  pl.name = "hand";
  pl.firstFrame = 1;
  pl.lastFrame = 6;
  pl.make = [] { return rt::Sprite::create(); };
  // Neither key tweens, so x is written only on frames 1 and 4.
  pl.keys = {key(1, 10), key(4, 40)};
  def->placements = {pl};
  auto stage = rt::Stage::create();
  auto mc = rt::MovieClip::create();
  mc->setTimeline(def);
  stage->addChild(mc);
  auto hand = mc->getChildByName("hand");
  EXPECT_DOUBLE_EQ(hand->x(), 10);
  // The 99 set by code survives frames 2 and 3, which have no key. Frame 4 has one and sets 40,
  // which frame 5 keeps.
  hand->setX(99);
  std::vector<double> xs;
  for (int i = 0; i < 4; ++i) {
    stage->tick();
    xs.push_back(hand->x());
  }
  EXPECT_EQ(xs, (std::vector<double>{99, 99, 40, 40}));
}

TEST(TimelineChildren, MotionTweenInterpolatesBetweenKeys) {
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 5;
  rt::Placement pl;
  pl.name = "fly";
  pl.firstFrame = 1;
  pl.lastFrame = 5;
  pl.make = [] { return rt::Sprite::create(); };
  // Each frame adds a quarter of the way, (frame - 1) / 4, so frame 2 has x 25 and y 20. From 170
  // to -170 the turn is 20 degrees forward and not 340 back: 175, 180, then 185, which reads as
  // -175.
  pl.keys = {key(1, 0, 10, 170, true), key(5, 100, 50, -170)};
  // The first key keeps the defaults, 1 for both scale and alpha, so scaleX runs from 1 to 3 and
  // alpha from 1 to 0.
  pl.keys[1].scaleX = 3;
  pl.keys[1].alpha = 0;
  def->placements = {pl};
  auto mc = rt::MovieClip::create();
  mc->setTimeline(def);
  struct Case {
    int frame;
    double x, y, scaleX, rotation, alpha;
  };
  // The turn takes the short way through 180.
  for (const Case& c : std::vector<Case>{{1, 0, 10, 1, 170, 1},
                                         {2, 25, 20, 1.5, 175, 0.75},
                                         {3, 50, 30, 2, 180, 0.5},
                                         {4, 75, 40, 2.5, -175, 0.25},
                                         {5, 100, 50, 3, -170, 0}}) {
    // Each frame is reached by a jump and not by playing, so its values must come from the keys
    // alone and not build up from tick to tick.
    mc->gotoAndStop(c.frame);
    auto f = mc->getChildByName("fly");
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->x(), c.x, 1e-9) << c.frame;
    EXPECT_NEAR(f->y(), c.y, 1e-9) << c.frame;
    EXPECT_NEAR(f->scaleX(), c.scaleX, 1e-9) << c.frame;
    EXPECT_NEAR(f->rotation(), c.rotation, 1e-9) << c.frame;
    EXPECT_NEAR(f->alpha(), c.alpha, 1e-9) << c.frame;
  }
}

TEST(TimelineChildren, ANewTimelineReplacesTheOldChildren) {
  PlacedClip p;
  p.mc->gotoAndStop(3);
  Makes other;
  auto small = std::make_shared<rt::TimelineDef>();
  small->totalFrames = 2;
  small->placements = {other.place("only", 1, 2)};
  // The clip holds "a" and b at this point. Both must go with their timeline, even though frame 2,
  // visited next, would still lie in the old span of "a".
  p.mc->setTimeline(small);
  p.mc->gotoAndStop(2);
  Lines names;
  for (const auto& ch : p.mc->children()) names.push_back(ch->name());
  EXPECT_EQ(names, (Lines{"only"}));
}

class CoreTestClip : public rt::MovieClip {
 public:
  bool sawChildWhenConstructed = false;
  int constructedCalls = 0;
  // Runs once the timeline's children are in place, which is why "a" can be found here; this
  // class's C++ constructor would be too early for that.
  void constructed() override {
    ++constructedCalls;
    sawChildWhenConstructed = getChildByName("a") != nullptr;
  }
};

TEST(SymbolLibrary, CreatesByNameWithRegisteredClasses) {
  auto& lib = rt::symbols();
  Makes makes;
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 3;
  def->placements = {makes.place("a", 1, 3)};
  lib.registerTimeline("CoreTest_Plain", def);
  lib.registerTimeline("CoreTest_Classy", def);
  // The class joins the timeline registered under the same name and does not replace it: the
  // result must be a CoreTestClip that also holds the timeline's "a".
  lib.registerClass<CoreTestClip>("CoreTest_Classy");
  // No timeline goes with this name, so has and create must work from the class alone.
  lib.registerClass<CoreTestClip>("CoreTest_CodeOnly");

  auto plain = lib.create("CoreTest_Plain");
  EXPECT_EQ(plain->className(), "CoreTest_Plain");
  EXPECT_EQ(plain->totalFrames(), 3);
  EXPECT_TRUE(plain->getChildByName("a"));

  auto classy = lib.create<CoreTestClip>("CoreTest_Classy");
  // Ends the test on a null result, as the lines below dereference the pointer.
  ASSERT_TRUE(classy);
  EXPECT_EQ(classy->className(), "CoreTest_Classy");
  EXPECT_EQ(classy->constructedCalls, 1);
  EXPECT_TRUE(classy->sawChildWhenConstructed);

  auto codeOnly = lib.create<CoreTestClip>("CoreTest_CodeOnly");
  ASSERT_TRUE(codeOnly);
  EXPECT_EQ(codeOnly->constructedCalls, 1);
  EXPECT_TRUE(lib.has("CoreTest_CodeOnly"));

  try {
    // An unknown name must throw with that name in the message, and not hand back a null or empty
    // clip.
    lib.create("CoreTest_NoSuchThing");
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("CoreTest_NoSuchThing"), std::string::npos);
  }
}

}  // namespace
