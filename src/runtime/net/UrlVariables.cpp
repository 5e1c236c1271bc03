/*
 * Converts between lists of named texts and the percent-encoded text of a query string or an
 * answer. Encoding leaves only unreserved bytes raw; decoding accepts more raw characters, but
 * gives up on the whole text at the first pair it cannot read. Both directions keep the order of
 * the pairs and any repeated names.
 */
#include "runtime/net/UrlVariables.h"

namespace rt {

namespace {

bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A character an encoder may leave raw in a value (the query's sub-delimiters included).
bool rawValueChar(unsigned char c) {
  // '%' and '+' need no test here: unescape() has dealt with them before it asks.
  if (c <= 0x20 || c >= 0x7F) return false;
  for (char bad : std::string_view("\"<>\\^`{|}#"))
    if (c == static_cast<unsigned char>(bad)) return false;
  return true;
}

std::optional<std::string> unescape(std::string_view s, bool isName) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '%') {
      // Both hex digits must be there: in "%4" at i = 0, i + 2 equals the size 2 and the text is
      // refused.
      if (i + 2 >= s.size()) return std::nullopt;
      int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += char(hi * 16 + lo);
      i += 2;
    } else if (c == '+') {
      out += ' ';
    } else if (isName ? (unreserved(c) || c == '[' || c == ']') : rawValueChar(c)) {
      out += char(c);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

void UrlVariables::set(const std::string& name, const std::string& value) {
  // Only the first match changes, the same one get() finds; later pairs of that name stay.
  for (auto& [n, v] : _pairs)
    if (n == name) {
      v = value;
      return;
    }
  _pairs.emplace_back(name, value);
}

std::optional<std::string> UrlVariables::get(const std::string& name) const {
  for (const auto& [n, v] : _pairs)
    if (n == name) return v;
  return std::nullopt;
}

std::string urlEncode(std::string_view text) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text.
  for (unsigned char c : text) {
    if (unreserved(c)) {
      out += char(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

std::string UrlVariables::encode() const {
  std::string out;
  for (const auto& [n, v] : _pairs) {
    if (!out.empty()) out += '&';
    out += urlEncode(n) + "=" + urlEncode(v);
  }
  return out;
}

std::optional<UrlVariables> UrlVariables::decode(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  UrlVariables out;
  if (text.empty()) return out;
  size_t start = 0;
  // With <=, a '&' at the end gives one last empty pair, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view pair = text.substr(start, end - start);
    // Scripts often lead with '&' or end with one: empty pairs are skipped.
    if (!pair.empty()) {
      size_t eq = pair.find('=');
      // The first '=' splits the pair, so "a=b=c" has the value "b=c" and "a=" an empty one.
      if (eq == std::string_view::npos || eq == 0) return std::nullopt;
      auto name = unescape(pair.substr(0, eq), true);
      auto value = unescape(pair.substr(eq + 1), false);
      if (!name || name->empty() || !value) return std::nullopt;
      out._pairs.emplace_back(std::move(*name), std::move(*value));
    }
    start = end + 1;
  }
  return out;
}

}  // namespace rt
