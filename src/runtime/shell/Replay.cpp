/*
 * Turns recorded input into events and back, and moves it to and from a stage. Reading goes line
 * by line: each line is checked on its own, then the whole-file reader enforces the seed position
 * and the tick order. The player depends on that order, since it walks the events with a single
 * cursor. The recorder writes lines in the same form to a temporary file and moves it into place
 * at the end. Parse failures come back as text in a variant, and the recorder keeps its first
 * failure as a string.
 */
#include "runtime/shell/Replay.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "runtime/display/Stage.h"
#include "runtime/media/WholeFile.h"
#include "runtime/text/Utf8.h"

namespace rt {

namespace {

using json = nlohmann::json;

struct TypeName {
  const char* name;
  ReplayEvent::Type type;
};
// Used in both directions, by the parser and by the writer. A new event type needs an entry here
// as well as a case in the three switches below; without the entry it would be written as "move".
constexpr TypeName TYPE_NAMES[] = {
    {"down", ReplayEvent::Type::Down},         {"up", ReplayEvent::Type::Up},
    {"move", ReplayEvent::Type::Move},         {"key", ReplayEvent::Type::Key},
    {"activate", ReplayEvent::Type::Activate}, {"deactivate", ReplayEvent::Type::Deactivate},
};

const char* typeName(ReplayEvent::Type t) {
  for (const auto& n : TYPE_NAMES)
    if (n.type == t) return n.name;
  return "move";
}

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

/// Reads a whole number >= 0 (a JSON integer, not 3.5 or "3").
std::optional<std::string> readUnsigned(const json& j, const std::string& key, uint64_t& out) {
  auto it = j.find(key);
  if (it == j.end()) return "missing " + quoted(key);
  if (it->is_number_unsigned()) {
    out = it->get<uint64_t>();
    return std::nullopt;
  }
  return quoted(key) + " must be a whole number >= 0";
}

// Takes whole numbers as well as fractions, so 300 and 300.5 both pass, but the text "300" does
// not.
std::optional<std::string> readNumber(const json& j, const std::string& key, double& out) {
  auto it = j.find(key);
  if (it == j.end()) return "missing " + quoted(key);
  if (!it->is_number() || !std::isfinite(it->get<double>())) return quoted(key) + " must be a number";
  out = it->get<double>();
  return std::nullopt;
}

// A missing key is no error and leaves out as it was, so the caller's default stands.
std::optional<std::string> readFlag(const json& j, const std::string& key, bool& out) {
  auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  if (!it->is_boolean()) return quoted(key) + " must be true or false";
  out = it->get<bool>();
  return std::nullopt;
}

}  // namespace

// Checks run from the general to the particular, and the first failure is returned. Keys that are
// not looked up are ignored in event lines, while a seed line may hold nothing else. The trimming
// also removes the carriage return that getline leaves on files with CRLF line ends.
ReplayLine parseReplayLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (line.empty()) return ReplayBlankLine{};
  // The false turns exceptions off: bad JSON gives a discarded value, tested next.
  json j = json::parse(line, nullptr, false);
  if (j.is_discarded()) return std::string("not valid JSON");
  if (!j.is_object()) return std::string("not a JSON object");

  if (j.contains("seed")) {
    if (j.size() != 1) return std::string("a seed line holds only \"seed\"");
    uint64_t s = 0;
    if (auto e = readUnsigned(j, "seed", s)) return *e;
    return ReplaySeedLine{s};
  }

  // Fields the line does not give keep their defaults, such as ch = 0 and both modifier flags
  // false.
  ReplayEvent ev;
  if (auto e = readUnsigned(j, "tick", ev.tick)) return *e;
  if (ev.tick > MAX_REPLAY_TICK) return "\"tick\" must be at most " + std::to_string(MAX_REPLAY_TICK);
  auto t = j.find("type");
  if (t == j.end()) return std::string("missing \"type\"");
  if (!t->is_string()) return std::string("\"type\" must be a text");
  const std::string type = t->get<std::string>();
  bool known = false;
  for (const auto& n : TYPE_NAMES)
    if (type == n.name) ev.type = n.type, known = true;
  if (!known) return "unknown type \"" + type + "\"";

  switch (ev.type) {
    case ReplayEvent::Type::Down:
    case ReplayEvent::Type::Up:
    case ReplayEvent::Type::Move:
      if (auto e = readNumber(j, "x", ev.x)) return *e;
      if (auto e = readNumber(j, "y", ev.y)) return *e;
      break;
    case ReplayEvent::Type::Key: {
      auto c = j.find("code");
      if (c == j.end()) return std::string("missing \"code\"");
      // The value is read as 64 bits before it is narrowed to int, so 65536 is refused, not
      // wrapped. An unsigned value too large for int64_t reads as negative and is refused too.
      if (!c->is_number_integer() || c->get<int64_t>() < 0 || c->get<int64_t>() > 0xFFFF)
        return std::string("\"code\" must be a key code from 0 to 65535");
      ev.code = static_cast<int>(c->get<int64_t>());
      if (auto ch = j.find("char"); ch != j.end()) {
        std::optional<uint32_t> cp;
        if (ch->is_string()) cp = utf8::single(ch->get<std::string>());
        // Reached with cp still empty both when "char" is not a text and when the text is not a
        // single character.
        if (!cp) return std::string("\"char\" must be one character");
        ev.ch = *cp;
      }
      if (auto e = readFlag(j, "ctrl", ev.ctrl)) return *e;
      if (auto e = readFlag(j, "shift", ev.shift)) return *e;
      break;
    }
    case ReplayEvent::Type::Activate:
    case ReplayEvent::Type::Deactivate:
      break;
  }
  return ev;
}

// Stops at the first bad line and returns its message instead of a partial recording. Blank lines
// still count in the line number, so the number matches what an editor shows.
std::variant<Replay, std::string> parseReplay(std::istream& in, const std::string& name) {
  Replay r;
  std::string line;
  size_t number = 0;
  bool seenContent = false;
  auto fail = [&](const std::string& what) { return name + " line " + std::to_string(number) + ": " + what; };
  while (std::getline(in, line)) {
    ++number;
    ReplayLine parsed = parseReplayLine(line);
    if (auto* err = std::get_if<std::string>(&parsed)) return fail(*err);
    if (std::holds_alternative<ReplayBlankLine>(parsed)) continue;
    if (auto* s = std::get_if<ReplaySeedLine>(&parsed)) {
      // Blank lines do not set seenContent, so a seed may follow them. A second seed line fails
      // here as well.
      if (seenContent) return fail("the seed line must come first");
      r.seed = s->seed;
    } else {
      const auto& ev = std::get<ReplayEvent>(parsed);
      // Equal ticks are allowed, since several events can belong to one tick; they keep their file
      // order.
      if (!r.events.empty() && ev.tick < r.events.back().tick)
        return fail("tick " + std::to_string(ev.tick) + " comes after tick " + std::to_string(r.events.back().tick));
      r.events.push_back(ev);
    }
    seenContent = true;
  }
  // getline ends the loop both at the end of the file and on a read failure; only bad() tells a
  // failure apart, so a cut-off read is not taken for a complete recording.
  if (in.bad()) return name + ": read error";
  return r;
}

std::variant<Replay, std::string> loadReplayFile(const std::string& path) {
  // Binary mode leaves line ends as they are; parseReplayLine strips a carriage return.
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot open the replay file";
  return parseReplay(in, path);
}

std::string replayEventLine(const ReplayEvent& e) {
  // ordered_json keeps the keys in the order a reader expects: tick, type, then the rest.
  nlohmann::ordered_json j;
  j["tick"] = e.tick;
  j["type"] = typeName(e.type);
  switch (e.type) {
    case ReplayEvent::Type::Down:
    case ReplayEvent::Type::Up:
    case ReplayEvent::Type::Move:
      j["x"] = e.x;
      j["y"] = e.y;
      break;
    case ReplayEvent::Type::Key:
      j["code"] = e.code;
      // Optional keys are written only when they differ from the defaults the parser starts with,
      // so leaving them out reads back as the same event.
      if (e.ch) {
        std::string s;
        utf8::append(s, e.ch);
        j["char"] = s;
      }
      if (e.ctrl) j["ctrl"] = true;
      if (e.shift) j["shift"] = true;
      break;
    case ReplayEvent::Type::Activate:
    case ReplayEvent::Type::Deactivate:
      break;
  }
  return j.dump();
}

uint64_t chooseSeed(const std::optional<uint64_t>& option, const Replay& replay, uint64_t fallback) {
  // Tests whether a value is present, not whether it is nonzero: a seed of 0 is used and does not
  // fall through.
  if (option) return *option;
  if (replay.seed) return *replay.seed;
  return fallback;
}

void queueReplayEvent(Stage& stage, const ReplayEvent& e) {
  switch (e.type) {
    case ReplayEvent::Type::Down:
      stage.queuePointerDown(e.x, e.y);
      break;
    case ReplayEvent::Type::Up:
      stage.queuePointerUp(e.x, e.y);
      break;
    case ReplayEvent::Type::Move:
      stage.queuePointerMove(e.x, e.y);
      break;
    case ReplayEvent::Type::Key:
      stage.queueKeyDown(e.code, e.ch, e.ctrl, e.shift);
      break;
    case ReplayEvent::Type::Activate:
      stage.queueActivation(true);
      break;
    case ReplayEvent::Type::Deactivate:
      stage.queueActivation(false);
      break;
  }
}

void ReplayPlayer::queueDue(Stage& stage, const std::function<void(const ReplayEvent&)>& also) {
  // The comparison is <=, not ==, so an event whose tick has already passed is still queued
  // instead of blocking those behind it. With events at ticks 3, 3 and 5, a call at tickCount 3
  // queues two and leaves the cursor on the third.
  while (_next < _events.size() && _events[_next].tick <= stage.tickCount()) {
    const ReplayEvent& e = _events[_next++];
    queueReplayEvent(stage, e);
    if (also) also(e);
  }
}

// Failures do not throw; they are kept in _error, and later writes then do nothing.
ReplayRecorder::ReplayRecorder(const std::string& path) : _path(path) {
  _error = tempFileBeside(path, _tempPath);
  if (!_error.empty()) return;
  _out.open(_tempPath, std::ios::binary | std::ios::trunc);
  if (!_out) _error = "cannot open the temporary file";
}

ReplayRecorder::~ReplayRecorder() {
  // finish() has a result that is lost here, so a caller who needs to know about a failure must
  // call it before destruction.
  if (!_finished) finish();
}

void ReplayRecorder::writeLine(const std::string& line) {
  // After the first failure nothing more is written, so the first reason is kept and no line
  // follows a gap.
  if (!_error.empty()) return;
  _out << line << '\n' << std::flush;
  if (!_out) _error = "the disk refused the data";
}

// Must be called before the first event is written, because parseReplay refuses a seed line after
// other content.
void ReplayRecorder::writeSeed(uint64_t seed) {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  writeLine(j.dump());
}

void ReplayRecorder::write(const ReplayEvent& e) { writeLine(replayEventLine(e)); }

std::string ReplayRecorder::finish() {
  // Later calls, including the destructor's check, do not move the file again; they return the
  // stored result.
  if (_finished) return _error;
  _finished = true;
  // Closed before the move so that the file is complete under its temporary name first.
  if (_out.is_open()) _out.close();
  // Without a temporary name there is nothing to move or delete.
  if (_tempPath.empty()) return _error;
  if (_error.empty()) return _error = moveFileWhole(_tempPath, _path);
  // Reached only after an earlier failure: the partial file is dropped and the one at _path is not
  // touched.
  std::remove(_tempPath.c_str());
  return _error;
}

}  // namespace rt
