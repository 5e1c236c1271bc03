#pragma once
// The MD5 digest (RFC 1321) of a text, taken over one byte per 16-bit character code: the
// code's low 8 bits. Records and score pushes are signed this way, so a text hashes the same
// here as on any server that follows the same rule.
#include <string>
#include <string_view>

class MD5 {
 public:
  /// The digest of `text` (UTF-8) as 32 lower-case hexadecimal digits. The text is read as
  /// 16-bit character codes: a character above U+FFFF counts as its two UTF-16 surrogates,
  /// and each bad sequence as U+FFFD, as the text fields show it.
  static std::string hash(std::string_view text);
  /// The digest of raw bytes, one byte per character code already.
  static std::string hashBytes(std::string_view bytes);
  /// The bytes hash() digests: the low byte of each 16-bit character code of `text`.
  static std::string lowBytes(std::string_view text);
};
