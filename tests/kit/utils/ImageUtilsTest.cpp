/*
 * Checks the tint that adds a colour to a clip and the hit test that looks at the colour a clip
 * draws. The tint tests read the clip's colour transform back, either as fields or through a
 * sample pixel, so they need no rendering of their own. The hit tests draw plain squares and probe
 * single points.
 */
#include <gtest/gtest.h>

#include "kit/utils/ImageUtils.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Trace.h"

namespace {
uint32_t tinted(const rt::DisplayObject& clip, uint32_t rgb) {
  uint32_t out;
  double alpha;
  clip.colorTransform().apply(rgb, 1, out, alpha);
  return out;
}
}  // namespace

TEST(ImageUtils, TintAddsTheColourAndCaps) {
  struct Case {
    const char* colour;
    uint32_t pixel, expected;
  };
  // Each channel is added by itself and capped at FF: DA + 0A = E4, while 80 + 91 = 111 in hex is
  // cut to FF.
  const Case cases[] = {
      {"754c1a", 0x000000, 0x754c1a},  // black turns exactly into the dye
      {"F2DA91", 0x808080, 0xFFFFFF},  // a mid grey caps at white
      {"f2da91", 0x808080, 0xFFFFFF},  // either case
      {"F2DA91", 0x0A0A0A, 0xFCE49B},  // a dark highlight comes out lighter than the dye
      {"de60d6", 0xFFFFFF, 0xFFFFFF},  // white stays white
      {"000000", 0x123456, 0x123456},
  };
  auto clip = rt::Sprite::create();
  for (const auto& c : cases) {
    ImageUtils::addColorTransform(clip, c.colour);
    EXPECT_EQ(tinted(*clip, c.pixel), c.expected) << c.colour << " on " << std::hex << c.pixel;
  }
}

TEST(ImageUtils, TintReplacesTheTransform) {
  auto clip = rt::Sprite::create();
  ImageUtils::addColorTransform(clip, "112233", 40);
  ImageUtils::addColorTransform(clip, "010203");
  // Only the three colour offsets differ from a fresh transform, so equality also demands that the
  // alpha offset of 40 is gone.
  rt::ColorTransform expected;
  expected.redOffset = 1;
  expected.greenOffset = 2;
  expected.blueOffset = 3;
  EXPECT_EQ(clip->colorTransform(), expected);
  ImageUtils::addColorTransform(clip, "000000", -255);
  EXPECT_EQ(clip->colorTransform().alphaOffset, -255);
  EXPECT_EQ(clip->colorTransform().redMultiplier, 1);
}

TEST(ImageUtils, BadColourIsLoggedAndIgnored) {
  rt::setTraceToStderr(false);
  auto clip = rt::Sprite::create();
  // A valid tint comes first, so that an ignored colour can be told from a reset to no tint.
  ImageUtils::addColorTransform(clip, "754c1a");
  const auto before = clip->colorTransform();
  for (const char* bad : {"", "75", "754c1g", "#754c1a", "754c1a0"}) {
    // The log is emptied for each row, or an earlier complaint would satisfy the check.
    rt::clearTraceLog();
    ImageUtils::addColorTransform(clip, bad);
    EXPECT_EQ(clip->colorTransform(), before) << bad;
    EXPECT_TRUE(rt::traceContains("bad colour")) << bad;
  }
  ImageUtils::addColorTransform(nullptr, "754c1a");
}

TEST(ImageUtils, PixelTestReadsTheDrawnColour) {
  auto root = rt::Sprite::create();
  auto clip = rt::Sprite::create();
  root->addChild(clip);
  clip->setPosition(100, 50);
  auto& g = clip->graphics();
  g.beginFill(0xFF0000);
  g.drawRect(0, 0, 20, 20);  // red square
  g.endFill();
  g.beginFill(0x000000);
  g.drawRect(20, 0, 20, 20);  // black square: drawn, but no colour to see
  g.endFill();
  struct Case {
    rt::Point stage;
    bool hit;
  };
  // The clip sits at (100, 50), so stage point (110, 60) is (10, 10) in the clip and (130, 60) is
  // (30, 10).
  const Case cases[] = {
      {{110, 60}, true},   // on the red square
      {{130, 60}, false},  // on the black one: alpha is not looked at
      {{95, 60}, false},   // left of the clip
      {{110, 75}, false},  // below the clip
  };
  for (const auto& c : cases)
    EXPECT_EQ(ImageUtils::hitTestPointBMP(clip, c.stage), c.hit) << c.stage.x << "," << c.stage.y;
}

TEST(ImageUtils, PixelTestMissesContentAtNegativeCoordinates) {
  auto clip = rt::Sprite::create();
  auto& g = clip->graphics();
  g.beginFill(0x00FF00);
  g.drawRect(-20, -20, 40, 40);
  g.endFill();
  EXPECT_TRUE(ImageUtils::hitTestPointBMP(clip, {5, 5}));
  // This point lies on the green square too, but left of and above the clip's origin, and is
  // expected not to count.
  EXPECT_FALSE(ImageUtils::hitTestPointBMP(clip, {-5, -5}));
  EXPECT_FALSE(ImageUtils::hitTestPointBMP(rt::Sprite::create(), {0, 0}));
  EXPECT_FALSE(ImageUtils::hitTestPointBMP(nullptr, {0, 0}));
}
