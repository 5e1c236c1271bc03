// The headless shell: how many ticks it runs, that a seed and a replay reproduce a session
// exactly, and the files it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/shell/HeadlessShell.h"
#include "runtime/shell/TreeDump.h"

namespace {

using rt::ReplayEvent;
using Type = rt::ReplayEvent::Type;

ReplayEvent at(uint64_t tick, Type type, double x, double y) {
  ReplayEvent e;
  e.tick = tick;
  e.type = type;
  e.x = x;
  e.y = y;
  return e;
}

/// Every press adds a randomly placed dot; every tick nudges the dots by random steps, so
/// the tree depends on the seed, on where and when the presses came, and on the tick count.
void randomDots(rt::Stage& stage) {
  auto pad = rt::Sprite::create();
  pad->setName("_pad");
  pad->graphics().beginFill(0xEEEEEE);
  pad->graphics().drawRect(0, 0, 720, 480);
  pad->graphics().endFill();
  rt::Sprite* raw = pad.get();
  pad->addEventListener(rt::EventType::MOUSE_DOWN, [raw](rt::Event& e) {
    auto dot = rt::Shape::create();
    dot->setName("_dot" + std::to_string(raw->numChildren()));
    dot->graphics().beginFill(0x3366CC);
    dot->graphics().drawCircle(0, 0, 2 + 10 * rt::Random::next());
    dot->setPosition(e.stageX + 40 * rt::Random::next(), e.stageY + 40 * rt::Random::next());
    raw->addChild(dot);
  });
  pad->addEventListener(rt::EventType::ENTER_FRAME, [raw](rt::Event&) {
    for (const auto& c : raw->children()) c->setX(c->x() + rt::Random::next() - 0.5);
  });
  stage.addChild(pad);
}

rt::Replay twoPresses() {
  rt::Replay r;
  r.events = {at(1, Type::Down, 100, 100), at(2, Type::Up, 100, 100), at(4, Type::Down, 400, 300),
              at(4, Type::Up, 400, 300)};
  return r;
}

std::string runAndDump(const rt::ShellOptions& o, const rt::Replay& r) {
  rt::HeadlessShell shell(o, r);
  EXPECT_EQ(shell.run(randomDots), 0);
  return rt::dumpTree(*shell.stage()).dump();
}

std::filesystem::path tempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("snip_shell_" + std::to_string(::getpid()) + "_" + name);
}

TEST(HeadlessShell, TickCountFollowsTheOptionsThenTheReplay) {
  struct Case {
    std::optional<uint64_t> ticks;
    std::vector<uint64_t> eventTicks;
    uint64_t want;
  };
  const std::vector<Case> cases = {
      {std::nullopt, {}, 1},       // nothing asked: one tick, one frame to look at
      {std::nullopt, {0}, 1},      // an event of tick 0 needs tick 0 to run
      {std::nullopt, {3, 9}, 10},  // up to the last event's tick + 1
      {25, {3, 9}, 25},            // --ticks wins, longer
      {5, {3, 9}, 5},              // or shorter: later events never arrive
      {0, {}, 0},
  };
  for (const auto& c : cases) {
    rt::ShellOptions o;
    o.ticks = c.ticks;
    rt::Replay r;
    for (uint64_t t : c.eventTicks) r.events.push_back(at(t, Type::Move, 1, 1));
    rt::HeadlessShell shell(o, r);
    EXPECT_EQ(shell.tickTarget(), c.want);
    EXPECT_EQ(shell.run(nullptr), 0);
    EXPECT_EQ(shell.stage()->tickCount(), c.want);
  }
}

TEST(HeadlessShell, SeedComesFromTheOptionThenTheRecordingThenTheDefault) {
  rt::Replay seeded;
  seeded.seed = 31;
  rt::ShellOptions none, given;
  given.seed = 8;
  EXPECT_EQ(rt::HeadlessShell(none, {}).seed(), rt::DEFAULT_HEADLESS_SEED);
  EXPECT_EQ(rt::HeadlessShell(none, seeded).seed(), 31u);
  EXPECT_EQ(rt::HeadlessShell(given, seeded).seed(), 8u);
}

TEST(HeadlessShell, SameSeedAndReplayGiveTheSameTree) {
  rt::ShellOptions o;
  o.seed = 424242;
  o.ticks = 12;
  const std::string first = runAndDump(o, twoPresses());
  // Draws in between must not leak into the next session: the shell seeds afresh.
  rt::Random::next();
  const std::string second = runAndDump(o, twoPresses());
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("_dot1"), std::string::npos);  // the presses did arrive

  o.seed = 424243;
  EXPECT_NE(runAndDump(o, twoPresses()), first);
  o.seed = 424242;
  rt::Replay later = twoPresses();
  later.events[2].tick = 5;
  later.events[3].tick = 5;
  EXPECT_NE(runAndDump(o, later), first);
}

TEST(HeadlessShell, WritesTheScreenshotAtTheAskedSizeAndTheDump) {
  rt::ShellOptions o;
  o.screenshotFile = tempPath("shot.png").string();
  o.dumpTreeFile = tempPath("tree.json").string();
  o.width = 360;
  o.height = 100;
  rt::HeadlessShell shell(o, twoPresses());
  ASSERT_EQ(shell.run(randomDots), 0);

  std::ifstream png(o.screenshotFile, std::ios::binary);
  unsigned char head[24] = {};
  png.read(reinterpret_cast<char*>(head), sizeof head);
  ASSERT_TRUE(png) << "no PNG written";
  EXPECT_EQ(head[1], 'P');
  auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
  EXPECT_EQ(be32(16), 360);
  EXPECT_EQ(be32(20), 100);

  std::ifstream dump(o.dumpTreeFile);
  nlohmann::json doc = nlohmann::json::parse(dump, nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  EXPECT_EQ(doc["tick"], 5);
  EXPECT_EQ(doc["tree"]["children"][0]["name"], "_pad");
  std::filesystem::remove(o.screenshotFile);
  std::filesystem::remove(o.dumpTreeFile);
}

TEST(HeadlessShell, AnUnwritableOutputFailsTheRunWithoutStoppingTheOther) {
  rt::setTraceToStderr(false);
  rt::ShellOptions o;
  o.screenshotFile = "/nonexistent/dir/shot.png";
  o.dumpTreeFile = tempPath("still.json").string();
  rt::HeadlessShell shell(o, {});
  EXPECT_EQ(shell.run(randomDots), 1);
  EXPECT_TRUE(std::filesystem::exists(o.dumpTreeFile));
  std::filesystem::remove(o.dumpTreeFile);
}

}  // namespace
