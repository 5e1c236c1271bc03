// Renderer speed on the real play screen: the real artwork, a hair engine on a stand-in
// root that dresses the screen with the in-game logo and toolbar as the game does, the
// scissors picked. A stroke frame moves the pointer one step along a cut across the hair
// and redraws what changed (the dashed trail, the cursor, whatever the engine touched) at
// 1920 × 1080; the goal is 10 ms. The full redraws draw the whole screen at 1920 × 1080 and
// at the default window size, 1080 × 720. pictures:1 is the game's renderer, which shows
// what stayed the same from pictures it keeps; pictures:0 draws every object every time
// (a full redraw then costs what the first frame of a screen costs).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <vector>

#include "game/GameRoot.h"
#include "game/HairEngine.h"
#include "kit/OzzleAPI.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/render/Renderer.h"

namespace {

/// A root that lays out the play screen's console as the game's root does, without music.
class BenchRoot : public GameRoot {
 public:
  void setupGameConsole() override {
    auto logo = std::make_shared<LogoOptions>();
    logo->_type = "ribbon";
    logo->_medium = "ingame";
    logo->_x = 15;
    logo->_y = 10;
    logo->_width = 80;
    logo->_align = "left";
    OzzleAPI::addLogo(*this, logo);
    ConsoleOptions console;
    console._buttons = "save,print,sound,quit,fb";
    console._align = "right";
    console._padding = 10;
    OzzleAPI::setupConsole(*this, console);
  }
  void setupEndConsole() override {}
  void onQuit() override {}
};

struct PlayScreen {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<BenchRoot> root = std::make_shared<BenchRoot>();
  std::shared_ptr<HairEngine> engine;
  std::vector<rt::Point> stroke;  // stage points of one cut across the hair

  PlayScreen() {
    rt::setTraceToStderr(false);
    static bool loaded = false;
    if (!loaded) {
      rt::loadArtLibrary(rt::defaultArtDir());
      HairEngine::registerClasses();
      loaded = true;
    }
    rt::Random::seed(5);
    root->_ozzleAPI = std::make_shared<OzzleAPI>(*root);
    root->addChild(root->_ozzleAPI);
    root->_selectedClient = 1;
    stage->addChild(root);
    engine = rt::SymbolLibrary::instance().create<HairEngine>("HairEngine");
    engine->setName("_gameEngine");
    root->addChild(engine);
    root->setupGameConsole();
    ticks(2);
    pickScissors();
    auto hairs = engine->clientsLayer("_hairsContainer");
    for (double x = -300; x <= 300; x += 25) stroke.push_back(hairs->localToGlobal({x, 200}));
  }

  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  void pickScissors() {
    for (const auto& c : engine->children())
      if (auto p = std::dynamic_pointer_cast<PaletteClip>(c); p && p->_type == "scissors") {
        rt::Rect r = p->getBounds(nullptr);
        double x = r.x + r.width / 2, y = r.y + r.height / 2;
        stage->queuePointerMove(x, y);
        stage->queuePointerDown(x, y);
        ticks(1);
        stage->queuePointerUp(x, y);
        ticks(16);  // past the pick lock
        return;
      }
  }
};

struct Target {
  cairo_surface_t* surface;
  Target(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
  ~Target() { cairo_surface_destroy(surface); }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
};

// One frame of a scissors stroke: a pointer step, a tick, a redraw of what changed. At the
// end of the cut (outside the timing) the pointer lets go, the cut is undone and the pieces
// fall away, so that every stroke starts from the same head.
void BM_PlayStrokeFrame(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  PlayScreen p;
  rt::StageRenderer r(*p.stage);
  r.setAutoPictures(state.range(2) != 0);
  r.setDeviceSize(w, h);
  Target target(w, h);
  r.render(target.surface);
  // One cut first, untimed: a session is long, and the renderer's pictures of what stays
  // the same are made a few per frame at its start.
  for (const auto& at : p.stroke) {
    p.stage->queuePointerMove(at.x, at.y);
    if (&at == &p.stroke.front()) p.stage->queuePointerDown(at.x, at.y);
    p.stage->tick();
    r.render(target.surface);
  }
  p.stage->queuePointerUp(p.stroke.back().x, p.stroke.back().y);
  p.ticks(1);
  p.engine->undo();
  p.ticks(31);
  r.render(target.surface);
  size_t step = 0;
  double area = 0;
  for (auto _ : state) {
    if (step == 0) {
      state.PauseTiming();
      rt::Point a = p.stroke.front();
      p.stage->queuePointerMove(a.x, a.y);
      p.stage->queuePointerDown(a.x, a.y);
      p.ticks(1);
      r.render(target.surface);
      state.ResumeTiming();
      step = 1;
    }
    rt::Point at = p.stroke[step];
    p.stage->queuePointerMove(at.x, at.y);
    p.stage->tick();
    for (const auto& d : r.render(target.surface)) area += d.width * d.height;
    if (++step == p.stroke.size()) {
      state.PauseTiming();
      p.stage->queuePointerUp(at.x, at.y);
      p.ticks(1);
      p.engine->undo();
      p.ticks(31);
      r.render(target.surface);
      state.ResumeTiming();
      step = 0;
    }
  }
  state.counters["redrawn_px"] = benchmark::Counter(area, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayStrokeFrame)
    ->ArgNames({"w", "h", "pictures"})
    ->Args({1920, 1080, 1})
    ->Args({1080, 720, 1})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond);

void BM_PlayFullRedraw(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  PlayScreen p;
  rt::StageRenderer r(*p.stage);
  r.setAutoPictures(state.range(2) != 0);
  r.setDeviceSize(w, h);
  Target target(w, h);
  r.renderAll(target.surface);
  for (auto _ : state) {
    r.renderAll(target.surface);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlayFullRedraw)
    ->ArgNames({"w", "h", "pictures"})
    ->Args({1920, 1080, 1})
    ->Args({1080, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1080, 720, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
