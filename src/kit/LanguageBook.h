#pragma once
// The interface texts of one language as the kit reads them: the game implements it and
// hands the facade a maker of books, which it calls for every change of language.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LanguageBook {
 public:
  virtual ~LanguageBook() = default;
  /// The text of `key`, or nothing when this language does not define it.
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  /// The text of `key`, or "" when absent (for labels, where absent shows as empty).
  std::string text(const std::string& key) const { return get(key).value_or(""); }
  /// The texts of a list key (such as `_achievements`, one per achievement), or an empty
  /// list when this language defines none.
  virtual std::vector<std::string> list(const std::string& key) const {
    (void)key;
    return {};
  }
};

/// Makes the book of a language code; a code the game does not know gives a book that
/// defines nothing.
using BookMaker = std::function<std::shared_ptr<LanguageBook>(const std::string& code)>;
