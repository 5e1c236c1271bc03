#pragma once
// The interface texts of one language, as the kit's language book.
#include <map>
#include <optional>
#include <string>

#include "kit/LanguageBook.h"

class Book : public LanguageBook {
 public:
  /// The texts of `code` ("en", "de", "fr", "nl", "ro", "es", "it"); any other code gives none.
  explicit Book(const std::string& code);

  std::optional<std::string> get(const std::string& key) const override;

  std::map<std::string, std::string> _data;
};
