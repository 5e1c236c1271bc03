#pragma once
// The headless shell: the same stage as the window, without one. It seeds the random
// source, builds the scene, feeds a replay before the ticks it names, runs the ticks,
// then writes the screenshot and the tree dump that the options ask for.
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/shell/Replay.h"
#include "runtime/shell/ShellOptions.h"

namespace rt {

class Stage;

/// Puts the program's content on a fresh stage (the shells call it once, after seeding).
using SceneBuilder = std::function<void(Stage&)>;

/// Headless runs use this seed unless --seed or a recording names one.
inline constexpr uint64_t DEFAULT_HEADLESS_SEED = 1;

class HeadlessShell {
 public:
  HeadlessShell(ShellOptions options, Replay replay);
  /// Runs the whole session; returns the exit code (0, or 1 when an output failed).
  int run(const SceneBuilder& build);
  /// The stage of the last run, for tests to inspect; null before run.
  const std::shared_ptr<Stage>& stage() const { return _stage; }
  /// How many ticks run() runs.
  uint64_t tickTarget() const;
  uint64_t seed() const;

 private:
  ShellOptions _options;
  Replay _replay;
  std::shared_ptr<Stage> _stage;
};

}  // namespace rt
