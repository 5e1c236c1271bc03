// Feeds arbitrary bytes to the artwork loader as one SVG file, then makes every symbol it
// accepted and visits its frames: malformed artwork must end in an AssetError, never a
// crash, a hang or a leak.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Runtime.h"

// Fontconfig keeps the results of font lookups (text fields) where LeakSanitizer cannot see
// them; those are its caches, not faults of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The entropic schedule of this libFuzzer spends almost all its time weighing the many features
// that loading and drawing code yields (about 25 runs a second instead of over a thousand), so
// this target asks for the classic schedule unless the command line chose one.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  static char classic[] = "-entropic=0";
  bool chosen = false;
  for (int i = 0; i < *argc; ++i) {
    args.push_back((*argv)[i]);
    if (std::string_view((*argv)[i]).rfind("-entropic=", 0) == 0) chosen = true;
  }
  if (!chosen) args.push_back(classic);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh runtime per input: nothing an input registered or logged reaches the next.
  rt::Runtime runtime({.traceToStderr = false});
  rt::SymbolLibrary& lib = rt::symbols();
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
  return 0;
}
