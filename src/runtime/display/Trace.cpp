#include "runtime/display/Trace.h"

#include <cstdio>

#include "runtime/display/Runtime.h"

namespace rt {

void TraceSink::write(const std::string& line) {
  // The sink is for tests and the console; a long session keeps the latest lines only.
  if (_lines.size() >= 10000) _lines.erase(_lines.begin(), _lines.begin() + 5000);
  _lines.push_back(line);
  if (_toStderr) std::fprintf(stderr, "%s\n", line.c_str());
}

bool TraceSink::contains(const std::string& text) const {
  for (const auto& l : _lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void traceLine(const std::string& line) {
  // A line from outside every runtime (a static destructor, say) still reaches the console.
  if (Runtime* r = Runtime::tryCurrent())
    r->traceSink().write(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

const std::vector<std::string>& traceLog() { return Runtime::current().traceSink().lines(); }
void clearTraceLog() { Runtime::current().traceSink().clear(); }
void setTraceToStderr(bool on) { Runtime::current().traceSink().setToStderr(on); }
bool traceContains(const std::string& text) { return Runtime::current().traceSink().contains(text); }

}  // namespace rt
