// Headless backend.
//
// Does: the stage of the window shell without a window or SDL: the random source seeded
// before the scene is built, replayed input queued right before the tick it names, the
// ticks run back to back (no clock), each after the HTTP requests in flight and the dialog
// programs running (for a bounded time) have ended, then one full render to PNG at the asked
// size and the tree dump; an in-memory clipboard for text fields.
//
// Does not: draw between ticks or keep a frame buffer (only the last frame is rendered);
// show a cursor; produce activation events other than those in the replay.
#include "runtime/shell/HeadlessShell.h"

#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/media/ChildProcess.h"
#include "runtime/net/HttpClient.h"
#include "runtime/shell/ShellOutputs.h"

namespace rt {

namespace {
// How long a headless run waits for a dialog program before its next tick: the tests' doubles
// answer in milliseconds; a real dialog with nobody at it is left open after this.
constexpr double CHILD_SETTLE_SECONDS = 2;
}  // namespace

HeadlessShell::HeadlessShell(ShellOptions options, Replay replay)
    : _options(std::move(options)), _replay(std::move(replay)) {}

uint64_t HeadlessShell::tickTarget() const {
  if (_options.ticks) return *_options.ticks;
  if (!_replay.events.empty()) return _replay.endTick();
  return 1;
}

uint64_t HeadlessShell::seed() const { return chooseSeed(_options.seed, _replay, DEFAULT_HEADLESS_SEED); }

int HeadlessShell::run(const SceneBuilder& build) {
  Random::seed(seed());
  _stage = Stage::create();
  // The picture is rendered at the asked size: layout that meets on device pixels needs it first.
  _stage->setDeviceScale(double(_options.width.value_or(_stage->stageWidth())) / _stage->stageWidth(),
                         double(_options.height.value_or(_stage->stageHeight())) / _stage->stageHeight());
  if (_options.loadedFrom) _stage->setLoaderURL(*_options.loadedFrom);
  prepareDevice(_options, _stage, _options.width.value_or(_stage->stageWidth()),
                _options.height.value_or(_stage->stageHeight()));
  if (build) build(*_stage);

  ReplayPlayer player(_replay.events);
  const uint64_t ticks = tickTarget();
  for (uint64_t i = 0; i < ticks && !_stage->exitRequested(); ++i) {
    player.queueDue(*_stage);
    // Answers in flight arrive before the tick, so a replay gives the same dialogs every time.
    if (HttpClient* http = existingHttpClient()) http->waitAll();
    settleChildProcesses(CHILD_SETTLE_SECONDS);
    _stage->tick();
  }

  const int w = _options.width.value_or(_stage->stageWidth()), h = _options.height.value_or(_stage->stageHeight());
  return writeShellOutputs(*_stage, _options, w, h);
}

}  // namespace rt
