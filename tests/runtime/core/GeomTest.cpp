// Matrices and colour transforms: composition order, inversion, and the tint arithmetic.
#include <gtest/gtest.h>

#include "runtime/display/Geom.h"

namespace {

using rt::ColorTransform;
using rt::Matrix;
using rt::Point;

// inner.then(outer) must equal applying inner first and outer second. The outer matrix combines a
// rotation with unequal scales and an offset, so composing in the wrong order would give different
// points.
TEST(Matrix, ThenAppliesTheOuterTransformAfterTheInner) {
  Matrix inner = Matrix::fromTransform(10, 0, 2, 1, 90);
  Matrix outer = Matrix::fromTransform(-5, 7, 1, 3, 30);
  for (Point p : {Point{0, 0}, Point{1, 2}, Point{-3.5, 8}}) {
    Point viaSteps = outer.apply(inner.apply(p));
    Point viaProduct = inner.then(outer).apply(p);
    EXPECT_NEAR(viaSteps.x, viaProduct.x, 1e-9);
    EXPECT_NEAR(viaSteps.y, viaProduct.y, 1e-9);
  }
}

// Covers rotation with unequal scales, a mirrored x axis, and a sheared matrix given by its raw
// values. All of them can be inverted; the sheared one, for instance, has determinant 1*1 -
// 0.5*0.25 = 0.875.
TEST(Matrix, InvertedUndoesTheTransform) {
  for (const Matrix& m : {Matrix::fromTransform(3, 4, 2, 0.5, 33), Matrix::fromTransform(-100, 2, -1, 1, 180),
                          Matrix{1, 0.5, 0.25, 1, 7, -9}}) {
    Point p{12.5, -4};
    Point back = m.inverted().apply(m.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
  }
}

TEST(Matrix, RotationIsClockwiseOnScreen) {
  // y grows downwards, so +90 degrees turns the x axis onto the y axis.
  Point p = Matrix::fromTransform(0, 0, 1, 1, 90).apply({10, 0});
  EXPECT_NEAR(p.x, 0, 1e-9);
  EXPECT_NEAR(p.y, 10, 1e-9);
}

struct TintCase {
  const char* what;
  ColorTransform ct;
  uint32_t in;
  uint32_t expected;
};

// Each channel is multiplied, offset, rounded and held within 0..255. Half of 0xFF is 127.5, which
// rounds up to 0x80. Mid grey plus 0xF2 is 128 + 242 = 370, capped at 255. With -300, red 0x80
// stops at 0, while green 0xFF less 10 gives 0xF5.
TEST(ColorTransform, ApplyComputesEachChannelAndCaps) {
  ColorTransform dyeOnBlack{0, 0, 0, 1, 0x75, 0x4c, 0x1a, 0};
  ColorTransform blondeOffsets{1, 1, 1, 1, 0xF2, 0xDA, 0x91, 0};
  ColorTransform half{0.5, 0.5, 0.5, 1, 0, 0, 0, 0};
  ColorTransform darken{1, 1, 1, 1, -300, -10, 0, 0};
  const std::vector<TintCase> cases = {
      {"offsets of 754c1a over black", dyeOnBlack, 0x000000, 0x754c1a},
      {"offsets replace the colour when the multipliers are zero", dyeOnBlack, 0xFFFFFF, 0x754c1a},
      {"offsets F2DA91 over mid grey cap at white", blondeOffsets, 0x808080, 0xFFFFFF},
      {"half multipliers round to nearest", half, 0xFF8040, 0x804020},
      {"negative offsets stop at zero", darken, 0x80FF10, 0x00F510},
      {"identity keeps the colour", ColorTransform{}, 0x123456, 0x123456},
  };
  for (const auto& c : cases) {
    uint32_t out = 0;
    double alpha = 0;
    c.ct.apply(c.in, 1.0, out, alpha);
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_DOUBLE_EQ(alpha, 1.0) << c.what;
  }
}

// Alpha itself runs from 0 to 1, but its offset counts in 255ths: -127.5 takes off 0.5. The result
// is held within 0..1, so 2 * 0.75 gives 1 and an offset of -300 gives 0.
TEST(ColorTransform, AlphaUsesMultiplierAndOffsetInByteUnits) {
  struct Case {
    double mult, offset, in, expected;
  };
  for (const Case& c : std::vector<Case>{{0.5, 0, 1, 0.5}, {1, -127.5, 1, 0.5}, {2, 0, 0.75, 1}, {1, -300, 1, 0}}) {
    ColorTransform ct;
    ct.alphaMultiplier = c.mult;
    ct.alphaOffset = c.offset;
    uint32_t rgb = 0;
    double a = 0;
    ct.apply(0, c.in, rgb, a);
    EXPECT_NEAR(a, c.expected, 1e-12) << c.mult << " " << c.offset;
  }
}

// The outer multiplier also scales the inner offset, so the combined red offset is 10 * 2 + 20 =
// 40. Applying in two steps rounds twice and the composed transform once, hence the tolerance of
// one per channel.
TEST(ColorTransform, ThenEqualsApplyingInnerThenOuter) {
  ColorTransform inner{0.5, 0.25, 1, 1, 10, 20, -30, 0};
  ColorTransform outer{2, 1.5, 0.5, 0.5, 20, -5, 40, 0};
  ColorTransform both = inner.then(outer);
  EXPECT_DOUBLE_EQ(both.redMultiplier, 1.0);
  EXPECT_DOUBLE_EQ(both.redOffset, 10 * 2 + 20);
  EXPECT_DOUBLE_EQ(both.alphaMultiplier, 0.5);
  // Colours chosen so that no channel clamps between the two steps.
  for (uint32_t c : {0x404040u, 0x608020u, 0x10C0F0u}) {
    uint32_t mid = 0, stepwise = 0, composed = 0;
    double a = 0;
    inner.apply(c, 1, mid, a);
    outer.apply(mid, 1, stepwise, a);
    both.apply(c, 1, composed, a);
    for (int shift : {16, 8, 0}) {
      int s = static_cast<int>((stepwise >> shift) & 0xFF), k = static_cast<int>((composed >> shift) & 0xFF);
      EXPECT_LE(std::abs(s - k), 1) << std::hex << c << " channel " << shift;  // one rounding step apart at most
    }
  }
}

}  // namespace
