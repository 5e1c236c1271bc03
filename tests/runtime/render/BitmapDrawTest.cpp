// drawIntoBitmap: tints, the erase mode, and what of the source it leaves out.
#include <gtest/gtest.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/BitmapDraw.h"

using namespace rt;

namespace {

// These tests draw small shapes, sprites and bitmaps into a BitmapData through drawIntoBitmap,
// then read single pixels back with getPixel32 as 0xAARRGGBB. Tint runs one body over a table of
// colours and dyes; the tests after it take the erase mode, the source's own transform, the clip,
// a buffer drawn into itself and unusable matrices one by one. Edges lie on whole pixels, so
// expected values can be exact except where half alpha is rounded.
ColorTransform offsets(uint32_t rgb) {
  ColorTransform ct;
  ct.redOffset = (rgb >> 16) & 0xFF;
  ct.greenOffset = (rgb >> 8) & 0xFF;
  ct.blueOffset = rgb & 0xFF;
  return ct;
}

std::shared_ptr<Shape> filledRect(double w, double h, uint32_t rgb, double alpha = 1) {
  auto s = Shape::create();
  s->graphics().beginFill(rgb, alpha);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

struct TintCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  uint32_t colour;    // the artwork's colour
  uint32_t dye;       // the tint's offsets
  uint32_t expected;  // 0xAARRGGBB after the tint
  bool asBitmap;      // draw the colour as a Bitmap (per-pixel tint) rather than a shape
};

class Tint : public ::testing::TestWithParam<TintCase> {};

TEST_P(Tint, AddsTheDyeToEveryChannelCappedAt255) {
  const TintCase& c = GetParam();
  std::shared_ptr<DisplayObject> src;
  // The table gives colours without alpha, so 0xFF000000 is added to make the bitmap as opaque as
  // the shape; both paths must then give the same result.
  if (c.asBitmap)
    src = Bitmap::create(BitmapData::create(8, 8, true, 0xFF000000 | c.colour));
  else
    src = filledRect(8, 8, c.colour);
  auto target = BitmapData::create(8, 8, true, 0);
  drawIntoBitmap(*target, *src, {}, offsets(c.dye));
  EXPECT_EQ(target->getPixel32(4, 4), c.expected) << std::hex << target->getPixel32(4, 4);
}

// Grey with its dye overflows in each channel: 0x80 + 0xF2 = 0x172, 0x80 + 0xDA = 0x15A and 0x80 +
// 0x91 = 0x111 all stop at 0xFF. A sum that wrapped would give 0x72 for red. The dark case stays
// below the cap: 0x10 + 0x10 = 0x20.
INSTANTIATE_TEST_SUITE_P(BitmapDraw, Tint,
                         ::testing::Values(TintCase{"blackShape", 0x000000, 0x754c1a, 0xFF754C1A, false},
                                           TintCase{"greyShape", 0x808080, 0xF2DA91, 0xFFFFFFFF, false},
                                           TintCase{"blackBitmap", 0x000000, 0x754c1a, 0xFF754C1A, true},
                                           TintCase{"greyBitmap", 0x808080, 0xF2DA91, 0xFFFFFFFF, true},
                                           TintCase{"darkShapeStaysBelowCap", 0x102030, 0x101010, 0xFF203040, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapDraw, EraseClearsByTheSourceAlpha) {
  auto target = BitmapData::create(20, 10, true, 0xFFFF0000);
  auto brush = Sprite::create();
  brush->addChild(filledRect(5, 10, 0x000000));
  // Green on a red target, so that brush colour leaking into the result would show in the check of
  // the lower 24 bits.
  auto half = filledRect(5, 10, 0x00FF00, 0.5);
  half->setX(10);
  brush->addChild(half);
  drawIntoBitmap(*target, *brush, {}, {}, BlendMode::Erase);
  EXPECT_EQ(target->getPixel32(2, 5), 0u);                       // fully erased
  EXPECT_NEAR(double(target->getPixel32(12, 5) >> 24), 128, 2);  // half erased
  EXPECT_EQ(target->getPixel32(12, 5) & 0xFFFFFF, 0xFF0000u);    // colour kept, not the brush's
  EXPECT_EQ(target->getPixel32(7, 5), 0xFFFF0000u);              // untouched
}

TEST(BitmapDraw, EraseOnAnOpaqueBufferChangesNothing) {
  // The third argument makes the buffer opaque, so there is no alpha for an erase to lower. The
  // brush covers the whole buffer, so the pixel read does lie under it.
  auto target = BitmapData::create(4, 4, false, 0xFF336699);
  drawIntoBitmap(*target, *filledRect(4, 4, 0), {}, {}, BlendMode::Erase);
  EXPECT_EQ(target->getPixel32(1, 1), 0xFF336699u);
}

TEST(BitmapDraw, LeavesOutTheSourcesOwnTransformButKeepsItsChildren) {
  auto src = Sprite::create();
  // Applied by mistake, this position would put everything outside the 16 x 8 target, and the
  // alpha and red tint below would alter both expected colours.
  src->setPosition(50, 50);
  src->setAlpha(0.25);
  src->setColorTransform(offsets(0xFF0000));
  auto child = filledRect(4, 4, 0x0000FF);
  child->setX(6);
  child->setColorTransform(offsets(0x00FF00));
  src->addChild(child);
  src->graphics().beginFill(0x000000);
  src->graphics().drawRect(0, 0, 4, 4);
  src->graphics().endFill();

  auto target = BitmapData::create(16, 8, true, 0);
  // Moved by 1, the sprite's own square covers x 1 to 5 and the child, at 6, covers 7 to 11. The
  // child's blue plus its green offset gives 0x00FFFF.
  drawIntoBitmap(*target, *src, Matrix::translation(1, 0));
  EXPECT_EQ(target->getPixel32(2, 2), 0xFF000000u);  // own content, no own tint or alpha
  EXPECT_EQ(target->getPixel32(8, 2), 0xFF00FFFFu);  // the child's own tint still applies
  EXPECT_EQ(target->getPixel32(0, 2), 0u);           // the matrix moved it
}

TEST(BitmapDraw, HonoursTheClipAndBumpsTheVersion) {
  auto target = BitmapData::create(10, 10, true, 0);
  uint64_t before = target->version();
  drawIntoBitmap(*target, *filledRect(10, 10, 0xFFFFFF), {}, {}, BlendMode::Normal, Rect{0, 0, 5, 10});
  EXPECT_GT(target->version(), before);
  EXPECT_EQ(target->getPixel32(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(target->getPixel32(7, 2), 0u);
}

TEST(BitmapDraw, DrawingABitmapOfTheSameBufferReadsTheOldPixels) {
  auto data = BitmapData::create(8, 4, true, 0);
  data->fillRect({0, 0, 4, 4}, 0xFF00FF00);
  auto self = Bitmap::create(data);
  // The green left half, x 0 to 4, lands on 4 to 8, so pixel 6 takes its colour from pixel 2.
  drawIntoBitmap(*data, *self, Matrix::translation(4, 0));
  EXPECT_EQ(data->getPixel32(6, 2), 0xFF00FF00u);
}

TEST(BitmapDraw, BrokenTransformsDrawNothingAndDoNotCrash) {
  auto target = BitmapData::create(4, 4, true, 0);
  auto s = filledRect(4, 4, 0xFF0000);
  // A zero scale has no inverse, and NaN makes ordered comparisons false, so the two reach
  // different checks.
  drawIntoBitmap(*target, *s, Matrix::scaling(0, 0));
  drawIntoBitmap(*target, *s, Matrix{std::nan(""), 0, 0, 1, 0, 0});
  EXPECT_EQ(target->getPixel32(1, 1), 0u);
  // The buffer still draws afterwards.
  drawIntoBitmap(*target, *s);
  EXPECT_EQ(target->getPixel32(1, 1), 0xFFFF0000u);
}

}  // namespace
