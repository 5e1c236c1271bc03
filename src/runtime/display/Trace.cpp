#include "runtime/display/Trace.h"

#include <cstdio>

namespace rt {

namespace {
std::vector<std::string>& sink() {
  static std::vector<std::string> lines;
  return lines;
}
bool toStderr = true;
}  // namespace

void traceLine(const std::string& line) {
  auto& s = sink();
  // The sink is for tests and the console; a long session keeps the latest lines only.
  if (s.size() >= 10000) s.erase(s.begin(), s.begin() + 5000);
  s.push_back(line);
  if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
}

const std::vector<std::string>& traceLog() { return sink(); }
void clearTraceLog() { sink().clear(); }
void setTraceToStderr(bool on) { toStderr = on; }
bool traceContains(const std::string& text) {
  for (const auto& l : sink())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace rt
