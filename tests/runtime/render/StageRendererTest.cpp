// The stage renderer: redraws limited to what changed, giving the same pixels as a full
// redraw; bitmap caching; masks, blend modes and broken trees.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "RenderTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/render/BitmapDraw.h"
#include "runtime/render/RenderCache.h"
#include "runtime/render/Renderer.h"

using namespace rt;
using rendertest::pixelAt;

namespace {

std::shared_ptr<Shape> disc(double x, double y, double r, uint32_t rgb, double alpha = 1) {
  auto s = Shape::create();
  s->graphics().lineStyle(2, 0x202020);
  s->graphics().beginFill(rgb, alpha);
  s->graphics().drawCircle(0, 0, r);
  s->graphics().endFill();
  s->setPosition(x, y);
  return s;
}

struct Surface {
  cairo_surface_t* s;
  Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
  ~Surface() { cairo_surface_destroy(s); }
  operator cairo_surface_t*() const { return s; }
};

/// A stage with a few overlapping objects, drawn once by a window-sized renderer.
struct World {
  std::shared_ptr<Stage> stage = Stage::create();
  std::shared_ptr<Sprite> group = Sprite::create();
  std::shared_ptr<Shape> a = disc(100, 100, 40, 0xFF8040), b = disc(130, 110, 30, 0x40A0FF, 0.7);
  std::shared_ptr<Shape> far = disc(650, 420, 30, 0x80FF80);
  std::shared_ptr<Shape> bar = Shape::create();  // long and turned, as a strand is
  StageRenderer renderer{*stage};
  Surface target{1080, 720};
  World() {
    group->addChild(a);
    group->addChild(b);
    group->setRotation(10);
    stage->addChild(group);
    stage->addChild(far);
    bar->graphics().beginFill(0x8040C0, 0.8);
    bar->graphics().drawRect(-5, 0, 10, 260);
    bar->graphics().endFill();
    bar->setPosition(330, 60);
    bar->setRotation(-35);
    stage->addChild(bar);
    renderer.setDeviceSize(1080, 720);
    renderer.render(target);
  }
  /// What a full redraw of the current state looks like.
  void expectSameAsFullRedraw() {
    Surface full(1080, 720);
    StageRenderer fresh(*stage);
    fresh.setDeviceSize(1080, 720);
    fresh.renderAll(full);
    // Cairo's 4 × 4 rasteriser may round a few edge pixels differently inside a clip;
    // anything left over from a missed redraw is far larger than that.
    auto d = rendertest::compareSurfaces(target, full, 32);
    EXPECT_EQ(d.differing, 0) << "largest difference " << d.largest;
    EXPECT_LE(rendertest::compareSurfaces(target, full, 1).differing, 20);
  }
};

TEST(StageRenderer, TheFirstRenderDrawsEverythingAndANoChangeTickNothing) {
  World w;
  EXPECT_EQ(pixelAt(w.target, 150, 150), 0xFFFF8040u);  // the first disc at 1.5 × scale
  EXPECT_EQ(pixelAt(w.target, 5, 5), 0xFFFFFFFFu);      // white background
  w.stage->tick();
  EXPECT_TRUE(w.renderer.render(w.target).empty());
  w.stage->tick();
  EXPECT_TRUE(w.renderer.render(w.target).empty());
}

struct Change {
  const char* name;
  void (*apply)(World&);
};

class DirtyRedraw : public ::testing::TestWithParam<Change> {};

TEST_P(DirtyRedraw, GivesTheSamePixelsAsAFullRedraw) {
  World w;
  GetParam().apply(w);
  auto rects = w.renderer.render(w.target);
  ASSERT_FALSE(rects.empty());
  double area = 0;
  for (const auto& r : rects) area += r.width * r.height;
  EXPECT_LT(area, 1080.0 * 720 / 2) << "redrew most of the screen";
  w.expectSameAsFullRedraw();
  // And the next, unchanged, tick draws nothing.
  w.stage->tick();
  EXPECT_TRUE(w.renderer.render(w.target).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Render, DirtyRedraw,
    ::testing::Values(Change{"moveChild", [](World& w) { w.a->setPosition(160, 60); }},
                      Change{"moveParent", [](World& w) { w.group->setPosition(40, 30); }},
                      Change{"hideChild", [](World& w) { w.b->setVisible(false); }},
                      Change{"removeChild", [](World& w) { w.group->removeChild(w.a); }},
                      Change{"addChild", [](World& w) { w.group->addChild(disc(60, 160, 20, 0xFF00FF)); }},
                      Change{"turnLongObject", [](World& w) { w.bar->setRotation(-31); }},
                      Change{"restack", [](World& w) { w.group->setChildIndex(w.b, 0); }},
                      Change{"recolour",
                             [](World& w) {
                               ColorTransform ct;
                               ct.redOffset = 100;
                               w.b->setColorTransform(ct);
                             }},
                      Change{"redrawGraphics",
                             [](World& w) {
                               w.a->graphics().clear();
                               w.a->graphics().beginFill(0x000000);
                               w.a->graphics().drawRect(-10, -10, 80, 20);
                               w.a->graphics().endFill();
                             }},
                      Change{"shadowOnParent",
                             [](World& w) {
                               w.group->setFilters({DropShadowFilter{.distance = 10, .blurX = 8, .blurY = 8}});
                             }},
                      Change{"replaceChildAtTheSameIndex",
                             [](World& w) {
                               w.group->removeChild(w.a);
                               w.group->addChildAt(disc(90, 120, 25, 0x00FFFF), 0);
                             }},
                      Change{"restackByAddingAgain", [](World& w) { w.group->addChild(w.a); }},
                      Change{"appendStrokes",
                             [](World& w) {
                               w.a->graphics().lineStyle(4, 0x000000);
                               w.a->graphics().moveTo(-60, -30);
                               w.a->graphics().lineTo(70, 20);
                             }},
                      Change{"growTheLastPath",
                             [](World& w) {
                               w.a->graphics().lineStyle(4, 0x000000);
                               w.a->graphics().moveTo(-60, -30);
                               w.a->graphics().lineTo(0, 0);
                               w.renderer.render(w.target);
                               w.a->graphics().lineTo(70, -50);
                             }},
                      Change{"redrawGraphicsAfterAddingTo",
                             [](World& w) {
                               w.a->graphics().lineStyle(4, 0x000000);
                               w.a->graphics().moveTo(-60, -30);
                               w.a->graphics().lineTo(0, 0);
                               w.renderer.render(w.target);
                               w.a->graphics().clear();
                               w.a->graphics().beginFill(0x000000);
                               w.a->graphics().drawRect(0, 0, 30, 30);
                               w.a->graphics().endFill();
                             }},
                      Change{"moveInsideShadowedParent",
                             [](World& w) {
                               w.group->setFilters({DropShadowFilter{.distance = 10, .blurX = 8, .blurY = 8}});
                               w.renderer.render(w.target);
                               w.a->setX(60);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

double redrawnArea(const std::vector<Rect>& rects) {
  double area = 0;
  for (const auto& r : rects) area += r.width * r.height;
  return area;
}

// Many long objects turning at once (the strands under a comb, on both sides of a head):
// their old and new places are covered by rows of tiles, not by one rectangle around them all.
TEST(StageRenderer, ManyTurnedObjectsRedrawLittleMoreThanTheirPlaces) {
  World w;
  std::vector<std::shared_ptr<Shape>> strands;
  for (int i = 0; i < 80; ++i) {
    auto s = Shape::create();
    s->graphics().beginFill(0x604020, 0.9);
    s->graphics().drawRect(-2, 0, 4, 90);
    s->graphics().endFill();
    bool left = i % 2 == 0;
    s->setPosition(left ? 60 + i * 4 : 680 - i * 4, left ? 40 + i : 380 - i);
    s->setRotation(left ? -20 : 20);
    w.stage->addChild(s);
    strands.push_back(s);
  }
  w.renderer.renderAll(w.target);
  for (auto& s : strands) s->setRotation(s->rotation() + 2);
  const auto rects = w.renderer.render(w.target);
  Rect all;
  for (const auto& r : rects) all = all.united(r);
  EXPECT_LT(redrawnArea(rects), all.width * all.height * 0.3) << rects.size() << " rectangles";
  EXPECT_LE(rects.size(), 64u);
  // Each clip rectangle costs Cairo work in every fill: runs of tiles that stand on one
  // another in the same columns are one rectangle, and none overlap.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = 0; j < rects.size(); ++j) {
      if (i == j) continue;
      EXPECT_FALSE(rects[i].x == rects[j].x && rects[i].width == rects[j].width && rects[i].bottom() == rects[j].y)
          << "rectangles " << i << " and " << j << " could be one";
      EXPECT_TRUE(rects[i].intersected(rects[j]).isEmpty()) << "rectangles " << i << " and " << j << " overlap";
    }
  w.expectSameAsFullRedraw();
}

TEST(StageRenderer, AContainerChangeRedrawsOnlyTheChildrenThatCameOrWent) {
  World w;
  // A timeline frame that changed nothing to see draws nothing.
  w.group->invalidate();
  EXPECT_TRUE(w.renderer.render(w.target).empty());
  // Taking one child away clears its place, not the whole group's.
  w.group->removeChild(w.a);
  double area = redrawnArea(w.renderer.render(w.target));
  EXPECT_GT(area, 0);
  EXPECT_LT(area, 1.5 * (90 * 1.5) * (90 * 1.5));
  w.expectSameAsFullRedraw();
  // A child taken away and another put in its place, in one frame.
  w.group->removeChild(w.b);
  w.group->addChild(w.a);
  EXPECT_GT(redrawnArea(w.renderer.render(w.target)), 0);
  w.expectSameAsFullRedraw();
}

TEST(StageRenderer, StrokesAddedToADrawingRedrawOnlyTheNewStrokes) {
  World w;
  auto trail = Shape::create();
  w.stage->addChild(trail);
  w.renderer.render(w.target);
  double longest = 0;
  for (int i = 0; i < 12; ++i) {
    // Short dashes along a long line, as the scissors' trail grows under the pointer.
    trail->graphics().lineStyle(2, 0x202020);
    trail->graphics().moveTo(40 + i * 50, 300);
    trail->graphics().lineTo(70 + i * 50, 300 + i * 4);
    longest = std::max(longest, redrawnArea(w.renderer.render(w.target)));
  }
  EXPECT_LT(longest, 200.0 * 100) << "redrew the whole trail";
  w.expectSameAsFullRedraw();
}

TEST(StageRenderer, SkipsObjectsOutsideTheRedrawnArea) {
  World w;
  w.a->setX(90);
  w.renderer.render(w.target);
  EXPECT_GE(w.renderer.lastSkipped(), 1u);  // the far disc was not visited
  w.expectSameAsFullRedraw();
}

TEST(StageRenderer, WhatShowsNothingNeitherDrawsNorDirtiesAnything) {
  struct Case {
    const char* what;
    void (*hide)(World&);    // leaves the screen changed: redrawn where it was
    void (*unseen)(World&);  // changes nothing that shows: nothing redrawn
  };
  const Case cases[] = {
      {"faded out", [](World& w) { w.b->setAlpha(0); },
       [](World& w) {
         w.b->setPosition(300, 200);
         w.b->setRotation(40);
         w.b->graphics().drawRect(0, 0, 50, 50);
       }},
      {"tinted to no alpha",
       [](World& w) {
         w.b->setColorTransform({1, 1, 1, 0, 0, 0, 0, 0});
       },
       [](World& w) { w.b->setPosition(300, 200); }},
      {"in a faded-out parent", [](World& w) { w.group->setAlpha(0); },
       [](World& w) {
         w.a->setX(10);
         w.group->addChild(disc(200, 200, 30, 0x00FF00));
       }},
      {"in a hidden parent", [](World& w) { w.group->setVisible(false); }, [](World& w) { w.a->setX(10); }},
      {"moved off the stage", [](World& w) { w.far->setX(900); },
       [](World& w) {
         w.far->setPosition(1000, -300);
         w.far->setScale(2);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    c.hide(w);
    EXPECT_GT(redrawnArea(w.renderer.render(w.target)), 0);
    w.expectSameAsFullRedraw();
    c.unseen(w);
    EXPECT_TRUE(w.stage->hasChanges());
    EXPECT_EQ(redrawnArea(w.renderer.render(w.target)), 0);
    w.expectSameAsFullRedraw();
  }
  // Shown again after changing unseen, it is drawn where it is now.
  World w;
  w.b->setAlpha(0);
  w.renderer.render(w.target);
  w.b->setPosition(300, 200);
  w.renderer.render(w.target);
  w.b->setAlpha(1);
  EXPECT_GT(redrawnArea(w.renderer.render(w.target)), 0);
  const Point centre = w.b->localToGlobal({0, 0});
  EXPECT_NE(pixelAt(w.target, static_cast<int>(centre.x * 1.5), static_cast<int>(centre.y * 1.5)), 0xFFFFFFFFu);
  w.expectSameAsFullRedraw();
}

TEST(StageRenderer, ABitmapEditRedrawsOnlyThePixelsItChanged) {
  struct Case {
    const char* what;
    void (*edit)(BitmapData&);
    double side;  // bitmap pixels across what the edit may change, with its margins
  };
  const Case cases[] = {
      {"one pixel", [](BitmapData& d) { d.setPixel32(20, 30, 0xFF00FF00); }, 3},
      {"a filled rectangle",
       [](BitmapData& d) {
         d.fillRect({40, 10, 12, 8}, 0xFF0000FF);
       },
       14},
      {"a copied block",
       [](BitmapData& d) {
         d.copyPixels(d, {0, 0, 10, 10}, {45, 25});
       },
       12},
      {"an erasing brush",
       [](BitmapData& d) {
         Shape brush;
         brush.graphics().beginFill(0x000000);
         brush.graphics().drawCircle(30, 20, 8);
         brush.graphics().endFill();
         drawIntoBitmap(d, brush, {}, {}, BlendMode::Erase);
       },
       24},
      {"a stamp drawn turned",
       [](BitmapData& d) {
         auto holder = Sprite::create();
         auto stamp = disc(0, 0, 6, 0xFFFFFF, 0.8);
         stamp->setPosition(50, 12);
         stamp->setRotation(30);
         holder->addChild(stamp);
         drawIntoBitmap(d, *holder);
       },
       26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    // A checked picture, blown up so that a pixel smoothed from a changed neighbour spans
    // more than the redrawn area's own margin.
    auto data = BitmapData::create(60, 40, true, 0x80FF8000);
    for (int y = 0; y < 40; y += 4)
      for (int x = (y / 4) % 2 * 4; x < 60; x += 8) data->fillRect({double(x), double(y), 4, 4}, 0xFF203040);
    auto bmp = Bitmap::create(data);
    bmp->setPosition(130, 290);
    bmp->setScale(3);
    bmp->setRotation(12);
    w.stage->addChild(bmp);
    w.renderer.render(w.target);
    c.edit(*data);
    const auto rects = w.renderer.render(w.target);
    EXPECT_GT(redrawnArea(rects), 0);
    // A bitmap pixel is 4.5 device pixels across; turned, its box grows by a quarter.
    EXPECT_LE(redrawnArea(rects), std::pow(c.side * 4.5 * 1.25 + 6, 2));
    // Every pixel left as it was is as a full redraw draws it: nothing the edit touched was
    // missed. Within the redrawn area a turned bitmap's samples may round a little differently.
    Surface full(1080, 720);
    StageRenderer fresh(*w.stage);
    fresh.setDeviceSize(1080, 720);
    fresh.renderAll(full);
    int missed = 0, largestInside = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1080; ++x) {
        const int d = golden::channelDifference(golden::storedPixel(w.target, x, y), golden::storedPixel(full, x, y));
        const bool redrawn = std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.contains(x, y); });
        if (!redrawn)
          missed += d > 0;
        else
          largestInside = std::max(largestInside, d);
      }
    EXPECT_EQ(missed, 0);
    EXPECT_LE(largestInside, 24);
  }
}

// A stage-sized effect layer under a mask, clear until something is painted into it: the
// renderer neither draws nor masks a layer that holds nothing, and afterwards only where it
// was painted, with the pixels of a full redraw.
TEST(StageRenderer, AClearBitmapIsDrawnOnlyWherePainted) {
  World w;
  auto effects = BitmapData::create(720, 480, true, 0x00FFFFFF);
  auto layer = Sprite::create();
  layer->addChild(Bitmap::create(effects));
  auto silhouette = disc(200, 160, 120, 0x000000);
  w.stage->addChild(silhouette);
  layer->setMask(silhouette);
  w.stage->addChild(layer);
  w.renderer.render(w.target);
  const auto drawnOf = [&] { return w.renderer.caches().find(*layer)->drawn.stageBounds; };
  EXPECT_TRUE(drawnOf().isEmpty());
  w.expectSameAsFullRedraw();
  effects->fillRect({150, 100, 40, 30}, 0xC0FF40A0);
  EXPECT_GT(redrawnArea(w.renderer.render(w.target)), 0);
  const Rect drawn = drawnOf();
  EXPECT_FALSE(drawn.isEmpty());
  EXPECT_LE(drawn.width * drawn.height, 50.0 * 40);
  w.expectSameAsFullRedraw();
}

TEST(StageRenderer, ResizingTheDeviceRedrawsEverythingAtTheNewScale) {
  World w;
  Surface small(360, 480);
  w.renderer.setDeviceSize(360, 480);
  auto rects = w.renderer.render(small);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (Rect{0, 0, 360, 480}));
  // Non-uniform stretch: x halves, y stays.
  EXPECT_EQ(pixelAt(small, 30, 100), 0xFFFF8040u);  // the first disc turned with its parent
  EXPECT_EQ(w.renderer.stageToDevice(), Matrix::scaling(0.5, 1));
}

TEST(StageRenderer, TheStageBackgroundFillsClearedAreas) {
  World w;
  w.stage->setOpaqueBackground(0x102030);
  w.renderer.render(w.target);
  EXPECT_EQ(pixelAt(w.target, 5, 5), 0xFF102030u);
  w.a->setX(300);
  w.renderer.render(w.target);
  EXPECT_EQ(pixelAt(w.target, 150, 150), 0xFF102030u);
  w.expectSameAsFullRedraw();
}

TEST(StageRenderer, BitmapCacheIsReusedWhenOnlyMovedAndRemadeWhenScaledOrChanged) {
  World w;
  w.group->setCacheAsBitmap(true);
  auto outer = Sprite::create();
  w.stage->addChild(outer);
  outer->addChild(w.group);
  w.renderer.render(w.target);
  const ObjectCache* rc = w.renderer.caches().find(*w.group);
  ASSERT_TRUE(rc && rc->bitmap.picture);
  uint64_t version = rc->bitmap.version;
  const cairo_surface_t* picture = rc->bitmap.picture.get();

  outer->setPosition(100, 50);
  w.renderer.render(w.target);
  EXPECT_EQ(rc->bitmap.version, version);  // moved only: the picture stays
  EXPECT_EQ(rc->bitmap.picture.get(), picture);
  w.expectSameAsFullRedraw();

  outer->setScale(1.5);
  w.renderer.render(w.target);
  EXPECT_EQ(rc->bitmap.linear.a, w.group->concatenatedMatrix().then(w.renderer.stageToDevice()).a);

  version = rc->bitmap.version;
  w.b->setAlpha(0.2);
  w.renderer.render(w.target);
  EXPECT_NE(rc->bitmap.version, version);
  w.expectSameAsFullRedraw();
}

TEST(StageRenderer, MaskShowsTheObjectOnlyWhereTheMaskIsAndIsNotDrawnItself) {
  auto st = Stage::create();
  auto pic = Shape::create();
  pic->graphics().beginFill(0xFF0000);
  pic->graphics().drawRect(0, 0, 400, 400);
  pic->graphics().endFill();
  st->addChild(pic);
  auto m = Shape::create();
  m->graphics().beginFill(0x00FF00);
  m->graphics().drawRect(0, 0, 100, 100);
  m->graphics().endFill();
  m->setPosition(200, 200);
  st->addChild(m);
  pic->setMask(m);
  StageRenderer r(*st);
  Surface s(720, 480);
  r.render(s);
  EXPECT_EQ(pixelAt(s, 250, 250), 0xFFFF0000u);  // inside the mask: the picture, not the mask's green
  EXPECT_EQ(pixelAt(s, 50, 50), 0xFFFFFFFFu);    // outside the mask
  EXPECT_EQ(pixelAt(s, 450, 450), 0xFFFFFFFFu);  // the mask beyond the picture is not drawn

  m->setX(20);  // moving the mask alone redraws both places
  r.render(s);
  EXPECT_EQ(pixelAt(s, 50, 250), 0xFFFF0000u);
  EXPECT_EQ(pixelAt(s, 250, 250), 0xFFFFFFFFu);
}

struct BlendCase {
  BlendMode mode;
  uint32_t expected;
};

class Blend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(Blend, CombinesWithWhatIsBelow) {
  auto st = Stage::create();
  st->setOpaqueBackground(0x808080);
  auto top = Shape::create();
  top->graphics().beginFill(0xFF4000);
  top->graphics().drawRect(0, 0, 100, 100);
  top->graphics().endFill();
  top->setBlendMode(GetParam().mode);
  st->addChild(top);
  Surface s(720, 480);
  StageRenderer r(*st);
  r.render(s);
  uint32_t p = pixelAt(s, 50, 50);
  for (int shift = 0; shift < 32; shift += 8)
    EXPECT_NEAR(double((p >> shift) & 0xFF), double((GetParam().expected >> shift) & 0xFF), 1.5) << std::hex << p;
}

INSTANTIATE_TEST_SUITE_P(
    Render, Blend,
    ::testing::Values(BlendCase{BlendMode::Normal, 0xFFFF4000}, BlendCase{BlendMode::Layer, 0xFFFF4000},
                      BlendCase{BlendMode::Multiply, 0xFF802000}, BlendCase{BlendMode::Screen, 0xFFFFA080},
                      BlendCase{BlendMode::Add, 0xFFFFC080}, BlendCase{BlendMode::Erase, 0x00000000}));

TEST(StageRenderer, BrokenTreesDrawWhatTheyCanWithoutCrashing) {
  auto st = Stage::create();
  auto parent = Sprite::create();
  auto child = disc(100, 100, 50, 0x0000FF);
  parent->addChild(child);
  st->addChild(parent);
  child->setMask(parent);  // a mask that contains what it masks
  auto flat = disc(300, 300, 50, 0xFF0000);
  flat->setScaleX(0);
  st->addChild(flat);
  auto lost = disc(400, 300, 50, 0xFF0000);
  lost->setX(std::nan(""));
  st->addChild(lost);
  auto ok = disc(600, 100, 40, 0x00FF00);
  st->addChild(ok);
  Surface s(720, 480);
  StageRenderer r(*st);
  setTraceToStderr(false);
  r.render(s);
  setTraceToStderr(true);
  EXPECT_EQ(pixelAt(s, 600, 100), 0xFF00FF00u);
  EXPECT_EQ(pixelAt(s, 300, 300), 0xFFFFFFFFu);
}

TEST(StageRenderer, TextFieldsAreDrawnThroughTheirColourTransform) {
  auto st = Stage::create();
  auto t = TextField::create();
  TextFormat f;
  f.size = 40;
  f.color = 0x000000;
  t->setDefaultTextFormat(f);
  t->setBoxSize(300, 60);
  t->setText("HHHH");
  t->setPosition(100, 100);
  ColorTransform red;
  red.redOffset = 255;
  t->setColorTransform(red);
  st->addChild(t);
  Surface s(720, 480);
  StageRenderer r(*st);
  r.render(s);
  int inked = 0;
  for (int y = 100; y < 160; ++y)
    for (int x = 100; x < 400; ++x)
      if (pixelAt(s, x, y) == 0xFFFF0000u) ++inked;
  EXPECT_GT(inked, 50);  // black glyphs, dyed red
}

TEST(StageRenderer, WriteStagePngWritesThePictureAndFailsCleanly) {
  auto st = Stage::create();
  st->addChild(disc(360, 240, 100, 0x123456));
  std::string path = ::testing::TempDir() + "stage_picture.png";
  ASSERT_TRUE(writeStagePng(*st, 360, 240, path));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 360);
  EXPECT_EQ(pixelAt(png, 180, 120) & 0xFFFFFF, 0x123456u);
  cairo_surface_destroy(png);
  std::remove(path.c_str());

  setTraceToStderr(false);
  EXPECT_FALSE(writeStagePng(*st, 10, 10, "/nonexistent-dir/x.png"));
  EXPECT_TRUE(traceContains("writeStagePng"));
  EXPECT_FALSE(writeStagePng(*st, 0, 10, path));
}

TEST(StageRenderer, WhatIsKeptOfAnObjectGoesWithItAndItsPlaceIsRedrawnWhenItLeaves) {
  World w;
  const rt::Rect drawnAt = w.renderer.caches().find(*w.far)->drawn.stageBounds;
  ASSERT_FALSE(drawnAt.isEmpty());
  size_t entries = w.renderer.caches().size();
  w.stage->takeDirtyRects();
  w.stage->removeChild(w.far);
  auto rects = w.stage->takeDirtyRects();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], drawnAt);
  w.far.reset();
  EXPECT_EQ(w.renderer.caches().size(), entries - 1);
  w.renderer.render(w.target);
  EXPECT_EQ(pixelAt(w.target, 975, 630), 0xFFFFFFFFu);  // where the disc was, at 1.5 × scale
}

TEST(StageRenderer, ObjectsMayOutliveTheRendererThatDrewThem) {
  auto kept = disc(100, 100, 40, 0xFF8040);
  {
    auto st = Stage::create();
    st->addChild(kept);
    StageRenderer r(*st);
    Surface s(720, 480);
    r.render(s);
    EXPECT_NE(r.caches().find(*kept), nullptr);
  }
  kept->setX(5);  // the renderer's table no longer watches it
  kept.reset();
}

TEST(StageRenderer, ASidePictureDoesNotDisturbTheWindowsRedraws) {
  World w;
  w.a->setX(300);
  std::string path = ::testing::TempDir() + "side.png";
  ASSERT_TRUE(writeStagePng(*w.stage, 100, 100, path));
  std::remove(path.c_str());
  w.renderer.render(w.target);
  w.expectSameAsFullRedraw();
}

}  // namespace
