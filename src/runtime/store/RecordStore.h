#pragma once
// The local persistent store: one JSON file per named record in one folder of the user's
// data directory. A write replaces the whole record atomically (temporary file, fsync,
// rename, folder fsync), so a crash at any point leaves the old record or the new one.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace rt {

/// Why the store or one of its records could not be opened or written; the text says what
/// and where, for the debug log.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RecordStore {
 public:
  /// The folder of this program's records: $XDG_DATA_HOME/snip-and-style when that is an
  /// absolute path, else $HOME/.local/share/snip-and-style. Throws StoreError with neither.
  static std::filesystem::path defaultFolder();
  /// Opens the store in `folder`, making it (and its parents) when missing. Throws
  /// StoreError when it cannot be made or is not a writable folder.
  explicit RecordStore(std::filesystem::path folder);
  /// The store in defaultFolder().
  static RecordStore openDefault();

  const std::filesystem::path& folder() const { return _folder; }
  /// The fields of record `name`: none when there is no such record or its file does not
  /// hold a JSON object (damaged or edited outside).
  std::optional<nlohmann::json> read(const std::string& name) const;
  /// Replaces record `name` with `fields` and makes it durable before returning. Throws
  /// StoreError naming the failed step; the old record is then still intact.
  void write(const std::string& name, const nlohmann::json& fields) const;

  /// The file name of a record: the name with every byte but letters, digits, '-' and '_'
  /// percent-encoded, then ".json"; so no name can reach outside the folder or meet
  /// another's file, and temporary files (which have a further suffix) never look like records.
  static std::string fileName(const std::string& name);

 private:
  std::filesystem::path _folder;
};

}  // namespace rt
