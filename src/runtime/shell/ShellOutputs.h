#pragma once
// What a session leaves behind when it ends: the screenshot and the tree dump, written the
// same way by the headless and the window shell. Each file is written whole or not at all
// (into a temporary file of the target's folder, renamed over the target), so a failed
// write never leaves a torn or empty file where the old one was.
#include <memory>
#include <string>

#include "runtime/media/WholeFile.h"
#include "runtime/shell/ShellOptions.h"

namespace rt {

class Stage;

/// Writes the screenshot (`width` × `height` device pixels) and the tree dump that
/// `options` name. Each failure is one line on standard error naming the file and why;
/// the other output is still written. Returns the exit code: 0, or 1 when one failed.
/// Makes the current runtime's device what `options` ask (the desktop with a screen of
/// `screenW` x `screenH`, or the simulated phone) and attaches `stage` to it; before the scene.
void prepareDevice(const ShellOptions& options, const std::shared_ptr<Stage>& stage, int screenW, int screenH);

int writeShellOutputs(Stage& stage, const ShellOptions& options, int width, int height);

}  // namespace rt
