// The play screen's bands drawn on several threads give, frame after frame, exactly the
// bytes one thread draws: whole redraws, redraws of what changed, pictures the renderer
// makes of what stays the same, text, masks and the cursor, through a comb stroke and a cut.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "EngineFixture.h"
#include "runtime/display/Runtime.h"
#include "runtime/render/RenderCache.h"
#include "runtime/render/Renderer.h"

namespace {

constexpr int WIDTH = 1440, HEIGHT = 960;

uint64_t hashPixels(cairo_surface_t* s) {
  cairo_surface_flush(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < bytes; ++i) h = (h ^ d[i]) * 1099511628211ull;
  return h;
}

/// A session of play in a runtime of its own, drawn by a renderer with `threads`: the hash
/// of every frame's pixels.
std::vector<uint64_t> playFrames(int threads) {
  rt::Runtime runtime;
  std::vector<uint64_t> frames;
  {
    testgame::EngineWorld world;
    rt::PictureBudget pictures;
    rt::StageRenderer renderer(*world.stage, pictures);
    renderer.setThreads(threads);
    renderer.setDeviceSize(WIDTH, HEIGHT);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
    auto frame = [&] {
      world.tick();
      renderer.render(target);
      frames.push_back(hashPixels(target));
    };
    renderer.render(target);
    frames.push_back(hashPixels(target));
    for (const char* tool : {"comb", "scissors"}) {
      world.pick(tool);
      renderer.render(target);
      frames.push_back(hashPixels(target));
      world.sweep(tool, frame);
    }
    // A redraw of the standing screen, from the pictures kept.
    renderer.renderAll(target);
    frames.push_back(hashPixels(target));
    cairo_surface_destroy(target);
  }
  return frames;
}

}  // namespace

TEST(BandedFrames, EveryFrameOfPlayHasTheBytesOfOneThreadsDrawing) {
  const std::vector<uint64_t> one = playFrames(1);
  const std::vector<uint64_t> four = playFrames(4);
  ASSERT_EQ(one.size(), four.size());
  for (size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], four[i]) << "frame " << i;
}
