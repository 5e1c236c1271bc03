/*
 * Walks one attribute value with a single cursor, _pos, that moves past text as it is accepted.
 * The readers skip white space first, leave commas to skipSeparator(), and report a mismatch
 * through fail(), which throws with the cursor's place in the text. The scanner holds a view, so
 * the characters must outlive it.
 */
#include "runtime/assets/SvgScanner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "runtime/assets/AssetError.h"

namespace rt {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

void SvgScanner::skipSpace() {
  while (_pos < _s.size() && isSpace(_s[_pos])) ++_pos;
}

void SvgScanner::skipSeparator() {
  skipSpace();
  if (_pos < _s.size() && _s[_pos] == ',') {
    ++_pos;
    skipSpace();
  }
}

bool SvgScanner::atEnd() {
  skipSpace();
  return _pos >= _s.size();
}

char SvgScanner::peek() {
  skipSpace();
  return _pos < _s.size() ? _s[_pos] : '\0';
}

// White space before c is skipped even when c does not match, so a failed call can still move the
// cursor.
bool SvgScanner::consume(char c) {
  if (peek() != c) return false;
  ++_pos;
  return true;
}

// Allows a sign, then a point, then needs a digit: "-.5" passes, "-." does not. Nothing but white
// space is consumed.
bool SvgScanner::numberAhead() {
  skipSpace();
  size_t i = _pos;
  if (i < _s.size() && (_s[i] == '+' || _s[i] == '-')) ++i;
  if (i < _s.size() && _s[i] == '.') ++i;
  return i < _s.size() && isDigit(_s[i]);
}

double SvgScanner::number() {
  skipSpace();
  size_t start = _pos, i = _pos;
  bool negative = false;
  if (i < _s.size() && (_s[i] == '+' || _s[i] == '-')) negative = _s[i++] == '-';
  size_t digitsStart = i;
  int digits = 0;
  while (i < _s.size() && isDigit(_s[i])) ++i, ++digits;
  if (i < _s.size() && _s[i] == '.') {
    ++i;
    while (i < _s.size() && isDigit(_s[i])) ++i, ++digits;
  }
  if (digits == 0) fail("expected a number");
  // An exponent counts when a digit follows it. Otherwise the e stays in the text, so "2em" reads
  // as 2 with "em" still ahead.
  if (i < _s.size() && (_s[i] == 'e' || _s[i] == 'E')) {
    size_t j = i + 1;
    if (j < _s.size() && (_s[j] == '+' || _s[j] == '-')) ++j;
    if (j < _s.size() && isDigit(_s[j])) {
      while (j < _s.size() && isDigit(_s[j])) ++j;
      i = j;
    }
  }
  double v = 0;
  // The sign is left out because from_chars rejects a leading '+'; it is put back on return.
  auto [end, ec] = std::from_chars(_s.data() + digitsStart, _s.data() + i, v, std::chars_format::general);
  _pos = start;
  if (ec != std::errc() && ec != std::errc::result_out_of_range) fail("expected a number");
  if (ec == std::errc::result_out_of_range) {
    // Underflow is harmless (the value is zero for our purposes); overflow is not.
    std::string token(_s.substr(digitsStart, i - digitsStart));
    // from_chars reports both extremes with the same code, so strtod tells them apart: 1e-400
    // gives 0 and passes, 1e400 gives infinity and fails.
    if (std::abs(std::strtod(token.c_str(), nullptr)) >= 1) fail("number out of range");
    v = 0;
  }
  if (!std::isfinite(v) || std::abs(v) > MAX_MAGNITUDE) fail("number out of range");
  (void)end;
  _pos = i;
  return negative ? -v : v;
}

// Takes a single character, so "01" is two flags where number() would read it as 1.
bool SvgScanner::flag() {
  skipSpace();
  if (_pos < _s.size() && (_s[_pos] == '0' || _s[_pos] == '1')) return _s[_pos++] == '1';
  fail("expected an arc flag (0 or 1)");
}

std::string_view SvgScanner::word() {
  skipSpace();
  size_t start = _pos;
  while (_pos < _s.size() && ((_s[_pos] >= 'a' && _s[_pos] <= 'z') || (_s[_pos] >= 'A' && _s[_pos] <= 'Z'))) ++_pos;
  return _s.substr(start, _pos - start);
}

void SvgScanner::fail(const std::string& what) const {
  std::string msg = what + " at character " + std::to_string(_pos + 1);
  if (_pos < _s.size()) {
    std::string near(_s.substr(_pos, 12));
    for (char& c : near)
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    msg += " ('" + near + "')";
  } else {
    msg += " (end of text)";
  }
  throw SvgSyntaxError(msg);
}

double parseSvgNumber(std::string_view text) {
  SvgScanner sc(text);
  double v = sc.number();
  sc.skipSpace();
  // White space was skipped before this test, so "12 px" is accepted like "12px".
  if (sc.position() + 2 <= text.size() && text.substr(sc.position(), 2) == "px") {
    for (int i = 0; i < 2; ++i) sc.advance();
  }
  if (!sc.atEnd()) sc.fail("unexpected text after the number");
  return v;
}

}  // namespace rt
