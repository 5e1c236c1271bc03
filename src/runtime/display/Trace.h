#pragma once
// The debug log: trace() writes one line to standard error and keeps it in the current
// runtime's sink, where tests read it.
#include <sstream>
#include <string>
#include <vector>

namespace rt {

/// Where a runtime's logged lines go: kept in memory (the latest ones) and, when asked, to
/// standard error.
class TraceSink {
 public:
  /// Keeps `line` and writes it to standard error when that is on.
  void write(const std::string& line);
  /// The lines logged since the last clear (a long session keeps the latest ones only).
  const std::vector<std::string>& lines() const { return _lines; }
  /// Forgets the lines kept so far.
  void clear() { _lines.clear(); }
  /// Whether lines also go to standard error.
  void setToStderr(bool on) { _toStderr = on; }
  /// Whether any kept line contains `text`.
  bool contains(const std::string& text) const;

 private:
  std::vector<std::string> _lines;
  bool _toStderr = true;
};

/// Logs one line to the current runtime's sink (to standard error only when no runtime is live).
void traceLine(const std::string& line);
/// Joins its arguments with single spaces, as the game's log lines are written.
template <class... Args>
void trace(const Args&... args) {
  std::ostringstream out;
  bool first = true;
  ((out << (first ? "" : " ") << args, first = false), ...);
  traceLine(out.str());
}

/// The lines logged to the current runtime since its last clear.
const std::vector<std::string>& traceLog();
/// Forgets the current runtime's logged lines.
void clearTraceLog();
/// Whether the current runtime's lines also go to standard error (tests turn this off to
/// keep their output short).
void setTraceToStderr(bool on);
/// Whether any line logged to the current runtime contains `text`.
bool traceContains(const std::string& text);

}  // namespace rt
