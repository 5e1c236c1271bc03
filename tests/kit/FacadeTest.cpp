/*
 * Checks how the kit's facade derives size, language, ids and host from a settings record and the
 * stage, and what it reports to analytics. The host is read from the stage's loader URL at the
 * time of the call, so tests change that URL midway and expect later calls to follow. The host
 * also decides whether analytics reports are kept, and reports need an init made while online. The
 * last tests cover two clip helpers, copying a clip and finding a frame by its label.
 */
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "kit/components/Tracker.h"
#include "kit/utils/HostUtils.h"
#include "kit/utils/MiscUtils.h"
#include "runtime/display/Trace.h"

namespace {

// GoogleTest builds a new fixture for each test, so changes to the stage, language or analytics
// state of world do not carry over.
class FacadeTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::setTraceToStderr(false); }
  testkit::KitWorld world;
};

// A leading www or www2 label is dropped and the extension is whatever follows the last dot. A
// port stays in both, so a.b:8080 gives b:8080. Localhost, file and app addresses and an empty one
// all count as offline.
TEST(HostUtils, HostRules) {
  struct Case {
    const char* url;
    const char* host;
    const char* extension;
  } cases[] = {
      {"https://www.a.b/game.swf", "a.b", "b"},
      {"https://www2.a.b/game.swf", "a.b", "b"},
      {"http://games.example.ro/x/y", "games.example.ro", "ro"},
      {"http://localhost/game", "offline", "offline"},
      {"file:///home/user/game", "offline", "offline"},
      {"app:/snip-and-style", "offline", "offline"},
      {"http://a.b:8080/game", "a.b:8080", "b:8080"},
      {"", "offline", "offline"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HostUtils::hostNameOf(c.url), c.host) << c.url;
    EXPECT_EQ(HostUtils::hostExtensionOf(c.url), c.extension) << c.url;
  }
}

TEST_F(FacadeTest, HostComesFromTheStageAndIsOfflineForTheInstalledGame) {
  EXPECT_EQ(HostUtils::getHostName(*world.root), "offline");
  world.stage->setLoaderURL("https://www.games.example.org/play");
  EXPECT_EQ(HostUtils::getHostName(*world.root), "games.example.org");
  EXPECT_EQ(HostUtils::getHostExtension(*world.root), "org");
  auto loose = rt::MovieClip::create();
  // A clip that is not on a stage yields no host at all, which differs from "offline", and leaves
  // a trace line.
  EXPECT_FALSE(HostUtils::getHostName(*loose));
  EXPECT_TRUE(rt::traceContains("getHostName() Error: Target clip has no root or has not been added to the stage. "));
}

TEST_F(FacadeTest, SizeAndLanguage) {
  OzzleAPI& api = world.api();
  EXPECT_EQ(api._width, 720u);
  EXPECT_EQ(api._height, 480u);
  EXPECT_EQ(api._settings->_gameID, "test-game");
  EXPECT_EQ(api._book->text("_resume"), "RESUME");
  // Switching language reloads the book and picks the id and parent URL at the language's position
  // in the available list, here index 1.
  api.setLanguage("xx");
  EXPECT_EQ(api._book->text("_resume"), "XX RESUME");
  EXPECT_EQ(api._settings->_gameID, "test-game-xx");
  EXPECT_EQ(api._settings->_parentURL, api._settings->_availableURLs[1]);
  EXPECT_EQ(api._settings->_hostURL, "offline");
  // A language that is not in the list is still stored, but the book texts, the game id and the
  // parent URL become absent instead of keeping the previous language's values.
  api.setLanguage("pt");
  EXPECT_FALSE(api._book->get("_resume"));
  EXPECT_FALSE(api._settings->_gameID);
  EXPECT_FALSE(api._settings->_parentURL);
  EXPECT_EQ(api._settings->_language, "pt");
  struct Case {
    const char* size;
    // The size is split at the x, and a part that is missing or not a number becomes 0: "1024x"
    // gives 1024 by 0.
    unsigned w, h;
  } sizes[] = {{"720x480", 720, 480}, {"axb", 0, 0}, {"1024x", 1024, 0}, {"800", 800, 0}};
  for (const auto& c : sizes) {
    api._settings->_gameSize = c.size;
    api.setSize();
    EXPECT_EQ(api._width, c.w) << c.size;
    EXPECT_EQ(api._height, c.h) << c.size;
  }
}

// The facade must keep the very object it is given, not a copy, or a game's derived record would
// lose its own fields. With "xx" second in the languages, the second id and URL are chosen.
TEST(Facade, WritesTheDerivedKeysIntoTheRecordTheGameHandsIt) {
  struct GameRecord : KitSettings {
    std::string _ownKey = "kept";
  };
  auto record = std::make_shared<GameRecord>();
  record->_gameSize = "640x360";
  record->_language = "xx";
  record->_availableLanguages = {"en", "xx"};
  record->_gameIDs = {"game-en", "game-xx"};
  record->_availableURLs = {"https://en.example.org/", "https://xx.example.org/"};
  auto root = std::make_shared<testkit::TestRoot>();
  auto api = std::make_shared<OzzleAPI>(*root, record, testkit::makeBook);
  EXPECT_EQ(api->_settings.get(), record.get());
  EXPECT_EQ(record->_gameID, "game-xx");
  EXPECT_EQ(record->_parentURL, "https://xx.example.org/");
  EXPECT_EQ(record->_hostURL, "offline");
  EXPECT_EQ(record->_width, 640);
  EXPECT_EQ(record->_height, 360);
  EXPECT_EQ(record->_ownKey, "kept");
  EXPECT_EQ(api->_book->text("_resume"), "XX RESUME");
}

// Empty settings are accepted and give zero sizes and absent values. A null record or a null book
// maker is refused at construction.
TEST(Facade, AnEmptyRecordReadsAsAbsentAndMissingPartsAreRefused) {
  auto root = std::make_shared<testkit::TestRoot>();
  auto api = std::make_shared<OzzleAPI>(*root, std::make_shared<KitSettings>(), testkit::makeBook);
  EXPECT_EQ(api->_width, 0u);
  EXPECT_EQ(api->_settings->_language, "");
  EXPECT_FALSE(api->_settings->_gameID);
  EXPECT_FALSE(api->_book->get("_resume"));
  EXPECT_THROW(OzzleAPI(*root, nullptr, testkit::makeBook), std::invalid_argument);
  EXPECT_THROW(OzzleAPI(*root, std::make_shared<KitSettings>(), nullptr), std::invalid_argument);
  // A maker that returns no book is refused too. std::invalid_argument derives from
  // std::logic_error, so this check would accept either type.
  EXPECT_THROW(OzzleAPI(*root, std::make_shared<KitSettings>(),
                        [](const std::string&) { return std::shared_ptr<LanguageBook>(); }),
               std::logic_error);
}

TEST_F(FacadeTest, TrackerDataAndEvents) {
  // The data joins the game id, the caller's own word and the current host.
  EXPECT_EQ(Tracker::getTrackerData(*world.root, "highscores"), "gid=test-game&mdm=highscores&src=offline");
  OzzleAPI::initAnalytics(*world.root, "google");
  OzzleAPI::trackAnalyticsEvent(*world.root, "event", "showAd_custom");
  EXPECT_TRUE(rt::traceContains("event showAd_custom"));
  EXPECT_TRUE(world.api()._sentReports.empty());  // offline: nothing is reported

  world.stage->setLoaderURL("https://www.games.example.org/play");
  // The init made while offline does not count once the host is online, so this page view is
  // dropped.
  OzzleAPI::trackAnalyticsEvent(*world.root, "startplay");
  EXPECT_TRUE(world.api()._sentReports.empty());  // before "init" page views are dropped
  OzzleAPI::initAnalytics(*world.root, "google");
  OzzleAPI::trackAnalyticsEvent(*world.root, "startplay");
  OzzleAPI::trackAnalyticsEvent(*world.root, "other", "showAd_custom");
  // The second init accounts for the report at index 0, followed by one for each of the two
  // events. The assertion guards the indexing below.
  ASSERT_EQ(world.api()._sentReports.size(), 3u);
  EXPECT_EQ(world.api()._sentReports[1].page, "/startPlay");
  EXPECT_EQ(world.api()._sentReports[2].page, "/showAd_custom");
  // With no provider set, the event adds nothing and the count stays at three.
  world.api()._analyticsProvider = "";
  world.api().handleAnalytics("startplay");
  EXPECT_EQ(world.api()._sentReports.size(), 3u);
}

TEST(MiscUtils, CloneClipCopiesTheLookButNotChildrenOrFrame) {
  auto& lib = rt::symbols();
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 3;
  lib.registerTimeline("Test_Clonable", def);
  // The clip comes from a registered symbol so that the copy can be checked by class name.
  auto src = lib.create("Test_Clonable");
  src->setPosition(10, 20);
  src->setScaleX(2);
  src->setRotation(30);
  src->setColorTransform({1, 1, 1, 1, 10, 20, 30, 0});
  src->setFilters({rt::DropShadowFilter{}});
  src->setCacheAsBitmap(true);
  src->setOpaqueBackground(0xFF0000);
  src->setAlpha(0.5);
  src->gotoAndStop(3);
  src->addChild(rt::Shape::create());
  auto copy = MiscUtils::cloneClip(*src);
  EXPECT_EQ(copy->className(), "Test_Clonable");
  // The matrix covers position, scale and rotation in one comparison.
  EXPECT_EQ(copy->matrix(), src->matrix());
  EXPECT_EQ(copy->colorTransform(), src->colorTransform());
  EXPECT_EQ(copy->filters().size(), 1u);
  EXPECT_TRUE(copy->cacheAsBitmap());
  EXPECT_EQ(copy->opaqueBackground(), 0xFF0000u);
  EXPECT_FALSE(copy->scale9Grid());
  EXPECT_EQ(copy->alpha(), 1);  // alpha is not part of the copy
  EXPECT_EQ(copy->currentFrame(), 1);
  EXPECT_EQ(copy->numChildren(), 0);
  // The grid was unset for the first copy and stayed unset there; once the source has one, a new
  // copy takes it over.
  src->setScale9Grid(rt::Rect{5, 5, 10, 10});
  EXPECT_EQ(MiscUtils::cloneClip(*src)->scale9Grid(), (rt::Rect{5, 5, 10, 10}));
}

TEST(MiscUtils, FrameByLabelTakesTheLaterOfTwo) {
  auto clip = rt::MovieClip::create();
  auto def = std::make_shared<rt::TimelineDef>();
  def->totalFrames = 5;
  // Label "a" stands on frames 1 and 4, so a search that stopped at its first match would return 1
  // instead of 4. An unknown label gives -1, which cannot be a frame because frames count from 1.
  def->labels = {{"a", 1}, {"b", 2}, {"a", 4}};
  clip->setTimeline(def);
  EXPECT_EQ(MiscUtils::getFrameByLabel(*clip, "a"), 4);
  EXPECT_EQ(MiscUtils::getFrameByLabel(*clip, "b"), 2);
  EXPECT_EQ(MiscUtils::getFrameByLabel(*clip, "c"), -1);
}

}  // namespace
