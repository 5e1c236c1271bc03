#pragma once
// 32-bit rotations and the hexadecimal form of a word, as the digest needs them.
#include <cstdint>
#include <string>

class IntUtil {
 public:
  /// `value` rotated left by `count` bits (taken modulo 32), read as a signed 32-bit word.
  static int32_t rol(int32_t value, int count);
  /// `value` rotated right by `count` bits (taken modulo 32), read as unsigned.
  static uint32_t ror(int32_t value, int count);
  /// The value as 8 lower-case hexadecimal digits: bytes from the least significant one by
  /// default (1 gives "01000000"), from the most significant with `bigEndian` ("00000001").
  static std::string toHex(int32_t value, bool bigEndian = false);
};
