/*
 * Rotates 32-bit words and writes them as hexadecimal, working on unsigned copies so that shifts
 * bring in zeros, not sign bits.
 */
#include "kit/utils/IntUtil.h"

int32_t IntUtil::rol(int32_t value, int count) {
  const uint32_t v = uint32_t(value);
  // Brings negative counts into 0..31 too: -1 becomes 31.
  const unsigned n = unsigned(((count % 32) + 32) % 32);
  // A shift by 32 would be undefined; a rotation by 0 is the value itself.
  return int32_t(n == 0 ? v : (v << n) | (v >> (32 - n)));
}

// Right by 8 is left by 24.
uint32_t IntUtil::ror(int32_t value, int count) { return uint32_t(rol(value, 32 - ((count % 32) + 32) % 32)); }

std::string IntUtil::toHex(int32_t value, bool bigEndian) {
  static const char* DIGITS = "0123456789abcdef";
  const uint32_t v = uint32_t(value);
  std::string out;
  for (int i = 0; i < 4; ++i) {
    const int byte = bigEndian ? 3 - i : i;
    const unsigned b = (v >> (8 * byte)) & 0xFF;
    out += DIGITS[b >> 4];
    out += DIGITS[b & 15];
  }
  return out;
}
