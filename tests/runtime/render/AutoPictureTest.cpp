// Pictures the stage renderer keeps of subtrees that stay the same: they are made after a
// few frames, shown instead of drawing, give the same pixels as drawing, and are dropped
// when the subtree, its place on the device or its tint changes.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/render/CairoHandles.h"
#include "runtime/render/RenderCache.h"
#include "runtime/render/Renderer.h"

using namespace rt;

namespace {

std::shared_ptr<Shape> blob(double x, double y, double r, uint32_t rgb, double alpha = 1) {
  auto s = Shape::create();
  auto& g = s->graphics();
  g.lineStyle(3, 0x302010);
  g.beginFill(rgb, alpha);
  g.drawEllipse(-r, -r * 0.6, 2 * r, 1.2 * r);
  g.endFill();
  g.beginFill(0xFFFFFF, 0.5);
  g.drawCircle(r * 0.3, -r * 0.2, r * 0.25);
  g.endFill();
  s->setPosition(x, y);
  return s;
}

struct Surface {
  cairo_surface_t* s;
  Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
  ~Surface() { cairo_surface_destroy(s); }
  operator cairo_surface_t*() const { return s; }
};

/// A static panel of overlapping, tinted, half-transparent shapes, and a pointer that moves
/// over it every frame, so the panel is redrawn under it again and again.
struct World {
  std::shared_ptr<Stage> stage = Stage::create();
  // The panel's parent, which changes every frame (the pointer is in it): never a picture.
  std::shared_ptr<Sprite> holder = Sprite::create();
  std::shared_ptr<Sprite> panel = Sprite::create();
  std::shared_ptr<Sprite> inner = Sprite::create();
  std::shared_ptr<Shape> leaf = blob(40, 30, 50, 0x4060C0, 0.7);
  std::shared_ptr<Shape> pointer = blob(0, 0, 12, 0xFF4080);
  StageRenderer renderer{*stage};
  Surface target{1080, 720};
  int frame = 0;

  World() {
    for (int i = 0; i < 6; ++i) panel->addChild(blob(60 + i * 45, 80 + (i % 2) * 40, 40, 0x202020 + i * 0x101010, 0.8));
    inner->addChild(leaf);
    inner->addChild(blob(90, 60, 30, 0x000000));
    ColorTransform dye;
    dye.redOffset = 200;
    dye.greenOffset = 120;
    inner->setColorTransform(dye);
    inner->setAlpha(0.8);
    inner->setPosition(120, 160);
    panel->addChild(inner);
    auto label = TextField::create();
    label->setText("Snip & Style");
    label->setPosition(80, 250);
    panel->addChild(label);
    panel->setPosition(100.5, 60.25);
    holder->addChild(panel);
    holder->addChild(pointer);
    stage->addChild(holder);
    renderer.setDeviceSize(1080, 720);
    renderer.render(target);
  }
  /// One frame of play: the pointer moves on over the panel.
  void step() {
    ++frame;
    pointer->setPosition(120 + (frame % 12) * 25, 120 + (frame % 5) * 30);
    stage->tick();
    renderer.render(target);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  bool hasPicture(const DisplayObject& o) const {
    const ObjectCache* c = renderer.caches().find(o);
    return c && c->autoPicture.held();
  }
  void expectSameAsDrawing() {
    Surface drawn(1080, 720);
    StageRenderer plain(*stage);
    plain.setAutoPictures(false);
    plain.setDeviceSize(1080, 720);
    plain.renderAll(drawn);
    auto d = rendertest::compareSurfaces(target, drawn, 32);
    EXPECT_EQ(d.differing, 0) << "largest difference " << d.largest;
    // Laying a picture over rounds a little differently from drawing in place.
    EXPECT_LE(rendertest::compareSurfaces(target, drawn, 3).differing, 1080 * 720 / 200);
  }
};

TEST(AutoPicture, AStaticSubtreeIsShownFromAPictureThatLooksTheSameAsDrawing) {
  World w;
  w.steps(8);
  EXPECT_TRUE(w.hasPicture(*w.panel));
  EXPECT_FALSE(w.hasPicture(*w.pointer));  // they change every frame
  EXPECT_FALSE(w.hasPicture(*w.holder));
  EXPECT_GT(w.renderer.pictureBudget().bytes(), 0u);
  w.expectSameAsDrawing();
}

// A subtree whose bounds reach far past what it paints (an invisible hit area under it, as
// under each client) is kept as a picture of the painted pixels alone, which still looks the
// same as drawing; one that paints nothing at all gets no picture.
TEST(AutoPicture, APictureHoldsOnlyWhatItsSubtreePaints) {
  World w;
  auto hitArea = [] {
    auto s = Shape::create();
    s->graphics().beginFill(0xFFFFFF, 0);
    s->graphics().drawRect(-100, -60, 700, 460);
    s->graphics().endFill();
    return s;
  };
  w.panel->addChildAt(hitArea(), 0);
  auto nothing = Sprite::create();
  for (int i = 0; i < 4; ++i) nothing->addChild(hitArea());
  w.holder->addChildAt(nothing, 0);
  w.steps(8);
  ASSERT_TRUE(w.hasPicture(*w.panel));
  // The hit area covers the whole 1080 x 720 device; the panel's shapes about a third of it.
  const size_t screen = size_t{1080} * 720 * 4;
  EXPECT_LT(w.renderer.caches().find(*w.panel)->autoPicture.bytes(), screen / 2);
  EXPECT_FALSE(w.hasPicture(*nothing));
  w.expectSameAsDrawing();
}

// A long turned strand fills little of its bounding box: its picture is kept in a few parts
// that hold the filled bands, in far less memory than the box, and still looks as drawn
// where the pointer passes over it.
TEST(AutoPicture, ATurnedStrandIsKeptInPartsAlongIt) {
  World w;
  auto strand = Shape::create();
  strand->graphics().lineStyle(6, 0x8A5A2B);
  strand->graphics().moveTo(0, 0);
  strand->graphics().curveTo(250, 150, 560, 420);
  strand->setPosition(60, 40);
  w.holder->addChildAt(strand, 0);
  w.steps(8);
  ASSERT_TRUE(w.hasPicture(*strand));
  const AutoPicture& ap = w.renderer.caches().find(*strand)->autoPicture;
  // 560 x 420 at the device's scale of 1.5.
  const size_t box = size_t{840} * 630 * 4;
  EXPECT_GT(ap.parts().size(), 1u);
  EXPECT_LT(ap.bytes(), box / 3);
  for (const auto& part : ap.parts())
    for (const auto& piece : part.pieces)
      EXPECT_TRUE(part.at.intersected(piece) == piece) << "a piece outside its part";
  w.expectSameAsDrawing();
}

// Without pictures every frame draws the panel again under the pointer, and what it draws
// where an outline leaves a redrawn rectangle on the right matches a whole redraw (Cairo's
// fast antialiasing laid the coverage beyond into the clip's last column).
TEST(AutoPicture, WithoutPicturesARedrawOfPartOfTheScreenLooksTheSameAsDrawing) {
  World w;
  w.renderer.setAutoPictures(false);
  for (int i = 0; i < 12; ++i) {
    w.step();
    w.expectSameAsDrawing();
  }
}

struct Change {
  const char* name;
  void (*apply)(World&);
};

class AutoPictureChange : public ::testing::TestWithParam<Change> {};

TEST_P(AutoPictureChange, RedrawsTheSameAsDrawingAndPicturesComeBack) {
  World w;
  w.steps(8);
  ASSERT_TRUE(w.hasPicture(*w.panel));
  GetParam().apply(w);
  w.step();
  w.expectSameAsDrawing();
  // Once it stays the same again, a new picture takes over, and still looks right.
  w.steps(12);
  w.expectSameAsDrawing();
}

INSTANTIATE_TEST_SUITE_P(Render, AutoPictureChange,
                         ::testing::Values(Change{"moveADeepChild", [](World& w) { w.leaf->setX(70); }},
                                           Change{"recolourADeepChild",
                                                  [](World& w) {
                                                    ColorTransform ct;
                                                    ct.blueOffset = 90;
                                                    w.leaf->setColorTransform(ct);
                                                  }},
                                           Change{"addToTheDrawing",
                                                  [](World& w) {
                                                    w.leaf->graphics().lineStyle(4, 0x00A000);
                                                    w.leaf->graphics().moveTo(-40, 0);
                                                    w.leaf->graphics().lineTo(60, 10);
                                                  }},
                                           Change{"removeAChild", [](World& w) { w.panel->removeChildAt(0); }},
                                           Change{"moveThePanelByPartOfAPixel", [](World& w) { w.panel->setX(101.2); }},
                                           Change{"moveItsParentByPartOfAPixel", [](World& w) { w.holder->setY(0.4); }},
                                           Change{"moveItsParentByWholePixels", [](World& w) { w.holder->setX(30); }},
                                           Change{"tintItsParent",
                                                  [](World& w) {
                                                    ColorTransform ct;
                                                    ct.redMultiplier = 0.5;
                                                    w.holder->setColorTransform(ct);
                                                  }},
                                           Change{"fadeItsParent", [](World& w) { w.holder->setAlpha(0.5); }},
                                           Change{"lowerTheQuality",
                                                  [](World& w) { w.stage->setQuality(StageQuality::Low); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AutoPicture, SubtreesThatDependOnWhatIsBelowAreAlwaysDrawn) {
  World w;
  // Erasing inside a picture would erase the picture, not the screen below it.
  auto hole = blob(60, 40, 20, 0x000000);
  hole->setBlendMode(BlendMode::Erase);
  w.inner->addChild(hole);
  auto masked = blob(200, 100, 40, 0x80FF80);
  auto window = blob(200, 100, 25, 0x000000);
  w.panel->addChild(window);
  masked->setMask(window);
  auto maskedGroup = Sprite::create();
  maskedGroup->addChild(masked);
  w.panel->addChild(maskedGroup);
  w.steps(10);
  EXPECT_FALSE(w.hasPicture(*w.panel));
  EXPECT_FALSE(w.hasPicture(*w.inner));
  EXPECT_FALSE(w.hasPicture(*maskedGroup));
  w.expectSameAsDrawing();
}

TEST(AutoPicture, PicturesAreFreedWithTheirObjectsOrTheirRenderer) {
  PictureBudget budget;
  {
    World w;
    StageRenderer shared(*w.stage, budget);
    shared.setDeviceSize(1080, 720);
    Surface target(1080, 720);
    // This renderer alone draws from here on (one renderer per stage takes the changes).
    for (int i = 0; i < 8; ++i) {
      w.pointer->setPosition(120 + (i % 12) * 25, 120 + (i % 5) * 30);
      w.stage->tick();
      shared.render(target);
    }
    size_t held = budget.bytes();
    ASSERT_GT(held, 0u);
    const ObjectCache* panel = shared.caches().find(*w.panel);
    ASSERT_TRUE(panel && panel->autoPicture.held());
    size_t panelBytes = panel->autoPicture.bytes();
    w.holder->removeChild(w.panel);
    w.panel.reset();
    EXPECT_EQ(budget.bytes(), held - panelBytes);
  }
  EXPECT_EQ(budget.bytes(), 0u);
}

// A still subtree away from what each frame redraws is never drawn again; frames that
// redraw little make its picture all the same, so that the first redraw over it (a cut's
// release) shows it instead of making it then.
TEST(AutoPicture, AStillSubtreeGetsItsPictureOnAQuietFrameBeforeItIsRedrawn) {
  World w;
  auto far = Sprite::create();
  for (int i = 0; i < 3; ++i) far->addChild(blob(i * 30, 0, 30, 0x30A050 + i * 0x202020));
  far->setPosition(560, 380);
  w.stage->addChild(far);
  w.steps(2);
  EXPECT_FALSE(w.hasPicture(*far));
  w.steps(30);
  ASSERT_TRUE(w.hasPicture(*far));
  const uint64_t made = w.renderer.caches().find(*far)->autoPicture.heldAs();
  // The pointer comes over it: the redraw shows that picture, as drawing would look.
  w.pointer->setPosition(590, 380);
  w.stage->tick();
  EXPECT_FALSE(w.renderer.render(w.target).empty());
  EXPECT_EQ(w.renderer.caches().find(*far)->autoPicture.heldAs(), made);
  w.expectSameAsDrawing();
}

// What is inside a picture gets pictures of its own on quiet frames too, so that when that
// picture goes (one of its strands turns), the rest are shown at once instead of drawn.
TEST(AutoPicture, QuietFramesGiveWhatIsInsideAPictureItsOwnForWhenThatOneGoes) {
  World w;
  // Not held by the static art's picture (the play screen's hair never is: it changes).
  w.renderer.setStaticArt(false);
  w.steps(40);
  ASSERT_TRUE(w.hasPicture(*w.panel));
  const auto& kids = w.panel->children();
  std::vector<uint64_t> ahead;
  for (const auto& k : kids) {
    const ObjectCache* c = w.renderer.caches().find(*k);
    ahead.push_back(c ? c->autoPicture.heldAs() : 0);
  }
  EXPECT_GE(std::count_if(ahead.begin(), ahead.end(), [](uint64_t p) { return p != 0; }), 6);
  kids[0]->setX(kids[0]->x() + 5);
  w.step();
  EXPECT_FALSE(w.hasPicture(*w.panel));
  for (size_t i = 1; i < kids.size(); ++i) {
    if (!ahead[i]) continue;
    EXPECT_EQ(w.renderer.caches().find(*kids[i])->autoPicture.heldAs(), ahead[i]) << "child " << i;
  }
  w.expectSameAsDrawing();
}

TEST(AutoPicture, TheSameFramesMakeTheSamePictures) {
  // Whether a picture is made depends on frame counts and cost estimates only, so two runs
  // of the same frames, each in a runtime of its own, keep pictures of the same objects and
  // hold the same memory, frame by frame.
  auto run = [] {
    std::vector<std::string> frames;
    Runtime runtime;
    World w;
    for (int i = 0; i < 24; ++i) {
      w.step();
      std::string f;
      for (const auto& o : std::vector<std::shared_ptr<DisplayObject>>{w.panel, w.inner, w.leaf, w.holder})
        f += w.hasPicture(*o) ? '1' : '0';
      frames.push_back(f + " " + std::to_string(w.renderer.pictureBudget().bytes()));
    }
    return frames;
  };
  auto first = run();
  EXPECT_EQ(first, run());
  EXPECT_NE(first.back().substr(0, 4), "0000");  // some pictures were made
}

TEST(AutoPicture, RenderersOfOneRuntimeShareItsBudget) {
  World a, b;
  EXPECT_EQ(&a.renderer.pictureBudget(), &b.renderer.pictureBudget());
  EXPECT_EQ(&a.renderer.pictureBudget(), &Runtime::current().service<PictureBudget>());
}

TEST(AutoPicture, AllPicturesStayWithinTheMemoryLimitShowingTheRecentOnes) {
  // Twenty big static cards, each over a quarter of the screen, under a pointer that visits
  // one after another: more pictures than fit.
  auto stage = Stage::create();
  StageRenderer renderer(*stage);
  renderer.setDeviceSize(1920, 1080);
  Surface target(1920, 1080);
  std::vector<std::shared_ptr<Shape>> cards;
  for (int i = 0; i < 20; ++i) {
    auto card = blob(60 + (i % 5) * 150, 60 + (i / 5) * 110, 240, 0x203040 + i * 0x030303, 0.5);
    stage->addChild(card);
    cards.push_back(card);
  }
  auto pointer = blob(0, 0, 10, 0xFF0000);
  stage->addChild(pointer);
  renderer.render(target);
  for (int frame = 0; frame < 160; ++frame) {
    const auto& card = cards[(frame / 8) % cards.size()];
    pointer->setPosition(card->x() + (frame % 2) * 4, card->y());
    stage->tick();
    renderer.render(target);
    ASSERT_LE(renderer.pictureBudget().bytes(), PictureBudget::AUTO_PICTURE_LIMIT);
  }
  auto hasPicture = [&](const DisplayObject& o) { return renderer.caches().find(o)->autoPicture.held(); };
  // The card the pointer is on now has its picture.
  EXPECT_TRUE(hasPicture(*cards[(159 / 8) % cards.size()]));
  size_t kept = 0;
  for (const auto& c : cards) kept += hasPicture(*c);
  EXPECT_LT(kept, cards.size());
}

// The limit grows with the pixels of the largest device the renderers sharing the budget
// draw for, never below the 1080p one, and falls back when that renderer goes; a budget of a
// fixed limit keeps it.
TEST(AutoPicture, TheBudgetFollowsTheLargestDeviceDrawnFor) {
  const size_t base = PictureBudget::AUTO_PICTURE_LIMIT;
  struct Case {
    int w, h;
    size_t limit;
  };
  auto stage = Stage::create();
  for (const Case& c :
       {Case{1080, 720, base}, Case{1920, 1080, base}, Case{2560, 1440, base * 16 / 9}, Case{3840, 2160, base * 4}}) {
    PictureBudget budget;
    StageRenderer r(*stage, budget);
    r.setDeviceSize(c.w, c.h);
    EXPECT_EQ(budget.limit(), c.limit) << c.w << "x" << c.h;
  }
  PictureBudget shared;
  StageRenderer window(*stage, shared);
  window.setDeviceSize(1920, 1080);
  {
    StageRenderer large(*stage, shared);
    large.setDeviceSize(3840, 2160);
    window.setDeviceSize(1080, 720);
    EXPECT_EQ(shared.limit(), base * 4);
  }
  EXPECT_EQ(shared.limit(), base);
  PictureBudget fixed(size_t{1} << 20);
  StageRenderer r(*stage, fixed);
  r.setDeviceSize(3840, 2160);
  EXPECT_EQ(fixed.limit(), size_t{1} << 20);
}

// A 4K window keeps pictures of two static layers that each cover the screen, one under and
// one over a moving pointer (66 MB together, more than the 1080p budget), made by a whole redraw
// (an expose) once they have stood still, and lets go of what no longer fits when it shrinks.
TEST(AutoPicture, AFourKWindowKeepsPicturesOfTwoWholeScreenLayers) {
  auto stage = Stage::create();
  auto layer = [&](uint32_t rgb, double alpha) {
    auto s = Sprite::create();
    for (int i = 0; i < 24; ++i)
      s->addChild(blob(40 + (i % 6) * 128, 40 + (i / 6) * 120, 90, rgb + i * 0x020304, alpha));
    return s;
  };
  auto under = layer(0x406080, 1), over = layer(0x804020, 0.3);
  auto pointer = blob(0, 0, 12, 0xFF4080);
  auto holder = Sprite::create();
  holder->addChild(under);
  holder->addChild(pointer);
  holder->addChild(over);
  stage->addChild(holder);
  StageRenderer renderer(*stage);
  renderer.setDeviceSize(3840, 2160);
  Surface target(3840, 2160);
  renderer.render(target);
  for (int frame = 0; frame < 6; ++frame) {
    pointer->setPosition(80 + frame * 50, 100 + (frame % 5) * 60);
    stage->tick();
    renderer.render(target);
  }
  renderer.renderAll(target);
  size_t held = 0;
  for (const auto& l : {under, over}) {
    const ObjectCache* c = renderer.caches().find(*l);
    ASSERT_TRUE(c && c->autoPicture.held());
    held += c->autoPicture.bytes();
  }
  EXPECT_GT(held, PictureBudget::AUTO_PICTURE_LIMIT);
  renderer.setDeviceSize(1920, 1080);
  EXPECT_LE(renderer.pictureBudget().bytes(), PictureBudget::AUTO_PICTURE_LIMIT);
}

TEST(AutoPicture, SwitchedOffNothingIsKept) {
  World w;
  w.renderer.setAutoPictures(false);
  w.steps(8);
  EXPECT_FALSE(w.hasPicture(*w.panel));
  EXPECT_EQ(w.renderer.pictureBudget().bytes(), 0u);
}

}  // namespace

// Pictures last shown in the same frame go in the order they were made, whatever their
// addresses: the same replay must keep the same pictures (and show the same frames) in every run.
TEST(AutoPicture, PicturesShownInTheSameFrameGoOldestFirst) {
  constexpr int COUNT = 32;
  const size_t one = size_t{16} * 16 * 4;
  PictureBudget budget(COUNT * one);
  // Held in an order unrelated to where they lie in memory.
  std::vector<std::unique_ptr<AutoPicture>> pictures(COUNT);
  std::vector<int> order;
  for (int i = 0; i < COUNT; ++i) order.push_back((i * 13) % COUNT);
  for (int i : order) {
    pictures[static_cast<size_t>(i)] = std::make_unique<AutoPicture>();
    std::vector<PicturePart> parts;
    parts.push_back({newImageSurface(16, 16), {0, 0, 16, 16}, {}});
    pictures[static_cast<size_t>(i)]->hold(std::move(parts), budget);
    pictures[static_cast<size_t>(i)]->usedAt = 5;
  }
  for (int k = 0; k < COUNT / 2; ++k) {
    ASSERT_TRUE(budget.makeRoom(budget.limit() - budget.bytes() + one, 6));
    for (int j = 0; j < COUNT; ++j)
      EXPECT_EQ(pictures[static_cast<size_t>(order[static_cast<size_t>(j)])]->held(), j > k)
          << "after making room " << k + 1 << " times, picture held " << j + 1 << "th";
  }
}
