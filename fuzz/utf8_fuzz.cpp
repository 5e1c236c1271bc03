// Arbitrary bytes through the UTF-8 decoder: every step takes at least one byte and never
// reads past the end, what it accepts re-encodes to exactly the bytes it took, and the
// sanitized text decodes with no bad sequence left.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t bad = 0;
  for (size_t i = 0; i < input.size();) {
    const rt::utf8::Decoded d = rt::utf8::decode(input, i);
    if (d.length == 0 || i + d.length > input.size()) __builtin_trap();
    if (d.valid) {
      std::string again;
      rt::utf8::append(again, d.cp);
      if (again != input.substr(i, d.length)) __builtin_trap();
    } else {
      ++bad;
    }
    i += d.length;
  }
  const std::string clean = rt::utf8::sanitize(input);
  size_t replacements = 0;
  for (size_t i = 0; i < clean.size();) {
    const rt::utf8::Decoded d = rt::utf8::decode(clean, i);
    if (!d.valid) __builtin_trap();
    if (d.cp == rt::utf8::REPLACEMENT) ++replacements;
    i += d.length;
  }
  if (replacements < bad) __builtin_trap();
  if ((bad == 0) != (clean == input)) __builtin_trap();
  return 0;
}
