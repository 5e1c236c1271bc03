/*
 * Computes MD5 digests of texts and raw bytes. hash() first reduces the text to one byte per
 * 16-bit code, and hashBytes() then feeds 64-byte blocks to block(), which updates the four state
 * words in place. The blocks must go in order, the padded tail last, because each one starts from
 * the state the one before it left.
 */
#include "kit/utils/MD5.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "kit/utils/IntUtil.h"
#include "runtime/text/Utf8.h"

namespace {

// The per-step sines and shifts of the four rounds.
const std::array<uint32_t, 64>& sines() {
  static const std::array<uint32_t, 64> table = [] {
    std::array<uint32_t, 64> t{};
    // The angle is in radians and starts at 1: step 0 gives floor(sin(1) * 2^32) = 0xd76aa478.
    for (int i = 0; i < 64; ++i) t[size_t(i)] = uint32_t(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    return t;
  }();
  return table;
}
const int SHIFTS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

uint32_t rol(uint32_t v, int n) { return uint32_t(IntUtil::rol(int32_t(v), n)); }

// Mixes 64 bytes at p into the state. The message words are assembled least significant byte
// first, whatever the machine's own byte order.
void block(std::array<uint32_t, 4>& state, const unsigned char* p) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i)
    m[i] =
        uint32_t(p[4 * i]) | uint32_t(p[4 * i + 1]) << 8 | uint32_t(p[4 * i + 2]) << 16 | uint32_t(p[4 * i + 3]) << 24;
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    uint32_t f;
    int g;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d), g = i;
        break;
      case 1:
        f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d, g = (3 * i + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d), g = (7 * i) % 16;
        break;
    }
    // Computed before the shuffle below, which overwrites the a and b it reads.
    const uint32_t next = b + rol(a + f + sines()[size_t(i)] + m[g], SHIFTS[round][i % 4]);
    a = d, d = c, c = b, b = next;
  }
  state[0] += a, state[1] += b, state[2] += c, state[3] += d;
}

}  // namespace

std::string MD5::lowBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto d = rt::utf8::decode(text, i);
    if (d.cp > 0xFFFF) {
      // U+1F600 leaves 0xF600, so the surrogates are 0xD83D and 0xDE00 and the bytes 3D and 00.
      const uint32_t u = d.cp - 0x10000;
      out += char((0xD800 + (u >> 10)) & 0xFF);
      out += char((0xDC00 + (u & 0x3FF)) & 0xFF);
    } else {
      out += char(d.cp & 0xFF);
    }
    i += d.length;
  }
  return out;
}

std::string MD5::hash(std::string_view text) { return hashBytes(lowBytes(text)); }

std::string MD5::hashBytes(std::string_view bytes) {
  std::array<uint32_t, 4> state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  const size_t whole = bytes.size() / 64 * 64;
  for (size_t i = 0; i < whole; i += 64) block(state, reinterpret_cast<const unsigned char*>(bytes.data()) + i);
  // The tail, the 1 bit, zeros to 56 bytes mod 64, then the length in bits: its low 32 bits
  // only, the high word zero, as the digest has always been taken for these records.
  std::string tail(bytes.substr(whole));
  // Three bytes take the marker, 52 zeros and 8 length bytes, 64 in all; a tail of 60 bytes grows
  // to 128, two blocks.
  tail += char(0x80);
  while (tail.size() % 64 != 56) tail += char(0);
  const uint32_t bits = uint32_t(bytes.size() * 8);
  for (int k = 0; k < 4; ++k) tail += char((bits >> (8 * k)) & 0xFF);
  tail.append(4, char(0));
  for (size_t i = 0; i < tail.size(); i += 64) block(state, reinterpret_cast<const unsigned char*>(tail.data()) + i);
  std::string out;
  // The default byte order of toHex, least significant first, is the one MD5 digests are written
  // in.
  for (uint32_t word : state) out += IntUtil::toHex(int32_t(word));
  return out;
}
