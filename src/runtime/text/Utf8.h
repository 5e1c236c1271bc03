#pragma once
// The one UTF-8 decoder and encoder of the runtime. Decoding is strict: overlong forms,
// surrogates, code points above U+10FFFF, stray continuation bytes and truncated sequences
// are all bad, and a bad sequence is consumed as Unicode's "maximal subpart" (the longest
// prefix that could have started a valid sequence, at least one byte), so every caller
// skips or replaces the same bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::utf8 {

inline constexpr uint32_t REPLACEMENT = 0xFFFD;

/// One step of decoding: the code point (REPLACEMENT when `valid` is false) and the bytes
/// it took (at least 1, unless the input was empty).
struct Decoded {
  uint32_t cp = REPLACEMENT;
  size_t length = 0;
  bool valid = false;
};

/// Decodes the sequence starting at byte `at` of `s` (at < s.size()).
Decoded decode(std::string_view s, size_t at);
/// The one code point `s` consists of, or nullopt when it holds none, several or bad bytes.
std::optional<uint32_t> single(std::string_view s);
/// `s` with each bad sequence replaced by U+FFFD.
std::string sanitize(std::string_view s);
/// Appends the UTF-8 form of a code point; invalid ones (surrogates, > U+10FFFF) add nothing.
void append(std::string& out, uint32_t cp);
/// Number of code points of valid UTF-8.
int length(std::string_view s);
/// Byte offset of code point `index` of valid UTF-8 (clamped to the end).
size_t offset(std::string_view s, int index);

}  // namespace rt::utf8
