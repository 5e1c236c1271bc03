// A blended draw (an erase brush) into a bitmap changes exactly the pixels the brush
// covers, to the last antialiased edge pixel, wherever it stands: turned, scaled, hanging
// over the buffer's edge, a hairline ring, a child placed off the parent's origin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/BitmapDraw.h"

using namespace rt;

namespace {

// Each brush is drawn twice with the same matrix: plainly into an empty buffer, whose alpha
// becomes the measured coverage, and as an erase into a buffer filled with this colour. The two
// are compared pixel by pixel, so no shape has to be worked out by hand. The layer must be opaque,
// since the expected alpha is 255 minus the coverage.
constexpr uint32_t LAYER = 0xFF3366CC;

struct BrushCase {
  const char* name;
  // Called inside the test, so the brush is built when its case runs, not when the table is.
  std::function<std::shared_ptr<DisplayObject>()> make;
  Matrix matrix;
};
// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const BrushCase& c, std::ostream* os) { *os << c.name; }

std::shared_ptr<DisplayObject> disc(double x, double y, double r) {
  auto s = Shape::create();
  s->graphics().beginFill(0x000000, 1);
  s->graphics().drawCircle(x, y, r);
  s->graphics().endFill();
  return s;
}

class BlendedDrawExtent : public ::testing::TestWithParam<BrushCase> {};

TEST_P(BlendedDrawExtent, ErasesByTheBrushCoverageAndNothingElse) {
  const BrushCase& c = GetParam();
  auto brush = c.make();
  // The edge cases depend on this size: a radius of 12 around (60.5, 46) reaches 72.5 and 58, past
  // both sides.
  const int w = 64, h = 48;
  // The brush's coverage, drawn plainly (no group) into an empty buffer.
  auto coverage = BitmapData::create(w, h, true, 0);
  drawIntoBitmap(*coverage, *brush, c.matrix);
  auto layer = BitmapData::create(w, h, true, LAYER);
  drawIntoBitmap(*layer, *brush, c.matrix, {}, BlendMode::Erase);
  int covered = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int a = static_cast<int>(coverage->getPixel32(x, y) >> 24);
      const uint32_t px = layer->getPixel32(x, y);
      // No tolerance here: a group area one pixel too large or misplaced must not touch its
      // surroundings.
      if (a == 0) {
        ASSERT_EQ(px, LAYER) << "untouched pixel changed at " << x << "," << y;
        continue;
      }
      ++covered;
      // The two draws round separately, so one step is allowed: coverage 100 expects alpha 155 and
      // accepts 154 to 156.
      ASSERT_LE(std::abs(static_cast<int>(px >> 24) - (255 - a)), 1) << "at " << x << "," << y;
    }
  // A brush that drew nothing would pass the loop without testing any erased pixel.
  EXPECT_GT(covered, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Brushes, BlendedDrawExtent,
    ::testing::Values(BrushCase{"discInside", [] { return disc(0, 0, 9.3); }, Matrix::translation(30.4, 20.7)},
                      BrushCase{"turnedAndScaled", [] { return disc(4, 0, 6); },
                                Matrix::fromTransform(32, 24, 1.7, 0.6, 33)},
                      BrushCase{"overTheTopLeftEdge", [] { return disc(0, 0, 12); }, Matrix::translation(3.5, -2.25)},
                      BrushCase{"overTheBottomRightEdge", [] { return disc(0, 0, 12); }, Matrix::translation(60.5, 46)},
                      BrushCase{"hairlineRing",
                                [] {
                                  auto s = Shape::create();
                                  s->graphics().lineStyle(0, 0x000000, 1);
                                  s->graphics().drawCircle(0, 0, 10);
                                  return std::static_pointer_cast<DisplayObject>(s);
                                },
                                Matrix::translation(20.5, 20.5)},
                      BrushCase{"childOffTheOrigin",
                                [] {
                                  auto holder = Sprite::create();
                                  auto child = disc(0, 0, 5);
                                  // The holder paints nothing itself. With the case's matrix the
                                  // child's centre is at (34, 22) and it reaches at most 10 pixels
                                  // from there, so it never touches the holder's origin at (20,
                                  // 25).
                                  child->setPosition(14, -3);
                                  child->setScaleX(2);
                                  child->setRotation(-40);
                                  holder->addChild(child);
                                  return std::static_pointer_cast<DisplayObject>(holder);
                                },
                                Matrix::translation(20, 25)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
