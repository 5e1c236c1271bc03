/*
 * Opens single pages of the component gallery, each on a stage of its own, and checks what they
 * show. Page adds the gallery by page name and ticks once, and allOf then gathers the components
 * of one type from the whole display tree. Tests that index the result rely on its order, which is
 * the order of the children, depth first.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "game/KitGallery.h"
#include "kit/components/Ad.h"
#include "kit/components/Credits.h"
#include "kit/components/Preloader.h"
#include "kit/components/Tooltip.h"
#include "runtime/display/TextField.h"

namespace {

template <class T>
std::vector<std::shared_ptr<T>> allOf(rt::DisplayObjectContainer& c) {
  // A match is pushed before its descendants and is searched too, so nested matches are found. The
  // container passed in is not tested itself.
  std::vector<std::shared_ptr<T>> found;
  for (const auto& child : c.children()) {
    if (auto t = std::dynamic_pointer_cast<T>(child)) found.push_back(t);
    if (auto inner = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child)) {
      auto deeper = allOf<T>(*inner);
      found.insert(found.end(), deeper.begin(), deeper.end());
    }
  }
  return found;
}

struct Page {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  explicit Page(const std::string& name) {
    rt::setTraceToStderr(false);
    KitGallery::addTo(*stage, name, std::nullopt);
    stage->tick();
  }
  // Relies on the gallery being the first child of a stage that was empty before.
  KitGallery& gallery() { return *std::dynamic_pointer_cast<KitGallery>(stage->getChildAt(0)); }
};

TEST(KitGallery, TooltipPageHasFixedTooltipsAndOneThatFollowsThePointer) {
  Page page("tooltip");
  auto tooltips = allOf<Tooltip>(page.gallery());
  ASSERT_EQ(tooltips.size(), 3u);
  auto follower = tooltips.back();
  ASSERT_TRUE(follower->options()->_followMouse.value_or(false));
  // A queued move takes effect at the next tick, so positions are read after it.
  page.stage->queuePointerMove(500, 400);
  page.stage->tick();
  EXPECT_DOUBLE_EQ(follower->x(), 500);
  // The tooltip stands on the pointer with its bottom edge: one 30 high would have its y at 370.
  EXPECT_DOUBLE_EQ(follower->y() + follower->height(), 400);
  // The fixed tooltip has not moved with the pointer.
  EXPECT_DOUBLE_EQ(tooltips.front()->x(), 40);
  for (const auto& t : tooltips) EXPECT_GT(*t->options()->_width, 40) << "the kit's skin was found";
}

TEST(KitGallery, CreditsPageShowsTheEnglishButtonAndTheRomanianPanel) {
  Page page("credits");
  auto credits = allOf<Credits>(page.gallery());
  ASSERT_EQ(credits.size(), 2u);
  EXPECT_FALSE(credits[0]->isOpen());
  EXPECT_EQ(credits[0]->artwork()->currentLabel(), "en");
  EXPECT_TRUE(credits[1]->isOpen());
  EXPECT_EQ(credits[1]->language(), "ro");
  // Separate artwork instances let one be open and the other closed, each in its own language.
  EXPECT_NE(credits[0]->artwork(), credits[1]->artwork());
}

TEST(KitGallery, AdPageOfAnInstalledGameSaysNoAd) {
  Page page("ad");
  auto ads = allOf<Ad>(page.gallery());
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_TRUE(ads[0]->_noAdSent);
  auto fields = allOf<rt::TextField>(page.gallery());
  bool told = false;
  // The flag alone says that the ad reported; the text shows that the page passed the report on to
  // the player. Any text field on the page may hold it.
  for (const auto& f : fields) told = told || f->text().find("NO_AD") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST(KitGallery, PreloaderPageStartsOnTheSevenFlags) {
  Page page("preloader");
  auto preloaders = allOf<Preloader>(page.gallery());
  ASSERT_EQ(preloaders.size(), 1u);
  EXPECT_EQ(preloaders[0]->_state, "flags");
  auto row = preloaders[0]->_preloader->child<rt::MovieClip>("_flags");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->numChildren(), 7);
}

}  // namespace
