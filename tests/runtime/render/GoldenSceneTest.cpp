// Small scenes rendered by the stage renderer and compared with committed pictures.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "RenderTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/render/BitmapDraw.h"
#include "runtime/render/Renderer.h"

using namespace rt;

namespace {

// Cairo's antialiasing varies a little between versions: a channel may be off by 24 and
// half a percent of the pixels may differ, which no moved or recoloured shape stays within.
constexpr golden::Tolerance TOLERANCE{24, 0.005};

// Sets only the four offsets, leaving the multipliers at their defaults, so the dye is added to
// whatever colour is below it. 0xF2DA91 becomes offsets of 242, 218 and 145: a black pixel turns
// into exactly that colour and lighter ones move towards white.
ColorTransform tint(uint32_t rgb, double alphaOffset = 0) {
  ColorTransform ct;
  ct.redOffset = (rgb >> 16) & 0xFF;
  ct.greenOffset = (rgb >> 8) & 0xFF;
  ct.blueOffset = rgb & 0xFF;
  ct.alphaOffset = alphaOffset;
  return ct;
}

// Drawn around its own origin and then moved, so x and y are the centre and any later rotation or
// scaling keeps it in place.
std::shared_ptr<Shape> circle(double x, double y, double r, uint32_t rgb, double alpha = 1) {
  auto s = Shape::create();
  s->graphics().beginFill(rgb, alpha);
  s->graphics().drawCircle(0, 0, r);
  s->graphics().endFill();
  s->setPosition(x, y);
  return s;
}

// Unlike circle(), the origin is the top left corner, so x and y give that corner.
std::shared_ptr<Shape> box(double x, double y, double w, double h, uint32_t rgb) {
  auto s = Shape::create();
  s->graphics().beginFill(rgb);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  s->setPosition(x, y);
  return s;
}

// A tapered strand along +y with a lighter highlight, as the hair is drawn.
std::shared_ptr<Sprite> strand(double length, uint32_t rgb, uint32_t highlight) {
  // The root sits at the origin, so setRotation() on the result swings the strand about its root.
  // Body and highlight are separate shapes, which keeps the outline's line style off the
  // highlight.
  auto sp = Sprite::create();
  auto body = Shape::create();
  auto& g = body->graphics();
  g.lineStyle(1.5, 0x3a2a10);
  g.beginFill(rgb);
  g.moveTo(-8, 0);
  g.curveTo(-10, length * 0.5, 0, length);
  g.curveTo(10, length * 0.5, 8, 0);
  // Draws the root edge explicitly so that the outline is stroked there too.
  g.lineTo(-8, 0);
  g.endFill();
  sp->addChild(body);
  auto hl = Shape::create();
  hl->graphics().beginFill(highlight, 0.7);
  hl->graphics().moveTo(-2, 4);
  // The highlight stops at 0.7 of the length: for 160 its tip is at y = 112, well inside the
  // body's tip at 160.
  hl->graphics().curveTo(-4, length * 0.4, 0, length * 0.7);
  hl->graphics().curveTo(1, length * 0.4, 1, 4);
  hl->graphics().endFill();
  sp->addChild(hl);
  return sp;
}

void tintedOverlappingClip(Stage& st) {
  // Dark grey children, half transparent and overlapping, inside one dyed clip: each child
  // is dyed as it is drawn, so the overlap shows both layers of dye.
  auto clip = Sprite::create();
  clip->addChild(circle(0, 0, 90, 0x202020, 0.6));
  clip->addChild(circle(90, 0, 90, 0x404040, 0.6));
  // Opaque black plus the offsets gives the pure dye colour, a plain reference beside the two
  // translucent greys.
  clip->addChild(box(-60, 40, 220, 50, 0x000000));
  clip->setPosition(300, 220);
  clip->setColorTransform(tint(0xF2DA91));
  st.addChild(clip);
  // Outside the dyed clip and drawn after it, so a colour transform left in force would show here.
  auto plain = circle(600, 360, 70, 0x754c1a);
  st.addChild(plain);
}

void gradientFill(Stage& st) {
  auto s = Shape::create();
  Gradient lin;
  // The gradient's axis is 200 long but the rectangle is 300 wide, so the outer 50 on both sides
  // show what the default spread does past the end stops.
  lin.p0 = {-100, 0};
  lin.p1 = {100, 0};
  lin.stops = {{0, 0xFF5A8C, 1}, {0.5, 0xFFF0C8, 1}, {1, 0x6ED2B4, 1}};
  s->graphics().beginGradientFill(lin);
  s->graphics().drawRoundRect(-150, -80, 300, 160, 40, 40);
  s->graphics().endFill();
  s->setPosition(200, 150);
  s->setRotation(15);
  st.addChild(s);

  auto r = Shape::create();
  Gradient rad;
  rad.type = Gradient::Type::Radial;
  // The circle's radius of 130 is far beyond the gradient's 40, even stretched by 1.5, so the
  // reflected repeats are visible.
  rad.spread = Gradient::Spread::Reflect;
  rad.radius = 40;
  rad.matrix = Matrix::scaling(1.5, 1);
  rad.stops = {{0, 0xFFFFFF, 1}, {1, 0x3050C0, 0.8}};
  r->graphics().beginGradientFill(rad);
  r->graphics().drawCircle(0, 0, 130);
  r->graphics().endFill();
  r->setPosition(520, 300);
  st.addChild(r);
}

void maskScene(Stage& st) {
  auto pic = Sprite::create();
  // Bars 30 wide at steps of 60 leave equal gaps, so the picture shows the mask's edge crossing
  // both colours and bare background.
  for (int i = 0; i < 8; ++i) pic->addChild(box(i * 60, 0, 30, 300, i % 2 ? 0xD82B94 : 0x2BA0D8));
  pic->setPosition(120, 90);
  st.addChild(pic);
  // The mask is a sibling placed elsewhere in the tree, rotated; it is not drawn itself.
  auto holder = Sprite::create();
  // The mask gets its place from this parent, not from the picture it masks, so the renderer has
  // to bring both into common coordinates.
  holder->setPosition(360, 240);
  auto m = Shape::create();
  m->graphics().beginFill(0x000000);
  m->graphics().drawEllipse(-180, -100, 360, 200);
  m->graphics().endFill();
  m->setRotation(-20);
  holder->addChild(m);
  st.addChild(holder);
  pic->setMask(m);
}

void dropShadow(Stage& st) {
  // Makes the same outlined panel each time, so the three results differ by their filter alone.
  // The panels are 160 wide at steps of 240, which leaves 80 between them for the shadows.
  auto make = [&](double x, DropShadowFilter f) {
    auto s = Shape::create();
    s->graphics().lineStyle(3, 0x553311);
    s->graphics().beginFill(0xFFD0E0);
    s->graphics().drawRoundRect(0, 0, 160, 120, 30, 30);
    s->graphics().endFill();
    s->setPosition(x, 150);
    s->setFilters({f});
    st.addChild(s);
  };
  make(40, DropShadowFilter{.distance = 8, .angle = 45, .color = 0, .alpha = 0.6, .blurX = 10, .blurY = 10});
  make(280, DropShadowFilter{
                .distance = 6, .angle = 90, .color = 0x4000A0, .alpha = 1, .blurX = 8, .blurY = 8, .inner = true});
  // Unequal blurs, 12 across and 4 down, would reveal swapped axes.
  make(520,
       DropShadowFilter{
           .distance = 10, .angle = 135, .color = 0x000000, .alpha = 0.8, .blurX = 12, .blurY = 4, .knockout = true});
}

std::shared_ptr<Sprite> button() {
  // A 100 × 40 button skin whose corners must keep their shape when stretched.
  auto b = Sprite::create();
  auto& g = b->graphics();
  g.lineStyle(4, 0x553311);
  g.beginFill(0x8FE3C8);
  g.drawRoundRect(0, 0, 100, 40, 24, 24);
  g.endFill();
  // Without this the white bar would get the button's outline as well.
  g.noLineStyle();
  g.beginFill(0xFFFFFF, 0.6);
  g.drawRect(12, 6, 76, 6);
  g.endFill();
  // Leaves a margin of 14 on all four sides: 14 + 72 + 14 = 100 and 14 + 12 + 14 = 40. The white
  // bar runs from x = 12 to 88, so it crosses both vertical grid lines and is cut into three
  // pieces.
  b->setScale9Grid(Rect{14, 14, 72, 12});
  return b;
}

void scale9Button(Stage& st) {
  auto wide = button();
  wide->setPosition(40, 40);
  // Stretched to 400 × 60. With corners kept at 14, the middle cell has to grow from 72 × 12 to
  // 372 × 32.
  wide->setScaleX(4);
  wide->setScaleY(1.5);
  st.addChild(wide);
  auto tall = button();
  tall->setPosition(500, 160);
  // Shrinks one axis while the other grows: 80 × 240 overall, so the middle cell becomes 52 × 212.
  tall->setScaleX(0.8);
  tall->setScaleY(6);
  st.addChild(tall);
  // At its natural size the grid should change nothing, which makes this the reference for the
  // other two.
  auto plain = button();
  plain->setPosition(120, 300);
  st.addChild(plain);
}

void eraseIntoBitmap(Stage& st) {
  auto data = BitmapData::create(300, 200, true, 0xFFE05050);
  auto brush = Sprite::create();
  brush->addChild(circle(0, 0, 50, 0x000000));
  // Erasing goes by the brush's alpha, not its colour: the solid circle clears the pixels, this
  // half transparent one leaves part of their alpha.
  brush->addChild(circle(70, 30, 30, 0x000000, 0.5));
  drawIntoBitmap(*data, *brush, Matrix::translation(120, 90), {}, BlendMode::Erase);
  auto stripe = box(0, 0, 300, 20, 0x3050C0);
  // Drawn after the erase and in the default blend mode, so the stripe is not cut by the brush.
  drawIntoBitmap(*data, *stripe, Matrix::fromTransform(0, 150, 1, 1, -10));
  // A coloured backdrop makes the erased holes distinguishable from white paint.
  st.addChild(box(0, 0, 720, 480, 0xC8F0D8));
  auto bm = Bitmap::create(data);
  bm->setPosition(200, 120);
  bm->setRotation(5);
  st.addChild(bm);
}

void rotatedStrands(Stage& st) {
  auto head = circle(360, 200, 110, 0xF5D0B0);
  st.addChild(head);
  for (int i = 0; i < 14; ++i) {
    auto s = strand(160 + 10 * (i % 4), 0x000000, 0x505050);
    // The angle runs from 0.9π to 2.1π as i goes from 0 to 13. With the sine negated and 40 added,
    // the roots start near (265, 209), pass below the head's centre at about y = 339 and end near
    // (455, 209).
    s->setPosition(360 + 100 * std::cos(3.14159 * (0.9 + i / 13.0 * 1.2)),
                   200 + 100 * std::sin(3.14159 * (0.9 + i / 13.0 * 1.2)) * -1 + 40);
    s->setRotation(-60 + i * 9);
    s->setScaleX(0.8 + (i % 3) * 0.2);
    s->setScaleY(1.1);
    // The strands are drawn black and get their colour here, as tint() adds it. The grey highlight
    // stays lighter than the body: red 0x75 + 0x50 = 197, while 0xF2 + 0x50 is cut off at 255.
    s->setColorTransform(tint(i % 2 ? 0xF2DA91 : 0x754c1a));
    st.addChild(s);
  }
}

void nestedColorTransforms(Stage& st) {
  // Outer halves the red, the middle adds blue, the inner fades: each composes onto the next.
  auto outer = Sprite::create();
  ColorTransform half;
  half.redMultiplier = 0.5;
  outer->setColorTransform(half);
  auto middle = Sprite::create();
  middle->setColorTransform(tint(0x000060));
  auto inner = circle(0, 0, 60, 0xFFFF00);
  inner->setAlpha(0.5);
  // Traced through both parents, 0xFF8000 first gains blue 96, giving (255, 128, 96), and then has
  // its red halved to about 128.
  middle->addChild(circle(-80, 0, 60, 0xFF8000));
  middle->addChild(inner);
  // A child of the outer sprite alone, so white loses half its red but gains no blue.
  outer->addChild(box(-200, -100, 100, 200, 0xFFFFFF));
  outer->addChild(middle);
  outer->setPosition(360, 240);
  outer->setScale(1.5);
  st.addChild(outer);
  // The same orange as the circle in the middle sprite, without any transform, for comparison.
  auto untouched = circle(640, 400, 50, 0xFF8000);
  st.addChild(untouched);
}

struct Scene {
  // Serves as both the picture's file name and the test's name suffix, so it must be unique and
  // hold only letters, digits and underscores.
  const char* name;
  std::function<void(Stage&)> build;
  int width, height;  // device size
};

class GoldenScene : public ::testing::TestWithParam<Scene> {};

TEST_P(GoldenScene, MatchesCommittedPicture) {
  const Scene& sc = GetParam();
  auto st = Stage::create();
  sc.build(*st);
  StageRenderer r(*st);
  // Must equal the surface's size; the stage is scaled to fit it, so 360 × 240 draws the 720 × 480
  // stage at half size.
  r.setDeviceSize(sc.width, sc.height);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sc.width, sc.height);
  r.renderAll(s);
  golden::expectMatches(s, "runtime/render/golden/" + std::string(sc.name) + ".png", TOLERANCE);
  cairo_surface_destroy(s);
}

// Drawn by four threads, every scene has exactly the bytes of one thread's drawing, at a
// size large enough to be drawn in bands.
TEST_P(GoldenScene, FourThreadsDrawTheSameBytesAsOne) {
  const Scene& sc = GetParam();
  auto st = Stage::create();
  sc.build(*st);
  // Builds a new renderer per call, so the second drawing cannot borrow anything cached by the
  // first. The returned surface belongs to the caller, who destroys it.
  auto draw = [&](int threads) {
    StageRenderer r(*st);
    r.setThreads(threads);
    r.setDeviceSize(1440, 960);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1440, 960);
    r.renderAll(s);
    return s;
  };
  cairo_surface_t* one = draw(1);
  cairo_surface_t* four = draw(4);
  // Tolerance is zero here, unlike the picture comparison: both drawings come from the same Cairo,
  // so any difference is due to the bands.
  EXPECT_EQ(rendertest::compareSurfaces(one, four, 0).largest, 0);
  cairo_surface_destroy(one);
  cairo_surface_destroy(four);
}

INSTANTIATE_TEST_SUITE_P(Render, GoldenScene,
                         ::testing::Values(Scene{"tinted_overlapping_clip", tintedOverlappingClip, 360, 240},
                                           Scene{"gradient_fill", gradientFill, 360, 240},
                                           Scene{"mask", maskScene, 360, 240},
                                           Scene{"drop_shadow", dropShadow, 480, 320},
                                           Scene{"scale9_button", scale9Button, 360, 240},
                                           Scene{"erase_into_bitmap", eraseIntoBitmap, 360, 240},
                                           Scene{"rotated_strands", rotatedStrands, 400, 240},
                                           Scene{"nested_color_transforms", nestedColorTransforms, 360, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
