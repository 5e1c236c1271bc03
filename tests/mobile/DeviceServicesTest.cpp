// The device services of the phone layer against the simulated phone, and the desktop's real
// alert dialog and browser through stand-ins of zenity and xdg-open on PATH.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "../support/Golden.h"
#include "../support/RecordsFixture.h"
#include "BuildSettings.h"
#include "mobile/AneGlobal.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/device/Device.h"
#include "runtime/device/SimulatedServices.h"
#include "runtime/device/StoredNotifications.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"

namespace {

/// A runtime of its own, its stage registered with the layer, on the simulated phone `profile`
/// (none: the desktop), detected as the game's start detects it; for tables of devices.
struct OwnRuntime {
  // Declared before the stage so that it is built first and destroyed last; the fixture's hold on
  // the stage then ends while its runtime still exists.
  rt::Runtime runtime;
  std::shared_ptr<rt::Stage> s;
  explicit OwnRuntime(const char* profile) {
    rt::setTraceToStderr(false);
    s = rt::Stage::create();
    rt::Device::current().attachStage(s);
    AneGlobal::getIns().registerStage(s);
    // The phone must be chosen before isForAndroid runs, because detection goes by the operating
    // system text of the current device.
    if (profile) rt::Device::current().useSimulatedPhone(*rt::findSimulatedProfile(profile));
    AneGlobal::getIns().isForAndroid();
  }
};

// Fixture with a data folder, a stage given to both the device and the layer, and a PATH that
// tests may replace through standIn. It begins on the desktop; usePhone switches to a phone.
struct Services : testkit::DataFolder {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();

  void SetUp() override {
    DataFolder::SetUp();
    rt::Device::current().attachStage(stage);
    ane().registerStage(stage);
  }
  void TearDown() override {
    // PATH belongs to the whole process, so a replaced one must be put back or later tests would
    // still look for programs in this folder.
    if (_oldPath) ::setenv("PATH", _oldPath->c_str(), 1);
    DataFolder::TearDown();
  }

  static AneGlobal& ane() { return AneGlobal::getIns(); }
  static rt::Device& device() { return rt::Device::current(); }
  /// The simulated phone `name`, detected as the game's start detects it.
  void usePhone(const std::string& name) {
    device().useSimulatedPhone(*rt::findSimulatedProfile(name));
    ane().isForAndroid();
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  /// Ticks until `done` or five seconds have passed (a helper program's end).
  template <class F>
  bool tickUntil(F done) {
    // 500 rounds of 10 ms make up the five seconds. The last call to done decides the result, so a
    // finish in the final round still counts.
    for (int i = 0; i < 500 && !done(); ++i) {
      tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  /// A stand-in for `program` first on PATH: it writes its arguments, one a line, to
  /// `program`.args (appending), then exits with `exitCode`.
  std::filesystem::path standIn(const std::string& program, int exitCode) {
    const auto bin = _dataHome / "bin";
    std::filesystem::create_directories(bin);
    const auto script = bin / program;
    // The stream is a temporary, closed at the end of this statement, so the script is complete
    // before it is made executable and run.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \""
                          << argsOf(program).string() << "\"\nexit " << exitCode << "\n";
    ::chmod(script.c_str(), 0755);
    // Only the first call saves PATH; a second would save the replaced value and TearDown would
    // restore the wrong one. A PATH that was not set is kept as an empty text.
    if (!_oldPath) _oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    return script;
  }
  std::filesystem::path argsOf(const std::string& program) const { return _dataHome / (program + ".args"); }
  // A file that does not exist gives an empty list, so a test can poll before the program has
  // written anything.
  std::vector<std::string> lines(const std::filesystem::path& file) const {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  std::optional<std::string> _oldPath;
};

// --- Game Center ---------------------------------------------------------------------------

TEST_F(Services, GameCenterOnAnIphoneSignsInThenReports) {
  usePhone("iphone4");
  auto& gc = dynamic_cast<rt::SimulatedGameCenter&>(device().gameCenter());
  // Set up front, yet only showAchievements is expected to fail with it; the leaderboard step
  // still opens its view.
  gc._viewError = rt::ExtensionError("no view", "IllegalOperationError", 3);
  // The steps build on one another and must stay in order. Answers arrive at a tick: the set-up
  // leaves the status waiting, and the reports made before the tick that signs the player in are
  // turned away. A step that writes nothing expects the status of the step before it, as the reset
  // does.
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* status;
  } steps[] = {
      {"never set up: nothing", [] { ane().reportScore(1); }, ""},
      {"set up", [] { ane().initGameCenter("lb", "ach"); }, "waiting for auth..."},
      {"before the answer", [] { ane().reportScore(7); }, "not logged in!"},
      {"achievement too", [] { ane().reportAchievement(); }, "not logged in!"},
      {"the answer", [this] { tick(); }, "auth player:Player=G:1000000001,underage?false"},
      {"report", [] { ane().reportScore(7); }, "################# GameCenter ################### Report Score- 7"},
      {"its answer", [this] { tick(); }, "score report success:7/lb"},
      {"achievement", [this] { ane().reportAchievement(), tick(); }, "achievement report success:ach"},
      {"leaderboard", [this] { ane().showLeaderboard(), tick(); }, "gamecenter view opened."},
      {"it closes", [this] { tick(); }, "gamecenter view closed."},
      {"achievements view fails", [] { ane().showAchievements(); },
       "ERR showachievements:no view/IllegalOperationError/3"},
      {"reset writes nothing", [this] { ane().resetAchievements(), tick(); },
       "ERR showachievements:no view/IllegalOperationError/3"},
  };
  for (auto& s : steps) {
    s.act();
    EXPECT_EQ(ane().status(), s.status) << s.what;
  }
  // Two reports of 7 were made and one of 1, but only the 7 made after the sign-in is stored.
  EXPECT_EQ(gc.scores(), (std::vector<rt::GameCenterReport>{{"lb", 7}}))
      << "the reports before the sign-in were dropped";
  EXPECT_TRUE(gc.achievements().empty()) << "reset";
  EXPECT_EQ(rt::traceContains("Report Score- 1"), false);
}

// Only the iOS row goes through a sign-in; Android and the desktop log the score line and send
// nothing. With the sign-in refused the iPhone does not log the line either, so no row leaves a
// stored score.
TEST_F(Services, ReportScoreByPlatform) {
  struct Case {
    const char* profile;  // none: the desktop
    const char* signInFailure;
    const char* status;
  } cases[] = {
      {"android-hdpi", nullptr, "################# GameCenter ################### Report Score- 42"},
      {nullptr, nullptr, "################# GameCenter ################### Report Score- 42"},
      {"iphone5", "The user cancelled", "not logged in!"},
  };
  for (auto& c : cases) {
    OwnRuntime own(c.profile);
    auto& s = own.s;
    if (c.signInFailure) dynamic_cast<rt::SimulatedGameCenter&>(device().gameCenter())._signInFailure = c.signInFailure;
    ane().initGameCenter("lb");
    s->tick();
    if (c.signInFailure) {
      EXPECT_EQ(ane().status(), std::string("Auth failed:") + c.signInFailure);
    }
    ane().reportScore(42);
    s->tick();
    EXPECT_EQ(ane().status(), c.status) << (c.profile ? c.profile : "desktop");
    EXPECT_EQ(rt::traceContains("Report Score- 42"), !c.signInFailure);
    EXPECT_TRUE(device().gameCenter().scores().empty()) << "nothing reported";
  }
}

TEST_F(Services, BadgeIsMadeOnceAndHiddenOnTheAndroidPath) {
  struct Case {
    const char* profile;
    bool visible;
  } cases[] = {{"android-hdpi", false}, {"iphone4", true}};
  for (auto& c : cases) {
    OwnRuntime own(c.profile);
    auto& s = own.s;
    rt::loadArtLibrary(rt::defaultArtDir());
    ane().initGameCenter("lb");
    s->tick();
    auto badge = ane().getGamecenterBadge();
    EXPECT_EQ(ane().getGamecenterBadge(), badge) << c.profile;
    EXPECT_EQ(badge->visible(), c.visible) << c.profile;
    EXPECT_DOUBLE_EQ(badge->scaleX(), 0.8);
    EXPECT_TRUE(rt::traceContains("################# Got Gamecenter Badge ###################"));
    s->addChild(badge);
    // The click is dispatched straight to the badge, so it arrives even on the Android path where
    // the badge is invisible.
    badge->dispatchEvent(rt::EventType::CLICK);
    EXPECT_TRUE(rt::traceContains("################# Show GameCenter ###################"));
    // On iOS the tick opens the view and changes the status; on Android the line written by the
    // click stays.
    s->tick();
    EXPECT_EQ(ane().status(),
              c.visible ? "gamecenter view opened." : "################# Show GameCenter ###################")
        << "the leaderboard opens on iOS only, " << c.profile;
  }
}

// --- store pages and rating ----------------------------------------------------------------

TEST_F(Services, DesktopOpensOnlyTheStorePagesWithXdgOpen) {
  standIn("xdg-open", 0);
  const std::string developer = std::string(SNIP_PLAY_DEVELOPER_PAGE) + "?id=";
  ane().isForAndroid();
  ane().moreGames();
  // Characters with a meaning in an address are percent-encoded, so the whole text stays inside
  // the id value: & becomes %26 and # becomes %23.
  ane().moreGames("Evil&id=x#https://evil.example/");
  ane().getApp("123456789");
  // None of these is a plain run of digits like the id above; each is dropped without an address
  // being opened, the empty one included.
  for (const char* refused : {"", "12 34", "123&x=1", "https://evil.example/", "-h"}) ane().getApp(refused);
  // The browser service also filters, so even a direct call with a file address opens nothing.
  device().browser().navigateToURL("file:///etc/passwd");
  const std::vector<std::string> expected = {developer + "Snip%20and%20Style",
                                             developer + "Evil%26id%3Dx%23https%3A%2F%2Fevil.example%2F",
                                             std::string(SNIP_APP_STORE_APP_PAGE) + "123456789"};
  // Waiting for at least the expected number, then ticking a little longer, gives an unwanted
  // extra call the chance to appear in the comparison.
  EXPECT_TRUE(tickUntil([&] { return lines(argsOf("xdg-open")).size() >= expected.size(); }));
  tick(3);
  // Each page opens in a process of its own, and they may finish in any order.
  std::vector<std::string> called = lines(argsOf("xdg-open")), wanted = expected;
  std::sort(called.begin(), called.end());
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(called, wanted) << "one argument a call, the address, and no other address";
  EXPECT_EQ(device().browser().opened(), expected);
}

TEST_F(Services, IphoneMoreGamesOpensTheArtistPages) {
  usePhone("iphone4");
  ane().moreGames("ignored");
  // The second argument selects the other artist page; the developer name plays no part on an
  // iPhone.
  ane().moreGames("ignored", true);
  EXPECT_EQ(device().browser().opened(),
            (std::vector<std::string>{SNIP_APP_STORE_ARTIST_PAGE, SNIP_APP_STORE_ARTIST_PAGE_2}));
}

// On Android the id gets the prefix air., on iOS it stays as given, and the desktop neither counts
// nor keeps an id.
TEST_F(Services, RatingPromptApplicationIdAndCount) {
  struct Case {
    const char* profile;  // none: the desktop
    const char* status;
    const char* applicationID;
  } cases[] = {{"android-hdpi", "ApplicationRater State: counting", "air.com.example.game"},
               {"iphone4", "ApplicationRater State: counting", "com.example.game"},
               {nullptr, "ApplicationRater State: unsupported", ""}};
  for (auto& c : cases) {
    OwnRuntime own(c.profile);
    auto& s = own.s;
    ane().rateApp("com.example.game");
    s->tick();
    const char* name = c.profile ? c.profile : "desktop";
    EXPECT_EQ(ane().status(), c.status) << name;
    auto& rater = rt::Device::current().ratingPrompt();
    EXPECT_EQ(rater.applicationID(), c.applicationID) << name;
    if (!c.profile) continue;
    EXPECT_EQ(rater.eventsUntilPrompt(), 4) << name;
    // The first use was the call above, so uses two to five are the four further ones that bring
    // up the prompt.
    for (int use = 2; use <= 5; ++use) ane().rateApp("com.example.game");
    s->tick();
    EXPECT_EQ(ane().status(), "dialogDisplayed") << "prompted at the fifth use, " << name;
    EXPECT_FALSE(dynamic_cast<rt::SimulatedRatingPrompt&>(rater).debugMode());
  }
}

// --- notifications -------------------------------------------------------------------------

TEST_F(Services, OneDailyNotificationWithTheLatestTitleOutlivesTheRun) {
  // Taken once for all rows; the tolerance of five seconds below covers the time the rows take.
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  struct Case {
    const char* profile;  // none: the desktop
    const char* record;
  } cases[] = {{nullptr, "notifications"}, {"android-hdpi", "notifications-android-hdpi"}};
  for (auto& c : cases) {
    {
      // The inner block ends the runtime before the record is read, so what is found must have
      // been stored and not just held by that runtime.
      OwnRuntime own(c.profile);
      ane().sendLocalNotification("Come back!");
      EXPECT_EQ(ane().status(), "Notifications.init start");
      // One entry with the id 1234 may remain, so the second call replaces the first instead of
      // adding to it.
      ane().sendLocalNotification("Your client is waiting");
    }
    auto record = store().read(c.record);
    ASSERT_TRUE(record) << c.record;
    EXPECT_EQ((*record)["badge"], 1);
    ASSERT_EQ((*record)["scheduled"].size(), 1u) << c.record;
    const auto& n = (*record)["scheduled"][0];
    EXPECT_EQ(n["id"], 1234);
    EXPECT_EQ(n["title"], "Your client is waiting");
    EXPECT_EQ(n["body"], "Hello World!");
    EXPECT_NEAR(n["firstAt"].get<int64_t>(), now + 3600, 5);
    EXPECT_EQ(n["repeatEvery"], 86400);
    EXPECT_EQ(n["icon"], "flag");

    // The next run finds it, and a tap on it cancels it.
    rt::StoredNotifications next(c.record);
    next.init();
    ASSERT_EQ(next.scheduled().size(), 1u);
    EXPECT_EQ(next.scheduled()[0].title, "Your client is waiting");
  }
  usePhone("android-hdpi");
  ane().sendLocalNotification("Tap me");
  dynamic_cast<rt::StoredNotifications&>(device().notifications()).select(1234);
  tick();
  EXPECT_EQ(ane().status(), "notificationSelected::[1234]::");
  EXPECT_TRUE(device().notifications().scheduled().empty());
}

// --- alert ---------------------------------------------------------------------------------

TEST_F(Services, DesktopAlertIsZenityClosedByItsButton) {
  struct Case {
    // Exit code 0 counts as a press of OK, and 1 as a close without a button.
    int exitCode;
    const char* status;
  } cases[] = {{0, "Dialog Closed: id=0 button=OK"}, {1, "Dialog Closed: id=0 button="}};
  for (auto& c : cases) {
    std::filesystem::remove(argsOf("zenity"));
    standIn("zenity", c.exitCode);
    ane().invokeDialog("Hello <b>you</b>");
    // No tick has run since the call, so the alert is still open even if the program has already
    // ended.
    EXPECT_TRUE(device().alert().lastAlert()->open);
    EXPECT_TRUE(tickUntil([&] { return ane().status() == c.status; })) << ane().status();
    EXPECT_EQ(lines(argsOf("zenity")), (std::vector<std::string>{"--info", "--no-markup", "--title=Hello <b>you</b>",
                                                                 "--text=Hello <b>you</b>", "--ok-label=OK"}));
    EXPECT_FALSE(device().alert().lastAlert()->open);
  }
}

TEST_F(Services, AlertWithoutZenityGoesToTheLog) {
  standIn("nothing", 0);
  ane().invokeDialog("Hello");
  // The log takes the dialog's place: it reports itself as the version and counts as closed with
  // OK at the next tick.
  EXPECT_EQ(ane().status(), "Dialog Version: debug log");
  tick();
  EXPECT_EQ(ane().status(), "Dialog Closed: id=0 button=OK");
  EXPECT_TRUE(rt::traceContains("Hello"));
}

// --- camera roll ---------------------------------------------------------------------------

TEST_F(Services, CameraRollSavesTheStageOnWhiteUnderFreshNames) {
  struct Case {
    const char* profile;  // none: the desktop
    const char* alert;    // none: nothing saved
  } cases[] = {{nullptr, nullptr},
               {"windows", nullptr},
               {"android-hdpi", "Image sucessfully saved to camera roll!"},
               {"android-hdpi-zh", "图像成功保存到相册!"}};
  for (auto& c : cases) {
    OwnRuntime own(c.profile);
    auto& s = own.s;
    const char* name = c.profile ? c.profile : "desktop";
    auto square = rt::Sprite::create();
    square->graphics().beginFill(0xFF0000);
    square->graphics().drawRect(700, 0, 100, 10);  // past the stage's right edge
    square->graphics().endFill();
    s->addChild(square);
    std::filesystem::path folder;
    if (c.profile) {
      folder = rt::cameraRollFolder(c.profile);
      std::filesystem::create_directories(folder);
      // The folder already holds number 1, so new pictures must continue at 2 and 3 and leave the
      // old file as it is. The windows row gets the folder too, yet must save nothing.
      std::ofstream(folder / "IMG_0001.png") << "an older picture";
    }
    ane().SaveImageToCameraRoll();
    ane().SaveImageToCameraRoll();
    auto& roll = rt::Device::current().cameraRoll();
    auto alert = rt::Device::current().alert().lastAlert();
    if (!c.alert) {
      EXPECT_TRUE(roll.pictures().empty()) << name;
      EXPECT_FALSE(alert) << "no alert, " << name;
      EXPECT_TRUE(rt::traceContains("save image not supported on computer.")) << name;
      continue;
    }
    ASSERT_TRUE(alert) << name;
    EXPECT_EQ(alert->title, c.alert);
    EXPECT_EQ(roll.pictures(), (std::vector<std::string>{"IMG_0002.png", "IMG_0003.png"})) << name;
    EXPECT_EQ(lines(folder / "IMG_0001.png"), std::vector<std::string>{"an older picture"});
    cairo_surface_t* png = golden::readPng(folder / "IMG_0003.png");
    ASSERT_TRUE(png);
    // The size is the stage's, although the square reaches to x = 800: what lies beyond 720 is cut
    // off.
    EXPECT_EQ(cairo_image_surface_get_width(png), 720);
    EXPECT_EQ(cairo_image_surface_get_height(png), 480);
    // Nothing is drawn at (20, 400), so the white backing must show; (710, 5) falls in the 20
    // pixel strip of the square that is on the stage.
    EXPECT_EQ(golden::storedPixel(png, 20, 400), 0xFFFFFFFFu) << "white under the stage";
    EXPECT_EQ(golden::storedPixel(png, 710, 5), 0xFFFF0000u) << "the stage drawn";
    cairo_surface_destroy(png);
  }
}

TEST_F(Services, SimulatedAlertIsABoxThatAClickCloses) {
  usePhone("iphone4");
  ane().invokeDialog("Saved");
  auto box = stage->getChildByName(rt::SimulatedAlert::NAME);
  ASSERT_TRUE(box);
  auto r = box->getBounds(nullptr);
  // The click goes to the middle of the box, 30 above its lower edge, worked out from its bounds
  // and so independent of where the box is placed.
  stage->queuePointerDown(r.x + r.width / 2, r.y + r.height - 30);
  stage->queuePointerUp(r.x + r.width / 2, r.y + r.height - 30);
  tick(2);
  EXPECT_EQ(ane().status(), "Dialog Closed: id=0 button=OK");
  EXPECT_FALSE(stage->getChildByName(rt::SimulatedAlert::NAME));
}

// --- analytics and language ----------------------------------------------------------------

TEST_F(Services, FlurryStartsInItsOrder) {
  usePhone("android-tvdpi");
  ane().initFlurry("KEY");
  // One call to initFlurry produces the whole sequence. The list is compared as a whole, so the
  // order counts and an extra entry fails; the resolution line carries the simulated phone's own
  // values.
  EXPECT_EQ(device().flurry().logged(), (std::vector<std::string>{
                                            "startSession KEY",
                                            "logEvent User did something",
                                            "logEvent Screen resolution width=800 height=1280 dpi=213",
                                            "startTimedEvent User playing game",
                                            "endTimedEvent User playing game",
                                            "logError NullPointer: Attempt to use a reference to a null pointer",
                                        }));
}

// Every Chinese variant in the table loses its region, while pt-BR keeps its own, so the cut is
// not a general one.
TEST_F(Services, SystemLanguageReducesChineseToZh) {
  struct Case {
    const char* language;
    const char* expected;
  } cases[] = {{"zh-TW", "zh"}, {"zh-CN", "zh"}, {"zh-HK", "zh"},    {"zh-MO", "zh"},
               {"zh-SG", "zh"}, {"en", "en"},    {"pt-BR", "pt-BR"}, {"zh", "zh"}};
  for (auto& c : cases) {
    device().useSimulatedPhone({"test", "Linux Android", 480, 800, 240, c.language});
    EXPECT_EQ(ane().getSysLang(), c.expected) << c.language;
  }
}

}  // namespace
