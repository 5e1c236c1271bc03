/*
 * Decodes, repairs, builds and indexes UTF-8 text. decode is the strict core: it reads one
 * character at a byte offset and reports how many bytes to skip, and single and sanitize rest on
 * it. length and offset only tell continuation bytes from others, so their counts match decode's
 * on valid text, which sanitize produces.
 */
#include "runtime/text/Utf8.h"

namespace rt::utf8 {

namespace {

constexpr uint32_t MAX_CODE_POINT = 0x10FFFF;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is U+00E9. Within the string, the length is at
// least 1 even on bad input, so loops that add it move on.
Decoded decode(std::string_view s, size_t at) {
  if (at >= s.size()) return {};
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[at + k]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) return {lead, 1, true};
  size_t n;
  uint32_t cp;
  // The second byte's range is narrowed for some leads: that is what rejects overlong
  // forms (E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and values past U+10FFFF (F4 90..)
  // at the first byte where they show, as the maximal-subpart rule needs.
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    // Stray continuation bytes, C0, C1 and F5 to FF cannot start a character and are skipped one
    // at a time.
    return {REPLACEMENT, 1, false};
  }
  for (size_t k = 1; k < n; ++k) {
    if (at + k >= s.size()) return {REPLACEMENT, k, false};
    const unsigned char c = b(k);
    const bool inRange = k == 1 ? (c >= lo && c <= hi) : isContinuation(c);
    // The offending byte is not consumed, as it may start a character: E2 82 41 fails with length
    // 2 and 'A' is read next.
    if (!inRange) return {REPLACEMENT, k, false};
    cp = (cp << 6) | (c & 0x3F);
  }
  return {cp, n, true};
}

std::optional<uint32_t> single(std::string_view s) {
  const Decoded d = decode(s, 0);
  // Bytes left over after the first character mean more than one, which is refused too.
  if (!d.valid || d.length != s.size()) return std::nullopt;
  return d.cp;
}

std::string sanitize(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const Decoded d = decode(s, i);
    if (d.valid)
      out.append(s.substr(i, d.length));
    else
      append(out, REPLACEMENT);
    i += d.length;
  }
  return out;
}

void append(std::string& out, uint32_t cp) {
  // Surrogates and values past the Unicode range have no UTF-8 form, so nothing is appended.
  if (cp > MAX_CODE_POINT || (cp >= 0xD800 && cp <= 0xDFFF)) return;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then 6, then 6.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int length(std::string_view s) {
  int n = 0;
  for (char c : s)
    if (!isContinuation(static_cast<unsigned char>(c))) ++n;
  return n;
}

// Steps over whole characters: index 2 in "aéb" is byte 3. An index past the end gives the size,
// and a negative one gives 0.
size_t offset(std::string_view s, int index) {
  size_t i = 0;
  for (int k = 0; k < index && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) ++i;
  }
  return i;
}

}  // namespace rt::utf8
