// Measuring, sizing and drawing of text fields (with the system fonts through fontconfig).
#include <cairo.h>
#include <gtest/gtest.h>

#include "runtime/display/TextField.h"
#include "runtime/render/TextDraw.h"

namespace rt {
namespace {

// Makes a field whose text is set at the given size. The format goes in as the default before the
// text, and tests that pass an empty string rely on that default for the text or markup they set
// later.
std::shared_ptr<TextField> field(const std::string& text, double size = 20) {
  auto tf = TextField::create();
  TextFormat f;
  f.size = size;
  tf->setDefaultTextFormat(f);
  tf->setText(text);
  return tf;
}

// Columns [first, last] that hold ink of the field drawn on transparent pixels (-1 when none).
struct Ink {
  int first = -1, last = -1;
  uint32_t sample = 0;  // one inked pixel, premultiplied ARGB
};

// The surface is one column and one row larger than the whole part of the box, so ink that spills
// just past the edge is still caught: a box 20 wide gives columns 0 to 20, and a last inked column
// of 20 would mean an overflow.
Ink drawInk(const TextField& tf, const ColorTransform& ct = {}) {
  int w = static_cast<int>(tf.boxWidth()) + 1, h = static_cast<int>(tf.boxHeight()) + 1;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  drawTextField(cr, tf, ct, false);
  cairo_destroy(cr);
  // Cairo may hold back drawing, so the pixels are read only after a flush.
  cairo_surface_flush(s);
  Ink ink;
  auto* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t px = *reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
      // Pixels less than half covered are antialiased fringes and don't count as ink.
      if ((px >> 24) < 128) continue;
      // Rows are scanned one after another, so a later row can hold ink further left than the
      // first hit. The -1 start value has to be told apart from a real column.
      if (ink.first < 0 || x < ink.first) ink.first = x;
      ink.last = std::max(ink.last, x);
      // Only opaque pixels are sampled, because premultiplied colour equals the real colour only
      // at full alpha: half-covered red is stored as about 0x80800000. The sample stays 0 if no
      // pixel is opaque.
      if ((px >> 24) == 255) ink.sample = px;
    }
  cairo_surface_destroy(s);
  return ink;
}

TEST(TextFieldLayout, LongerTextIsWider) {
  auto shortText = field("Snip"), longText = field("Snip & Style"), cjk = field("剪刀和风格");
  EXPECT_GT(shortText->textWidth(), 10);
  EXPECT_GT(longText->textWidth(), shortText->textWidth() + 10);
  // Five square glyphs at size 20 would be about 100 wide. The bound is 64, which leaves room for
  // narrower faces.
  EXPECT_GT(cjk->textWidth(), 4 * 20 * 0.8);  // CJK glyphs are about square, from the fallback face
  EXPECT_NEAR(shortText->textHeight(), longText->textHeight(), 0.01);
  EXPECT_GT(field("Snip", 40)->textWidth(), 1.8 * shortText->textWidth());
}

TEST(TextFieldLayout, FaceIsAppliedAndUnknownFacesFallBack) {
  // The markup names a face but no size, so the size comes from the field's default format and the
  // widths differ only through the face.
  auto withFace = [](const char* face) {
    auto tf = field("");
    tf->setHtmlText(std::string("<font face=\"") + face + "\">Hairdresser</font>");
    return tf->textWidth();
  };
  double standard = field("Hairdresser")->textWidth();
  EXPECT_NEAR(withFace("NoSuchFace"), standard, 1e-6);
  // This needs DejaVu Sans to be installed and not to be the standard face itself, as otherwise
  // both widths would be equal.
  EXPECT_GT(std::abs(withFace("DejaVu Sans") - standard), 2);
}

TEST(TextFieldLayout, LinesCountBreaks) {
  auto tf = field("a\nb\nc");
  EXPECT_EQ(tf->numLines(), 3);
  EXPECT_GT(tf->textHeight(), 2.5 * field("a")->textHeight());
  // Markup replaces the earlier three lines, and its break counts like a newline.
  tf->setHtmlText("a<br>b");
  EXPECT_EQ(tf->numLines(), 2);
}

struct AutoSizeCase {
  const char* name;
  AutoSize mode;
  double anchor;  // 0 left edge, 0.5 centre, 1 right edge of the box that stays put
};

class TextFieldAutoSize : public ::testing::TestWithParam<AutoSizeCase> {};

// The fixed point is x + anchor * width. For Right, the box from 100 to 300 must keep its edge at
// 300, so a box that shrinks to 60 wide moves to x = 240. The mode is switched on while the field
// is still empty, so the anchor must also survive the step from no text to "Hello".
TEST_P(TextFieldAutoSize, BoxFollowsTextKeepingItsAnchor) {
  auto tf = field("");
  tf->setX(100);
  tf->setBoxSize(200, 50);
  tf->setAutoSize(GetParam().mode);
  tf->setText("Hello");
  double a = GetParam().anchor;
  // An automatically sized box is the text plus a margin of 4 in each direction.
  EXPECT_NEAR(tf->boxWidth(), tf->textWidth() + 4, 1e-6);
  EXPECT_NEAR(tf->boxHeight(), tf->textHeight() + 4, 1e-6);
  EXPECT_NEAR(tf->x() + a * tf->boxWidth(), 100 + a * 200, 1e-6);
  EXPECT_NEAR(tf->width(), tf->boxWidth(), 1e-6);
  // Growing text keeps the same anchor.
  tf->setText("Hello, and a good deal longer");
  EXPECT_NEAR(tf->x() + a * tf->boxWidth(), 100 + a * 200, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Modes, TextFieldAutoSize,
                         ::testing::Values(AutoSizeCase{"Left", AutoSize::Left, 0},
                                           AutoSizeCase{"Center", AutoSize::Center, 0.5},
                                           AutoSizeCase{"Right", AutoSize::Right, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFieldLayout, WordWrapAddsLinesAndKeepsWidth) {
  const std::string text = "The quick brown fox jumps over the lazy dog again and again";
  auto tf = field(text);
  tf->setBoxSize(120, 30);
  // Measured before wrapping is on: the text is far wider than 120, yet a narrow box alone must
  // not break it.
  int oneLine = tf->numLines();
  double oneHeight = tf->textHeight();
  tf->setWordWrap(true);
  EXPECT_EQ(oneLine, 1);
  EXPECT_GT(tf->numLines(), 3);
  EXPECT_GT(tf->textHeight(), 3 * oneHeight);
  // The room for text is the box less its margin, 120 - 4 = 116, with half a unit of slack.
  EXPECT_LE(tf->textWidth(), 116 + 0.5);
  // With word wrap on, automatic sizing may change only the height, since the width is what
  // decides where lines break.
  tf->setAutoSize(AutoSize::Left);
  EXPECT_DOUBLE_EQ(tf->boxWidth(), 120);
  EXPECT_NEAR(tf->boxHeight(), tf->textHeight() + 4, 1e-6);
  EXPECT_EQ(tf->x(), 0);
}

TEST(TextFieldLayout, BoxIsBoundsAndHitArea) {
  auto tf = field("x");
  tf->setBoxSize(80, 30);
  EXPECT_EQ(tf->contentBounds(true), (Rect{0, 0, 80, 30}));
  // The point is far from the small letter, so a hit shows that the box counts and not the glyphs.
  EXPECT_TRUE(tf->hitTestContent(79, 29));
  EXPECT_FALSE(tf->hitTestContent(81, 10));
  tf->setScaleX(2);
  EXPECT_DOUBLE_EQ(tf->width(), 160);
}

TEST(TextFieldLayout, ParagraphAlignmentPlacesTheInk) {
  // Low enough that the first alignment passes the comparison below. Each later one must start
  // more than 50 columns to the right of the one before.
  int previous = -100;
  for (const char* align : {"left", "center", "right"}) {
    auto tf = field("");
    tf->setBoxSize(300, 40);
    tf->setHtmlText(std::string("<p align=\"") + align + "\">Mid</p>");
    Ink ink = drawInk(*tf);
    // Stops here if nothing was drawn, because -1 would pass both checks below for the left
    // alignment.
    ASSERT_GE(ink.first, 0) << align;
    EXPECT_GT(ink.first, previous + 50) << align;
    EXPECT_LT(ink.last, 300) << align;
    previous = ink.first;
  }
}

TEST(TextFieldLayout, ColoursGoThroughTheColourTransform) {
  // Large, heavy letters make sure that some pixels are fully covered, which the colour sample
  // needs.
  auto tf = field("WWWW", 30);
  tf->setTextColor(0xFF0000);
  tf->setBoxSize(200, 50);
  Ink plain = drawInk(*tf);
  EXPECT_EQ(plain.sample, 0xFFFF0000u);
  ColorTransform toBlue;
  // Zero multipliers drop the original colour and the offset then adds full blue, so (255, 0, 0)
  // becomes (0, 0, 255) with alpha unchanged.
  toBlue.redMultiplier = toBlue.greenMultiplier = toBlue.blueMultiplier = 0;
  toBlue.blueOffset = 255;
  EXPECT_EQ(drawInk(*tf, toBlue).sample, 0xFF0000FFu);
  tf->setHtmlText("<font color=\"#00FF00\">W</font><font color=\"#FF0000\">W</font>");
  EXPECT_EQ(drawInk(*tf, toBlue).sample, 0xFF0000FFu);
}

TEST(TextFieldLayout, BackgroundAndBorderFillTheBox) {
  auto tf = field("");
  tf->setBoxSize(20, 10);
  // An empty field without border or background leaves every pixel transparent.
  EXPECT_EQ(drawInk(*tf).first, -1);
  tf->setBorder(true);
  Ink border = drawInk(*tf);
  EXPECT_EQ(border.first, 0);
  // The border lies inside the box: 20 columns end at column 19.
  EXPECT_EQ(border.last, 19);
  tf->setBackground(true);
  tf->setBackgroundColor(0x00FF00);
  EXPECT_EQ(drawInk(*tf).first, 0);
}

TEST(TextFieldLayout, PasswordShowsOneBulletPerCharacter) {
  auto narrow = field("iii"), wide = field("WWW");
  EXPECT_LT(narrow->textWidth(), wide->textWidth());
  narrow->setDisplayAsPassword(true);
  wide->setDisplayAsPassword(true);
  // Equal counts of bullets are equally wide, whatever letters they hide. The stored text stays
  // readable through text().
  EXPECT_NEAR(narrow->textWidth(), wide->textWidth(), 1e-6);
  EXPECT_EQ(wide->text(), "WWW");
  wide->setText("WWWW");
  EXPECT_GT(wide->textWidth(), narrow->textWidth());
}

}  // namespace
}  // namespace rt
