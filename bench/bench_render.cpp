// Renderer speed on a scene shaped like the play screen: 100 turned and scaled strands of
// about 30 segments with gradient fills (or, as the game draws them, solid fills with a
// highlight), 60 head shapes, 30 interface shapes and 5 text fields. The floor is a plain
// Cairo loop over the same flattened paths and patterns; drawing everything (pictures:0)
// should stay within 1.2× of it, a 1920 × 1080 frame within 8 ms, and a tick without
// changes should draw nothing. A styling tick (three strands change) measures what a frame
// of play costs. With pictures:1 the renderer shows subtrees that stayed the same from the
// pictures it keeps of them, as in the game; pictures:0 draws every object every time.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <vector>

#include "BenchFloor.h"
#include "BenchMain.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/TextDraw.h"

using namespace rt;

namespace {

constexpr double PI = 3.14159265358979323846;

// Fifteen segments down one side and fifteen back up, tapering to the tip.
void strandOutline(Graphics& g, double length, double halfWidth) {
  const int n = 15;
  g.moveTo(-halfWidth, 0);
  for (int i = 1; i <= n; ++i) {
    double t = double(i) / n;
    g.lineTo(-halfWidth * (1 - t) + 3 * std::sin(t * 6), length * t);
  }
  for (int i = n - 1; i >= 0; --i) {
    double t = double(i) / n;
    g.lineTo(halfWidth * (1 - t) + 3 * std::sin(t * 6), length * t);
  }
}

/// A strand with a gradient fill, or as the game draws them: a solid body and a solid
/// highlight shape on top.
std::shared_ptr<Shape> makeStrand(double length, uint32_t base, bool gradient) {
  auto s = Shape::create();
  auto& g = s->graphics();
  if (gradient) {
    Gradient grad;
    grad.p0 = {0, 0};
    grad.p1 = {0, length};
    grad.stops = {{0, 0x3a2a10, 1}, {0.4, base, 1}, {1, 0xFFF0C0, 1}};
    g.beginGradientFill(grad);
    strandOutline(g, length, 6);
    g.endFill();
  } else {
    g.beginFill(base);
    strandOutline(g, length, 6);
    g.endFill();
    g.beginFill(0xFFF0C0, 0.6);
    strandOutline(g, length * 0.7, 2);
    g.endFill();
  }
  return s;
}

struct PlayScene {
  std::shared_ptr<Stage> stage = Stage::create();
  std::vector<std::shared_ptr<Shape>> strands;
  std::vector<std::shared_ptr<TextField>> texts;

  explicit PlayScene(bool gradientStrands = true) {
    stage->setOpaqueBackground(0xFFF6E8);
    auto head = Sprite::create();
    head->setPosition(360, 200);
    stage->addChild(head);
    // Head shapes: face, ears, eyes, brows, cheeks, shading.
    for (int i = 0; i < 60; ++i) {
      auto s = Shape::create();
      auto& g = s->graphics();
      g.lineStyle(2, 0x553311);
      g.beginFill(i % 3 ? 0xF5D0B0 : 0xE8A890);
      double r = 10 + (i * 37) % 60;
      g.drawEllipse(-r, -r * 0.7, 2 * r, 1.4 * r);
      g.endFill();
      s->setPosition(120 * std::cos(i * 0.7), 90 * std::sin(i * 1.3));
      s->setRotation(i * 13);
      head->addChild(s);
    }
    auto hair = Sprite::create();
    head->addChild(hair);
    for (int i = 0; i < 100; ++i) {
      auto s = makeStrand(140 + (i * 53) % 140, i % 2 ? 0xF2DA91 : 0xC89858, gradientStrands);
      double a = PI * (0.9 + 1.2 * i / 99.0);
      s->setPosition(110 * std::cos(a), 100 * std::sin(a) * -1 - 20);
      s->setRotation(-70 + i * 1.4);
      s->setScaleX(0.8 + (i % 5) * 0.1);
      s->setScaleY(0.9 + (i % 3) * 0.1);
      hair->addChild(s);
      strands.push_back(s);
    }
    // Interface: palettes left and right, toolbar top right.
    for (int i = 0; i < 30; ++i) {
      auto s = Shape::create();
      auto& g = s->graphics();
      g.lineStyle(2, 0x553311);
      g.beginFill(i % 2 ? 0x8FE3C8 : 0xFFB8D0);
      g.drawRoundRect(0, 0, 48, 48, 14, 14);
      g.endFill();
      if (i < 12)
        s->setPosition(10 + (i % 2) * 56, 60 + (i / 2) * 60);
      else if (i < 24)
        s->setPosition(600 + (i % 2) * 56, 60 + ((i - 12) / 2) * 60);
      else
        s->setPosition(380 + (i - 24) * 56, 4);
      stage->addChild(s);
    }
    for (int i = 0; i < 5; ++i) {
      auto t = TextField::create();
      TextFormat f;
      f.size = 16;
      f.color = 0x553311;
      t->setDefaultTextFormat(f);
      t->setBoxSize(200, 24);
      t->setText(i == 0 ? "Snip & Style" : "Score 12345  Level " + std::to_string(i));
      t->setPosition(20 + i * 140, 450);
      stage->addChild(t);
      texts.push_back(t);
    }
  }
};

void BM_RuntimeFullRedraw(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  PlayScene scene(state.range(2) != 0);
  StageRenderer r(*scene.stage);
  r.setAutoPictures(state.range(3) != 0);
  r.setDeviceSize(w, h);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  r.renderAll(target);
  for (auto _ : state) {
    r.renderAll(target);
    benchmark::ClobberMemory();
  }
  cairo_surface_destroy(target);
}
BENCHMARK(BM_RuntimeFullRedraw)
    ->ArgNames({"w", "h", "gradients", "pictures"})
    ->Args({720, 480, 1, 0})
    ->Args({1920, 1080, 1, 0})
    ->Args({720, 480, 0, 0})
    ->Args({1920, 1080, 0, 0})
    ->Args({1920, 1080, 1, 1})
    ->Args({1920, 1080, 0, 1})
    ->Unit(benchmark::kMillisecond);

void BM_PlainCairoFloor(benchmark::State& state) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  PlayScene scene(state.range(2) != 0);
  bench::PlainFloor floor(*scene.stage, Matrix::scaling(w / 720.0, h / 480.0));
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(target);
  for (auto _ : state) {
    floor.draw(cr, 0xFFF6E8);
    cairo_surface_flush(target);
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_PlainCairoFloor)
    ->ArgNames({"w", "h", "gradients"})
    ->Args({720, 480, 1})
    ->Args({1920, 1080, 1})
    ->Args({720, 480, 0})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond);

// What a styling tick costs: three strands turn a little, the rest of the screen stands.
void BM_StylingTick(benchmark::State& state) {
  PlayScene scene(state.range(0) != 0);
  StageRenderer r(*scene.stage);
  r.setAutoPictures(state.range(1) != 0);
  r.setDeviceSize(1920, 1080);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  r.render(target);
  size_t i = 0;
  double area = 0;
  auto tick = [&] {
    for (int k = 0; k < 3; ++k) {
      auto& s = scene.strands[(i * 7 + k * 31) % scene.strands.size()];
      s->setRotation(s->rotation() + (i % 2 ? 2 : -2));
    }
    ++i;
    scene.stage->tick();
    return r.render(target);
  };
  // A while of play first: a styling session is long, and the renderer's pictures of what
  // stays the same are made a few per frame at its start.
  for (int k = 0; k < 100; ++k) tick();
  for (auto _ : state)
    for (const auto& d : tick()) area += d.width * d.height;
  state.counters["redrawn_px"] = benchmark::Counter(area, benchmark::Counter::kAvgIterations);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_StylingTick)
    ->ArgNames({"gradients", "pictures"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_NoChangeTick(benchmark::State& state) {
  PlayScene scene;
  StageRenderer r(*scene.stage);
  r.setDeviceSize(1920, 1080);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  r.render(target);
  size_t drawn = 0;
  for (auto _ : state) {
    scene.stage->tick();
    drawn += r.render(target).size();
  }
  state.counters["rects_drawn"] = double(drawn);
  if (drawn) state.SkipWithError("a tick without changes drew something");
  cairo_surface_destroy(target);
}
BENCHMARK(BM_NoChangeTick)->Unit(benchmark::kMicrosecond);

}  // namespace

SNIP_BENCHMARK_MAIN()
