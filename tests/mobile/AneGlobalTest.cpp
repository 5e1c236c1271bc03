// The banner control on the desktop and on simulated phones.
#include <gtest/gtest.h>

#include "PhoneFixture.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/TextField.h"

namespace {

using testphone::PhoneFixture;
using Ane = PhoneFixture;

// Only the iPhone OS text leads to the iOS path; everything else in the table, Windows and Mac OS
// included, takes the Android path. The desktop message sets Windows and Mac OS apart, but not
// plain Linux.
TEST_F(Ane, DetectionByTheOperatingSystemText) {
  struct Case {
    const char* os;
    bool android;
    const char* type;
    bool desktopMessage;
  } cases[] = {{"Linux 3.0.8 Android 4.0.4", true, "", false},
               {"Linux 6.1.0-13-amd64", true, "", false},
               {"Windows 7", true, "", true},
               {"Mac OS 10.8.2", true, "", true},
               {"iPhone OS 6.1 iPod4,1", false, "iPhone", false},
               {"iPhone OS 6.1 iPad2,1", false, "iPad", false}};
  for (auto& c : cases) {
    // The iPhone rows expect no desktop message although the Mac row before them logs one, so each
    // row needs a runtime of its own.
    rt::Runtime runtime;
    rt::setTraceToStderr(false);
    auto s = rt::Stage::create();
    usePhone(c.os, 480, 800, 240);
    AneGlobal::getIns().registerStage(s);
    EXPECT_EQ(AneGlobal::getIns().isForAndroid(), c.android) << c.os;
    EXPECT_EQ(AneGlobal::getIns().devicetype(), c.type) << c.os;
    EXPECT_EQ(rt::traceContains(AneGlobal::DESKTOP_MESSAGE), c.desktopMessage) << c.os;
  }
}

// The size is 320 x 50 scaled by dpi / 160 with the fraction cut off: 213 gives 426 x 66 (from
// 66.56) and 120 gives 240 x 37 (from 37.5).
TEST_F(Ane, AndroidBannerSizeFollowsTheDensity) {
  struct Case {
    double dpi;
    int w, h;
  } cases[] = {{160, 320, 50}, {240, 480, 75}, {320, 640, 100}, {213, 426, 66}, {120, 240, 37}};
  for (auto& c : cases) {
    usePhone("Linux Android", 480, 800, c.dpi);
    ane().isForAndroid();
    ane().initAd("a0123456789abcd");
    EXPECT_EQ(ane().adWidth(), c.w) << c.dpi;
    EXPECT_EQ(ane().adHeight(), c.h) << c.dpi;
    // At 320 dpi the banner is wider than the 480 pixel screen, so its centred x is (480 - 640) /
    // 2 = -80.
    EXPECT_EQ(rt::Device::current().bannerAd().rect(), (rt::AdRect{(480 - c.w) / 2, (800 - c.h) / 2, c.w, c.h}))
        << "init at the screen's centre, " << c.dpi;
  }
}

TEST_F(Ane, IosAdMobSizeByScreenArea) {
  struct Case {
    const char* profile;
    int w, h;
  } cases[] = {{"iphone4", 320, 50}, {"iphone5", 728, 90}, {"ipad", 728, 90}};
  for (auto& c : cases) {
    usePhone(c.profile);
    ASSERT_FALSE(ane().isForAndroid());
    // Called without an id, which must leave the trace line checked after the loop.
    ane().initAd();
    EXPECT_EQ(ane().adWidth(), c.w) << c.profile;
    EXPECT_EQ(ane().adHeight(), c.h) << c.profile;
  }
  EXPECT_TRUE(rt::traceContains("缺少adID，将使用缺省值做测试用"));
}

TEST_F(Ane, ShowAdAtTheCornerOrCentred) {
  usePhone("android-hdpi");
  ane().isForAndroid();
  ane().initAd("a0123456789abcd");
  ane().showAd(false, 0, 0);
  EXPECT_EQ(rt::Device::current().shownBanner(), (rt::AdRect{0, 0, 480, 75}));
  ane().hideAd();
  rt::Device::current().useSimulatedPhone(*rt::findSimulatedProfile("android-hdpi"));
  ane().initAd("a0123456789abcd");
  ane().showAd();
  // Without arguments the banner is centred: y = (800 - 75) / 2 = 362 in whole pixels, and x = 0
  // because it fills the width.
  EXPECT_EQ(rt::Device::current().shownBanner(), (rt::AdRect{0, 362, 480, 75}));
}

TEST_F(Ane, IphonePortraitBannerStartsAtTheLeftEdge) {
  usePhone("iphone4");
  ane().isForAndroid();
  ane().setLandscapeMode(false);
  auto portrait = rt::Stage::create(320, 480);
  ane().registerStage(portrait);
  rt::Device::current().attachStage(portrait);
  ane().initAd();
  ane().showAd(false, 100, 30);
  // The x of 100 is dropped and only the y of 30 is kept.
  EXPECT_EQ(rt::Device::current().shownBanner(), (rt::AdRect{0, 30, 320, 50}));
  ane().MoGoAds(false, 100);
  // No y is given here, so the view is centred in height: (480 - 50) / 2 = 215.
  EXPECT_EQ(rt::Device::current().adMediation().rect(), (rt::AdRect{0, 215, 320, 50}));
}

TEST_F(Ane, AndroidShowHideRestoreKeepTheRectangle) {
  usePhone("android-mdpi");
  ane().isForAndroid();
  ane().initAd("a0123456789abcd");
  auto& banner = rt::Device::current().bannerAd();
  ane().showAd(false, 10, 20);
  ane().showAd(false, 50, 60);
  EXPECT_EQ(banner.rect(), (rt::AdRect{10, 20, 320, 50})) << "a second show while shown changes nothing";
  ane().restoreAd();
  EXPECT_TRUE(banner.shown());
  EXPECT_EQ(banner.rect(), (rt::AdRect{10, 20, 320, 50})) << "restore without hide changes nothing";
  ane().hideAd();
  EXPECT_FALSE(banner.shown());
  EXPECT_FALSE(stage->getChildByName(rt::SimulatedBanner::NAME));
  // The restore brings back the place of the first show, since the second one was ignored.
  ane().restoreAd();
  EXPECT_EQ(rt::Device::current().shownBanner(), (rt::AdRect{10, 20, 320, 50}));
  EXPECT_TRUE(stage->getChildByName(rt::SimulatedBanner::NAME));
  EXPECT_TRUE(rt::traceContains("==============AneGlobal.getIns().restoreAd()===============end"));
}

TEST_F(Ane, PlaceholderSitsOnTopAtTheBannersScreenRectangle) {
  usePhone("android-hdpi");
  ane().isForAndroid();
  ane().initAd("a0123456789abcd");
  ane().showAd(false, 0, 0);
  // This child is added above the placeholder; the tick must lift the placeholder back on top.
  stage->addChild(rt::Sprite::create());
  stage->tick();
  auto box = stage->getChildAt(stage->numChildren() - 1);
  EXPECT_EQ(box->name(), rt::SimulatedBanner::NAME);
  // 480 x 75 screen pixels of an 800 x 480 landscape screen over the 720 x 480 stage.
  auto r = box->getBounds(nullptr);
  // The screen's 800 pixels map to 720 stage units, so the width is 432; the height needs no
  // scaling, as both are 480 high.
  EXPECT_NEAR(r.width, 480 * 720.0 / 800, 2);
  EXPECT_NEAR(r.height, 75, 2);
}

TEST_F(Ane, MoGoAdsMarkets) {
  struct Case {
    const char* profile;
    const char* market;
    bool keyed;
    int type;
  } cases[] = {{"iphone5", "en", true, 1}, {"ipad", "cn", true, 2}, {"iphone4", "mars", false, 1}};
  for (auto& c : cases) {
    usePhone(c.profile);
    ane().isForAndroid();
    ane().MoGoAds(false, 0, 0, c.market);
    auto& view = rt::Device::current().adMediation();
    // An unknown market still sets up the view but leaves its key empty. The banner type follows
    // the device, 2 for the iPad and 1 for the iPhones.
    EXPECT_EQ(!view.appKey().empty(), c.keyed) << c.market;
    EXPECT_EQ(view.bannerType(), c.type) << c.market;
    EXPECT_EQ(ane().adPlatform(), AneGlobal::TYPE_ADSMOGO);
    EXPECT_EQ(ane().status(), "1 0") << "the ad-received event's level and code";
  }
}

TEST_F(Ane, TapOnTheOverlayHidesItAndTheBanner) {
  struct Case {
    const char* language;
    const char* message;
  } cases[] = {{"en", "Tap the screen to close Ad"},
               {"de", "Tap the screen to close Ad"},
               {"zh-CN", "轻触屏幕关闭广告"},
               {"zh-TW", "輕觸螢幕關閉廣告"}};
  for (auto& c : cases) {
    rt::Runtime runtime;
    rt::setTraceToStderr(false);
    auto s = rt::Stage::create();
    usePhone("Linux Android", 480, 800, 160, c.language);
    // Both the device and the layer must be given the row's new stage.
    rt::Device::current().attachStage(s);
    auto& a = AneGlobal::getIns();
    a.registerStage(s);
    a.isForAndroid();
    a.initAd("a0123456789abcd");
    a.showAd(true, 0, 0);
    ASSERT_TRUE(a.overlayShown()) << c.language;
    // Child 0 is the backdrop that covers the whole stage and child 1 the message; a language
    // without its own text, such as de, falls back to English.
    auto tf = std::dynamic_pointer_cast<rt::TextField>(a.overlay()->getChildAt(1));
    EXPECT_EQ(tf->text(), c.message);
    EXPECT_DOUBLE_EQ(a.overlay()->getChildAt(0)->getBounds(nullptr).width, 720);
    EXPECT_DOUBLE_EQ(a.overlay()->getChildAt(0)->getBounds(nullptr).height, 480);
    s->queuePointerDown(400, 300);
    s->queuePointerUp(400, 300);
    // Queued pointer events take effect only at the tick.
    s->tick();
    EXPECT_FALSE(a.overlayShown()) << c.language;
    EXPECT_FALSE(rt::Device::current().bannerAd().shown()) << c.language;
    EXPECT_TRUE(rt::traceContains("removeAdmobBlock"));
  }
}

// The offsets are the screen's size less the banner's: on the iPad in landscape 768 - 90 = 678 and
// 1024 - 728 = 296. Portrait swaps the two sides on iOS, while the Android row keeps the portrait
// height of 800 even in landscape.
TEST_F(Ane, PositionsAtTheBottomAndRight) {
  struct Case {
    const char* profile;
    bool landscape;
    int bottom, right;
  } cases[] = {{"ipad", true, 678, 296},
               {"ipad", false, 934, 40},
               {"iphone4", true, 270, 160},
               {"iphone4", false, 430, 0},
               {"android-hdpi", true, 800 - 75, 480 - 480}};
  for (auto& c : cases) {
    usePhone(c.profile);
    ane().isForAndroid();
    ane().initAd("a0123456789abcd");
    // A stage wider than high counts as landscape whatever the game set.
    auto s = c.landscape ? stage : rt::Stage::create(480, 720);
    ane().registerStage(s);
    ane().setLandscapeMode(c.landscape);
    EXPECT_EQ(ane().setToBottom(), c.bottom) << c.profile << c.landscape;
    EXPECT_EQ(ane().setToRight(), c.right) << c.profile << c.landscape;
  }
  ane().registerStage(stage);
  // Half of the 480 high stage maps to half of the 800 pixel high screen, that of the last phone
  // in the table.
  EXPECT_EQ(ane().setAdPosY(240), 400);
}

TEST_F(Ane, DesktopShowsNoBannerAndStartsNoIAdOrPlacePlay) {
  // A desktop without a simulated phone also takes the Android path, yet no banner may be shown on
  // it.
  ASSERT_TRUE(ane().isForAndroid());
  ane().initAd("a0123456789abcd");
  ane().showAd(true, 0, 0);
  EXPECT_FALSE(rt::Device::current().shownBanner());
  EXPECT_FALSE(stage->getChildByName(rt::SimulatedBanner::NAME));
  EXPECT_FALSE(ane().overlayShown()) << "a desktop never receives an ad";
  ane().showBannerAdTop();
  EXPECT_EQ(ane().status(), "IAd is not supported on this platform.");
  ane().PlacePlayAd();
  EXPECT_EQ(ane().status(), "PlacePlay is not supported on this platform (not android or ios!)");
}

TEST_F(Ane, StatusLineAndQuality) {
  // Logging must work before createLogUI has run; the status is then non-empty until createLogUI
  // sets it to Ready.
  ane().log("hello");
  EXPECT_FALSE(ane().status().empty());
  ane().createLogUI();
  EXPECT_EQ(ane().status(), "Ready");
  stage->addChild(rt::Sprite::create());
  ane().logToTop();
  EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1)->name(), "txtStatus");
  ane().yaoXiaolv();
  ane().setFullScreen();
  EXPECT_EQ(stage->quality(), rt::StageQuality::Low);
  // An unknown name leaves the quality alone.
  ane().setStageQuality("shiny");
  EXPECT_EQ(stage->quality(), rt::StageQuality::Low);
  ane().setStageQuality("best");
  EXPECT_EQ(stage->quality(), rt::StageQuality::Best);
}

}  // namespace
