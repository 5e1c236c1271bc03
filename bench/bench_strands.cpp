// The two strand passes on client 1's 98 strands of the real artwork, and loading the
// artwork library at start-up. Goals (median): the depth pass and the drawing pass within
// 20 µs each, the whole library within 150 ms.
//
// The passes run on a play-role engine. "Steady" runs the pass over hair that has not
// moved since the last pass; "turned" and "resized" alternate the hair between two states
// every iteration (all strands turned by a comb-like swing, or all lengths changed as by a
// cut), so every iteration re-sorts or rescales for real.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchMain.h"
#include "BenchSalon.h"
#include "game/GameRoot.h"
#include "game/HairEngine.h"
#include "kit/OzzleAPI.h"
#include "kit/utils/Geometry.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/media/Sound.h"

namespace {

/// A play-role engine for client 1 on a stage, as the play screen holds it.
struct Salon {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<bench::QuietRoot> root = std::make_shared<bench::QuietRoot>();
  std::shared_ptr<HairEngine> engine;

  Salon() {
    engine = bench::addPlayEngine(*stage, *root, 3);
    stage->tick();
  }
};

/// One state of a strand that the passes read.
struct Pose {
  double rotation, length;
  rt::Point end, endless;
};

Pose poseOf(const HairObject& h, double turn, double shorten) {
  double rotation = h._rotation + turn;
  double length = h._length - shorten;
  return {rotation, length, Geometry::getPolarPoint(h._startPoint, length, rotation),
          Geometry::getPolarPoint(h._startPoint, 400, rotation)};
}

/// The strands in build order (the depth pass re-sorts `_hairsData`) with two poses each.
struct Alternation {
  std::vector<std::shared_ptr<HairObject>> strands;
  std::vector<Pose> a, b;

  Alternation(const HairEngine& e, double turn, double shorten) : strands(e.hairsData()) {
    for (const auto& h : strands) {
      a.push_back(poseOf(*h, 0, 0));
      // Strands on the two sides of the face swing opposite ways, as a comb stroke across
      // the head leaves them, so the depth order really changes.
      double side = h->_startPoint.x < 0 ? -1 : 1;
      b.push_back(poseOf(*h, side * turn, shorten));
    }
  }
  void apply(bool second) {
    const auto& poses = second ? b : a;
    for (size_t i = 0; i < strands.size(); ++i) {
      HairObject& h = *strands[i];
      h._rotation = poses[i].rotation;
      h._length = poses[i].length;
      h._endPoint = poses[i].end;
      h._endlessPoint = poses[i].endless;
    }
  }
};

Salon& salon() {
  static Salon s;
  return s;
}

void BM_DepthPassSteady(benchmark::State& state) {
  HairEngine& e = *salon().engine;
  auto all = e.hairsData();
  for (auto _ : state) e.updateHairDepth(all);
  state.counters["strands"] = static_cast<double>(all.size());
}
BENCHMARK(BM_DepthPassSteady)->Unit(benchmark::kMicrosecond);

void BM_DepthPassTurned(benchmark::State& state) {
  HairEngine& e = *salon().engine;
  Alternation alt(e, 35, 0);
  bool second = false;
  for (auto _ : state) {
    second = !second;
    alt.apply(second);
    e.updateHairDepth(alt.strands);
  }
  alt.apply(false);
  e.updateHairDepth(alt.strands);
}
BENCHMARK(BM_DepthPassTurned)->Unit(benchmark::kMicrosecond);

void BM_DrawingPassSteady(benchmark::State& state) {
  HairEngine& e = *salon().engine;
  auto all = e.hairsData();
  for (auto _ : state) e.updateHairGfx(all);
}
BENCHMARK(BM_DrawingPassSteady)->Unit(benchmark::kMicrosecond);

void BM_DrawingPassResized(benchmark::State& state) {
  HairEngine& e = *salon().engine;
  Alternation alt(e, 0, 12);
  bool second = false;
  for (auto _ : state) {
    second = !second;
    alt.apply(second);
    e.updateHairGfx(alt.strands);
  }
  alt.apply(false);
  e.updateHairGfx(alt.strands);
}
BENCHMARK(BM_DrawingPassResized)->Unit(benchmark::kMicrosecond);

void BM_LoadArtLibrary(benchmark::State& state) {
  bench::loadGameLibraries();
  // Loading again replaces each symbol by the same file's, as a fresh start-up would make it.
  for (auto _ : state) rt::loadArtLibrary(rt::defaultArtDir());
}
BENCHMARK(BM_LoadArtLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

SNIP_BENCHMARK_MAIN()
