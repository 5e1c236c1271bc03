// Renderer speed on the real play screen: the real artwork, a hair engine on a stand-in
// root that dresses the screen with the in-game logo and toolbar as the game does. A
// stroke frame moves the pointer one step along a stroke across the hair and redraws what
// changed at 1920 × 1080; the goal is 10 ms. With the scissors that is the dashed trail,
// the cursor and the face; with the comb (tool:1), also the strands it turns. The full
// redraws draw the whole screen at 1920 × 1080 and at the default window size, 1080 × 720.
// pictures:1 is the game's renderer, which shows what stayed the same from pictures it
// keeps; pictures:0 draws every object every time (a full redraw then costs what the first
// frame of a screen costs).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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
  std::vector<rt::Point> stroke;  // stage points of one stroke across the hair
  bool comb = false;

  explicit PlayScreen(const char* tool = "scissors") {
    engine = bench::addPlayEngine(*stage, *root, 5);
    root->setupGameConsole();
    ticks(2);
    pick(tool);
    auto hairs = engine->clientsLayer("_hairsContainer");
    // The scissors cut straight across the hanging hair; the comb goes down and across
    // near the roots, where it turns the strands it passes (a level stroke turns nothing).
    comb = std::string(tool) == "comb";
    for (double x = -300; x <= 300; x += 25) stroke.push_back(hairs->localToGlobal({x, comb ? -120 + 0.4 * x : 200}));
  }

  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  void pick(const std::string& tool) {
    for (const auto& c : engine->children())
      if (auto p = std::dynamic_pointer_cast<PaletteClip>(c); p && p->_type == tool) {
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

const char* const TOOLS[] = {"scissors", "comb"};

// One frame of a stroke: a pointer step, a tick, a redraw of what changed. At the end of
// a cut (outside the timing) the pointer lets go, the cut is undone and the pieces fall
// away, so that every cut starts from the same head; combing goes back and forth.
void BM_PlayStrokeFrame(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  PlayScreen p(TOOLS[state.range(3)]);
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
  if (p.comb)
    std::reverse(p.stroke.begin(), p.stroke.end());
  else
    p.engine->undo();
  p.ticks(31);
  r.render(target.surface);
  size_t step = 0;
  double area = 0;
  bench::Instructions count(state);
  for (auto _ : state) {
    if (step == 0) {
      count.pause();
      rt::Point a = p.stroke.front();
      p.stage->queuePointerMove(a.x, a.y);
      p.stage->queuePointerDown(a.x, a.y);
      p.ticks(1);
      r.render(target.surface);
      count.resume();
      step = 1;
    }
    rt::Point at = p.stroke[step];
    p.stage->queuePointerMove(at.x, at.y);
    p.stage->tick();
    for (const auto& d : r.render(target.surface)) area += d.width * d.height;
    if (++step == p.stroke.size()) {
      count.pause();
      p.stage->queuePointerUp(at.x, at.y);
      p.ticks(1);
      // A cut is undone, or the hair would soon be gone; combing goes on as it is, the
      // next stroke going back the other way.
      if (p.comb)
        std::reverse(p.stroke.begin(), p.stroke.end());
      else
        p.engine->undo();
      p.ticks(31);
      r.render(target.surface);
      count.resume();
      step = 0;
    }
  }
  count.finish();
  state.counters["redrawn_px"] = benchmark::Counter(area, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayStrokeFrame)
    ->ArgNames({"w", "h", "pictures", "tool"})
    ->Args({1920, 1080, 1, 0})
    ->Args({1080, 720, 1, 0})
    ->Args({1920, 1080, 0, 0})
    ->Args({1920, 1080, 1, 1})
    ->Args({1920, 1080, 0, 1})
    // The comb on larger screens: no slower per pixel than at 1920 × 1080.
    ->Args({2560, 1440, 1, 1})
    ->Args({3840, 2160, 1, 1})
    // Whole strokes: frames differ along a stroke (pictures are made a few frames after the
    // hair changed), so every run takes the same frames.
    ->Iterations(24 * 20)
    ->Unit(benchmark::kMillisecond);

void BM_PlayFullRedraw(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  PlayScreen p;
  rt::StageRenderer r(*p.stage);
  r.setAutoPictures(state.range(2) != 0);
  r.setDeviceSize(w, h);
  Target target(w, h);
  r.renderAll(target.surface);
  bench::Instructions count(state);
  for (auto _ : state) {
    r.renderAll(target.surface);
    benchmark::ClobberMemory();
  }
  count.finish();
}
BENCHMARK(BM_PlayFullRedraw)
    ->ArgNames({"w", "h", "pictures"})
    ->Args({1920, 1080, 1})
    ->Args({1080, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1080, 720, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

SNIP_BENCHMARK_MAIN()
