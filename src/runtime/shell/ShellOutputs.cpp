/*
 * Prepares the device a session plays on, then writes the files its options ask for once the
 * session is over. The two steps share only the options and the stage. Each output goes through
 * writeFileWhole, which hands a temporary path to a callback and yields an error text, empty on
 * success. One local reporter turns those texts into messages and the exit code.
 */
#include "runtime/shell/ShellOutputs.h"

#include <fstream>
#include <iostream>

#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/shell/TreeDump.h"

namespace rt {

void prepareDevice(const ShellOptions& options, const std::shared_ptr<Stage>& stage, int screenW, int screenH) {
  auto& device = Device::current();
  // The screen size counts only in the desktop branch; a simulated phone brings its own profile.
  if (auto phone = findSimulatedProfile(options.device))
    device.useSimulatedPhone(*phone);
  else
    device.useDesktop(desktopProfile(screenW, screenH));
  device.attachStage(stage);
}

namespace {

std::string fillTreeDump(const Stage& stage, const std::string& tempPath) {
  std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot open the temporary file";
  // Invalid UTF-8 in a text is replaced rather than thrown on: a dump never fails on content.
  out << dumpTree(stage).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Pushes the buffered bytes out now, so a full disk shows in the stream state tested next. Left
  // to the destructor, the error would come after success was returned.
  out.flush();
  return out ? "" : "the disk refused the data";
}

}  // namespace

int writeShellOutputs(Stage& stage, const ShellOptions& options, int width, int height) {
  // Goes only from 0 to 1, so a tree dump that succeeds cannot hide a failed screenshot.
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
    report("tree dump", options.dumpTreeFile,
           writeFileWhole(options.dumpTreeFile, [&](const std::string& temp) { return fillTreeDump(stage, temp); }));
  }
  return code;
}

}  // namespace rt
