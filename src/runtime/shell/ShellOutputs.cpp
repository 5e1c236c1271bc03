#include "runtime/shell/ShellOutputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/shell/TreeDump.h"

namespace rt {

namespace {

constexpr int TEMP_NAME_ATTEMPTS = 100;

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

/// Makes an empty, new file next to `path` (so the rename stays on one file system).
std::string createTempBeside(const std::string& path, std::string& tempPath) {
  const std::filesystem::path target(path);
  for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
    std::filesystem::path temp = target.parent_path() / ("." + target.filename().string() + "." +
                                                         std::to_string(getpid()) + "." + std::to_string(attempt) + ".tmp");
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

std::string syncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errnoText("cannot reopen the written file");
  const bool ok = ::fsync(fd) == 0;
  const std::string error = ok ? "" : errnoText("cannot flush the written file");
  ::close(fd);
  return error;
}

std::string fillTreeDump(const Stage& stage, const std::string& tempPath) {
  std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot open the temporary file";
  // Invalid UTF-8 in a text is replaced rather than thrown on: a dump never fails on content.
  out << dumpTree(stage).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out.flush();
  return out ? "" : "the disk refused the data";
}

}  // namespace

std::string writeFileWhole(const std::string& path, const FileFiller& fill) {
  std::string temp;
  std::string error = createTempBeside(path, temp);
  if (!error.empty()) return error;
  error = fill(temp);
  if (error.empty()) error = syncFile(temp);
  if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0) error = errnoText("cannot move it into place");
  if (!error.empty()) std::remove(temp.c_str());
  return error;
}

int writeShellOutputs(Stage& stage, const ShellOptions& options, int width, int height) {
  int code = 0;
  auto report = [&](const char* what, const std::string& path, const std::string& error) {
    if (error.empty()) return;
    std::cerr << PROGRAM_NAME << ": cannot write the " << what << " '" << path << "': " << error << '\n';
    code = 1;
  };
  if (!options.screenshotFile.empty()) {
    report("screenshot", options.screenshotFile, writeFileWhole(options.screenshotFile, [&](const std::string& temp) {
             return writeStagePng(stage, width, height, temp) ? "" : "rendering or PNG encoding failed";
           }));
  }
  if (!options.dumpTreeFile.empty()) {
    report("tree dump", options.dumpTreeFile, writeFileWhole(options.dumpTreeFile, [&](const std::string& temp) {
             return fillTreeDump(stage, temp);
           }));
  }
  return code;
}

}  // namespace rt
