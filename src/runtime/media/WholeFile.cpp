// Writing a file whole or not at all: into a new temporary file of the target's folder, flushed
// to the disk, then renamed over the target. A full disk or a killed program leaves the old
// file as it was, never a torn or empty one.
#include "runtime/media/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace rt {

namespace {

constexpr int TEMP_NAME_ATTEMPTS = 100;

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::string tempFileBeside(const std::string& path, std::string& tempPath) {
  const std::filesystem::path target(path);
  for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
    std::filesystem::path temp =
        target.parent_path() /
        ("." + target.filename().string() + "." + std::to_string(getpid()) + "." + std::to_string(attempt) + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      tempPath = temp.string();
      return "";
    }
    if (errno != EEXIST) return errnoText("cannot create a file in its folder");
  }
  return "no free temporary name in its folder";
}

namespace {

std::string syncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errnoText("cannot reopen the written file");
  const bool ok = ::fsync(fd) == 0;
  const std::string error = ok ? "" : errnoText("cannot flush the written file");
  ::close(fd);
  return error;
}

}  // namespace

std::string writeFileWhole(const std::string& path, const FileFiller& fill) {
  std::string temp;
  std::string error = tempFileBeside(path, temp);
  if (!error.empty()) return error;
  error = fill(temp);
  if (!error.empty()) {
    std::remove(temp.c_str());
    return error;
  }
  return moveFileWhole(temp, path);
}

std::string moveFileWhole(const std::string& tempPath, const std::string& path) {
  std::string error = syncFile(tempPath);
  if (error.empty() && std::rename(tempPath.c_str(), path.c_str()) != 0) error = errnoText("cannot move it into place");
  if (!error.empty()) std::remove(tempPath.c_str());
  return error;
}

}  // namespace rt
