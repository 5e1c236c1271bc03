/*
 * Writes session timings as text lines through one stream. Whether that stream is open is the
 * on/off switch: a default-made log, or one whose file could not be opened, ignores every write.
 */
#include "runtime/shell/FrameLog.h"

#include <chrono>
#include <cstdlib>
#include <iomanip>

namespace rt {

FrameLog FrameLog::fromEnvironment() {
  const char* path = std::getenv("SNIP_FRAME_LOG");
  if (!path || !*path) return {};
  return FrameLog(path);
}

FrameLog::FrameLog(const std::string& path) : _out(path, std::ios::trunc) {
  // Fixed notation stays set on the stream, so a large Unix time is not written with an exponent.
  _out << std::fixed << std::setprecision(3);
}

void FrameLog::note(const std::string& text) {
  if (on()) _out << "# " << text << '\n';
}

void FrameLog::frame(uint64_t tick, double tickMs, double renderMs, double presentMs, double pixels) {
  if (on()) _out << "frame " << tick << ' ' << tickMs << ' ' << renderMs << ' ' << presentMs << ' ' << pixels << '\n';
}

void FrameLog::firstFrameShown() {
  if (!on() || _shown) return;
  _shown = true;
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  _out << "first_frame_unix_ms " << std::chrono::duration<double, std::milli>(since).count() << '\n';
  _out.flush();
}

long FrameLog::peakKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void FrameLog::finish() {
  if (!on()) return;
  _out << "peak_kb " << peakKb() << '\n';
  _out.flush();
}

}  // namespace rt
