#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "EngineFixture.h"
#include "game/HairEngine.h"
#include "game/HairEngineTestAccess.h"
#include "kit/utils/Geometry.h"
#include "runtime/display/Random.h"

namespace {

int dye(const std::string& colour, int channel) { return std::stoi(colour.substr(2 * channel, 2), nullptr, 16); }

rt::ColorTransform tinted(const std::string& colour) {
  auto clip = rt::Sprite::create();
  HairObject::tintStrand(clip, colour);
  return clip->colorTransform();
}

/// The luma a grey of the artwork comes out in through a tint.
double luma(const rt::ColorTransform& ct, double grey) {
  auto c = [&](double mul, double offset) { return std::clamp(std::round(grey * mul + offset), 0.0, 255.0); };
  return 0.3 * c(ct.redMultiplier, ct.redOffset) + 0.59 * c(ct.greenMultiplier, ct.greenOffset) +
         0.11 * c(ct.blueMultiplier, ct.blueOffset);
}

void expectDepthOrder(const HairEngine& e) {
  auto hairs = e.clientsLayer("_hairsContainer");
  ASSERT_EQ(hairs->numChildren(), e.hairsDataLength());
  for (int k = 0; k < e.hairsDataLength(); ++k) {
    if (k > 0) {
      EXPECT_LE(e.hairsData()[k - 1]->_depthScore, e.hairsData()[k]->_depthScore);
    }
    EXPECT_EQ(hairs->getChildAt(k), e.hairsData()[k]->_clip) << k;
  }
}

}  // namespace

TEST(HairStrands, SophiesStartingHairHasHerDyesAndIsStackedByDepth) {
  auto e = testgame::bareEngine(1);
  ASSERT_EQ(e->hairsDataLength(), 98);
  std::map<std::string, int> dyes;
  for (const auto& h : e->hairsData()) dyes[h->_color]++;
  EXPECT_EQ(dyes, (std::map<std::string, int>{{"F2DA91", 95}, {"FFE362", 2}, {"de60d6", 1}}));
  expectDepthOrder(*e);
  for (const auto& h : e->hairsData()) {
    // The first drawing pass applies every length to the unscaled width of the picture.
    double unscaled = h->_clip->getBounds(h->_clip.get()).width;
    EXPECT_NEAR(h->_clip->scaleX() * unscaled, h->_length, 1e-6);
    // the strand, its root and its base in one tint, the dye's, the same on all three channels
    const rt::ColorTransform& ct = h->_clip->colorTransform();
    EXPECT_EQ(ct, tinted(h->_color));
    EXPECT_EQ(h->_hairRootClip->colorTransform(), ct);
    EXPECT_EQ(h->_hairBaseClip->colorTransform(), ct);
    EXPECT_EQ(ct.redMultiplier, ct.blueMultiplier);
    EXPECT_EQ(dye(h->_color, 0) - ct.redOffset, dye(h->_color, 2) - ct.blueOffset) << h->_color;
  }
}

TEST(HairStrands, EveryDyeOfThePalettesShowsALocksOutlineBodyAndHighlight) {
  // The artwork's greys: the outline, the lit body, the soft highlight.
  constexpr double RIM = 0, BODY = 0x0B, SOFT = 0x17;
  std::set<std::string> dyes;
  for (int client : {1, 2})
    for (const auto& d : TuningData(client).HAIR_COLORS) dyes.insert(d);
  ASSERT_GE(dyes.size(), 30u);
  for (const auto& d : dyes) {
    rt::ColorTransform ct = tinted(d);
    EXPECT_EQ(ct.redMultiplier, ct.greenMultiplier) << d;
    double rim = luma(ct, RIM), body = luma(ct, BODY), soft = luma(ct, SOFT);
    double own = 0.3 * dye(d, 0) + 0.59 * dye(d, 1) + 0.11 * dye(d, 2);
    // each step visible on the head at 1080p, on black and navy as on white and yellow
    EXPECT_GE(body - rim, 14) << d;
    // (on white the body is about white already: the lock shows by its outline)
    EXPECT_GE(soft - body, std::min(11.0, 254.5 - body)) << d;
    // the hair still looks its dye: the outline is never lighter than it, the body close
    EXPECT_LE(rim, own + 0.5) << d;
    EXPECT_NEAR(body, own, 35) << d;
  }
  // black is the outline itself, as in the artwork
  EXPECT_EQ(luma(tinted("000000"), RIM), 0);
  // a colour that is none leaves the tint as it was
  auto clip = rt::Sprite::create();
  HairObject::tintStrand(clip, "de60d6");
  rt::ColorTransform ct = clip->colorTransform();
  HairObject::tintStrand(clip, "pink");
  EXPECT_EQ(clip->colorTransform(), ct);
}

TEST(HairStrands, TheCapUnderTheBasesTakesTheirDyesStaysInsideThemAndGoesWithThem) {
  for (int client : {1, 2}) {
    auto e = testgame::bareEngine(client);
    auto layer = e->clientsLayer("_hairBaseContainer");
    const rt::Graphics* cap = layer->graphicsIfAny();
    ASSERT_TRUE(cap && !cap->empty()) << client;
    rt::Rect bases;
    std::set<uint32_t> tints;
    for (const auto& h : e->hairsData()) {
      bases = bases.isEmpty() ? h->_hairBaseClip->getBounds(layer.get())
                              : bases.united(h->_hairBaseClip->getBounds(layer.get()));
      // the base picture is one flat grey, the locks' lit body, under the dye
      const rt::ColorTransform& ct = h->_hairBaseClip->colorTransform();
      auto channel = [](double mul, double offset) {
        return static_cast<uint32_t>(std::clamp(std::lround(0x0B * mul + offset), 0L, 255L));
      };
      tints.insert(channel(ct.redMultiplier, ct.redOffset) << 16 | channel(ct.greenMultiplier, ct.greenOffset) << 8 |
                   channel(ct.blueMultiplier, ct.blueOffset));
    }
    // the state dumps hold the layer's bounds, so the cap must not reach past the bases
    rt::Rect drawn = cap->bounds();
    EXPECT_GE(drawn.x, bases.x);
    EXPECT_GE(drawn.y, bases.y);
    EXPECT_LE(drawn.right(), bases.right());
    EXPECT_LE(drawn.bottom(), bases.bottom());
    for (const auto& path : cap->paths()) {
      ASSERT_TRUE(path.fill);
      EXPECT_TRUE(tints.count(path.fill->rgb)) << std::hex << path.fill->rgb;
    }
    // nothing is left of it once every strand is shaved to the scalp
    for (const auto& h : e->hairsData()) h->_length = 0;
    e->updateHairGfx(e->hairsData());
    EXPECT_TRUE(layer->graphics().empty()) << client;
  }
}

TEST(HairStrands, VariationsFollowTheClientsList) {
  rt::Random::seed(11);
  auto sophie = testgame::bareEngine(1);
  int a = 0;
  for (const auto& h : sophie->hairsData()) a += h->_variation == "A";
  EXPECT_GT(a, 98 * 0.5);
  EXPECT_LT(a, 98 * 0.8);
  auto pug = testgame::bareEngine(2);
  for (const auto& h : pug->hairsData()) {
    EXPECT_EQ(h->_variation, "B");
    EXPECT_EQ(h->_color, "754c1a");
  }
  expectDepthOrder(*pug);
}

TEST(HairStrands, DirectionFromTheAngleWhenTheRowHasNone) {
  struct Case {
    double tipX, tipY;
    const char* direction;
  } cases[] = {
      {50, 0, "left"},
      {-50, 0, "right"},
      {-50, 40, "right"},
      {50, 40, "left"},
      // Straight down is 89.991 game degrees (the 57.29 factor), inside (-90, 90).
      {0, 50, "left"},
      {0, -50, "left"},
      // Just past the vertical on the left side.
      {-0.01, 50, "right"},
  };
  std::vector<HairStyleRow> rows;
  for (const auto& c : cases) rows.push_back({0, -60, c.tipX, -60 + c.tipY, "", std::nullopt, std::nullopt});
  auto e = testgame::bareEngine(1, rows);
  for (const auto& h : e->hairsData()) EXPECT_EQ(h->_direction, cases[h->_id].direction) << h->_id;
}

TEST(HairStrands, ShavedStrandHidesItsBaseAndGrowingShowsItAgain) {
  auto e = testgame::bareEngine(1);
  auto h = e->hairsData()[10];
  h->_length = 0;
  e->updateHairGfx({h});
  EXPECT_FALSE(h->_hairBaseClip->visible());
  EXPECT_TRUE(h->_hairRootClip->visible());
  h->_length = 40;
  e->updateHairGfx({h});
  EXPECT_TRUE(h->_hairBaseClip->visible());
  EXPECT_NEAR(h->_clip->scaleX() * h->_clip->getBounds(h->_clip.get()).width, 40, 1e-6);
}

TEST(HairStrands, ScaleIsKeptWhenOnlyTheShapeChanges) {
  auto e = testgame::bareEngine(1);
  auto h = e->hairsData()[0];
  double before = h->_clip->scaleX();
  double straightWidth = h->_clip->getBounds(h->_clip.get()).width;
  h->_style = "curly";
  h->updateClipShape(false);
  e->updateHairGfx({h});
  EXPECT_EQ(h->_clip->scaleX(), before);
  // The drawn length now follows the curly picture's own width.
  double curlyWidth = h->_clip->getBounds(h->_clip.get()).width;
  EXPECT_NEAR(curlyWidth * h->_clip->scaleX(), h->_length * curlyWidth / straightWidth, 1e-6);
}

TEST(HairStrands, RedrawnStrandLosesAllItsRibbons) {
  auto e = testgame::bareEngine(1);
  auto h = e->hairsData()[5];
  for (int i = 0; i < 2; ++i) {
    auto r = std::make_shared<RibbonRecord>();
    r->_clip = rt::MovieClip::create();
    r->_hairId = h->_id;
    e->addChild(r->_clip);
    HairEngineTestAccess(*e).ribbonsData().push_back(r);
    h->_ribbonsNum++;
  }
  auto other = std::make_shared<RibbonRecord>();
  other->_hairId = e->hairsData()[6]->_id;
  e->hairsData()[6]->_ribbonsNum = 1;
  HairEngineTestAccess(*e).ribbonsData().push_back(other);
  e->updateHairGfx({h});
  EXPECT_EQ(h->_ribbonsNum, 0);
  ASSERT_EQ(e->ribbonsData().size(), 1u);
  EXPECT_EQ(e->ribbonsData()[0], other);
}

TEST(HairStrands, DepthPassResortsAfterATurn) {
  auto e = testgame::bareEngine(1);
  auto h = e->hairsData().back();  // the deepest strand
  // Pointing it away from the face centre drops its score.
  rt::Point away = h->_startPoint + (h->_startPoint - e->tuning().FACE_CENTER);
  h->_rotation = Geometry::getLineAngle(h->_startPoint, away);
  h->_endlessPoint = Geometry::getPolarPoint(h->_startPoint, 400, h->_rotation);
  e->updateHairGfx({h});
  e->updateHairDepth({h});
  expectDepthOrder(*e);
  EXPECT_NE(e->hairsData().back(), h);
}
