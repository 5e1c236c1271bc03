#pragma once
// Files written whole or not at all, for everything the program leaves on the disk (saved
// pictures, screenshots, tree dumps, recordings): the bytes go into a new temporary file of
// the target's folder (so the rename stays on one file system), are flushed, and the file is
// renamed over the target. On failure the target is untouched and no temporary file remains.
#include <functional>
#include <string>

namespace rt {

/// Fills the temporary file at the path it gets; returns "" or why it failed.
using FileFiller = std::function<std::string(const std::string& tempPath)>;

/// Writes `path` whole through `fill` and renames it into place; returns "" or why it
/// failed, in which case `path` is untouched and no temporary file remains.
std::string writeFileWhole(const std::string& path, const FileFiller& fill);

/// For a file written over time (a recording): makes an empty, new file beside `path`
/// and names it in `tempPath`; returns "" or why it failed.
std::string tempFileBeside(const std::string& path, std::string& tempPath);
/// Flushes `tempPath` and renames it over `path`; returns "" or why it failed, in which case
/// `path` is untouched and `tempPath` removed.
std::string moveFileWhole(const std::string& tempPath, const std::string& path);

}  // namespace rt
