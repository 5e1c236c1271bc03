#pragma once
// URL-encoded variables (name=value pairs joined by '&'): the query string of a request and
// the answer format of the portal's scripts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

/// Named texts in the order given; a name may repeat (lookups take the first).
class UrlVariables {
 public:
  UrlVariables() = default;
  UrlVariables(std::initializer_list<std::pair<std::string, std::string>> pairs) : _pairs(pairs) {}

  void set(const std::string& name, const std::string& value);
  /// The first value named `name`, or none.
  std::optional<std::string> get(const std::string& name) const;
  const std::vector<std::pair<std::string, std::string>>& pairs() const { return _pairs; }
  bool empty() const { return _pairs.empty(); }

  /// "name=value&…", every byte but letters, digits and "-._~" percent-encoded.
  std::string encode() const;
  /// Reads "name=value&…" ('+' is a blank, %XX a byte). None when the text is not such a
  /// list: a pair without '=', an empty or odd name, a bad escape, or characters that an
  /// encoder never leaves raw (blanks, quotes, angle brackets, control and non-ASCII bytes),
  /// which is what an HTML page or a server's error dump looks like. An empty text, and line
  /// breaks at the end, give no variables.
  static std::optional<UrlVariables> decode(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> _pairs;
};

/// `text` with every byte but letters, digits and "-._~" as %XX.
std::string urlEncode(std::string_view text);

}  // namespace rt
