#pragma once
// Checked records: a text kept in the local store with a digest of it mixed with the store
// constant, so a record edited outside the game reads as missing.
#include <optional>
#include <string>

class SaveUtils {
 public:
  /// Mixed into every record's digest (a build setting); records written under another
  /// value read as missing.
  static const std::string STORE_CONSTANT;

  /// Stores `_toSaveVar` under the name `_fileIDVar`, durably before returning. A store that
  /// cannot be opened, or a write that fails, leaves one line with the reason in the debug log.
  static void saveData(const std::string& _fileIDVar, const std::string& _toSaveVar);
  /// The text stored under `_fileIDVar`; none when the record is missing, unreadable or fails
  /// its check (which leaves it as it is). A store that cannot be opened is logged.
  static std::optional<std::string> loadData(const std::string& _fileIDVar);
};
