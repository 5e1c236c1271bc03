// The replay format: good and malformed lines, whole recordings with line numbers, the
// recorder's output read back, and events reaching the stage just before their tick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../support/FileSizeLimit.h"
#include "runtime/display/Stage.h"
#include "runtime/shell/Replay.h"

namespace {

using rt::ReplayEvent;
using Type = rt::ReplayEvent::Type;

// Leaves code, ch, ctrl and shift at the values ReplayEvent starts with. Since x and y default to
// 0, an activate or deactivate built here compares equal to a parsed one only if the parser leaves
// the position at 0 too.
ReplayEvent ev(uint64_t tick, Type type, double x = 0, double y = 0) {
  ReplayEvent e;
  e.tick = tick;
  e.type = type;
  e.x = x;
  e.y = y;
  return e;
}

// A ch of 0 stands for a key without a character, which is how a line without "char" is expected
// to parse. The two flags are ctrl, then shift, and easy to swap: key(4, 65, 'a', false, true) is
// shift alone.
ReplayEvent key(uint64_t tick, int code, uint32_t ch = 0, bool ctrl = false, bool shift = false) {
  ReplayEvent e = ev(tick, Type::Key);
  e.code = code;
  e.ch = ch;
  e.ctrl = ctrl;
  e.shift = shift;
  return e;
}

// Whole events are compared, so this also pins what an omitted field parses to. Keys may come in
// any order, spaces around the object and a trailing \r are accepted, and 1e2 reads as 100.
TEST(ReplayLine, GoodLines) {
  struct Case {
    std::string line;
    ReplayEvent want;
  };
  const std::vector<Case> cases = {
      {R"({"tick":12,"type":"down","x":300,"y":200})", ev(12, Type::Down, 300, 200)},
      {R"({"tick":0,"type":"up","x":0.5,"y":-3.25})", ev(0, Type::Up, 0.5, -3.25)},
      {R"({"type":"move","y":2,"x":1,"tick":7})", ev(7, Type::Move, 1, 2)},
      {R"(  {"tick":3,"type":"move","x":1e2,"y":4}  )", ev(3, Type::Move, 100, 4)},
      {"{\"tick\":3,\"type\":\"move\",\"x\":1,\"y\":4}\r", ev(3, Type::Move, 1, 4)},
      {R"({"tick":40,"type":"key","code":65,"char":"a"})", key(40, 65, 'a')},
      {R"({"tick":41,"type":"key","code":8})", key(41, 8)},
      {R"({"tick":42,"type":"key","code":0,"char":"é"})", key(42, 0, 0xE9)},
      {R"({"tick":42,"type":"key","code":0,"char":"\u4e2d"})", key(42, 0, 0x4E2D)},
      {R"({"tick":43,"type":"key","code":86,"ctrl":true,"shift":false})", key(43, 86, 0, true, false)},
      {R"({"tick":9,"type":"activate"})", ev(9, Type::Activate)},
      {R"({"tick":9,"type":"deactivate","x":"ignored"})", ev(9, Type::Deactivate)},
      // Keys a later version may add are ignored.
      {R"({"tick":1,"type":"down","x":1,"y":2,"pressure":0.5})", ev(1, Type::Down, 1, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = rt::parseReplayLine(c.line);
    // A failed ASSERT leaves the whole test, so std::get below is not reached with the wrong
    // alternative. The message checks for a string first because the result may also be a seed or
    // blank line, and std::get would then throw.
    ASSERT_TRUE(std::holds_alternative<ReplayEvent>(r))
        << (std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "");
    EXPECT_EQ(std::get<ReplayEvent>(r), c.want);
  }
}

// Seed and blank lines have result types of their own, so a caller can tell them from events and
// errors. A lone \r counts as blank: it is what an empty line with a Windows line ending leaves
// once split at \n.
TEST(ReplayLine, SeedAndBlankLines) {
  auto seed = rt::parseReplayLine(R"({"seed":987654321})");
  ASSERT_TRUE(std::holds_alternative<rt::ReplaySeedLine>(seed));
  EXPECT_EQ(std::get<rt::ReplaySeedLine>(seed).seed, 987654321u);
  for (const char* blank : {"", "   ", "\r", "\t "})
    EXPECT_TRUE(std::holds_alternative<rt::ReplayBlankLine>(rt::parseReplayLine(blank)));
}

TEST(ReplayLine, MalformedLinesSayWhatIsWrong) {
  struct Case {
    std::string line, error;
  };
  // The error texts are compared word for word, so rewording one in the parser means changing it
  // here. The largest tick allowed is 432000, which is four hours at 30 ticks a second (14400 *
  // 30), and 432001 is the first one refused. A negative tick gets the whole number message, not
  // the limit one.
  const std::vector<Case> cases = {
      {R"({"tick":1,"type":"down","x":1)", "not valid JSON"},
      {"tick=1 type=down", "not valid JSON"},
      {R"([1,2,3])", "not a JSON object"},
      {R"("down")", "not a JSON object"},
      {R"({"type":"down","x":1,"y":2})", "missing \"tick\""},
      {R"({"tick":-1,"type":"down","x":1,"y":2})", "\"tick\" must be a whole number >= 0"},
      {R"({"tick":1.5,"type":"down","x":1,"y":2})", "\"tick\" must be a whole number >= 0"},
      {R"({"tick":"1","type":"down","x":1,"y":2})", "\"tick\" must be a whole number >= 0"},
      {R"({"tick":1,"x":1,"y":2})", "missing \"type\""},
      {R"({"tick":1,"type":7})", "\"type\" must be a text"},
      {R"({"tick":1,"type":"jump","x":1,"y":2})", "unknown type \"jump\""},
      {R"({"tick":1,"type":"DOWN","x":1,"y":2})", "unknown type \"DOWN\""},
      {R"({"tick":1,"type":"down","y":2})", "missing \"x\""},
      {R"({"tick":1,"type":"up","x":2})", "missing \"y\""},
      {R"({"tick":1,"type":"move","x":"3","y":2})", "\"x\" must be a number"},
      {R"({"tick":1,"type":"move","x":1,"y":null})", "\"y\" must be a number"},
      {R"({"tick":1,"type":"key"})", "missing \"code\""},
      {R"({"tick":1,"type":"key","code":"A"})", "\"code\" must be a key code from 0 to 65535"},
      {R"({"tick":1,"type":"key","code":-4})", "\"code\" must be a key code from 0 to 65535"},
      {R"({"tick":1,"type":"key","code":70000})", "\"code\" must be a key code from 0 to 65535"},
      {R"({"tick":1,"type":"key","code":65,"char":"ab"})", "\"char\" must be one character"},
      {R"({"tick":1,"type":"key","code":65,"char":""})", "\"char\" must be one character"},
      {R"({"tick":1,"type":"key","code":65,"char":97})", "\"char\" must be one character"},
      {R"({"tick":1,"type":"key","code":65,"ctrl":1})", "\"ctrl\" must be true or false"},
      {R"({"seed":-3})", "\"seed\" must be a whole number >= 0"},
      {R"({"seed":3,"tick":1,"type":"down","x":1,"y":2})", "a seed line holds only \"seed\""},
      // Beyond four hours of play: a run of days, or an end tick that wraps to 0.
      {R"({"tick":432001,"type":"move","x":1,"y":2})", "\"tick\" must be at most 432000"},
      {R"({"tick":1000000000000,"type":"move","x":1,"y":2})", "\"tick\" must be at most 432000"},
      {R"({"tick":18446744073709551615,"type":"up","x":1,"y":2})", "\"tick\" must be at most 432000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = rt::parseReplayLine(c.line);
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_EQ(std::get<std::string>(r), c.error);
  }
}

TEST(ReplayFile, ReadsSeedAndEventsSkippingBlankLines) {
  std::istringstream in(
      "{\"seed\":77}\n"
      "\n"
      "{\"tick\":2,\"type\":\"down\",\"x\":10,\"y\":20}\n"
      "{\"tick\":2,\"type\":\"up\",\"x\":10,\"y\":20}\n"
      "{\"tick\":5,\"type\":\"key\",\"code\":13}");  // no newline at the end
  auto r = rt::parseReplay(in, "session.jsonl");
  // gtest evaluates the streamed message only when the assertion fails. On success
  // std::get<std::string> would throw, as the result then holds a Replay.
  ASSERT_TRUE(std::holds_alternative<rt::Replay>(r)) << std::get<std::string>(r);
  const auto& replay = std::get<rt::Replay>(r);
  EXPECT_EQ(replay.seed, 77u);
  // Two events may share a tick, and they keep the order of the file: the press stays ahead of the
  // release.
  EXPECT_EQ(replay.events, (std::vector<ReplayEvent>{ev(2, Type::Down, 10, 20), ev(2, Type::Up, 10, 20), key(5, 13)}));
  // One past the last event's tick, 5 + 1, so that tick 5 itself still runs.
  EXPECT_EQ(replay.endTick(), 6u);
}

TEST(ReplayFile, ErrorsNameTheFileAndLine) {
  struct Case {
    std::string text, error;
  };
  const std::vector<Case> cases = {
      {"{\"tick\":1,\"type\":\"down\",\"x\":1,\"y\":1}\n\n{\"tick\":2,\"type\":\"down\",\"y\":1}\n",
       "replay.jsonl line 3: missing \"x\""},
      {"{\"tick\":5,\"type\":\"down\",\"x\":1,\"y\":1}\n{\"tick\":4,\"type\":\"up\",\"x\":1,\"y\":1}\n",
       "replay.jsonl line 2: tick 4 comes after tick 5"},
      {"{\"tick\":0,\"type\":\"activate\"}\n{\"seed\":3}\n", "replay.jsonl line 2: the seed line must come first"},
      {"{\"seed\":3}\n{\"seed\":4}\n", "replay.jsonl line 2: the seed line must come first"},
      {"garbage\n", "replay.jsonl line 1: not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    std::istringstream in(c.text);
    auto r = rt::parseReplay(in, "replay.jsonl");
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_EQ(std::get<std::string>(r), c.error);
  }
}

TEST(ReplayFile, AMissingFileIsAnErrorNamingIt) {
  auto r = rt::loadReplayFile("/nonexistent/dir/rec.jsonl");
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_EQ(std::get<std::string>(r), "/nonexistent/dir/rec.jsonl: cannot open the replay file");
}

TEST(ReplayFile, WhatTheRecorderWritesReadsBackTheSame) {
  // 1/3 and 479.99999999999994 would change if the writer rounded to a few digits. 0x1F600 does
  // not fit in 16 bits, so it checks that such a character survives the trip through JSON.
  const std::vector<ReplayEvent> events = {ev(0, Type::Move, 1.0 / 3.0, 479.99999999999994),
                                           ev(0, Type::Down, 300, 200),
                                           ev(3, Type::Up, -5, 1000),
                                           key(4, 65, 'a', false, true),
                                           key(4, 86, 0, true),
                                           key(5, 0, 0x1F600),
                                           ev(9, Type::Deactivate),
                                           ev(12, Type::Activate)};
  auto path = std::filesystem::temp_directory_path() / ("snip_replay_" + std::to_string(::getpid()) + ".jsonl");
  {
    // finish() is not called here, so the file must be complete once the recorder's destructor has
    // run. The block makes that happen before the file is loaded.
    rt::ReplayRecorder rec(path.string());
    ASSERT_TRUE(rec.ok());
    rec.writeSeed(123456789012345ull);
    for (const auto& e : events) rec.write(e);
  }
  auto r = rt::loadReplayFile(path.string());
  // Removed ahead of the assertions, so a failing one leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(std::holds_alternative<rt::Replay>(r)) << std::get<std::string>(r);
  EXPECT_EQ(std::get<rt::Replay>(r).seed, 123456789012345ull);
  // Exact doubles: a replayed pointer must land on the very same spot.
  EXPECT_EQ(std::get<rt::Replay>(r).events, events);
}

TEST(ReplayFile, ARecordingThatTheDiskRefusesKeepsTheOldOneAndSaysWhy) {
  const auto dir = std::filesystem::temp_directory_path() / ("snip_rec_" + std::to_string(::getpid()));
  // The count of directory entries at the end only means something if the directory starts out
  // empty.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto path = dir / "rec.jsonl";
  // The unnamed stream closes at the end of this statement, so the old recording is on disk before
  // the limit applies and the recorder opens the path.
  std::ofstream(path) << "{\"seed\":1}\n";
  std::string error;
  {
    // Declared before the recorder, so it is destroyed after it and the limit still holds while
    // the recorder cleans up. The hundred events come to about 4.5 KB of text, far past 512.
    testsupport::FileSizeLimit full(512);
    rt::ReplayRecorder rec(path.string());
    ASSERT_TRUE(rec.ok());
    rec.writeSeed(7);
    for (uint64_t t = 0; t < 100; ++t) rec.write(ev(t, Type::Move, 300, 200));
    // The failure has to show while recording, before finish() is asked for the reason.
    EXPECT_FALSE(rec.ok());
    error = rec.finish();
  }
  EXPECT_EQ(error, "the disk refused the data");
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"seed\":1}\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left
  std::filesystem::remove_all(dir);
}

// Exact texts, so key order counts as well. Whole coordinates keep a decimal (300.0), while "char"
// is left out when ch is 0, and so are modifiers that are false. A deactivate has no position.
TEST(ReplayFile, EventLinesUseTheDocumentedKeys) {
  EXPECT_EQ(rt::replayEventLine(ev(12, Type::Down, 300, 200)), R"({"tick":12,"type":"down","x":300.0,"y":200.0})");
  EXPECT_EQ(rt::replayEventLine(key(40, 65, 'a')), R"({"tick":40,"type":"key","code":65,"char":"a"})");
  EXPECT_EQ(rt::replayEventLine(key(41, 86, 0, true, true)),
            R"({"tick":41,"type":"key","code":86,"ctrl":true,"shift":true})");
  EXPECT_EQ(rt::replayEventLine(ev(2, Type::Deactivate)), R"({"tick":2,"type":"deactivate"})");
}

// The last argument is the fallback, used when neither the command line nor the recording gives a
// seed.
TEST(ReplayFile, CommandLineSeedWinsOverTheRecordedOne) {
  rt::Replay withSeed;
  withSeed.seed = 5;
  EXPECT_EQ(rt::chooseSeed(9, withSeed, 1), 9u);
  EXPECT_EQ(rt::chooseSeed(std::nullopt, withSeed, 1), 5u);
  EXPECT_EQ(rt::chooseSeed(std::nullopt, rt::Replay{}, 1), 1u);
}

TEST(ReplayPlayer, EventsOfTickNArriveWhenTickNRuns) {
  auto stage = rt::Stage::create();
  std::vector<std::string> seen;
  // Makes a listener that logs its name, the tick count and the event's details, such as
  // "key@3:86/0c" for code 86, no character and ctrl held. The stage is captured as a raw pointer,
  // so its own listener does not keep it alive.
  auto note = [&](const std::string& what) {
    return [&seen, what, s = stage.get()](rt::Event& e) {
      std::string line = what + "@" + std::to_string(s->tickCount());
      if (e.type == rt::EventType::KEY_DOWN)
        line += ":" + std::to_string(e.keyCode) + "/" + std::to_string(e.charCode) + (e.ctrlKey ? "c" : "");
      else if (e.type != rt::EventType::DEACTIVATE)
        line += ":" + std::to_string(int(e.stageX)) + "," + std::to_string(int(e.stageY));
      seen.push_back(line);
    };
  };
  stage->addEventListener(rt::EventType::MOUSE_DOWN, note("down"));
  stage->addEventListener(rt::EventType::MOUSE_UP, note("up"));
  stage->addEventListener(rt::EventType::MOUSE_MOVE, note("move"));
  stage->addEventListener(rt::EventType::KEY_DOWN, note("key"));
  stage->addEventListener(rt::EventType::DEACTIVATE, note("deactivate"));
  rt::ReplayPlayer player({ev(0, Type::Down, 1, 2), ev(2, Type::Move, 3, 4), ev(2, Type::Up, 5, 6), key(3, 86, 0, true),
                           ev(5, Type::Deactivate)});
  std::vector<uint64_t> alsoSaw;
  // Six rounds cover ticks 0 to 5. Queueing comes before tick(), otherwise the press of tick 0
  // would miss its tick. Ticks 1 and 4 have no events and must deliver nothing.
  for (int i = 0; i < 6; ++i) {
    // The callback gets the events as they are handed over, once per event and not once per tick,
    // hence the two entries for tick 2 below.
    player.queueDue(*stage, [&](const ReplayEvent& e) { alsoSaw.push_back(e.tick); });
    stage->tick();
  }
  EXPECT_TRUE(player.finished());
  // The tick count still reads N while tick N handles its input.
  EXPECT_EQ(seen, (std::vector<std::string>{"down@0:1,2", "move@2:3,4", "up@2:5,6", "key@3:86/0c", "deactivate@5"}));
  EXPECT_EQ(alsoSaw, (std::vector<uint64_t>{0, 2, 2, 3, 5}));
}

}  // namespace
