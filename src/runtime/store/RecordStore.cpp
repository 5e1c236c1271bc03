/*
 * Keeps each record as one JSON object in its own file, all inside a single folder whose path is
 * the only state. The constructor makes the folder if needed and checks it. Reads and writes both
 * reach a record through fileName, which turns its name into one path component. A write goes to a
 * temporary file that is renamed over the target, and its failures throw StoreError, while a read
 * that fails just yields nothing.
 */
#include "runtime/store/RecordStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rt {

namespace fs = std::filesystem;

namespace {

const char* const FOLDER_NAME = "snip-and-style";
// A file name of a record stays below the usual 255-byte limit with room for the temporary suffix.
const size_t MAX_FILE_NAME = 240;

std::string errnoText(const std::string& what, const fs::path& where) {
  return what + " '" + where.string() + "': " + std::strerror(errno);
}

// Closes the descriptor on every path out of a write.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

void writeAll(int fd, const std::string& bytes, const fs::path& where) {
  size_t done = 0;
  while (done < bytes.size()) {
    // The system may take fewer bytes than asked, so each pass goes on from done; a call
    // interrupted by a signal (EINTR) is simply repeated.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw StoreError(errnoText("cannot write the record file", where));
    }
    done += size_t(n);
  }
}

}  // namespace

fs::path RecordStore::defaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The base directory rules ignore a relative XDG_DATA_HOME.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / FOLDER_NAME;
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / FOLDER_NAME;
  throw StoreError("no data folder for the records: neither XDG_DATA_HOME nor HOME is set");
}

RecordStore::RecordStore(fs::path folder) : _folder(std::move(folder)) {
  std::error_code ec;
  if (fs::exists(_folder, ec) && !fs::is_directory(_folder, ec))
    throw StoreError("the record folder '" + _folder.string() + "' is not a folder");
  fs::create_directories(_folder, ec);
  if (ec) throw StoreError("cannot make the record folder '" + _folder.string() + "': " + ec.message());
  if (!fs::is_directory(_folder, ec)) throw StoreError("the record folder '" + _folder.string() + "' is not a folder");
  // Making and renaming files in a folder needs both write and search permission on it, so a
  // folder that lacks either is refused here rather than at the first write.
  if (::access(_folder.c_str(), W_OK | X_OK) != 0)
    throw StoreError(errnoText("cannot write into the record folder", _folder));
}

RecordStore RecordStore::openDefault() { return RecordStore(defaultFolder()); }

std::string RecordStore::fileName(const std::string& name) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so "a b" gives "a%20b.json" and the two UTF-8 bytes of "é" give
  // "%C3%A9.json". '%' is itself encoded, which keeps two names from sharing a file.
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out + ".json";
}

std::optional<nlohmann::json> RecordStore::read(const std::string& name) const {
  std::ifstream in(_folder / fileName(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // With exceptions switched off, a syntax error comes back as a discarded value, handled like any
  // other non-object.
  auto fields = nlohmann::json::parse(bytes.str(), nullptr, false);
  if (fields.is_discarded() || !fields.is_object()) return std::nullopt;
  return fields;
}

void RecordStore::write(const std::string& name, const nlohmann::json& fields) const {
  const std::string file = fileName(name);
  // The temporary suffix adds 11 bytes, so the longest name made below is 251 bytes.
  if (file.size() > MAX_FILE_NAME) throw StoreError("the record name '" + name + "' is too long for a file name");
  const fs::path target = _folder / file;
  // The temporary file sits beside its target because a rename can only replace a file within one
  // file system.
  std::string temp = (_folder / (file + ".tmp-XXXXXX")).string();
  Fd out;
  out.fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (out.fd < 0) throw StoreError(errnoText("cannot make a temporary record file in", _folder));
  try {
    // mkostemp makes the file 0600; records are as private as the rest of the data folder.
    std::string bytes;
    try {
      bytes = fields.dump();
    } catch (const nlohmann::json::type_error&) {
      throw StoreError("the record '" + name + "' holds text that is not UTF-8");
    }
    writeAll(out.fd, bytes, temp);
    // The data must be on the device before the rename, or a crash could leave the record's name
    // on an incomplete file.
    if (::fsync(out.fd) != 0) throw StoreError(errnoText("cannot flush the record file", temp));
    int fd = out.fd;
    // Cleared before closing by hand, so that Fd does not close the same descriptor again when a
    // throw follows.
    out.fd = -1;
    if (::close(fd) != 0) throw StoreError(errnoText("cannot close the record file", temp));
    if (::rename(temp.c_str(), target.c_str()) != 0)
      throw StoreError(errnoText("cannot replace the record file", target));
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // The rename is durable only once the folder's entry is on the device too.
  Fd dir;
  dir.fd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir.fd < 0 || ::fsync(dir.fd) != 0) throw StoreError(errnoText("cannot flush the record folder", _folder));
}

}  // namespace rt
