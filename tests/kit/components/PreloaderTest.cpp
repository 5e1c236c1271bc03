// The preloader on the kit's own artwork (seven flags, two thumbnails, the logo and the bar).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../support/AdServer.h"
#include "ComponentFixture.h"
#include "kit/components/Ad.h"
#include "kit/components/Preloader.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/net/HttpClient.h"

namespace {

// The order matters: a language's index also selects its flag, full name, game id and URL. Index
// 3, for example, is "nl", the fourth flag and "Nederlandse".
const Texts LANGS = {"en", "de", "fr", "nl", "ro", "es", "it"};

// Puts the language code into the button text, so a label shows which language's book it came
// from.
std::shared_ptr<LanguageBook> bookOf(const std::string& code) {
  return std::make_shared<testkit::TableBook>(std::map<std::string, std::string>{{"_continue", "CONTINUE-" + code}});
}

// SetUp prepares the stage and settings, and start() builds the facade and preloader from them. A
// test must therefore change the settings before it calls start(). After that, ticks(), click()
// and hover() are what move the preloader on.
class PreloaderTest : public ::testing::Test {
 protected:
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<testkit::TestRoot> root = std::make_shared<testkit::TestRoot>();
  std::shared_ptr<KitSettings> settings;

  void SetUp() override {
    rt::setTraceToStderr(false);
    testkit::registerComponentArt();
    // The symbol library outlives a single test, so the artwork is loaded only if an earlier test
    // has not done so.
    if (!rt::symbols().has("GameSettings_EmbedPreloader")) rt::loadSvgFile(rt::defaultArtDir() + "/kit.svg");
    auto def = std::make_shared<rt::TimelineDef>();
    // With two frames the root can really play, which lets the tests see whether the preloader
    // stopped it.
    def->totalFrames = 2;
    root->setTimeline(def);
    settings = testkit::makeSettings();
    settings->_availableLanguages = LANGS;
    settings->_availableLanguagesFull = {"English", "Deutsch", "Français", "Nederlandse",
                                         "Română",  "Español", "Italiano"};
    settings->_gameIDs = Texts(7, "g");
    settings->_availableURLs = Texts(7, "https://portal.example.org/");
    // The clip is created once per test, so repeated start() calls within a test share it. Such
    // tests remove the old preloader before starting the next.
    settings->_preloaderClip = rt::symbols().create("GameSettings_EmbedPreloader");
    settings->_showContinueButtonTime = 2;
    settings->_PBackgroundColor = "D82B94";
    settings->_PProgressColor = "443344";
    settings->_makerSites = {"snipandstyle.example", "ro.snipandstyle.example"};
    stage->addChild(root);
  }
  OzzleAPI& api() { return *root->_ozzleAPI; }
  // The loader URL is set first because the preloader derives the button's language from its host.
  // `before` runs after construction but ahead of addChild, so listeners and byte counts are in
  // place before the preloader joins the stage.
  std::shared_ptr<Preloader> start(const std::string& loadedFrom = "app:/snip-and-style",
                                   std::function<void(Preloader&)> before = {}) {
    stage->setLoaderURL(loadedFrom);
    root->_ozzleAPI = std::make_shared<OzzleAPI>(*root, settings, bookOf);
    root->addChild(root->_ozzleAPI);
    auto p = std::make_shared<Preloader>(settings);
    if (before) before(*p);
    root->addChild(p);
    return p;
  }
  static std::shared_ptr<rt::MovieClip> part(Preloader& p, const char* name) {
    return p._preloader->child<rt::MovieClip>(name);
  }
  static std::shared_ptr<rt::MovieClip> flag(Preloader& p, int i) {
    return std::dynamic_pointer_cast<rt::MovieClip>(part(p, "_flags")->getChildAt(i));
  }
  static std::string languageText(Preloader& p) { return p._preloader->child<rt::TextField>("_languageTXT")->text(); }
  static std::string buttonLabel(Preloader& p) { return *p._button->getLabel(); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  // Aims at the centre of the object's bounds in stage coordinates and runs one tick to deliver
  // the queued events. That tick also advances the preloader by a step, which the tick counts
  // below must allow for. The pointer stays where it was, so a clicked flag remains hovered until
  // the pointer is moved.
  void click(const rt::DisplayObject& o) {
    rt::Rect r = o.getBounds(nullptr);
    stage->queuePointerMove(r.x + r.width / 2, r.y + r.height / 2);
    stage->queuePointerDown(r.x + r.width / 2, r.y + r.height / 2);
    stage->queuePointerUp(r.x + r.width / 2, r.y + r.height / 2);
    stage->tick();
  }
  void hover(const rt::DisplayObject& o) {
    rt::Rect r = o.getBounds(nullptr);
    stage->queuePointerMove(r.x + r.width / 2, r.y + r.height / 2);
    stage->tick();
  }
};

TEST_F(PreloaderTest, TestModeBuildsNothingAndIsDoneAtTheFirstTick) {
  settings->_testMode = true;
  // The root is set playing first, so finding it still playing afterwards shows that test mode
  // does not halt it.
  root->play();
  int done = 0;
  auto p = start("app:/snip-and-style",
                 [&](Preloader& pre) { pre.addEventListener(Preloader::PRELOAD_DONE, [&](rt::Event&) { ++done; }); });
  EXPECT_FALSE(p->_preloader);
  EXPECT_TRUE(root->isPlaying());
  ticks(1);
  EXPECT_EQ(done, 1);
  ticks(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(p->parent(), root);
}

TEST_F(PreloaderTest, AnInstalledGameStartsInEnglishAndAGermanHostLabelsTheButtonInGerman) {
  struct Case {
    const char* loadedFrom;
    const char* label;
  } cases[] = {
      {"app:/snip-and-style", "CONTINUE-en"},
      {"https://www.spiele.example.de/snip.swf", "CONTINUE-de"},
      {"https://www.games.example.en/snip.swf", "CONTINUE-en"},  // the first language is never taken
      {"https://www.games.example.com/snip.swf", "CONTINUE-en"},
  };
  // Only the button label follows the host. The flag, the language name and the `_language`
  // setting remain English until a flag is clicked.
  for (const auto& c : cases) {
    auto p = start(c.loadedFrom);
    EXPECT_FALSE(root->isPlaying()) << c.loadedFrom;
    EXPECT_EQ(p->_state, "flags") << c.loadedFrom;
    EXPECT_EQ(buttonLabel(*p), c.label) << c.loadedFrom;
    EXPECT_EQ(languageText(*p), "English") << c.loadedFrom;
    EXPECT_DOUBLE_EQ(flag(*p, 0)->scaleX(), 1.2) << c.loadedFrom;
    EXPECT_EQ(settings->_language, "en") << c.loadedFrom;
    EXPECT_DOUBLE_EQ(p->x(), 360);
    EXPECT_DOUBLE_EQ(p->y(), 240);
    root->removeChild(p);
  }
}

TEST_F(PreloaderTest, FlagsHoverAndClick) {
  auto p = start("https://www.spiele.example.de/snip.swf");
  hover(*flag(*p, 3));
  // Rounded to a tenth, so a scale slightly off 1.1 still passes.
  EXPECT_DOUBLE_EQ(std::round(flag(*p, 3)->scaleX() * 10) / 10, 1.1);
  EXPECT_NEAR(flag(*p, 0)->scaleX(), 1, 0.05) << "hovering another flag shrinks the selected one";
  EXPECT_EQ(languageText(*p), "Nederlandse");
  // The point (5, 5) is away from the flags. Leaving the hovered flag must restore both the size
  // and the name of the selected language, which is still English.
  stage->queuePointerMove(5, 5);
  ticks(1);
  EXPECT_NEAR(flag(*p, 0)->scaleX(), 1.2, 0.05);
  EXPECT_NEAR(flag(*p, 3)->scaleX(), 1, 0.05);
  EXPECT_EQ(languageText(*p), "English");
  click(*flag(*p, 4));
  EXPECT_EQ(settings->_language, "ro");
  EXPECT_EQ(buttonLabel(*p), "CONTINUE-ro");
  // The click left the pointer on flag 4; moving it away shows that the flag keeps 1.2 because it
  // is selected, not because it is hovered.
  stage->queuePointerMove(5, 5);
  ticks(1);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(flag(*p, i)->scaleX(), i == 4 ? 1.2 : 1, 0.05) << i;
  EXPECT_EQ(languageText(*p), "Română");
}

TEST_F(PreloaderTest, EightFlagClipsForSevenLanguagesHideTheEighthAndCentreTheRow) {
  std::string flags;
  // The clips stand at -210, -150 and so on up to 210. With the eighth hidden, the remaining seven
  // run from -210 to 150 and are centred on -30, so the row must move right by 30.
  for (int i = 0; i < 8; ++i) flags += "<use href=\"#Kit_Flag\" x=\"" + std::to_string(-210 + 60 * i) + "\" y=\"16\"/>";
  rt::loadSvgString(R"(<svg xmlns="http://www.w3.org/2000/svg"><defs><g id="Test_EightFlags">
      <g data-name="_back"><rect width="720" height="480"/></g>
      <g data-name="_logo"><g data-name="_animation"><rect width="10" height="10"/></g></g>
      <g data-name="_bar"><g data-name="_progressBar"><rect width="640" height="10"/></g></g>
      <g data-name="_flags">)" +
                        flags + R"(</g>
      <text data-name="_languageTXT" data-field="dynamic" data-width="100" data-height="20" x="0" y="0">x</text>
    </g></defs></svg>)",
                    "eight.svg");
  // Must replace the clip before start(), because the preloader takes its artwork from the
  // settings.
  settings->_preloaderClip = rt::symbols().create("Test_EightFlags");
  auto p = start();
  auto row = part(*p, "_flags");
  EXPECT_FALSE(row->getChildAt(7)->visible());
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(row->getChildAt(i)->visible()) << i;
  EXPECT_DOUBLE_EQ(row->x(), 30) << "half the pitch of 60 between the seventh and eighth clips";
}

TEST_F(PreloaderTest, ALargeLoadedFileShowsSimulatedProgressAndTheFinalButtonComesOnTime) {
  int done = 0;
  auto p = start("app:/snip-and-style", [&](Preloader& pre) {
    // Equal counts mean the file has already arrived in full; at this size the preloader still
    // plays a simulated load, whereas the small file in the next test goes straight to "wait".
    pre._bytesLoaded = pre._bytesTotal = 2'000'000;
    pre.addEventListener(Preloader::PRELOAD_DONE, [&](rt::Event&) { ++done; });
  });
  click(*p->_button);
  EXPECT_EQ(p->_state, "fakeload");
  EXPECT_TRUE(part(*p, "_logo")->visible()) << "no advertisement: the logo at once";
  EXPECT_TRUE(part(*p, "_thumb1")->visible() && part(*p, "_thumb2")->visible());
  EXPECT_NE(part(*p, "_thumb1")->currentFrame(), part(*p, "_thumb2")->currentFrame());
  auto progress = part(*p, "_bar")->child<rt::MovieClip>("_progressBar");
  double lastX = progress->x();
  int ticksToWait = 0;
  // The limit of 3000 ticks turns a load that never ends into a failed assertion below instead of
  // a hang.
  while (p->_state == "fakeload" && ticksToWait < 3000) {
    ticks(1);
    ++ticksToWait;
    EXPECT_LE(std::abs(progress->x() - lastX), 3.0 + 1e-9) << "at most 3 px a tick";
    lastX = progress->x();
  }
  ASSERT_EQ(p->_state, "wait");
  int waited = 0;
  while (!p->_button->visible()) {
    ticks(1);
    ++waited;
  }
  // The setting of 2 gives 61 ticks, which fits 2 × 30 plus one.
  EXPECT_EQ(waited, 61);
  EXPECT_EQ(p->_state, "idle");
  EXPECT_EQ(buttonLabel(*p), "CONTINUE-en");
  // The same button serves twice: its first click started the load, and this one removes the
  // preloader and sends PRELOAD_DONE.
  click(*p->_button);
  EXPECT_FALSE(p->parent());
  EXPECT_EQ(done, 1);
}

TEST_F(PreloaderTest, ASmallLoadedFileReachesWaitAtItsFirstTickAndTheWaitIsCappedAt91) {
  settings->_showContinueButtonTime = 5;
  auto p = start("app:/snip-and-style", [&](Preloader& pre) { pre._bytesLoaded = pre._bytesTotal = 150000; });
  // The click's own tick runs the first step of "load", which finds the file loaded.
  click(*p->_button);
  EXPECT_EQ(p->_state, "wait");
  int waited = 0;
  while (!p->_button->visible() && waited < 500) {
    ticks(1);
    ++waited;
  }
  // At the rate seen with the setting of 2, a setting of 5 would take 5 × 30 + 1 = 151 ticks, so
  // 91 shows the cap at work.
  EXPECT_EQ(waited, 91);
}

TEST_F(PreloaderTest, ThumbnailsAlwaysShowTwoDifferentEntriesNeverTheOneJustBefore) {
  // One pass could meet the rule by chance, so the choice is repeated 60 times.
  for (int run = 0; run < 60; ++run) {
    auto p = start();
    click(*p->_button);
    ASSERT_GE(p->_thumbA, 1);
    ASSERT_LE(p->_thumbA, 6);
    ASSERT_GE(p->_thumbB, 1);
    ASSERT_LE(p->_thumbB, 6);
    EXPECT_NE(p->_thumbA, p->_thumbB);
    // The entry before 1 wraps round to 6. If `_thumbA` is 4, `_thumbB` may be 1, 2, 5 or 6, but
    // neither 4 nor 3.
    EXPECT_NE(p->_thumbB, p->_thumbA == 1 ? 6 : p->_thumbA - 1);
    root->removeChild(p);
  }
}

TEST_F(PreloaderTest, AnAdvertisementBeingFetchedKeepsTheLogoHiddenAndNoAdShowsIt) {
  settings->_preloaderAd = "http://127.0.0.1:9/never.svg";
  auto web = start("https://www.games.example.com/snip.swf");
  click(*web->_button);
  EXPECT_FALSE(part(*web, "_logo")->visible());
  EXPECT_FALSE(part(*web, "_thumb1")->visible());
  // Waits for the pending request to end. The checks above must come first, since they describe
  // the state while the answer is still open.
  rt::httpClient().waitAll();  // nothing listens there: NO_AD
  EXPECT_TRUE(part(*web, "_logo")->visible());
  EXPECT_FALSE(web->_ad->visible());
  EXPECT_TRUE(part(*web, "_thumb1")->visible());
}

TEST_F(PreloaderTest, AnAdvertisementShownKeepsTheLogoHiddenWithoutThumbnailsAndTheFinalButtonReleasesIt) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files.
  const fs::path folder = fs::path(::testing::TempDir()) / ("preloader-ads-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // server is asked for it.
  std::ofstream(folder / "network.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg"><g id="AdDefinition" data-ad-type="cpmstar"><rect width="300" height="250"/></g></svg>)";
  testkit::AdServer server(folder.string());
  rt::setAdServices(std::make_unique<rt::SimulatedAdServices>());
  settings->_preloaderAd = server.url("network.svg");
  auto p = start("https://www.games.example.com/snip.swf",
                 [](Preloader& pre) { pre._bytesLoaded = pre._bytesTotal = 1000; });
  click(*p->_button);
  rt::httpClient().waitAll();
  auto ad = std::dynamic_pointer_cast<Ad>(p->_ad);
  ASSERT_TRUE(ad && ad->_cpmstarLoader);
  // Half of the 300 by 250 advertisement, negated, which centres it on the preloader's origin.
  EXPECT_DOUBLE_EQ(ad->x(), -150);
  EXPECT_DOUBLE_EQ(ad->y(), -125);
  int guard = 0;
  while (!p->_button->visible() && ++guard < 500) ticks(1);
  EXPECT_FALSE(part(*p, "_logo")->visible()) << "the advertisement keeps the logo hidden";
  EXPECT_FALSE(part(*p, "_thumb1")->visible() || part(*p, "_thumb2")->visible());
  EXPECT_TRUE(ad->visible());
  rt::Rect r = p->_button->getBounds(nullptr);
  stage->queuePointerMove(r.x + r.width / 2, r.y + r.height / 2);
  // Only the press is queued, with no release: the advertisement must be unloaded on pointer down,
  // without waiting for a complete click.
  stage->queuePointerDown(r.x + r.width / 2, r.y + r.height / 2);
  ticks(1);
  EXPECT_TRUE(ad->_cpmstarLoader->unloaded());
  EXPECT_TRUE(rt::traceContains("unload"));
  fs::remove_all(folder);
}

TEST_F(PreloaderTest, TheBackgroundClickIsReportedOnlyOffTheMakersSites) {
  auto p = start("https://www.games.example.com/snip.swf");
  // Leaves the flag screen first, so the background is clicked after loading has begun.
  click(*p->_button);
  click(*part(*p, "_back"));
  EXPECT_TRUE(rt::traceContains("Preloader: click reported, medium preloader"));
  // The report from the first half would otherwise still be in the log and make the final check
  // fail.
  rt::clearTraceLog();
  root->removeChild(p);
  auto home = start("https://www.snipandstyle.example/snip.swf");
  click(*home->_button);
  EXPECT_EQ(part(*home, "_logo")->currentLabel(), "ozzle");
  click(*part(*home, "_back"));
  EXPECT_FALSE(rt::traceContains("Preloader: click reported"));
}

}  // namespace
