#pragma once
// The interface texts of one language.
#include <map>
#include <optional>
#include <string>

class Book {
 public:
  /// The texts of `code` ("en", "de", "fr", "nl", "ro", "es", "it"); any other code gives none.
  explicit Book(const std::string& code);

  /// The text of `key`, or nothing when this language does not define it.
  std::optional<std::string> get(const std::string& key) const;
  /// The text of `key`, or "" when absent (for labels, where absent shows as empty).
  std::string text(const std::string& key) const { return get(key).value_or(""); }

  std::map<std::string, std::string> _data;
};
