#pragma once
// Reads the number lists of SVG attribute values (path data, transforms, points) by the SVG
// number grammar: "10-5" is two numbers, ".5.5" too, exponents as in "1e-3".
#include <string>
#include <string_view>

namespace rt {

class SvgScanner {
 public:
  /// Numbers larger than this in magnitude are refused: nothing on a 720 × 480 stage needs
  /// them, and they would only overflow later arithmetic.
  static constexpr double MAX_MAGNITUDE = 1e9;

  explicit SvgScanner(std::string_view text) : _s(text) {}

  /// Skips white space only.
  void skipSpace();
  /// Skips white space and at most one comma (the separator between list items).
  void skipSeparator();
  bool atEnd();
  /// The next character after white space, or '\0' at the end.
  char peek();
  void advance() { ++_pos; }
  /// Consumes `c` (after white space) when it is next.
  bool consume(char c);
  /// Whether a number starts here (after white space).
  bool numberAhead();
  /// Reads one number; throws SvgSyntaxError naming the position when there is none.
  double number();
  /// Reads an arc flag: a single '0' or '1', which may stand right before the next number.
  bool flag();
  /// Reads a run of ASCII letters (a function name in a transform list).
  std::string_view word();
  size_t position() const { return _pos; }
  std::string_view text() const { return _s; }
  /// Throws SvgSyntaxError with `what`, the character position and what stands there.
  [[noreturn]] void fail(const std::string& what) const;

 private:
  std::string_view _s;
  size_t _pos = 0;
};

/// Parses a whole attribute value as one number (a trailing "px" is allowed).
double parseSvgNumber(std::string_view text);

}  // namespace rt
