// The hair engine's cutting work on the real artwork, client 1's 98 strands: the scissors'
// release cutting along a 600-px trail of 30 segments, and one tick of a trimmer stroke.
// Each should stay within 100 µs (median). Between iterations the strands grow back and the
// falling cuttings are taken away, untimed, so every iteration cuts the same hair.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

struct Strand {
  rt::Point end;
  double length;
};

/// A play-role engine on a stage, with the starting hair kept to grow it back.
struct Salon {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<bench::QuietRoot> root = std::make_shared<bench::QuietRoot>();
  std::shared_ptr<HairEngine> engine;
  std::vector<Strand> start;

  Salon() {
    engine = bench::addPlayEngine(*stage, *root, 3);
    for (const auto& h : engine->hairsData()) start.push_back({h->_endPoint, h->_length});
  }

  rt::Point stageOf(rt::Point head) const { return engine->clientsLayer("_hairsContainer")->localToGlobal(head); }

  void pick(const std::string& type) {
    for (const auto& c : engine->children())
      if (auto p = std::dynamic_pointer_cast<PaletteClip>(c); p && p->_type == type) {
        engine->selectTool(p);
        for (int i = 0; i < 16; ++i) stage->tick();  // past the pick lock
        return;
      }
  }

  /// The hair as it started, and no cuttings falling.
  void growBack() {
    for (size_t i = 0; i < start.size(); ++i) {
      auto& h = *engine->hairsData()[i];
      h._endPoint = start[i].end;
      h._length = start[i].length;
      h._endPointOld.reset();
    }
    for (auto& c : HairEngineTestAccess(*engine).hairCuts())
      if (auto p = c._clip->parent()) p->removeChild(c._clip);
    HairEngineTestAccess(*engine).hairCuts().clear();
  }
};

// The line under the face where hanging strands cross.
constexpr double CUT_Y = 200;

void BM_ScissorsReleaseAlong30Segments(benchmark::State& state) {
  Salon s;
  s.pick("scissors");
  std::vector<TrailSegment> trail;
  for (int i = 0; i < 30; ++i) trail.push_back({{-300.0 + 20 * i, CUT_Y}, {-280.0 + 20 * i, CUT_Y}});
  size_t cut = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.growBack();
    HairEngineTestAccess(*s.engine).mouseHitTrails() = trail;
    state.ResumeTiming();
    s.engine->useCutters();
    state.PauseTiming();
    cut = HairEngineTestAccess(*s.engine).hairCuts().size();
    state.ResumeTiming();
  }
  state.counters["strands_cut"] = static_cast<double>(cut);
  state.counters["strands"] = static_cast<double>(s.engine->hairsData().size());
}
BENCHMARK(BM_ScissorsReleaseAlong30Segments)->Unit(benchmark::kMicrosecond);

// One stage tick of a trimmer stroke moving 24 px across the left lock of hanging hair: the
// segment it lays is cut at once.
void BM_TrimmerTick(benchmark::State& state) {
  Salon s;
  s.pick("trimmer");
  // The left lock hangs across the line between x -160 and -115.
  const rt::Point a = s.stageOf({-150, CUT_Y}), b = s.stageOf({-126, CUT_Y});
  s.stage->queuePointerMove(a.x, a.y);
  s.stage->queuePointerDown(a.x, a.y);
  s.stage->tick();
  bool there = false;
  size_t cut = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.growBack();
    there = !there;
    const rt::Point p = there ? b : a;
    s.stage->queuePointerMove(p.x, p.y);
    state.ResumeTiming();
    s.stage->tick();
    state.PauseTiming();
    cut = HairEngineTestAccess(*s.engine).hairCuts().size();
    state.ResumeTiming();
  }
  state.counters["strands_cut"] = static_cast<double>(cut);
}
BENCHMARK(BM_TrimmerTick)->Unit(benchmark::kMicrosecond);

}  // namespace

SNIP_BENCHMARK_MAIN()
