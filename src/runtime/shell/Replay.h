#pragma once
// Recorded input as JSON lines, one event a line, in non-decreasing tick order:
//   {"seed":12345}                                   optional, first line only
//   {"tick":12,"type":"down","x":300,"y":200}        also "up" and "move"
//   {"tick":40,"type":"key","code":65,"char":"a"}    "char" (one character) optional;
//                                                     "ctrl"/"shift" optional booleans
//   {"tick":90,"type":"deactivate"}                  also "activate"
// x and y are stage coordinates (720 × 480). The events of tick N are queued on the stage
// before tick N runs; ticks count from 0, the first tick, up to MAX_REPLAY_TICK. Blank lines
// are skipped.
#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

class Stage;

/// The last tick a replay line may name, and the most --ticks may ask for: four hours at 30
/// ticks a second. A recording is shared as a file; a tick beyond any real session would make
/// a run last for days (or, at 2^64 - 1, wrap the end tick to 0 and run nothing).
inline constexpr uint64_t MAX_REPLAY_TICK = 4ull * 60 * 60 * 30;

struct ReplayEvent {
  enum class Type : uint8_t { Down, Up, Move, Key, Activate, Deactivate };
  uint64_t tick = 0;
  Type type = Type::Move;
  double x = 0, y = 0;
  int code = 0;
  uint32_t ch = 0;  // Unicode code point, 0 when none
  bool ctrl = false, shift = false;
  friend bool operator==(const ReplayEvent&, const ReplayEvent&) = default;
};

struct Replay {
  std::optional<uint64_t> seed;
  std::vector<ReplayEvent> events;
  /// The tick after the last event's (0 without events): how far a replay needs to run.
  uint64_t endTick() const { return events.empty() ? 0 : events.back().tick + 1; }
};

/// One parsed line: a seed, an event, nothing (blank line), or the error text.
struct ReplaySeedLine {
  uint64_t seed;
};
struct ReplayBlankLine {};
using ReplayLine = std::variant<ReplayEvent, ReplaySeedLine, ReplayBlankLine, std::string>;

/// Parses one line on its own (no ordering rules). Errors read like `missing "x"`.
ReplayLine parseReplayLine(std::string_view line);

/// Parses a whole recording; errors read `<name> line <n>: <what>`.
std::variant<Replay, std::string> parseReplay(std::istream& in, const std::string& name);
/// Reads and parses a file; a file that cannot be opened is an error naming it.
std::variant<Replay, std::string> loadReplayFile(const std::string& path);

/// The JSON line of an event (no newline), in the form parseReplayLine reads.
std::string replayEventLine(const ReplayEvent& e);

/// The seed of a session: the --seed option, else the recording's seed line, else `fallback`.
uint64_t chooseSeed(const std::optional<uint64_t>& option, const Replay& replay, uint64_t fallback);

/// Queues one event on the stage as the shells do for live input.
void queueReplayEvent(Stage& stage, const ReplayEvent& e);

/// Feeds a replay to a stage: call before each tick; queues the events of the coming tick.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(std::vector<ReplayEvent> events) : _events(std::move(events)) {}
  /// Queues every not yet queued event whose tick is at or before the stage's next tick;
  /// `also` (when set) sees each one as it is queued.
  void queueDue(Stage& stage, const std::function<void(const ReplayEvent&)>& also = {});
  bool finished() const { return _next >= _events.size(); }

 private:
  std::vector<ReplayEvent> _events;
  size_t _next = 0;
};

/// Writes a session's input as it is queued, in the replay format, into a temporary file
/// beside `path` that finish() renames over it: a full disk leaves an old recording as it
/// was. Lines are flushed as they are written, so a session that ends abruptly still leaves
/// a usable recording (under the temporary name).
class ReplayRecorder {
 public:
  /// Makes the temporary file; check ok() before use.
  explicit ReplayRecorder(const std::string& path);
  /// Puts what was recorded in place if finish() was not called.
  ~ReplayRecorder();
  bool ok() const { return _error.empty(); }
  void writeSeed(uint64_t seed);
  void write(const ReplayEvent& e);
  /// Moves the recording into place; returns "" or why it could not be written, in which
  /// case the file at `path` is as it was before the session.
  std::string finish();
  /// Why the recording failed so far, or "".
  const std::string& error() const { return _error; }

 private:
  void writeLine(const std::string& line);
  std::string _path, _tempPath, _error;
  std::ofstream _out;
  bool _finished = false;
};

}  // namespace rt
