// The ad panel against a real HTTP server on a loopback port, serving definitions that each
// test writes into a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../support/AdServer.h"
#include "ComponentFixture.h"
#include "kit/components/Ad.h"
#include "runtime/net/HttpClient.h"

namespace {

namespace fs = std::filesystem;

// Serves SVG definitions over HTTP and follows an Ad panel from its address to what it shows or to
// its NO_AD event. Adding the panel to the root starts everything: a refused host gets NO_AD
// during that call, while otherwise a request goes out and waitAll() lets it finish. Listeners
// must therefore be in place before addChild, and files written before it too. A loaded definition
// then passes through its border, host filter and ad type, and simulated ad services record what
// the panel asks of them. The host tested is the stage's loader URL, not the server's address.
const char* WEB_HOST = "https://www.games.example.com/snip.swf";

/// A definition document of one symbol with `attributes`, holding a 300 × 250 card, a
/// `_button` and, when asked, a `_border` of its own with the frames "en" and "xx".
std::string definition(const std::string& attributes, bool ownBorder = false) {
  // Placed before the card in the document, so it is painted beneath it; its rectangle reaches 5
  // pixels beyond the 300 × 250 card on each side. Each language has a labelled frame that stops,
  // which lets a test read the chosen language from the current label.
  std::string border = ownBorder ? R"(<g data-name="_border">
      <g data-frame="1" data-label="en" data-action="stop"><rect x="-5" y="-5" width="310" height="260" fill="#000"/></g>
      <g data-frame="2" data-label="xx" data-action="stop"><rect x="-5" y="-5" width="310" height="260" fill="#f00"/></g>
    </g>)"
                                 : "";
  // The attributes go into the still open tag of the symbol itself, so callers pass bare
  // name="value" pairs without a bracket.
  return R"(<svg xmlns="http://www.w3.org/2000/svg"><defs><g id="AdDefinition" )" + attributes + ">" + border +
         R"(<rect width="300" height="250" fill="#CFEFE6"/>
    <g data-name="_button"><rect x="80" y="200" width="140" height="36" fill="#FF7AA8"/></g>
  </g></defs></svg>)";
}

class AdTest : public ::testing::Test {
 protected:
  testkit::ComponentWorld world;
  fs::path folder;
  std::unique_ptr<testkit::AdServer> server;
  // Borrowed: the runtime owns the object after setAdServices. Do not use this pointer once a test
  // has installed another backend.
  rt::SimulatedAdServices* services = nullptr;

  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    folder = fs::path(::testing::TempDir()) / ("ads-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    // Copies are served, so that serve() can add or replace files without touching the source
    // tree.
    for (const char* sample : {"custom.svg", "bordered.svg", "none.svg"})
      fs::copy_file(fs::path(SNIP_SOURCE_DIR) / "assets/ads" / sample, folder / sample,
                    fs::copy_options::overwrite_existing);
    server = std::make_unique<testkit::AdServer>(folder.string());
    auto simulated = std::make_unique<rt::SimulatedAdServices>();
    // Taken before the move, which leaves `simulated` empty.
    services = simulated.get();
    rt::setAdServices(std::move(simulated));
    // The border the panel makes when a definition has none: a frame per language.
    auto border = std::make_shared<rt::TimelineDef>();
    border->totalFrames = 2;
    border->labels = {{"en", 1}, {"xx", 2}};
    // Both frames stop, so the border stays on the language it was sent to while the stage ticks.
    border->stopFrames = {1, 2};
    border->placements.push_back(testkit::place(
        "", [] { return testkit::box(320, 300, 0x5A3A31); }, -10, -30, 1, 2));
    rt::symbols().registerTimeline("AdBorderMC", testkit::stacked(border));
    // A host that may show ads is the starting point; tests about refusal or the maker's domain
    // set their own.
    world.stage->setLoaderURL(WEB_HOST);
    world.api()._settings->_makerDomain = "snipandstyle.example";
    world.api()._settings->_adNetworkViewURL = "https://view.adnetwork.example/v";
    world.api()._settings->_adNetworkPoolID = "77";
    world.api()._settings->_mochiID = "0123456789abcdef";
  }
  void TearDown() override {
    // The server goes first, so that it is not still serving from the folder while that is
    // deleted.
    server.reset();
    fs::remove_all(folder);
  }

  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before a panel can ask for it.
  void serve(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

  // Holds the count outside the panel, as the listener needs a place that outlives show(). Keep
  // the result for as long as the panel may still send NO_AD.
  struct Shown {
    std::shared_ptr<Ad> ad;
    int noAds = 0;
  };
  /// Adds a panel for `name` on the server and waits for its answer.
  std::shared_ptr<Shown> show(const std::string& name) {
    auto shown = std::make_shared<Shown>();
    shown->ad = std::make_shared<Ad>(server->url(name));
    // Captures a plain pointer: this object owns the panel and the panel keeps its listener, so a
    // shared pointer here would form a cycle and neither would be freed.
    shown->ad->addEventListener(Ad::NO_AD, [s = shown.get()](rt::Event&) { ++s->noAds; });
    world.root->addChild(shown->ad);
    // Returns once the request is answered or has failed, so tests can check the outcome without
    // ticking the stage.
    rt::httpClient().waitAll();
    return shown;
  }
  // False for a null object, so a definition that never loaded counts as not contained.
  static bool contains(const rt::DisplayObjectContainer& c, const std::shared_ptr<rt::DisplayObject>& o) {
    return o && o->parentRaw() == &c;
  }
};

TEST_F(AdTest, HostsThatMayNotShowAdsSendNoAdAtOnceAndLoadNothing) {
  struct Case {
    const char* loadedFrom;
    bool refused;
  } cases[] = {
      {"app:/snip-and-style", true},        // the installed program: "offline"
      {"file:///home/ana/snip.swf", true},  // a local file: "offline"
      {"https://test.games.example.com/x.swf", true},
      {"https://www.mysandbox.example.org/x.swf", true},
      {"https://www.games.example.com/x.swf", false},
  };
  for (const auto& c : cases) {
    world.stage->setLoaderURL(c.loadedFrom);
    int noAds = 0;
    auto ad = std::make_shared<Ad>(server->url("custom.svg"));
    ad->addEventListener(Ad::NO_AD, [&](rt::Event&) { ++noAds; });
    world.root->addChild(ad);
    // Checked before waitAll(): a refusal has to arrive during addChild, with the panel hidden and
    // no request in flight.
    EXPECT_EQ(noAds, c.refused ? 1 : 0) << c.loadedFrom;
    EXPECT_EQ(ad->visible(), !c.refused) << c.loadedFrom;
    EXPECT_EQ(rt::httpClient().inFlight(), c.refused ? 0u : 1u) << c.loadedFrom;
    // Also empties the client for the next case, whose count of requests in flight would otherwise
    // include this one.
    rt::httpClient().waitAll();
    EXPECT_EQ(noAds, c.refused ? 1 : 0) << c.loadedFrom;
    EXPECT_EQ(ad->_definition != nullptr, !c.refused) << c.loadedFrom;
  }
}

TEST_F(AdTest, ACustomDefinitionIsShownWithAShadowAndReported) {
  // Comes before the panel, since the report checked below is made while the panel handles its
  // definition.
  OzzleAPI::initAnalytics(*world.root, "google");
  auto s = show("custom.svg");
  EXPECT_EQ(s->noAds, 0);
  ASSERT_TRUE(s->ad->_definition);
  EXPECT_TRUE(contains(*s->ad, s->ad->_definition));
  EXPECT_EQ(s->ad->_adLink, "https://www.snipandstyle.example/more");
  ASSERT_EQ(s->ad->filters().size(), 1u);
  const rt::DropShadowFilter& f = s->ad->filters()[0];
  // With no distance, the blurred shadow spreads evenly round the ad instead of falling to one
  // side.
  EXPECT_EQ(f.distance, 0);
  EXPECT_EQ(f.angle, 0);
  EXPECT_EQ(f.color, 0u);
  EXPECT_EQ(f.alpha, 0.5);
  EXPECT_EQ(f.blurX, 10);
  EXPECT_EQ(f.blurY, 10);
  ASSERT_FALSE(world.api()._sentReports.empty());
  EXPECT_EQ(world.api()._sentReports.back().page, "/showAd_custom");
  EXPECT_FALSE(s->ad->_border);
  // Its button is a link that opens nothing.
  auto button = s->ad->_definition->getChildByName("_button");
  EXPECT_TRUE(button->buttonMode());
  world.click(*button);
  EXPECT_TRUE(rt::traceContains("Ad: the advertisement's link is not opened"));
}

TEST_F(AdTest, BordersAndTheirLinks) {
  // An empty `document` stands for the bordered.svg sample. `ownBorder` tells the definition's
  // border from the kit's AdBorderMC, and `handCursor` is the sign of a link.
  struct Case {
    const char* name;
    std::string document;
    const char* language;
    const char* loadedFrom;
    bool ownBorder, handCursor, borderVisible;
    int noAds;
  } cases[] = {
      {"the kit's border, linked to the portal", "", "en", WEB_HOST, false, true, true, 0},
      {"its own border in the language", definition(R"(data-ad-type="custom" data-ad-has-border="true")", true), "xx",
       WEB_HOST, true, true, true, 0},
      {"a border that is no link",
       definition(R"(data-ad-type="custom" data-ad-has-border="true" data-ad-border-link="none")", true), "en",
       WEB_HOST, true, false, true, 0},
      {"on the maker's own domain the border hides, the ad stays",
       definition(R"(data-ad-type="custom" data-ad-has-border="true" data-ad-border-link="https://x.example/")"), "en",
       "https://www.snipandstyle.example/game.swf", false, true, false, 0},
      {"type none with a border: the border is set up, then NO_AD",
       definition(R"(data-ad-type="none" data-ad-has-border="true")", true), "en", WEB_HOST, true, true, true, 1},
  };
  int i = 0;
  for (const auto& c : cases) {
    world.api()._settings->_language = c.language;
    world.stage->setLoaderURL(c.loadedFrom);
    std::string file = "bordered.svg";
    // The assignment inside the call both names the new file and makes show() below ask for it;
    // without a document, `file` keeps the sample's name.
    if (!c.document.empty()) serve(file = "case" + std::to_string(i) + ".svg", c.document);
    ++i;
    auto s = show(file);
    EXPECT_EQ(s->noAds, c.noAds) << c.name;
    ASSERT_TRUE(s->ad->_border) << c.name;
    EXPECT_EQ(s->ad->_border->className() == "AdBorderMC", !c.ownBorder) << c.name;
    EXPECT_EQ(s->ad->_border->currentLabel(), c.language) << c.name;
    // True even for the border that is no link, so only the hand cursor tells the two apart.
    EXPECT_TRUE(s->ad->_border->buttonMode()) << c.name;
    EXPECT_EQ(s->ad->_border->useHandCursor(), c.handCursor) << c.name;
    EXPECT_EQ(s->ad->_border->visible(), c.borderVisible) << c.name;
    // For type "none" the definition is loaded and its border prepared, but it is not put on the
    // panel.
    EXPECT_EQ(s->ad->_definition->parentRaw() == s->ad.get(), c.noAds == 0) << c.name;
    // Takes this case's panel off the root before the next case changes the language and the
    // loader URL.
    world.root->removeChild(s->ad);
  }
  // A definition's own border stays hidden when no border is wanted.
  serve("hidden.svg", definition(R"(data-ad-type="custom" data-ad-has-border="false")", true));
  auto s = show("hidden.svg");
  EXPECT_FALSE(s->ad->_definition->getChildByName("_border")->visible());
}

TEST_F(AdTest, HostFilters) {
  struct Case {
    const char* attributes;
    bool shown;
  } cases[] = {
      {R"(data-ad-filter="games.example.com,other.example" data-ad-filter-type="onlyOn")", true},
      {R"(data-ad-filter="other.example" data-ad-filter-type="onlyOn")", false},
      {R"(data-ad-filter="games.example.com" data-ad-filter-type="except")", false},
      {R"(data-ad-filter="games.example.com")", false},
      {R"(data-ad-filter="other.example")", true},
  };
  int i = 0;
  for (const auto& c : cases) {
    const std::string file = "filter" + std::to_string(i++) + ".svg";
    serve(file, definition(std::string(R"(data-ad-type="custom" )") + c.attributes));
    auto s = show(file);
    EXPECT_EQ(s->noAds, c.shown ? 0 : 1) << c.attributes;
    // A filtered definition is still loaded and kept in `_definition`, just not attached, unlike
    // one that failed to load, which leaves it null.
    EXPECT_EQ(s->ad->_definition->parentRaw() == s->ad.get(), c.shown) << c.attributes;
  }
}

TEST_F(AdTest, EveryFailureToLoadIsNoAd) {
  // In turn: a document cut off before its closing tags, one with two symbols, one that uses a
  // symbol nobody registered, and one with an outside image. None may leave a half-built
  // definition behind.
  serve("malformed.svg", "<svg><g id=\"AdDefinition\"><rect width=\"300\"");
  serve("two.svg", R"(<svg><g id="AdDefinition" data-ad-type="custom"/><g id="Other"/></svg>)");
  serve("unknown.svg", R"(<svg><g id="AdDefinition" data-ad-type="custom"><use href="#NoSuchSymbol"/></g></svg>)");
  serve("image.svg", R"(<svg><g id="AdDefinition" data-ad-type="custom"><image href="x.png"/></g></svg>)");
  // No file is written for "missing.svg" or "big"; the traces checked after the loop belong to
  // these two, a 404 and an answer over the size limit.
  for (const char* name : {"missing.svg", "malformed.svg", "two.svg", "unknown.svg", "image.svg", "big"}) {
    auto s = show(name);
    EXPECT_EQ(s->noAds, 1) << name;
    EXPECT_FALSE(s->ad->_definition) << name;
    EXPECT_EQ(s->ad->numChildren(), 0) << name;
  }
  EXPECT_TRUE(rt::traceContains("HTTP status 404"));
  EXPECT_TRUE(rt::traceContains("larger than"));
}

TEST_F(AdTest, AServerThatNeverAnswersTimesOutIntoNoAd) {
  // waitAll() inside show() lasts until the request times out, so this test takes as long as that
  // limit.
  auto s = show("silent");
  EXPECT_EQ(s->noAds, 1);
  EXPECT_TRUE(rt::traceContains("timed out") || rt::traceContains("Timeout"));
}

TEST_F(AdTest, TheAdNetworkAndTheAdService) {
  serve("network.svg", definition(R"(data-ad-type="cpmstar")"));
  auto network = show("network.svg");
  EXPECT_EQ(network->noAds, 0);
  ASSERT_TRUE(network->ad->_cpmstarLoader);
  // The network's loader has to be the top child, or the definition's own drawing would cover the
  // ad.
  EXPECT_EQ(network->ad->getChildAt(network->ad->numChildren() - 1), network->ad->_cpmstarLoader);
  ASSERT_FALSE(services->_asked.empty());
  // Built from the two settings made in SetUp: the view address and the pool id 77, with a
  // sub-pool of 0.
  EXPECT_EQ(services->_asked.back(), "https://view.adnetwork.example/v?poolid=77&subpoolid=0");
  EXPECT_EQ(network->ad->filters().size(), 1u);

  serve("service.svg", definition(R"(data-ad-type="mochi")"));
  auto service = show("service.svg");
  EXPECT_EQ(service->noAds, 0);
  EXPECT_EQ(services->_asked.back(), "0123456789abcdef");
  auto holder = service->ad->child<rt::MovieClip>("_holder");
  ASSERT_TRUE(holder);
  EXPECT_EQ(service->ad->getChildAt(service->ad->numChildren() - 1), holder);
  ASSERT_EQ(holder->numChildren(), 1);
  // The click empties the holder but leaves the holder itself on the panel.
  world.click(*holder->getChildAt(0));
  EXPECT_EQ(holder->numChildren(), 0) << "the click-away advertisement closes on a click";

  // A type the panel does not know: nothing more, and no event.
  serve("unknown-type.svg", definition(R"(data-ad-type="banner")"));
  auto other = show("unknown-type.svg");
  // Code that waits for NO_AD before going on hears nothing in this case, although no ad is on
  // show.
  EXPECT_EQ(other->noAds, 0);
  EXPECT_EQ(other->ad->numChildren(), 0);
}

TEST_F(AdTest, TheDesktopBackendShowsNothing) {
  // Replaces the simulated services, so `services` must not be used from here on.
  rt::setAdServices(std::make_unique<rt::DesktopAdServices>());
  serve("network.svg", definition(R"(data-ad-type="cpmstar")"));
  auto s = show("network.svg");
  ASSERT_TRUE(s->ad->_cpmstarLoader);
  EXPECT_EQ(s->ad->_cpmstarLoader->numChildren(), 0);
  // Unloading has to work on a loader that never received any content.
  s->ad->_cpmstarLoader->unloadAndStop();
  EXPECT_TRUE(s->ad->_cpmstarLoader->unloaded());
}

TEST_F(AdTest, TheFacadeUsesTheSettingsAddressWhenGivenNone) {
  world.api()._settings->_preloaderAd = server->url("custom.svg");
  auto ad = OzzleAPI::showAd(*world.root);
  rt::httpClient().waitAll();
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->_definition);
  // With neither a setting nor an address of its own, the panel sends NO_AD while it is being
  // added, so no waitAll() is needed.
  world.api()._settings->_preloaderAd.reset();
  int noAds = 0;
  auto none = std::make_shared<Ad>();
  none->addEventListener(Ad::NO_AD, [&](rt::Event&) { ++noAds; });
  world.root->addChild(none);
  EXPECT_EQ(noAds, 1);
}

}  // namespace
