#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EngineFixture.h"
#include "game/HairCap.h"
#include "game/HairEngine.h"
#include "game/HairEngineTestAccess.h"
#include "kit/utils/ImageUtils.h"

namespace {

/// The bases of a client's strands as the engine lays them out.
std::vector<std::shared_ptr<rt::MovieClip>> clientBases(int clientId) {
  auto engine = testgame::bareEngine(clientId);
  std::vector<std::shared_ptr<rt::MovieClip>> bases;
  for (const auto& h : engine->hairsData()) bases.push_back(h->_hairBaseClip);
  return bases;
}

}  // namespace

// The cap is drawn again only when what it is drawn from changes: a stroke reorders the
// strands by depth on most ticks without moving a base, and redrawing it then costs a tick
// many times over and dirties the crown.
TEST(HairCap, RedrawnWhenABaseGoesOrChangesDyeNotWhenTheBasesAreReordered) {
  for (int client : {1, 2}) {
    auto bases = clientBases(client);
    HairCap cap;
    rt::Graphics g;
    cap.update(g, bases);
    ASSERT_FALSE(g.empty()) << client;
    uint64_t drawn = g.version();
    std::reverse(bases.begin(), bases.end());
    cap.update(g, bases);
    EXPECT_EQ(g.version(), drawn) << client;

    // every base goes in turn until one of them changes the cap
    bool changed = false;
    for (size_t i = 0; i < bases.size() && !changed; ++i) {
      bases[i]->setVisible(false);
      cap.update(g, bases);
      changed = g.version() != drawn;
    }
    EXPECT_TRUE(changed) << client;

    drawn = g.version();
    for (const auto& b : bases) ImageUtils::addColorTransform(b, "3366ff", 0);
    cap.update(g, bases);
    EXPECT_NE(g.version(), drawn) << client;
  }
}

// Two bases that reach exactly as far in the same directions: the cap there takes the dye of
// the first in the list, whatever order the list came in before.
TEST(HairCap, OfTwoBasesThatReachAsFarTheFirstInTheListGivesTheColour) {
  testgame::loadGameArt();
  std::shared_ptr<rt::MovieClip> a = rt::symbols().create("HairBaseClip"), b = rt::symbols().create("HairBaseClip");
  for (const auto& base : {a, b}) {
    base->setPosition(0, -120);
    base->setRotation(90);
  }
  ImageUtils::addColorTransform(a, "3366ff", 0);
  ImageUtils::addColorTransform(b, "ff3366", 0);
  auto fills = [](const rt::Graphics& g) {
    std::set<uint32_t> out;
    for (const auto& p : g.paths()) out.insert(p.fill ? p.fill->rgb : 0);
    return out;
  };
  HairCap cap;
  rt::Graphics g;
  cap.update(g, {a, b});
  const std::set<uint32_t> first = fills(g);
  ASSERT_EQ(first.size(), 1u);
  cap.update(g, {b, a});
  const std::set<uint32_t> second = fills(g);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first, second);
  cap.update(g, {a, b});
  EXPECT_EQ(fills(g), first);
}
