#pragma once
// The debug log: trace() writes one line to standard error and keeps it in memory,
// where tests read it.
#include <sstream>
#include <string>
#include <vector>

namespace rt {

void traceLine(const std::string& line);
/// Joins its arguments with single spaces, as the game's log lines are written.
template <class... Args>
void trace(const Args&... args) {
  std::ostringstream out;
  bool first = true;
  ((out << (first ? "" : " ") << args, first = false), ...);
  traceLine(out.str());
}

/// The lines logged since the last clear.
const std::vector<std::string>& traceLog();
void clearTraceLog();
/// Whether lines also go to standard error (tests turn this off to keep their output short).
void setTraceToStderr(bool on);
/// Whether any logged line contains `text`.
bool traceContains(const std::string& text);

}  // namespace rt
