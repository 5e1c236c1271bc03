// The dye spray, ribbons, the effect layer with its silhouette, the sparkler and the cleaner.
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ToolsFixture.h"
#include "runtime/display/Bitmap.h"
#include "runtime/render/BitmapDraw.h"

using toolstest::ToolsTest;

namespace {

// The tests' unit of duration, in ticks: dye is sprayed for F ticks, and a missed ribbon falls for
// F in empty space or 2 * F on the client.
constexpr int F = 30;

// Sum of 1/k for k from 1 to n. A fall that moves speed / (ticks left) on each tick covers speed *
// harmonic(ticks) in all; for 3 ticks the factor is 1/3 + 1/2 + 1 = 1.833.
double harmonic(int n) {
  double h = 0;
  for (int k = 1; k <= n; ++k) h += 1.0 / k;
  return h;
}

// Rounds down to find the pixel that holds the point, then takes the top byte of the ARGB value,
// so the result is 0 to 255.
int alphaAt(const rt::BitmapData& bmp, const rt::Point& p) {
  return static_cast<int>(bmp.getPixel32(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))) >> 24);
}

// Expects text that begins with the two hex digits of red, without a prefix: "503020" gives 0x50,
// which is 80.
int redOffsetOf(const std::string& colour) { return std::stoi(colour.substr(0, 2), nullptr, 16); }

// Projects p onto the line through a and b and clamps to the segment, so past an end the distance
// is to that end. From (0,0) to (10,0), the point (5,3) has t = 0.5 and distance 3, while (14,3)
// has t cut from 1.4 to 1 and distance 5. A segment of no length uses a.
double distanceToSegment(const rt::Point& p, const rt::Point& a, const rt::Point& b) {
  rt::Point ab = b - a, ap = p - a;
  double len2 = ab.x * ab.x + ab.y * ab.y;
  double t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0, 1.0) : 0;
  return Geometry::pointDistance(p, a + ab * t);
}

}  // namespace

// Adds searches that pick head-space points by what lies there, so the tests need no coordinates
// tied to one hairstyle.
class DecorTest : public ToolsTest {
 protected:
  // Strands that pass within 5 of p, kept in the order of hairsData(). The ribbon test relies on
  // that order when it takes front() as the lowest strand.
  std::vector<std::shared_ptr<HairObject>> crossing(const rt::Point& p) const {
    std::vector<std::shared_ptr<HairObject>> out;
    for (const auto& h : engine->hairsData())
      if (Geometry::lineIntersectsCircle(h->_startPoint, h->_endPoint, p, 5)) out.push_back(h);
    return out;
  }
  /// A head-space point on the play area, clear of the palettes, that passes `ok`.
  rt::Point findPoint(const std::function<bool(const rt::Point&)>& ok) const {
    // Scans a grid in steps of 7, top row first and left to right, and returns the first match, so
    // an unchanged head gives the same point again.
    for (double y = -200; y <= 330; y += 7)
      for (double x = -300; x <= 240; x += 7) {
        rt::Point s = toStage({x, y});
        if (s.x < 110 || s.x > 550 || s.y < 70 || s.y > 450) continue;  // clear of the chrome
        if (ok({x, y})) return {x, y};
      }
    // A function that returns a value cannot use a fatal assertion, so the failure is recorded and
    // the caller goes on with (0, 0).
    ADD_FAILURE() << "no such point";
    return {};
  }
  /// A point where at least `n` strands cross, at least `apart` px from `avoid`.
  rt::Point crossingPoint(size_t n, const rt::Point& avoid = {1e6, 1e6}, double apart = 0) const {
    // With the defaults the distance test always passes, as no distance is below 0.
    return findPoint(
        [&](const rt::Point& p) { return crossing(p).size() >= n && Geometry::pointDistance(p, avoid) >= apart; });
  }
  // Hit testing takes stage coordinates, hence the conversion from head space first.
  bool onClient(const rt::Point& head) const {
    rt::Point s = toStage(head);
    return engine->clientFigure()->getChildByName("_hitArea")->hitTestPoint(s.x, s.y, true);
  }
  // Meant for points where a strand crosses: a missed ribbon adds no record, so the count check
  // would fail. The new record is taken from the end of the list, and null comes back if the list
  // is empty.
  std::shared_ptr<RibbonRecord> placeRibbon(const rt::Point& at) {
    size_t before = engine->ribbonsData().size();
    press(at);
    release();
    EXPECT_EQ(engine->ribbonsData().size(), before + 1);
    return engine->ribbonsData().empty() ? nullptr : engine->ribbonsData().back();
  }
};

TEST_F(DecorTest, DyeReachesAboutTwoInTenStrandsPerTickInASprayOfItsColour) {
  pick("color", 2);
  const std::string dye = engine->currentToolColor();
  ASSERT_EQ(dye, engine->tuning().HAIR_COLORS[2]);
  auto mid = engine->hairsData()[60];
  const rt::Point at = (mid->_startPoint + mid->_endPoint) * 0.5;
  // The spray is expected to reach strands within 10 of the point in either axis; at least eight
  // are needed for a useful sample.
  auto under = strandsUnderSquare(at, 10);
  ASSERT_GE(under.size(), 8u);
  std::set<HairObject*> underSet;
  for (const auto& h : under) {
    ASSERT_NE(h->_color, dye);
    underSet.insert(h.get());
  }
  // The expected tint comes from tintStrand itself, so the check is that a strand's clip agrees
  // with its _color, whatever numbers the tint uses.
  auto reference = rt::Sprite::create();
  HairObject::tintStrand(reference, dye);
  const rt::ColorTransform dyeTint = reference->colorTransform();
  // Drops the sounds of picking the tool, so that the counts read later belong to the spray alone.
  takeSounds();
  int dyed = 0, chances = 0;
  // press() runs a tick of its own, so the first pass uses it in place of ticks() and the spray
  // lasts exactly F ticks.
  for (int t = 0; t < F; ++t) {
    int undyed = 0;
    for (const auto& h : under) undyed += h->_color != dye;
    if (t == 0)
      press(at);
    else
      ticks();
    int now = 0;
    for (const auto& h : under) now += h->_color != dye;
    dyed += undyed - now;
    // Each strand undyed before the tick counts as one chance. With 10 undyed and 2 dyed in a
    // tick, that adds 10 chances and 2 hits, and the next tick adds 8 chances.
    chances += undyed;
    for (const auto& h : engine->hairsData()) {
      if (!underSet.count(h.get())) {
        EXPECT_NE(h->_color, dye);
      } else if (h->_color == dye) {
        EXPECT_EQ(h->_clip->colorTransform(), dyeTint);
      }
    }
  }
  // Each undyed strand under the spray has a 0.2 chance per tick: allow three standard
  // errors of a sample this size, so the check does not hang on the hairstyle's layout.
  const double spread = 3 * std::sqrt(0.2 * 0.8 / std::max(chances, 1));
  // For 50 chances the allowance is 3 * sqrt(0.16 / 50), about 0.17. For 400 it would be 0.06, so
  // the floor of 0.07 applies.
  EXPECT_NEAR(static_cast<double>(dyed) / chances, 0.2, std::max(0.07, spread)) << dyed << " of " << chances;
  // A strand escapes 30 ticks with a chance of 0.8 to the 30th, about 0.001, and the fixture's
  // fixed seed makes the outcome repeatable.
  for (const auto& h : under) EXPECT_EQ(h->_color, dye);

  int puffs = 0;
  for (const auto& kid : layer("_effectsContainer")->children()) {
    if (kid->className() != "SprayFxClip") continue;
    ++puffs;
    EXPECT_EQ(kid->colorTransform().redOffset, redOffsetOf(dye));
  }
  EXPECT_GE(puffs, F - 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<rt::MovieClip>(layer("_drawContainer"))->isPlaying());
  auto sounds = takeSounds();
  // Both sounds start once for the whole stroke, not once per tick.
  EXPECT_EQ(sounds["s_color_start"], 1);
  EXPECT_EQ(sounds["s_color_loop"], 1);

  release();
  EXPECT_EQ(engine->undoBuffer().size(), 1u);
  // release() has already run one tick, so this makes 29 since the button went up, when some puffs
  // must remain. Three more bring it to 32, by which time the last must be gone from both the list
  // and the layer.
  ticks(F - 2);
  EXPECT_FALSE(HairEngineTestAccess(*engine).sprayFx().empty());
  ticks(3);
  EXPECT_TRUE(HairEngineTestAccess(*engine).sprayFx().empty());
  for (const auto& kid : layer("_effectsContainer")->children()) EXPECT_NE(kid->className(), "SprayFxClip");
}

TEST_F(DecorTest, RibbonSticksToTheLowestCrossingStrandAndEveryCrossingStrandBounces) {
  engine->gotoNextScene();
  pick("ribbons");
  const rt::Point at = crossingPoint(2);
  auto crossers = crossing(at);
  // Read before placing, because the engine moves on to another design once a ribbon is put down.
  const int design = HairEngineTestAccess(*engine).currentToolRibbon();
  takeSounds();
  auto ribbon = placeRibbon(at);
  ASSERT_TRUE(ribbon);
  EXPECT_EQ(ribbon->_hairId, crossers.front()->_id);
  EXPECT_EQ(crossers.front()->_ribbonsNum, 1);
  // The other crossing strands only bounce; just one strand may carry the ribbon.
  for (size_t i = 1; i < crossers.size(); ++i) EXPECT_EQ(crossers[i]->_ribbonsNum, 0);
  EXPECT_EQ(ribbon->_clip->parentRaw(), layer("_ribbonsContainer").get());
  EXPECT_EQ(ribbon->_clip->currentFrame(), design);
  EXPECT_NEAR(ribbon->_clip->x(), at.x, 1e-6);
  EXPECT_NEAR(ribbon->_clip->y(), at.y, 1e-6);
  for (const auto& h : crossers) EXPECT_EQ(h->_clip->currentLabel(), "ribbon");
  EXPECT_EQ(takeSounds()["s_ribbons"], 1);

  // The next design shows on the palette and on the cursor.
  auto onCursor = std::dynamic_pointer_cast<rt::MovieClip>(engine->toolCursor()->getChildAt(0));
  ASSERT_TRUE(onCursor);
  // currentToolRibbon() is read afresh here: it now names the next design, not the one just
  // placed.
  EXPECT_EQ(onCursor->currentFrame(), HairEngineTestAccess(*engine).currentToolRibbon());
  for (const auto& kid : engine->children())
    if (auto tool = std::dynamic_pointer_cast<PaletteClip>(kid); tool && tool->_type == "ribbons") {
      auto d = std::dynamic_pointer_cast<rt::MovieClip>(tool->child<rt::MovieClip>("_inside")->getChildAt(0));
      EXPECT_EQ(d->currentFrame(), HairEngineTestAccess(*engine).currentToolRibbon());
    }
}

TEST_F(DecorTest, MissedRibbonsSlideOnTheClientOrDropSpeedingUpUntilGone) {
  struct Case {
    const char* where;
    bool onClient;
    int ticks;
    double speed;
  } cases[] = {{"on the client", true, 2 * F, 20}, {"in empty space", false, F, 100}};
  engine->gotoNextScene();
  pick("ribbons");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const rt::Point at =
        findPoint([&](const rt::Point& p) { return crossing(p).empty() && onClient(p) == c.onClient; });
    auto container = layer("_ribbonsContainer");
    // The count before the press is also the index at which the new clip is found afterwards.
    int before = container->numChildren();
    press(at);
    release();
    ASSERT_EQ(container->numChildren(), before + 1);
    // A ribbon that misses is only a clip in the container; it never becomes a record tied to a
    // strand.
    EXPECT_TRUE(engine->ribbonsData().empty());
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container->getChildAt(before));
    // The press tick is the first of the fall; each tick moves speed ÷ (ticks left).
    ticks(c.ticks - 2);
    // The press and release ticks plus c.ticks - 2 make c.ticks moves. On the client that is 20 *
    // harmonic(60), about 93.6; in empty space it is 100 * harmonic(30), about 399.5, with steps
    // growing from 3.3 to 100.
    EXPECT_NEAR(clip->y() - at.y, c.speed * harmonic(c.ticks), 1e-6);
    EXPECT_NEAR(clip->x(), at.x, 1e-9);
    EXPECT_LT(clip->alpha(), 0.5);
    EXPECT_EQ(clip->parentRaw(), container.get());
    // The clip is still attached after its last move and is removed on the tick after it.
    ticks();
    EXPECT_EQ(clip->parentRaw(), nullptr);
  }
}

TEST_F(DecorTest, StuckRibbonsComeOffUnderOtherToolsAndWhenTheirStrandIsRedrawn) {
  struct Case {
    const char* tool;
    int scene;  // the swatches belong to scene 1; ribbons stay on through the scenes
    bool knocksOff;
  } cases[] = {{"cleaner", 2, true}, {"sparkler", 2, false}, {"color", 1, false}};
  engine->gotoNextScene();
  const rt::Point first = crossingPoint(3);
  // Kept at least 60 away, so the tool held at the first point leaves this ribbon alone and it can
  // serve as the control.
  const rt::Point second = crossingPoint(1, first, 60);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    pick("ribbons");
    auto hit = placeRibbon(first);
    auto other = placeRibbon(second);
    ASSERT_TRUE(hit && other);
    ASSERT_TRUE(hit->_hairId);
    auto strand = engine->strandById(*hit->_hairId);
    double angle = Geometry::getAnglesDiff(strand->_clip->rotation(), 0);
    // The sideways fling depends on the strand's angle: one at 30 sends the ribbon left at -160,
    // one at 150 sends it right at 160.
    const double away = angle > -90 && angle < 90 ? -160 : 160;
    if (c.scene == 1) engine->gotoPrevScene();
    pick(c.tool);
    press(first);
    ticks(10);
    release();
    // Back to scene 2, so that the next case can pick the ribbons again.
    if (c.scene == 1) engine->gotoNextScene();
    // A ribbon knocked off leaves the engine's list, but the pointer held here keeps its record
    // alive for the checks below.
    bool off =
        std::find(engine->ribbonsData().begin(), engine->ribbonsData().end(), hit) == engine->ribbonsData().end();
    EXPECT_EQ(off, c.knocksOff);
    EXPECT_EQ(other->_hairId.has_value(), true);
    if (c.knocksOff) {
      EXPECT_FALSE(hit->_hairId);
      EXPECT_EQ(hit->_animSpeedY, -160);
      ASSERT_TRUE(hit->_animSpeedX);
      EXPECT_EQ(*hit->_animSpeedX, away);
      EXPECT_LT(hit->_clip->y(), first.y);  // flung upwards
      // The sign of the speed must agree with the side the clip has really moved to.
      EXPECT_EQ(*hit->_animSpeedX < 0, hit->_clip->x() < first.x);
    }
    // Both come off when their strands are redrawn, whatever stroke is running.
    for (const auto& r : std::vector<std::shared_ptr<RibbonRecord>>(engine->ribbonsData()))
      for (const auto& h : engine->hairsData())
        if (h->_id == r->_hairId) engine->updateHairGfx({h});
    // The loop above walks a copy of the list, since redrawing a strand takes its ribbons out of
    // the real one.
    EXPECT_TRUE(engine->ribbonsData().empty());
    for (const auto& h : engine->hairsData()) EXPECT_EQ(h->_ribbonsNum, 0);
    // Lets the ribbons in flight finish, so that the next case starts with none.
    ticks(F + 1);
    EXPECT_TRUE(HairEngineTestAccess(*engine).ribbonsFlying().empty());
  }
}

TEST_F(DecorTest, SceneTwoMasksBothDrawLayersWithTheHairAloneAndSceneOneDropsThem) {
  auto draw = layer("_drawContainer");
  auto temp = layer("_drawContainerTemp");
  auto inside = draw->child<rt::DisplayObjectContainer>("_inside");
  engine->gotoNextScene();
  ASSERT_TRUE(HairEngineTestAccess(*engine).drawFx() && HairEngineTestAccess(*engine).drawFxData() &&
              HairEngineTestAccess(*engine).hairMask());
  EXPECT_EQ(HairEngineTestAccess(*engine).drawFx()->parentRaw(), inside.get());
  EXPECT_EQ(HairEngineTestAccess(*engine).drawFxData()->width(), 720);
  EXPECT_EQ(HairEngineTestAccess(*engine).drawFxData()->height(), 480);
  EXPECT_EQ(alphaAt(*HairEngineTestAccess(*engine).drawFxData(), {360, 240}), 0);
  EXPECT_EQ(HairEngineTestAccess(*engine).hairMask()->parentRaw(), engine->clients().get());
  // Both layers share one mask object, so finished and temporary drawing are cut to the same hair.
  EXPECT_EQ(draw->mask(), HairEngineTestAccess(*engine).hairMask());
  EXPECT_EQ(temp->mask(), HairEngineTestAccess(*engine).hairMask());
  // The figure is left out of the silhouette but must still be showing on the stage afterwards.
  EXPECT_TRUE(engine->clientFigure()->visible());

  // The silhouette holds the strands but not the figure behind them.
  const auto& silhouette = *HairEngineTestAccess(*engine).hairMask()->bitmapData();
  // The silhouette's pixels are addressed in the local space of _drawContainer, so head points
  // pass through the stage to get there.
  auto toPixel = [&](const rt::Point& head) { return draw->globalToLocal(toStage(head)); };
  int strandsSeen = 0;
  // Samples the middle of every seventh strand, leaving out those shorter than 40. A total is
  // checked rather than each sample.
  for (int i = 0; i < engine->hairsDataLength(); i += 7) {
    auto h = engine->hairsData()[i];
    if (h->_length < 40) continue;
    strandsSeen +=
        alphaAt(silhouette, toPixel(Geometry::getPolarPoint(h->_startPoint, h->_length / 2, h->_rotation))) > 0;
  }
  EXPECT_GE(strandsSeen, 8);
  // Looks for a spot on the client at least 30 from the centre line of each strand, far enough
  // that the width of the hair does not cover it.
  const rt::Point bare = findPoint([&](const rt::Point& p) {
    if (!onClient(p)) return false;
    for (const auto& h : engine->hairsData())
      if (distanceToSegment(p, h->_startPoint, h->_endPoint) < 30) return false;
    return true;
  });
  EXPECT_EQ(alphaAt(silhouette, toPixel(bare)), 0);

  engine->gotoPrevScene();
  EXPECT_FALSE(HairEngineTestAccess(*engine).drawFx() || HairEngineTestAccess(*engine).drawFxData() ||
               HairEngineTestAccess(*engine).hairMask());
  EXPECT_EQ(draw->mask(), nullptr);
  EXPECT_EQ(temp->mask(), nullptr);
  // The display lists are searched too, because empty accessors alone would not show that the
  // bitmap and the mask had left the stage.
  for (const auto& kid : inside->children()) EXPECT_FALSE(std::dynamic_pointer_cast<rt::Bitmap>(kid));
  for (const auto& kid : engine->clients()->children()) EXPECT_NE(kid->name(), "_hairMask");

  engine->gotoNextScene();
  ASSERT_TRUE(HairEngineTestAccess(*engine).drawFxData());
  // Entering the scene again gives an effect layer that is transparent at its centre, as on the
  // first visit.
  EXPECT_EQ(alphaAt(*HairEngineTestAccess(*engine).drawFxData(), {360, 240}), 0);
  EXPECT_EQ(draw->mask(), HairEngineTestAccess(*engine).hairMask());
}

TEST_F(DecorTest, SparklerStampsAtLeastFifteenApartIntoTheEffectLayerAsItGoes) {
  engine->gotoNextScene();
  pick("sparkler");
  auto temp = layer("_drawContainerTemp");
  auto hairs = layer("_hairsContainer");
  const auto& pixels = *HairEngineTestAccess(*engine).drawFxData();
  // Each stamp passes through the temporary layer on its way into the effect layer.
  std::vector<std::shared_ptr<rt::MovieClip>> placed;
  temp->addEventListener(rt::EventType::ADDED, [&](rt::Event& e) {
    // Only direct children of the layer are stamps; events from clips deeper inside them are
    // ignored.
    if (e.target->parentRaw() != temp.get()) return;
    auto stamp = std::dynamic_pointer_cast<rt::MovieClip>(e.target);
    ASSERT_TRUE(stamp);
    // Holding the pointer keeps the stamp, with its position, alpha and frame, after the engine
    // has taken it off the layer.
    placed.push_back(stamp);
  });
  auto pixelOf = [&](const std::shared_ptr<rt::MovieClip>& stamp) {
    return layer("_drawContainer")->globalToLocal(temp->localToGlobal({stamp->x(), stamp->y()}));
  };
  const rt::Point start{-120, 120};
  takeSounds();
  HairEngineTestAccess(*engine).moodDistance() = 0;
  std::vector<int> soundTicks;
  press(start);
  if (takeSounds()["s_grower"]) soundTicks.push_back(0);
  for (int i = 1; i <= 40; ++i) {
    const size_t before = placed.size();
    // Each move covers sqrt(36 + 4), about 6.3, so the 15 needed between stamps is reached at the
    // earliest on every third move, at about 19.
    moveTo(start + rt::Point{6.0 * i, 2.0 * i});
    if (takeSounds()["s_grower"]) soundTicks.push_back(i);
    // Shown at once in the effect layer, not held apart until the release.
    EXPECT_EQ(temp->numChildren(), 0);
    for (size_t k = before; k < placed.size(); ++k) {
      // Alpha varies from stamp to stamp, and very faint ones are skipped because they may leave
      // too little to measure.
      if (placed[k]->alpha() > 0.2) {
        EXPECT_GT(alphaAt(pixels, pixelOf(placed[k])), 0) << "stamp " << k;
      }
    }
  }
  // Index 0 is the press, so the sound waits for the first move and comes again 32 ticks later.
  EXPECT_EQ(soundTicks, (std::vector<int>{1, 33}));
  ASSERT_GE(placed.size(), 8u);
  std::vector<rt::Point> stamps;
  std::set<int> frames;
  for (const auto& stamp : placed) {
    EXPECT_EQ(stamp->className(), "HairSparklesClip");
    EXPECT_GE(stamp->alpha(), 0);
    EXPECT_LT(stamp->alpha(), 1);
    EXPECT_EQ(stamp->parentRaw(), nullptr);
    // Spacing is measured in head space, so positions are converted from the temporary layer
    // before they are compared.
    stamps.push_back(hairs->globalToLocal(temp->localToGlobal({stamp->x(), stamp->y()})));
    frames.insert(stamp->currentFrame());
  }
  for (size_t i = 1; i < stamps.size(); ++i) EXPECT_GE(Geometry::pointDistance(stamps[i - 1], stamps[i]), 15 - 1e-9);
  EXPECT_GE(frames.size(), 2u);
  int sparkles = 0;
  for (const auto& kid : layer("_effectsContainer")->children()) sparkles += kid->className() == "SparkleFxClip";
  EXPECT_GE(sparkles, 20);

  // The release has nothing left to bake.
  const std::vector<uint32_t> baked(pixels.pixels(), pixels.pixels() + pixels.width() * pixels.height());
  const uint64_t version = pixels.version();
  release();
  EXPECT_EQ(temp->numChildren(), 0);
  // An unchanged version shows that the release did not write to the bitmap at all, which equal
  // pixels alone would not prove.
  EXPECT_EQ(pixels.version(), version);
  EXPECT_TRUE(std::equal(baked.begin(), baked.end(), pixels.pixels()));
  // The same pixels as the whole stroke's stamps baked together.
  const auto stroke = placed;
  auto together = rt::BitmapData::create(pixels.width(), pixels.height(), true, 0x00FFFFFF);
  // Adding a stamp fires the listener above, which appends to placed; looping over the copy keeps
  // that from changing the list being walked.
  for (const auto& stamp : stroke) temp->addChild(stamp);
  // Uses the transform from the temporary layer to the effect bitmap, so that the stamps land on
  // the same pixels as during the stroke.
  rt::drawIntoBitmap(*together, *temp, temp->transformTo(HairEngineTestAccess(*engine).drawFx().get()));
  temp->removeChildren();
  EXPECT_TRUE(std::equal(baked.begin(), baked.end(), together->pixels()));

  // The stroke that added sparkle gets a pleased reaction.
  EXPECT_GT(engine->moodDistance(), 0);
  const auto& great = engine->tuning().MOODS_STYLE_GREAT;
  EXPECT_NE(std::find(great.begin(), great.end(), engine->currentMood()), great.end());

  // A short stroke stamps nothing, yet sparkles and sounds as usual.
  HairEngineTestAccess(*engine).moodDistance() = 0;
  takeSounds();
  // Counted only now, because the baking above has added its stamps to placed a second time.
  const size_t stamped = placed.size();
  press(start);
  // A move of (7, 7) is about 9.9 long, short of the 15 a stamp needs.
  moveTo(start + rt::Point{7, 7});
  ticks(2);
  EXPECT_EQ(placed.size(), stamped);
  EXPECT_EQ(takeSounds()["s_grower"], 1);
  release();
  EXPECT_EQ(engine->moodDistance(), 0);
}

TEST_F(DecorTest, CleanerErasesAFilledCircleOfRadiusTwentyAndTheClientFrowns) {
  engine->gotoNextScene();
  pick("cleaner");
  auto& layerPixels = *HairEngineTestAccess(*engine).drawFxData();
  const rt::Point at{-60, 150};
  // Over an empty layer the cleaner wipes nothing and the client does not react.
  HairEngineTestAccess(*engine).moodDistance() = 0;
  press(at);
  release();
  EXPECT_EQ(engine->moodDistance(), 0);

  // Fills the whole layer with opaque red, so a wiped pixel reads alpha 0 and an untouched one
  // 255.
  layerPixels.fillRect(layerPixels.rect(), 0xFFFF0000);
  press(at);
  const rt::Point centre = layer("_drawContainer")->globalToLocal(toStage(at));
  // The probes stop at 18 inside and start again at 23 outside the radius of 20, so soft edge
  // pixels and rounding to whole pixels do not matter.
  struct Probe {
    double distance;
    int alpha;
  } probes[] = {{0, 0}, {10, 0}, {18, 0}, {23, 255}, {40, 255}};
  for (const auto& p : probes)
    for (double a : {0.0, 90.0, 200.0, 300.0})
      EXPECT_EQ(alphaAt(layerPixels, Geometry::getPolarPoint(centre, p.distance, a)), p.alpha) << p.distance;
  release();
  EXPECT_GT(engine->moodDistance(), 0);
  const auto& bad = engine->tuning().MOODS_STYLE_BAD;
  EXPECT_NE(std::find(bad.begin(), bad.end(), engine->currentMood()), bad.end());
}

TEST(EffectsArtwork, TintedParticlesAreGreysAndStampsHaveSeveralPictures) {
  std::ifstream in(rt::defaultArtDir() + "/effects.svg");
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string svg = ss.str();
  // Cuts out one symbol's text, from its id to the next line that begins a tag after exactly four
  // spaces. This relies on the file's indentation: deeper tags belong to the symbol. For the last
  // symbol the text runs to the end of the file.
  auto block = [&](const std::string& id) {
    size_t from = svg.find("id=\"" + id + "\"");
    EXPECT_NE(from, std::string::npos) << id;
    size_t to = svg.find("\n    <", svg.find('\n', from));
    return svg.substr(from, to - from);
  };
  const std::regex colour("#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})");
  for (const char* id : {"SprayFxClip", "SparkleFxClip", "fxMist"}) {
    std::string text = block(id);
    for (std::sregex_iterator it(text.begin(), text.end(), colour), end; it != end; ++it) {
      int r = std::stoi((*it)[1], nullptr, 16), g = std::stoi((*it)[2], nullptr, 16),
          b = std::stoi((*it)[3], nullptr, 16);
      // Equal channels leave the hue to the tint, whose offsets are added to the picture's own
      // colour. #404040 passes, while #606060 is too bright and #404050 is not grey.
      EXPECT_TRUE(r == g && g == b && r <= 0x50) << id << " uses " << it->str();
    }
  }
  rt::loadArtLibrary(rt::defaultArtDir());
  auto stamps = rt::symbols().create("HairSparklesClip");
  ASSERT_GE(stamps->totalFrames(), 3);
  // Frames are numbered from 1, and each must hold a picture wider than 10, so an empty frame
  // fails.
  for (int f = 1; f <= stamps->totalFrames(); ++f) {
    stamps->gotoAndStop(f);
    EXPECT_GT(stamps->getBounds(stamps.get()).width, 10) << f;
  }
}
