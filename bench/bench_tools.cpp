// Speed of the hair engine's tools on the real artwork, headless, one tick at a time.
// A tick is Stage::tick with a pointer move queued (input, timelines, tick listeners,
// timers, hover), followed by handing the changes to the renderer as a frame would; the
// "Op" cases time the tool's own per-tick operation alone. Goals (median, one core): a
// blower, comb, grower or cleaner tick within 60 µs; a sparkler release after 50 stamps
// within 5 ms (each stamp is baked into the effect layer by the tick that places it, which
// SparklerTick times).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchCount.h"
#include "BenchMain.h"
#include "BenchSalon.h"
#include "game/GameRoot.h"
#include "game/HairEngine.h"
#include "kit/OzzleAPI.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/media/Sound.h"

namespace {

/// The play screen's engine for client 1 on a stage, in scene 1 or 2.
struct ToolWorld {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<bench::QuietRoot> root = std::make_shared<bench::QuietRoot>();
  std::shared_ptr<HairEngine> engine;

  explicit ToolWorld(int scene = 1) {
    engine = bench::addPlayEngine(*stage, *root, 7);
    if (scene == 2) engine->gotoNextScene();
    tick();
  }
  ~ToolWorld() { stage->removeChild(root); }

  /// One frame: the tick, then the changes handed over as the renderer takes them.
  void tick() {
    stage->tick();
    takeChanges();
  }
  void takeChanges() {
    benchmark::DoNotOptimize(stage->takeDirtyObjects());
    benchmark::DoNotOptimize(stage->takeDirtyRects());
    stage->clearAllDirty();
  }
  rt::Point toStage(rt::Point head) const { return engine->clientsLayer("_hairsContainer")->localToGlobal(head); }
  void moveTo(rt::Point head) {
    rt::Point s = toStage(head);
    stage->queuePointerMove(s.x, s.y);
    tick();
  }
  void press(rt::Point head) {
    rt::Point s = toStage(head);
    stage->queuePointerMove(s.x, s.y);
    stage->queuePointerDown(s.x, s.y);
    tick();
  }
  void release() {
    stage->queuePointerUp(stage->mouseX(), stage->mouseY());
    tick();
  }
  bool pick(const std::string& type) {
    for (const auto& c : engine->children()) {
      auto p = std::dynamic_pointer_cast<PaletteClip>(c);
      if (!p || p->_type != type) continue;
      rt::Rect r = p->getBounds(nullptr);
      const double x = r.x + r.width / 2, y = r.y + r.height / 2;
      stage->queuePointerMove(x, y);
      stage->queuePointerDown(x, y);
      stage->queuePointerUp(x, y);
      for (int i = 0; i < 16; ++i) tick();  // past the pick lock
      return engine->currentTool() == type;
    }
    return false;
  }
};

// Two head points the pointer swings between, so that every tick is a fresh position.
const rt::Point SWING_A{-60, 40}, SWING_B{-40, 52};

/// A tool held down over the hair, the pointer swinging between two points each tick.
void toolTick(benchmark::State& state, const char* tool, int scene) {
  ToolWorld w(scene);
  if (!w.pick(tool)) {
    state.SkipWithError("tool not on the palette");
    return;
  }
  w.press(SWING_A);
  bool toB = true;
  int held = 0;
  bench::Instructions count(state);
  for (auto _ : state) {
    w.moveTo(toB ? SWING_B : SWING_A);
    toB = !toB;
    // The grower runs out of growth after a few dozen ticks of one stroke: start over.
    if (++held == 24 && std::string(tool) == "grower") {
      count.pause();
      w.release();
      w.engine->undo();
      w.press(SWING_A);
      held = 0;
      count.resume();
    }
  }
  count.finish();
  w.release();
}

void BM_BlowerTick(benchmark::State& s) { toolTick(s, "blower", 1); }
void BM_CombTick(benchmark::State& s) { toolTick(s, "comb", 1); }
void BM_GrowerTick(benchmark::State& s) { toolTick(s, "grower", 1); }
void BM_CleanerTick(benchmark::State& s) { toolTick(s, "cleaner", 2); }
void BM_SparklerTick(benchmark::State& s) { toolTick(s, "sparkler", 2); }
BENCHMARK(BM_BlowerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CombTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrowerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CleanerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SparklerTick)->Unit(benchmark::kMicrosecond);

/// The blower's own operation: every strand turned, redrawn, re-sorted and re-stacked.
void BM_BlowerOp(benchmark::State& state) {
  ToolWorld w(1);
  if (!w.pick("blower")) {
    state.SkipWithError("no blower");
    return;
  }
  w.press(SWING_A);
  rt::Event e(rt::EventType::ENTER_FRAME);
  bool toB = true;
  const rt::Point a = w.toStage(SWING_A), b = w.toStage(SWING_B);
  bench::Instructions count(state);
  for (auto _ : state) {
    count.pause();
    const rt::Point p = toB ? b : a;
    toB = !toB;
    w.stage->queuePointerMove(p.x, p.y);
    w.stage->processInput();
    w.takeChanges();
    count.resume();
    w.engine->useBlower(e);
  }
  count.finish();
  w.release();
}
BENCHMARK(BM_BlowerOp)->Unit(benchmark::kMicrosecond);

/// The redraw and depth passes over all strands, as the blower and undo run them.
void BM_StrandPasses(benchmark::State& state) {
  ToolWorld w(1);
  auto& hairs = w.engine->hairsData();
  double turn = 0;
  for (auto _ : state) {
    turn = turn == 0 ? 30 : 0;
    for (const auto& h : hairs) {
      h->_rotation = turn - 90;
      h->_endlessPoint = {h->_startPoint.x, h->_startPoint.y + 400};
    }
    w.engine->updateHairGfx(hairs);
    w.engine->updateHairDepth(hairs);
    w.takeChanges();
  }
}
BENCHMARK(BM_StrandPasses)->Unit(benchmark::kMicrosecond);

/// A tick with no tool held: what every tick costs before a tool does anything.
void BM_IdleTick(benchmark::State& state) {
  ToolWorld w(1);
  bool toB = true;
  for (auto _ : state) {
    w.moveTo(toB ? SWING_B : SWING_A);
    toB = !toB;
  }
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

constexpr int STAMPS = 50;

/// Lays a sparkler stroke of `STAMPS` stamps (one per tick, each 16 px from the last).
void layStamps(ToolWorld& w) {
  const rt::Point start{-150, -20};
  w.press(start);
  for (int i = 1; i <= STAMPS; ++i) w.moveTo({start.x + 6.0 * (i % 50), start.y + 15.0 * (i % 2) + 0.1 * i});
}

/// The release of a sparkler stroke of `STAMPS` stamps.
void BM_SparklerRelease(benchmark::State& state) {
  ToolWorld w(2);
  if (!w.pick("sparkler")) {
    state.SkipWithError("no sparkler");
    return;
  }
  // Stamps pass through the temporary layer as they are placed.
  int64_t stamps = 0;
  auto temp = w.engine->clientsLayer("_drawContainerTemp");
  temp->addEventListener(rt::EventType::ADDED, [&](rt::Event& e) { stamps += e.target->parentRaw() == temp.get(); });
  for (auto _ : state) {
    state.PauseTiming();
    layStamps(w);
    state.ResumeTiming();
    w.release();
  }
  state.counters["stamps"] = benchmark::Counter(static_cast<double>(stamps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SparklerRelease)->Unit(benchmark::kMillisecond);

}  // namespace

SNIP_BENCHMARK_MAIN()
