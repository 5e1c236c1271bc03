// The runtime context: runtimes made one after the other or nested share nothing, the current
// one is the innermost live one, a ticking stage works in its own, and an object on no stage
// hears one tick per frame of its runtime however many stages tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"

namespace {

std::vector<double> draws(int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(rt::Random::next());
  return out;
}

/// A sprite that counts the ticks it hears.
struct TickCounter {
  std::shared_ptr<rt::Sprite> sprite = rt::Sprite::create();
  std::shared_ptr<int> heard = std::make_shared<int>(0);
  TickCounter() {
    sprite->addEventListener(rt::EventType::ENTER_FRAME, [heard = heard](rt::Event&) { ++*heard; });
  }
};

/// What a runtime holds after a little use: a symbol, a line, a seeded sequence, a listener.
struct Used {
  std::vector<double> sequence;
  TickCounter offStage;
};
Used use(const std::string& symbol, uint64_t seed) {
  Used u;
  rt::symbols().registerTimeline(symbol, std::make_shared<rt::TimelineDef>());
  rt::trace("made", symbol);
  rt::Random::seed(seed);
  u.sequence = draws(5);
  return u;
}

TEST(Runtime, RuntimesOneAfterTheOtherShareNothing) {
  std::vector<double> firstSequence;
  TickCounter survivor;  // made in the first runtime, outlives it
  {
    rt::Runtime first({.traceToStderr = false});
    Used u = use("OnlyInFirst", 9);
    firstSequence = u.sequence;
    survivor = u.offStage;
    EXPECT_TRUE(rt::symbols().has("OnlyInFirst"));
    EXPECT_TRUE(rt::traceContains("made OnlyInFirst"));
  }
  rt::Runtime second({.traceToStderr = false});
  EXPECT_FALSE(rt::symbols().has("OnlyInFirst"));
  EXPECT_TRUE(rt::traceLog().empty());
  // A fresh source at the default seed, whatever the first runtime drew.
  rt::RandomSource fresh;
  std::vector<double> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(fresh.next());
  EXPECT_EQ(draws(5), expected);
  rt::Random::seed(9);
  EXPECT_EQ(draws(5), firstSequence);
  // The first runtime's listener is nobody's now: the second's stage does not tick it.
  auto stage = rt::Stage::create();
  stage->tick();
  EXPECT_EQ(*survivor.heard, 0);
  survivor.sprite.reset();  // and it can still go safely
}

TEST(Runtime, ANestedRuntimeIsCurrentUntilItEndsAndSharesNothingWithTheOuterOne) {
  rt::Runtime outer({.traceToStderr = false});
  Used outerUse = use("Outer", 3);
  auto outerStage = rt::Stage::create();
  std::vector<rt::Runtime*> tickedIn;
  outerStage->addEventListener(rt::EventType::ENTER_FRAME,
                               [&](rt::Event&) { tickedIn.push_back(&rt::Runtime::current()); });
  {
    rt::Runtime inner({.traceToStderr = false});
    EXPECT_EQ(&rt::Runtime::current(), &inner);
    EXPECT_FALSE(rt::symbols().has("Outer"));
    EXPECT_TRUE(rt::traceLog().empty());
    Used innerUse = use("Inner", 3);
    EXPECT_EQ(innerUse.sequence, outerUse.sequence);  // the same seed, a source of its own
    // The outer stage ticks in its own runtime even while the inner one is current, and
    // neither runtime's off-stage listener hears the other's ticks.
    outerStage->tick();
    EXPECT_EQ(tickedIn, std::vector<rt::Runtime*>{&outer});
    EXPECT_EQ(&rt::Runtime::current(), &inner);
    EXPECT_EQ(*outerUse.offStage.heard, 1);
    EXPECT_EQ(*innerUse.offStage.heard, 0);
    auto innerStage = rt::Stage::create();
    innerStage->tick();
    EXPECT_EQ(*outerUse.offStage.heard, 1);
    EXPECT_EQ(*innerUse.offStage.heard, 1);
  }
  EXPECT_EQ(&rt::Runtime::current(), &outer);
  EXPECT_TRUE(rt::symbols().has("Outer"));
  EXPECT_FALSE(rt::symbols().has("Inner"));
  EXPECT_EQ(rt::traceLog(), std::vector<std::string>{"made Outer"});
  // The inner runtime's draws did not move the outer sequence on.
  rt::Random::seed(3);
  EXPECT_EQ(draws(5), outerUse.sequence);
}

TEST(Runtime, RuntimesEndingOutOfOrderLeaveTheInnermostLiveOneCurrent) {
  rt::Runtime* base = &rt::Runtime::current();
  auto a = std::make_unique<rt::Runtime>();
  auto b = std::make_unique<rt::Runtime>();
  a.reset();
  EXPECT_EQ(&rt::Runtime::current(), b.get());
  b.reset();
  EXPECT_EQ(&rt::Runtime::current(), base);
}

TEST(Runtime, AnObjectOnNoStageHearsOneTickPerFrameHoweverManyStagesTick) {
  auto a = rt::Stage::create();
  auto b = rt::Stage::create();
  TickCounter offStage, onA, onB;
  a->addChild(onA.sprite);
  b->addChild(onB.sprite);
  for (int frame = 0; frame < 3; ++frame) {
    a->tick();
    b->tick();
  }
  EXPECT_EQ(*offStage.heard, 3);
  EXPECT_EQ(*onA.heard, 3);
  EXPECT_EQ(*onB.heard, 3);
  EXPECT_EQ(rt::Runtime::current().frameCount(), 3u);
  // One stage ticking alone: every tick is a frame.
  b->tick();
  b->tick();
  EXPECT_EQ(*offStage.heard, 5);
  // Taken off its stage, an object hears the frames instead of its stage's ticks.
  a->removeChild(onA.sprite);
  a->tick();
  b->tick();
  EXPECT_EQ(*onA.heard, 4);
}

struct Counted {
  static inline std::vector<std::string>* ended = nullptr;
  std::string name;
  ~Counted() {
    if (ended) ended->push_back(name);
  }
};
struct First : Counted {};
struct Second : Counted {};

TEST(Runtime, ServicesAreMadeOncePerRuntimeAndEndWithItNewestFirst) {
  std::vector<std::string> ended;
  Counted::ended = &ended;
  {
    rt::Runtime r;
    r.service<First>().name = "first";
    r.service<Second>().name = "second";
    EXPECT_EQ(r.service<First>().name, "first");
    EXPECT_EQ(r.findServiceOf<Second>(), &r.service<Second>());
    {
      rt::Runtime other;
      EXPECT_EQ(other.findServiceOf<First>(), nullptr);
      EXPECT_EQ(other.service<First>().name, "");
    }
    ended.clear();
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));
  Counted::ended = nullptr;
}

}  // namespace
