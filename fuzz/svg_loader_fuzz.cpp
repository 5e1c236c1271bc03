// Feeds arbitrary bytes to the artwork loader as one SVG file, then makes every symbol it
// accepted and visits its frames: malformed artwork must end in an AssetError, never a
// crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (rt::setTraceToStderr(false), true);
  (void)quiet;
  rt::SymbolLibrary& lib = rt::SymbolLibrary::instance();
  lib.clear();
  try {
    rt::loadSvgString(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.svg");
    for (const auto& name : lib.names()) {
      auto clip = lib.create(name);
      int frames = std::min(clip->totalFrames(), 64);
      for (int f = 1; f <= frames; ++f) clip->gotoAndStop(f);
      clip->gotoAndPlay(1);
      for (int i = 0; i < 8; ++i) clip->advanceFrame();
    }
  } catch (const rt::AssetError&) {
  }
  lib.clear();
  rt::clearTraceLog();
  return 0;
}
