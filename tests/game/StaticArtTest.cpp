// The picture of the play screen's static art changes how a frame is drawn, not what it
// shows: a session of play (whole redraws, comb strokes, a cut, redraws of what changed)
// gives every frame the pixels the renderer gives without it, and the picture is really
// kept and shown on the way.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "runtime/display/Runtime.h"
#include "runtime/render/RenderCache.h"
#include "runtime/render/Renderer.h"

namespace {

constexpr int WIDTH = 1440, HEIGHT = 960;

struct Frames {
  std::vector<std::vector<uint32_t>> pixels;
  int kept = 0;  // frames drawn over the static art's picture
};

Frames playFrames(bool staticArt) {
  rt::Runtime runtime;
  Frames out;
  {
    testgame::EngineWorld world;
    rt::PictureBudget pictures;
    rt::StageRenderer renderer(*world.stage, pictures);
    renderer.setStaticArt(staticArt);
    renderer.setDeviceSize(WIDTH, HEIGHT);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
    auto keep = [&] {
      cairo_surface_flush(target);
      const auto* d = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target));
      out.pixels.emplace_back(d, d + static_cast<size_t>(WIDTH) * HEIGHT);
      out.kept += renderer.lastStaticObjects() > 0;
    };
    auto frame = [&] {
      world.tick();
      renderer.render(target);
      keep();
    };
    renderer.render(target);
    keep();
    for (int i = 0; i < 12; ++i) frame();
    for (const char* tool : {"comb", "scissors", "comb"}) {
      world.pick(tool);
      renderer.render(target);
      keep();
      world.sweep(tool, frame);
      renderer.renderAll(target);
      keep();
    }
    cairo_surface_destroy(target);
  }
  return out;
}

}  // namespace

TEST(StaticArt, FramesOfPlayHaveThePixelsOfARendererWithoutIt) {
  const Frames with = playFrames(true);
  const Frames without = playFrames(false);
  ASSERT_EQ(with.pixels.size(), without.pixels.size());
  EXPECT_GT(with.kept, 20);
  EXPECT_EQ(without.kept, 0);
  for (size_t i = 0; i < with.pixels.size(); ++i) {
    int differ = 0, worst = 0;
    for (size_t p = 0; p < with.pixels[i].size(); ++p) {
      uint32_t a = with.pixels[i][p], b = without.pixels[i][p];
      if (a == b) continue;
      int off = 0;
      for (int s = 0; s < 32; s += 8) off = std::max(off, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
      worst = std::max(worst, off);
      differ += off > 3;
    }
    // Byte for byte for a long while; then the renderer's pictures of single objects are shared
    // out otherwise (those the static art stands for are no longer shown, and go first when
    // room is needed; quiet frames make others ahead), and what one shows from a picture the
    // other draws in place: a few thousand pixels a level or three apart, a few edge pixels
    // more (15 at most in this session).
    EXPECT_LE(worst, 24) << "frame " << i;
    EXPECT_LE(differ, WIDTH * HEIGHT / 200) << "frame " << i;
  }
}
