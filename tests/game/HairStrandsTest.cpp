#include <gtest/gtest.h>

#include <map>
#include <set>

#include "EngineFixture.h"
#include "game/HairEngine.h"
#include "game/HairEngineTestAccess.h"
#include "kit/utils/Geometry.h"
#include "runtime/display/Random.h"

namespace {

std::shared_ptr<HairEngine> makeEngine(int clientId, std::vector<HairStyleRow> rows = {}) {
  testgame::loadGameArt();
  auto engine = std::make_shared<HairEngine>();
  auto clients = rt::MovieClip::create();
  clients->setName("_clients");
  for (const char* layer : {"_hairRootsContainer", "_hairBaseContainer", "_hairsContainer"}) {
    auto c = rt::Sprite::create();
    c->setName(layer);
    clients->addChild(c);
  }
  engine->addChild(clients);
  HairEngineTestAccess inside(*engine);
  inside.clientId() = clientId;
  inside.t() = std::make_unique<TuningData>(clientId);
  if (!rows.empty()) inside.t()->INITIAL_HAIR_STYLE = std::move(rows);
  inside.currentToolColor() = engine->tuning().INITIAL_HAIR_COLOR;
  engine->initHairs();
  return engine;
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
  auto e = makeEngine(1);
  ASSERT_EQ(e->hairsDataLength(), 98);
  std::map<std::string, int> dyes;
  for (const auto& h : e->hairsData()) dyes[h->_color]++;
  EXPECT_EQ(dyes, (std::map<std::string, int>{{"F2DA91", 95}, {"FFE362", 2}, {"de60d6", 1}}));
  expectDepthOrder(*e);
  for (const auto& h : e->hairsData()) {
    // The first drawing pass applies every length to the unscaled width of the picture.
    double unscaled = h->_clip->getBounds(h->_clip.get()).width;
    EXPECT_NEAR(h->_clip->scaleX() * unscaled, h->_length, 1e-6);
    // every channel the dye's, less the one shade of a pale dye (her blonde and yellow, barely)
    const rt::ColorTransform& ct = h->_clip->colorTransform();
    double shade = std::stoi(h->_color.substr(0, 2), nullptr, 16) - ct.redOffset;
    EXPECT_EQ(std::stoi(h->_color.substr(2, 2), nullptr, 16) - ct.greenOffset, shade);
    EXPECT_EQ(std::stoi(h->_color.substr(4, 2), nullptr, 16) - ct.blueOffset, shade);
    EXPECT_TRUE(shade >= 0 && shade <= 4) << h->_color;
  }
}

TEST(HairStrands, PaleDyesAreLaidAShadeLowerSoTheOutlineIsDarkerThanTheDye) {
  struct Case {
    const char* dye;
    double shade;
  } cases[] = {{"000000", 0}, {"de60d6", 0},  {"bbbbbb", 0}, {"A1FF97", 1},
               {"FFD2FB", 8}, {"edeaea", 11}, {"ffffff", 12}};
  for (const auto& c : cases) {
    auto clip = rt::Sprite::create();
    HairObject::tintStrand(clip, c.dye);
    const rt::ColorTransform& ct = clip->colorTransform();
    EXPECT_EQ(ct.redOffset, std::stoi(std::string(c.dye).substr(0, 2), nullptr, 16) - c.shade) << c.dye;
    EXPECT_EQ(ct.blueOffset, std::stoi(std::string(c.dye).substr(4, 2), nullptr, 16) - c.shade) << c.dye;
    EXPECT_EQ(ct.redMultiplier, 1) << c.dye;
    // a colour that is none leaves the tint as it was
    HairObject::tintStrand(clip, "pink");
    EXPECT_EQ(clip->colorTransform(), ct) << c.dye;
  }
}

TEST(HairStrands, TheCapUnderTheBasesTakesTheirDyesStaysInsideThemAndGoesWithThem) {
  for (int client : {1, 2}) {
    auto e = makeEngine(client);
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
      auto channel = [](double v) { return static_cast<uint32_t>(std::min(255.0, v + 0x0B)); };
      tints.insert(channel(ct.redOffset) << 16 | channel(ct.greenOffset) << 8 | channel(ct.blueOffset));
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
  auto sophie = makeEngine(1);
  int a = 0;
  for (const auto& h : sophie->hairsData()) a += h->_variation == "A";
  EXPECT_GT(a, 98 * 0.5);
  EXPECT_LT(a, 98 * 0.8);
  auto pug = makeEngine(2);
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
  auto e = makeEngine(1, rows);
  for (const auto& h : e->hairsData()) EXPECT_EQ(h->_direction, cases[h->_id].direction) << h->_id;
}

TEST(HairStrands, ShavedStrandHidesItsBaseAndGrowingShowsItAgain) {
  auto e = makeEngine(1);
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
  auto e = makeEngine(1);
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
  auto e = makeEngine(1);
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
  auto e = makeEngine(1);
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
