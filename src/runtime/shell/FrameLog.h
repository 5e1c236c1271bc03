#pragma once
// Timings of a window session for the benchmarks: with $SNIP_FRAME_LOG naming a file, the
// window shell writes there one line per frame it shows, when the first one was shown, and
// the process's own peak memory at the end. Without it nothing is measured or written.
#include <cstdint>
#include <fstream>
#include <string>

namespace rt {

class FrameLog {
 public:
  /// The log named by $SNIP_FRAME_LOG (truncated), or one that is off.
  static FrameLog fromEnvironment();
  FrameLog() = default;
  explicit FrameLog(const std::string& path);
  bool on() const { return _out.is_open(); }
  /// One line of free text (the present path chosen, the device size).
  void note(const std::string& text);
  /// A frame shown after tick `tick` (0 for a redraw between ticks): the milliseconds of the
  /// tick, of drawing, and of handing the pixels to the screen, and the pixels redrawn.
  void frame(uint64_t tick, double tickMs, double renderMs, double presentMs, double pixels);
  /// The wall clock (Unix milliseconds) when the first frame was shown; later calls do nothing.
  void firstFrameShown();
  /// The process's own peak resident memory (VmHWM of /proc/self/status), in kB; 0 when unknown.
  static long peakKb();
  /// Writes the peak memory; call once when the session ends.
  void finish();

 private:
  std::ofstream _out;
  bool _shown = false;
};

}  // namespace rt
