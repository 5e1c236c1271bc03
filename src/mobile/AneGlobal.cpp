/*
 * Puts the mobile services behind one object: ad banners of several networks, a dark overlay that
 * hides the ad on a click, a status line, a direction pad, Game Center, store pages,
 * notifications, dialogs and saved pictures. Requests go to the current device's extensions, and
 * their answers come back as events, many of which end in the status line. Ad_platform holds the
 * network started last and _isForAndroid the result of the last platform check. hideAd and
 * restoreAd choose their target from these two, so a network must be started before it is hidden
 * or restored.
 */
#include "mobile/AneGlobal.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>

#include "BuildSettings.h"
#include "event/EventBroadcaster.h"
#include "event/SingleInstance.h"
#include "mobile/android/NE.h"
#include "runtime/device/Device.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/net/UrlVariables.h"
#include "runtime/render/BitmapDraw.h"

namespace {

std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold for bytes above 127;
  // hence the cast.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

rt::Device& device() { return rt::Device::current(); }

const std::string STARS(40, '*');

// Application keys of the mediation network by market: iPhone first, then iPad.
struct MarketKeys {
  const char* market;
  const char* iPhone;
  const char* iPad;
};
constexpr MarketKeys MARKETS[] = {{"en", SNIP_MOGO_EN_IPHONE, SNIP_MOGO_EN_IPAD},
                                  {"cn", SNIP_MOGO_CN_IPHONE, SNIP_MOGO_CN_IPAD},
                                  {"vemo", SNIP_MOGO_VEMO_IPHONE, SNIP_MOGO_VEMO_IPAD}};

// Languages other than the two Chinese ones listed get the English text.
std::string overlayMessage(const std::string& language) {
  if (language == "zh-CN") return "轻触屏幕关闭广告";
  if (language == "zh-TW") return "輕觸螢幕關閉廣告";
  return "Tap the screen to close Ad";
}

}  // namespace

// The instance belongs to the current runtime and is not a static of this class, so it shares that
// runtime's lifetime.
AneGlobal& AneGlobal::getIns() { return rt::Runtime::current().service<AneGlobal>(); }

AneGlobal::AneGlobal() {
  claimSingleInstance<AneGlobal>("AneGlobal ins exists already");
  // Created here and not in createLogUI, because log() writes to it whether or not the line is
  // ever put on screen.
  txtStatus = rt::TextField::create();
  txtStatus->setName("txtStatus");
}

AneGlobal::~AneGlobal() {
  // The pad's buttons carry listeners of their own, so it is taken down through the same path as
  // during play.
  destroyArrowPad();
  // The game may still hold the badge and the save buttons; their clicks must not reach a layer that is gone.
  if (gamecenterMc) gamecenterMc->removeEventListener(rt::EventType::CLICK, this, &AneGlobal::onBadgeClick);
  // The list holds weak references, so buttons the game has already dropped are simply passed
  // over.
  for (auto& weak : _saveButtons)
    if (auto b = weak.lock()) b->removeEventListener(rt::EventType::CLICK, this, &AneGlobal::onSaveImageClick);
  for (auto& o : std::initializer_list<std::shared_ptr<rt::DisplayObject>>{admobBlock, txtStatus})
    if (o && o->parent()) o->parent()->removeChild(o);
}

// The unit id initAd falls back on when it is given an empty one.
const char* AneGlobal::defaultAdmobId(bool android) {
  return android ? SNIP_ADMOB_TEST_ID_ANDROID : SNIP_ADMOB_TEST_ID_IOS;
}

void AneGlobal::registerStage(const std::shared_ptr<rt::Stage>& stage) { _stage = stage; }

// --- platform --------------------------------------------------------------------------------

void AneGlobal::detectDevice() {
  const std::string os = lower(device().profile().os);
  if (os.find("ip") != std::string::npos) {
    _isForAndroid = false;
    _devicetype = os.find("ipad") != std::string::npos ? "iPad" : "iPhone";
  } else if (os.find("linux") != std::string::npos) {
    _isForAndroid = true;
  } else {
    _isForAndroid = true;
    rt::trace(DESKTOP_MESSAGE);
  }
}

// More than a getter: it repeats the platform check and also starts the NE service before
// answering.
bool AneGlobal::isForAndroid() {
  detectDevice();
  NE::getIns().init();
  return _isForAndroid;
}

// Reads the profile directly, so unlike _devicetype it is right even before detectDevice has run.
bool AneGlobal::isIpad() const { return lower(device().profile().os).find("ipad") != std::string::npos; }

// Works out the orientation and the screen size that goes with it. The stage counts as landscape
// when it is wider than high or when the override is set. The profile's two numbers are then
// swapped: 640 by 960 becomes 960 by 640. Methods that read _landscapeMode depend on this having
// run.
void AneGlobal::processIosScreen() {
  auto stage = getStage();
  const bool wide = stage && stage->stageWidth() > stage->stageHeight();
  _landscapeMode = wide || _landscapeModeOverride;
  const auto& p = device().profile();
  _screenW = _landscapeMode ? p.screenResolutionY : p.screenResolutionX;
  _screenH = _landscapeMode ? p.screenResolutionX : p.screenResolutionY;
}

// Fills in a banner position the caller left open, with NaN meaning open, in points of a 1024 by
// 768 or 480 by 320 screen. An iPad held upright gets x = (768 - 728) / 2 = 20 and y = (1024 - 90)
// / 2 = 467. Needs _devicetype and _landscapeMode to be up to date.
void AneGlobal::iosDefaultPosition(double& x, double& y) const {
  const bool pad = _devicetype == "iPad";
  if (pad) {
    if (std::isnan(x)) x = _landscapeMode ? (1024 - 728) / 2 : (768 - 728) / 2;
    if (std::isnan(y)) y = _landscapeMode ? (768 - 90) / 2 : (1024 - 90) / 2;
  } else if (_landscapeMode) {
    if (std::isnan(x)) x = (480 - 320) / 2;
    if (std::isnan(y)) y = (320 - 50) / 2;
  } else {
    x = 0;  // an iPhone held upright has the banner across its whole width
    if (std::isnan(y)) y = (480 - 50) / 2;
  }
}

// The Android counterpart, in real pixels: a 640 wide banner on a 1080 wide screen gets x = 220.
// It reads _adWidth and _adHeight, so these must be set before the call.
void AneGlobal::centreOnScreen(double& x, double& y) const {
  if (std::isnan(x)) x = (getScreenWidth() - _adWidth) / 2.0;
  if (std::isnan(y)) y = (getScreenHeight() - _adHeight) / 2.0;
}

// --- banners ---------------------------------------------------------------------------------

void AneGlobal::initAd(const std::string& adID, double ad_x, double ad_y) {
  // Runs before the rest because its platform check decides both the fallback id and the branch
  // taken below.
  setFullScreen();
  Ad_platform = TYPE_ADMOB;
  _adID = adID;
  if (_adID.empty()) {
    // The message says that the ad id is missing and that a default one for testing will be used.
    rt::trace(STARS + "缺少adID，将使用缺省值做测试用" + STARS);
    _adID = defaultAdmobId(_isForAndroid);
  }
  // Android banner sizes scale with the density: 320 dpi gives a factor of 2 and a banner of 640
  // by 100 pixels.
  _screenDensity = device().profile().dpi / 160.0;
  if (_isForAndroid) {
    _adWidth = static_cast<int>(320 * _screenDensity);
    _adHeight = static_cast<int>(50 * _screenDensity);
    centreOnScreen(ad_x, ad_y);
    auto& banner = device().bannerAd();
    banner.setUnitId(_adID);
    // The two extensions take opposite flags: this one is true for real ads, while the iOS one
    // below is true for test ads.
    banner.setAdMode(!_testMode);
    banner.initAd(static_cast<int>(ad_x), static_cast<int>(ad_y), _adWidth, _adHeight);
  } else {
    processIosScreen();
    auto& admob = device().adMob();
    admob.setUnitId(_adID);
    admob.setTestFlag(_testMode);
    const auto& p = device().profile();
    // 640 by 960 is 614400 pixels and still counts as small; 768 by 1024 is 786432 and gets the
    // wide banner. The product is taken in double, so it cannot overflow an int.
    const bool small = static_cast<double>(p.screenResolutionX) * p.screenResolutionY < 614401;
    _adWidth = small ? 320 : 728;
    _adHeight = small ? 50 : 90;
    admob.setSize(_adWidth, _adHeight);
  }
}

// With ad1stRun false this only brings back the banner shown earlier, and the position is ignored.
// On a first run Android raises the overlay when the ad arrives, through onAdReceived, while iOS
// raises it at once. NaN coordinates mean a default place.
void AneGlobal::showAd(bool showAdBlock, double ad_x, double ad_y, bool ad1stRun) {
  _showAdBlock = showAdBlock;
  _ad1stRun = ad1stRun;
  if (!ad1stRun) {
    restoreAd(showAdBlock);
    return;
  }
  if (_isForAndroid) {
    centreOnScreen(ad_x, ad_y);
    auto& banner = device().bannerAd();
    // Listening before the show: an extension may answer at once (the simulated one does).
    banner.addEventListener(rt::AdEventType::AD_RECEIVED, this, &AneGlobal::onAdReceived);
    banner.addEventListener(rt::AdEventType::AD_ERROR, this, &AneGlobal::onIgnoredAdEvent);
    banner.addEventListener(rt::AdEventType::AD_CLICKED, this, &AneGlobal::onIgnoredAdEvent);
    banner.showAd(static_cast<int>(ad_x), static_cast<int>(ad_y), _adWidth, _adHeight);
  } else {
    iosDefaultPosition(ad_x, ad_y);
    auto& admob = device().adMob();
    admob.setPosition(static_cast<int>(ad_x), static_cast<int>(ad_y));
    admob.show(std::to_string(static_cast<int>(ad_x)), std::to_string(static_cast<int>(ad_y)), std::to_string(_adWidth),
               std::to_string(_adHeight), _adID, _testMode);
    if (_showAdBlock) showAdmobBlock();
  }
}

// Starts the mediation network. The keys passed in win; the market table is consulted only when
// both are empty, and an unknown market then leaves them empty. The overlay is not raised here but
// by onMediationEvent once an ad is received.
void AneGlobal::MoGoAds(bool showAdBlock, double ad_x, double ad_y, const std::string& market,
                        const std::string& iPhoneID, const std::string& iPadID) {
  try {
    _showAdBlock = showAdBlock;
    std::string phoneKey = iPhoneID, padKey = iPadID;
    if (phoneKey.empty() && padKey.empty())
      for (auto& m : MARKETS)
        if (market == m.market) {
          phoneKey = m.iPhone;
          padKey = m.iPad;
        }
    Ad_platform = TYPE_ADSMOGO;
    setFullScreen();
    processIosScreen();
    // Needs the device type from setFullScreen and the orientation from processIosScreen, so it
    // comes after both.
    iosDefaultPosition(ad_x, ad_y);
    auto& view = device().adMediation();
    view.start();
    // Listening before the view shows: an extension may answer at once (the simulated one does).
    for (const char* type : rt::AdMediationExtension::EVENT_TYPES)
      view.addEventListener(type, this, &AneGlobal::onMediationEvent);
    if (_devicetype == "iPad") {
      log("//ipad");
      view.initView(padKey, 2, false);
    } else {
      log("//iphone ipod");
      view.initView(phoneKey, 1, false);
    }
    view.setOrigin(static_cast<int>(ad_x), static_cast<int>(ad_y));
  } catch (const std::exception& e) {
    // A mediation start that fails leaves no banner; the game goes on.
    rt::trace("MoGoAds: ", e.what());
  }
}

// Runs its body once per instance. The done flag is set before the checks, so a start that fails
// is not tried again; _iAdReady turns true only after every check has passed, and the banner calls
// test it before they touch the extension.
void AneGlobal::setUpIAd() {
  if (init_iAd_done) return;
  init_iAd_done = true;
  Ad_platform = TYPE_IAD;
  setFullScreen();
  processIosScreen();
  // Must follow setFullScreen, whose platform check would set the flag again. With it false,
  // hideAd and restoreAd reach their iAd branches.
  _isForAndroid = false;
  auto& iad = device().iAd();
  if (!iad.isSupported()) {
    log("IAd is not supported on this platform.");
    return;
  }
  log("initializing iAd...");
  try {
    iad.create();
  } catch (const std::exception& e) {
    log(std::string("ERROR:") + e.what());
    return;
  }
  log("IAd Initialized.");
  log("Checking os level support...");
  if (!iad.isAvailable()) {
    log("this ios version doesn't have iAd extension.");
    return;
  }
  log("iAd is ready.");
  _iAdReady = true;
  static constexpr const char* IAD_EVENTS[] = {
      "bannerActionBegin",  "bannerActionFinished",    "bannerLoaded",
      "bannerFailed",       "interstitialActionBegin", "interstitialActionFinished",
      "interstitialLoaded", "interstitialUnloaded",    "interstitialFailed"};
  for (const char* type : IAD_EVENTS)
    iad.addEventListener(type, rt::ListenerKey{this, type}, [this, type = std::string(type)](rt::Event& e) {
      const std::map<std::string, std::string> texts = {
          {"bannerActionBegin", "banner action begin, will leave?" + e.data},
          {"bannerActionFinished", "banner action end."},
          {"bannerLoaded", "banner ad loaded."},
          {"bannerFailed", "banner ad failed, code=" + e.data},
          {"interstitialActionBegin", "interstitial action begin, will leave?" + e.data},
          {"interstitialActionFinished", "interstitial action end."},
          {"interstitialLoaded", "interstitial loaded."},
          {"interstitialUnloaded", "interstitial unloaded."},
          {"interstitialFailed", "interstitial failed, code=" + e.data}};
      log(texts.at(type));
    });
}

// The first call also sets up iAd; if that failed, this and later calls create nothing.
void AneGlobal::showBannerAdTop() {
  setUpIAd();
  if (_iAdReady) device().iAd().createBanner(rt::IAdExtension::Align::Top, _landscapeMode);
}

void AneGlobal::showBannerAdBottom() {
  setUpIAd();
  if (_iAdReady) device().iAd().createBanner(rt::IAdExtension::Align::Bottom, _landscapeMode);
}

// The status line changes even when iAd is not ready; only the extension call depends on
// _iAdReady.
void AneGlobal::bannerVisibilityOn() {
  log("set visibility on.");
  if (_iAdReady) device().iAd().setBannerVisibility(true, true);
}

void AneGlobal::bannerVisibilityOff() {
  log("set visibility off.");
  if (_iAdReady) device().iAd().setBannerVisibility(false, true);
}

void AneGlobal::destroyBannerAd() {
  log("destroying banner.");
  if (_iAdReady) device().iAd().destroyBanner();
}

void AneGlobal::showInterstitital() {
  log("showing interstitial...");
  if (_iAdReady) device().iAd().showInterstitial();
}

// Creates a PlacePlay banner at a place given in words, such as "center" and "bottom". An empty id
// selects the one from the build settings. Failures end in the status line and leave no banner.
void AneGlobal::PlacePlayAd(const std::string& x, const std::string& y, const std::string& id) {
  Ad_platform = TYPE_PLACEPLAY;
  setFullScreen();
  auto& net = device().placePlay();
  if (!net.isSupported()) {
    log("PlacePlay is not supported on this platform (not android or ios!)");
    return;
  }
  log("Init PlacePlay...");
  std::string appId = id.empty() ? SNIP_PLACEPLAY_ID : id;
  // Test mode overrides an id the caller passed as well as the built-in one.
  if (_testMode) appId = "0";
  try {
    net.create(appId, appId);
  } catch (const std::exception& e) {
    log(std::string("Failed create:") + e.what());
    return;
  }
  static constexpr std::pair<const char*, const char*> EVENTS[] = {{"adFailed", "Ad failed!"},
                                                                   {"adLoaded", "Ad loaded!"},
                                                                   {"willLeaveApplication", "Leaving app for ad!"},
                                                                   {"modalDismissed", "modal dismissed."},
                                                                   {"modalPresented", "modal shown!"}};
  for (auto [type, text] : EVENTS)
    net.addEventListener(type, rt::ListenerKey{this, type},
                         [this, text = std::string(text)](rt::Event&) { log(text); });
  log("ready.");
  // Turns the lower-case words into the extension's constants; other text goes through unchanged,
  // so "BOTTOM" works as well.
  auto mapped = [](const std::string& s) {
    if (s == "center") return std::string("CENTER");
    if (s == "left") return std::string("LEFT");
    if (s == "right") return std::string("RIGHT");
    if (s == "top") return std::string("TOP");
    if (s == "bottom") return std::string("BOTTOM");
    return s;
  };
  log("placeplayDestroyBannerAd exec");
  // The vertical place goes first here, the reverse of this method's own parameter order.
  net.createBanner(mapped(y), mapped(x));
  log("PlacePlay ad exec");
}

// An empty publisher id selects the one from the build settings; the zone id is passed on as it
// is.
void AneGlobal::BurstlyAd(const std::string& yourPublisherID, const std::string& yourZoneID) {
  Ad_platform = TYPE_BURSTLY;
  log("BurstlyAd");
  device().burstly().init(yourPublisherID.empty() ? SNIP_BURSTLY_ID : yourPublisherID, yourZoneID);
  log("yourPublisherID");
  device().burstly().displayAd();
}

// Hides the overlay together with the banner. On Android the banner extension is used whatever
// Ad_platform says; elsewhere Ad_platform picks the network.
void AneGlobal::hideAd() {
  if (admobBlock && admobBlock->visible()) admobBlock->setVisible(false);
  if (_isForAndroid) {
    device().bannerAd().deactivate();
  } else if (Ad_platform == TYPE_ADMOB) {
    device().adMob().hide();
  } else if (Ad_platform == TYPE_ADSMOGO) {
    device().adMediation().setHidden(true);
  } else if (Ad_platform == TYPE_IAD) {
    bannerVisibilityOff();
  } else if (Ad_platform == TYPE_BURSTLY) {
    device().burstly().hideAd();
  }
}

// The reverse of hideAd, with the same choice of network. The overlay comes back only if
// showAdBlock asks for it, and that answer also replaces the stored one, which later ad events
// consult.
void AneGlobal::restoreAd(bool showAdBlock) {
  rt::trace("==============AneGlobal.getIns().restoreAd()");
  _showAdBlock = showAdBlock;
  if (_isForAndroid) {
    device().bannerAd().restore();
  } else if (Ad_platform == TYPE_ADMOB) {
    // AdMob is shown again at its last rectangle; when it reports none, the banner goes to the top
    // left corner at the size initAd chose.
    auto r = device().adMob().rect().value_or(rt::AdRect{0, 0, _adWidth, _adHeight});
    device().adMob().show(std::to_string(r.x), std::to_string(r.y), std::to_string(r.width), std::to_string(r.height),
                          _adID, _testMode);
  } else if (Ad_platform == TYPE_ADSMOGO) {
    device().adMediation().setHidden(false);
  } else if (Ad_platform == TYPE_IAD) {
    bannerVisibilityOn();
  } else if (Ad_platform == TYPE_BURSTLY) {
    device().burstly().displayAd();
  }
  if (_showAdBlock) {
    showAdmobBlock();
    log("restore admob block");
  }
  rt::trace("==============AneGlobal.getIns().restoreAd()===============end");
}

void AneGlobal::onAdReceived(rt::Event&) {
  if (_showAdBlock) showAdmobBlock();
}

// Ad errors and clicks change neither the overlay nor the status line.
void AneGlobal::onIgnoredAdEvent(rt::Event&) {}

// The listener covers all mediation events: a received ad may raise the overlay, and each event's
// data goes to the status line.
void AneGlobal::onMediationEvent(rt::Event& e) {
  if (e.type == rt::AdEventType::AD_RECEIVED && _showAdBlock) showAdmobBlock();
  log(e.data);
}

// --- the overlay -----------------------------------------------------------------------------

void AneGlobal::showAdmobBlock() {
  // The overlay is built once and then only shown and hidden, so its shade keeps the stage size
  // and its text the language of the first showing.
  if (admobBlock) {
    admobBlock->setVisible(true);
    return;
  }
  auto stage = getStage();
  if (!stage) return;
  admobBlock = rt::Sprite::create();
  admobBlock->setName(OVERLAY_NAME);
  auto shade = rt::Shape::create();
  shade->graphics().beginFill(0x000000, 0.7);
  shade->graphics().drawRect(0, 0, stage->stageWidth(), stage->stageHeight());
  shade->graphics().endFill();
  shade->setCacheAsBitmap(true);
  admobBlock->addChild(shade);
  tf = rt::TextField::create();
  rt::TextFormat f;
  f.size = 30;
  f.color = 16777215;
  tf->setDefaultTextFormat(f);
  tf->setSelectable(false);
  // Keeps the text from becoming the target of the click, which is meant for the overlay around
  // it.
  tf->setMouseEnabled(false);
  tf->setPosition(50, 50);
  tf->setBoxSize(1200, 45);
  tf->setText(overlayMessage(device().profile().language));
  admobBlock->addChild(tf);
  admobBlock->addEventListener(rt::EventType::CLICK, this, &AneGlobal::onOverlayClick);
  stage->addChild(admobBlock);
}

// Being visible is not enough: an overlay taken off its parent does not count as shown.
bool AneGlobal::overlayShown() const { return admobBlock && admobBlock->visible() && admobBlock->parent(); }

// One click closes both the overlay and the ad beneath it; restoreAd can bring them back.
void AneGlobal::onOverlayClick(rt::Event&) {
  admobBlock->setVisible(false);
  hideAd();
  rt::trace("removeAdmobBlock");
}

// --- screen ----------------------------------------------------------------------------------

void AneGlobal::setFullScreen() {
  // Exact fit is how every shell of ours draws the stage: stretched over the whole screen.
  if (auto stage = getStage(); stage && !yaoXiaolvBoolean) stage->setQuality(rt::StageQuality::Medium);
  if (_keepAwake) device().setKeepAwake(true);
  detectDevice();
}

// An unknown quality name leaves the stage as it is.
void AneGlobal::setStageQuality(const std::string& quality) {
  auto stage = getStage();
  if (!stage) return;
  if (quality == "low")
    stage->setQuality(rt::StageQuality::Low);
  else if (quality == "medium")
    stage->setQuality(rt::StageQuality::Medium);
  else if (quality == "high")
    stage->setQuality(rt::StageQuality::High);
  else if (quality == "best")
    stage->setQuality(rt::StageQuality::Best);
}

void AneGlobal::quJuchi() { setStageQuality("medium"); }

// The flag makes setFullScreen leave the quality alone; without it the next ad setup would raise
// it to medium again.
void AneGlobal::yaoXiaolv() {
  setStageQuality("low");
  yaoXiaolvBoolean = true;
}

// The profile's own width, not swapped for landscape as _screenW is.
int AneGlobal::getScreenWidth() const { return device().profile().screenResolutionX; }

int AneGlobal::getScreenHeight() const { return device().profile().screenResolutionY; }

// Converts a height on the stage to screen pixels: y = 400 on a stage 800 high with a screen 1600
// high gives 800. Dividing by a double keeps the fraction until the final rounding down.
int AneGlobal::setAdPosY(int y) {
  auto stage = getStage();
  const double h = stage ? stage->stageHeight() : rt::Stage::DEFAULT_HEIGHT;
  return static_cast<int>(std::floor(y / h * getScreenHeight()));
}

// The y that puts a banner at the lower edge. Android subtracts the banner height that initAd
// computed, so call that first. iOS uses fixed sizes in points: 934 or 678 on an iPad, 430 or 270
// on an iPhone, upright first.
int AneGlobal::setToBottom() {
  detectDevice();
  if (_isForAndroid) return static_cast<int>(std::floor(getScreenHeight() - _adHeight));
  processIosScreen();
  if (_devicetype == "iPad") return _landscapeMode ? 768 - 90 : 1024 - 90;
  return _landscapeMode ? 320 - 50 : 480 - 50;
}

// The x for the right edge, by the same rules: 40 or 296 on an iPad, 0 or 160 on an iPhone,
// upright first.
int AneGlobal::setToRight() {
  detectDevice();
  if (_isForAndroid) return static_cast<int>(std::floor(getScreenWidth() - _adWidth));
  processIosScreen();
  if (_devicetype == "iPad") return _landscapeMode ? 1024 - 728 : 768 - 728;
  return _landscapeMode ? 480 - 320 : 0;
}

// --- status line -----------------------------------------------------------------------------

void AneGlobal::createLogUI(const std::shared_ptr<rt::DisplayObjectContainer>& container) {
  std::shared_ptr<rt::DisplayObjectContainer> into = container;
  if (!into) into = getStage();
  if (!into) return;
  rt::TextFormat f;
  f.font = "Arial";
  f.size = 25;
  f.color = 65280;
  txtStatus->setDefaultTextFormat(f);
  auto stage = getStage();
  txtStatus->setBoxSize(stage ? stage->stageWidth() : rt::Stage::DEFAULT_WIDTH, 40);
  txtStatus->setWordWrap(true);
  txtStatus->setSelectable(false);
  txtStatus->setY(10);
  txtStatus->setText("Ready");
  into->addChild(txtStatus);
  _createLogUIBoolean = true;
}

void AneGlobal::log(const std::string& msg) { txtStatus->setText(msg); }

// Moves the line above its siblings, where the last child index is the topmost. Before createLogUI
// has run there is nothing to move.
void AneGlobal::logToTop() {
  if (!_createLogUIBoolean) return;
  if (auto parent = txtStatus->parent()) parent->setChildIndex(txtStatus, parent->numChildren() - 1);
}

std::string AneGlobal::status() const { return txtStatus->text(); }

// --- direction pad ---------------------------------------------------------------------------

void AneGlobal::initArrowPad(double x, double y, double scale, bool broadcast, Action ane_moveUp, Action ane_moveDown,
                             Action ane_moveLeft, Action ane_moveRight, double alpha, bool multiTouchBoolean) {
  destroyArrowPad();
  auto stage = getStage();
  if (!stage) return;
  _arrowPad = rt::symbols().create(ARROW_PAD_NAME);
  _arrowPad->setName(ARROW_PAD_NAME);
  _arrowPad->setPosition(x, y);
  _arrowPad->setScale(scale);
  _arrowPadTouch = multiTouchBoolean;
  // Broadcasting pads announce their direction on the bus instead of calling actions: the
  // direction event types exist for this, and a game can listen there.
  struct Direction {
    const char* button;
    Action action;
    const char* event;
  };
  const Direction dirs[] = {{"upBtn", std::move(ane_moveUp), GlobalEvent::TAVO_UP},
                            {"downBtn", std::move(ane_moveDown), GlobalEvent::TAVO_DOWN},
                            {"leftBtn", std::move(ane_moveLeft), GlobalEvent::TAVO_LEFT},
                            {"rightBtn", std::move(ane_moveRight), GlobalEvent::TAVO_RIGHT}};
  // Broadcasting needs multiTouchBoolean as well; with broadcast alone the actions are used, and a
  // direction with an empty action gets no listener, since calling an empty function would throw.
  for (auto& d : dirs) {
    auto button = _arrowPad->getChildByName(d.button);
    // The pad is not on the stage yet at this point, so artwork that lacks a button never shows
    // half wired.
    if (!button) throw std::runtime_error(std::string("the ArrowPad artwork has no ") + d.button);
    button->setAlpha(alpha);
    // Taps arrive as clicks in this runtime, so touch and mouse input meet on one event.
    if (broadcast && multiTouchBoolean) {
      button->addEventListener(rt::EventType::CLICK, [type = std::string(d.event)](rt::Event&) {
        // A new event for each click; the handler owns its copy of the type text.
        GlobalEvent e(type);
        EventBroadcaster::getIns().dispatchEvent(e);
      });
    } else if (d.action) {
      button->addEventListener(rt::EventType::CLICK, [action = d.action](rt::Event&) { action(); });
    }
  }
  stage->addChild(_arrowPad);
}

void AneGlobal::destroyArrowPad() {
  if (!_arrowPad) return;
  if (auto parent = _arrowPad->parent()) parent->removeChild(_arrowPad);
  // Removes the click listeners of the buttons, including ones added from outside, so a pad that
  // someone still holds stops sending directions.
  for (const char* name : {"upBtn", "downBtn", "leftBtn", "rightBtn"})
    if (auto button = _arrowPad->getChildByName(name)) button->removeAllEventListeners(rt::EventType::CLICK);
  _arrowPad.reset();
}

void AneGlobal::execArrowPad(Action, Action, Action, Action) {}

// --- device services -------------------------------------------------------------------------

const char* const AneGlobal::DEVELOPER_NAME = SNIP_PLAY_DEVELOPER_NAME;

namespace {

std::string yesNo(bool b) { return b ? "true" : "false"; }

// Written to the debug log and the status line both.
void logBoth(AneGlobal& ane, const std::string& text) {
  rt::trace(text);
  ane.log(text);
}

}  // namespace

// Stores the ids, then goes through support, creation and availability, stopping with a status
// text at the first failure. The ids are kept even then. Signing in is only started here; its
// result arrives in onGameCenterEvent.
void AneGlobal::initGameCenter(const std::string& leaderboardID, const std::string& achievementID) {
  leaderboard_id = leaderboardID;
  achievement_id = achievementID;
  auto& gc = device().gameCenter();
  if (!gc.isSupported()) {
    log("GameCenter is not supported on this platform.");
    return;
  }
  log("initializing GameCenter...");
  try {
    gc.create(getStage());
  } catch (const std::exception& e) {
    log(std::string("ERROR:") + e.what());
    return;
  }
  log("GameCenter Initialized.");
  log("Checking os level support...");
  if (!gc.isAvailable()) {
    log("this ios version doesn't have gameCenter.");
    return;
  }
  log("Game Center is ready.");
  _gameCenterReady = true;
  // The listeners go on before the sign-in starts, so that its answer cannot be missed.
  for (const char* type : rt::GameCenterEventType::ALL) gc.addEventListener(type, this, &AneGlobal::onGameCenterEvent);
  log("try auth user.");
  gc.authenticateLocalPlayer();
  log("waiting for auth...");
}

void AneGlobal::onGameCenterEvent(rt::Event& event) {
  namespace T = rt::GameCenterEventType;
  // The cast holds because this handler is registered only for Game Center event types; do not
  // attach it to others.
  const auto& e = static_cast<const rt::GameCenterEvent&>(event);
  auto& gc = device().gameCenter();
  const std::string& t = e.type;
  if (t == T::AUTH_SUCCEEDED) {
    log("Auth succeeded!");
    log("auth player:" + gc.playerAlias() + "=" + gc.playerID() + ",underage?" + yesNo(gc.playerUnderAge()));
  } else if (t == T::AUTH_FAILED) {
    log("Auth failed:" + e.message);
  } else if (t == T::ACHIEVEMENTS_VIEW_OPENED || t == T::LEADERBOARD_VIEW_OPENED) {
    log("gamecenter view opened.");
  } else if (t == T::ACHIEVEMENTS_VIEW_CLOSED || t == T::LEADERBOARD_VIEW_CLOSED) {
    log("gamecenter view closed.");
  } else if (t == T::ACHIEVEMENT_REPORT_SUCCEEDED) {
    log("achievement report success:" + e.achievementID);
  } else if (t == T::ACHIEVEMENT_REPORT_FAILED) {
    log("achievement report failed:msg=" + e.message + ",cd=" + std::to_string(e.errorID) + ",ach=" + e.achievementID);
  } else if (t == T::SCORE_REPORT_SUCCEEDED) {
    log("score report success:" + std::to_string(e.score) + "/" + e.category);
  } else if (t == T::SCORE_REPORT_FAILED) {
    log("score report failed:msg=" + e.message + ",cd=" + std::to_string(e.errorID) +
        ",scr=" + std::to_string(e.score) + ",cat=" + e.category);
  } else if (t == T::RESET_FAILED) {
    log("failed to reset:" + e.message);
  }
}

// The gate before the Game Center requests. It fails without a word when initGameCenter never got
// ready, and with a status text when the player is not signed in.
bool AneGlobal::gameCenterSignedIn() {
  if (!_gameCenterReady) return false;
  if (!device().gameCenter().isAuthenticated()) {
    log("not logged in!");
    return false;
  }
  return true;
}

// On Android the score goes only to the log and the status line. Elsewhere it must pass the
// sign-in gate first, so an unsent score is not logged as reported.
void AneGlobal::reportScore(int64_t score) {
  if (!_isForAndroid) {
    if (!gameCenterSignedIn()) return;
    device().gameCenter().reportScore(score, leaderboard_id);
  }
  logBoth(*this, "################# GameCenter ################### Report Score- " + std::to_string(score));
}

void AneGlobal::reportAchievement() {
  if (gameCenterSignedIn()) device().gameCenter().reportAchievement(achievement_id, 100);
}

void AneGlobal::showLeaderboard() {
  if (gameCenterSignedIn()) device().gameCenter().showLeaderboard(leaderboard_id);
}

void AneGlobal::showAchievements() {
  if (!gameCenterSignedIn()) return;
  log("showing achievements...");
  try {
    device().gameCenter().showAchievements();
  } catch (const rt::ExtensionError& e) {
    // Only extension errors are caught here; other exceptions go on to the caller.
    log(std::string("ERR showachievements:") + e.what() + "/" + e.name() + "/" + std::to_string(e.errorID()));
  }
}

void AneGlobal::resetAchievements() {
  if (gameCenterSignedIn()) device().gameCenter().resetAchievements();
}

// Returns the same badge each time, built on the first call. Its visibility is set anew on each
// call, since the badge is hidden on Android.
std::shared_ptr<rt::MovieClip> AneGlobal::getGamecenterBadge() {
  logBoth(*this, "################# Got Gamecenter Badge ###################");
  if (!gamecenterMc) {
    gamecenterMc = rt::symbols().create(GAMECENTER_MC);
    gamecenterMc->setScale(0.8);
    gamecenterMc->setButtonMode(true);
    gamecenterMc->addEventListener(rt::EventType::CLICK, this, &AneGlobal::onBadgeClick);
  }
  detectDevice();
  gamecenterMc->setVisible(!_isForAndroid);
  return gamecenterMc;
}

void AneGlobal::onBadgeClick(rt::Event&) {
  logBoth(*this, "################# Show GameCenter ###################");
  // An empty leaderboard id means initGameCenter was not given one, so there is nothing to open;
  // showLeaderboard still checks the sign-in itself.
  if (!_isForAndroid && !leaderboard_id.empty()) showLeaderboard();
}

void AneGlobal::openStorePage(const std::string& address) { device().browser().navigateToURL(address); }

// On Android arg names the developer and backdoor is ignored; elsewhere arg is ignored and
// backdoor picks the second artist page. The platform is the one found by the last check, as this
// method makes none.
void AneGlobal::moreGames(const std::string& arg, bool backdoor) {
  // The developer name is only ever the page's "id" value, never more of the address.
  if (_isForAndroid)
    openStorePage(std::string(SNIP_PLAY_DEVELOPER_PAGE) + "?id=" + rt::urlEncode(arg));
  else
    openStorePage(backdoor ? SNIP_APP_STORE_ARTIST_PAGE_2 : SNIP_APP_STORE_ARTIST_PAGE);
}

void AneGlobal::getApp(const std::string& arg) {
  // all_of is true for an empty text, so emptiness needs its own test. The id is appended straight
  // to the address, and digits cannot alter the rest of it.
  if (arg.empty() || !std::all_of(arg.begin(), arg.end(), [](unsigned char c) { return std::isdigit(c); })) {
    rt::trace("getApp: not a numeric App Store id, nothing opened:", arg);
    return;
  }
  openStorePage(SNIP_APP_STORE_APP_PAGE + arg);
}

void AneGlobal::rateApp(const std::string& arg) {
  try {
    auto& rater = device().ratingPrompt();
    rater.init();
    log("ApplicationRater Supported: " + yesNo(rater.isSupported()));
    log("ApplicationRater Version: " + rater.version());
    log("ApplicationRater State: " + rater.state());
    if (!rater.isSupported()) return;
    rater.setSignificantEventsUntilPrompt(5);
    for (const char* type : rt::RatingEventType::ALL) rater.addEventListener(type, this, &AneGlobal::onRatingEvent);
    // The Android id is the one passed in with "air." before it: "com.x" becomes "air.com.x".
    rater.setApplicationID(_isForAndroid ? "air." + arg : arg);
    // Debug mode prompts at every launch whatever the count: only for test builds.
    rater.setDebugMode(_testMode);
    // Comes last, after the count, listeners, id and debug mode are set, so that the launch is
    // counted under these settings.
    rater.applicationLaunched();
  } catch (const std::exception& e) {
    log(std::string("ERROR::") + e.what());
  }
}

void AneGlobal::onRatingEvent(rt::Event& e) { log(e.type); }

// Replaces whatever was pending with one notification carrying txt. The set-up runs on the first
// call only, and its flag is set beforehand, so a failed set-up is logged and not repeated.
void AneGlobal::sendLocalNotification(const std::string& txt) {
  auto& notes = device().notifications();
  if (!sendLocalNotification_runOnce) {
    sendLocalNotification_runOnce = true;
    log("Notifications.init start");
    try {
      notes.init();
      notes.addEventListener(rt::NotificationEventType::DISPLAYED, this, &AneGlobal::onNotificationDisplayed);
      notes.addEventListener(rt::NotificationEventType::SELECTED, this, &AneGlobal::onNotificationSelected);
    } catch (const std::exception& e) {
      log(std::string("ERROR:") + e.what());
    }
  }
  try {
    // Cancelling first keeps repeated calls from piling up notifications.
    notes.cancelAll();
    notes.setBadgeNumber(1);
    constexpr int64_t HOUR = 3600, DAY = 24 * HOUR;
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The time handed over is in seconds since the epoch, one hour (3600) ahead of now; DAY is
    // 86400 seconds.
    notes.notify(NOTIFICATION_ID, {NOTIFICATION_ID, txt, "Hello World!", now + HOUR, DAY, "flag"});
  } catch (const std::exception& e) {
    log(std::string("ERROR") + e.what());
  }
}

void AneGlobal::onNotificationDisplayed(rt::Event&) {}

void AneGlobal::onNotificationSelected(rt::Event& event) {
  // The handler is registered only for the SELECTED notification type, which this cast relies on.
  const auto& e = static_cast<const rt::NotificationEvent&>(event);
  log(e.type + "::[" + std::to_string(e.id) + "]::" + e.data);
  device().notifications().cancel(e.id);
}

// Sets the dialog extension up on the first call only, then shows txt with a single OK button. The
// answer arrives later in onDialogClosed, so the call does not report which button was pressed.
void AneGlobal::invokeDialog(const std::string& txt) {
  auto& alert = device().alert();
  if (!invokeDialog_runOnce) {
    invokeDialog_runOnce = true;
    try {
      alert.init();
      log("Dialog Supported: " + yesNo(alert.isSupported()));
      log("Dialog Version: " + alert.version());
      alert.addEventListener(rt::AlertEventType::CLOSED, this, &AneGlobal::onDialogClosed);
    } catch (const std::exception& e) {
      log(std::string("ERROR::") + e.what());
    }
  }
  alert.showAlertDialog(0, txt, "", "OK");
}

void AneGlobal::onDialogClosed(rt::Event& event) {
  const auto& e = static_cast<const rt::AlertEvent&>(event);
  log("Dialog Closed: id=" + std::to_string(e.id) + " button=" + e.button);
}

// Draws the whole stage into a picture, stores it in the camera roll and confirms with a dialog in
// the device's language. The event is not used, so the method can be called directly with a null
// pointer. A failure is only logged, with no dialog.
void AneGlobal::SaveImageToCameraRoll(rt::Event*) {
  auto& roll = device().cameraRoll();
  if (!roll.supportsAddBitmapData()) {
    rt::trace("save image not supported on computer.");
    return;
  }
  auto stage = getStage();
  if (!stage) return;
  const int w = static_cast<int>(stage->stageWidth()), h = static_cast<int>(stage->stageHeight());
  try {
    // Opaque and white to begin with, so parts of the stage where nothing is drawn come out white.
    rt::BitmapData picture(w, h, false, 0xFFFFFFFF);
    rt::drawIntoBitmap(picture, *stage, {}, {}, rt::BlendMode::Normal, rt::Rect{0, 0, double(w), double(h)});
    roll.addBitmapData(picture);
  } catch (const std::exception& e) {
    rt::trace("SaveImageToCameraRoll:", e.what());
    return;
  }
  const std::string& language = device().profile().language;
  if (language == "zh-CN")
    invokeDialog("图像成功保存到相册!");
  else if (language == "zh-TW")
    invokeDialog("圖像成功保存到相冊!");
  else
    invokeDialog("Image sucessfully saved to camera roll!");
}

// Makes the button once and then returns the same one, already wired to save the picture on a
// click.
std::shared_ptr<rt::MovieClip> AneGlobal::getSaveImgBtn() {
  if (saveImgBtn) return saveImgBtn;
  saveImgBtn = rt::symbols().create(SAVE_IMAGE_BTN);
  saveImgBtn->gotoAndStop("out");
  // The button owns its listeners, so a shared pointer captured in them would keep the button
  // alive for good.
  std::weak_ptr<rt::MovieClip> weak = saveImgBtn;
  for (auto [type, label] : {std::pair{rt::EventType::ROLL_OVER, "over"}, std::pair{rt::EventType::ROLL_OUT, "out"}})
    saveImgBtn->addEventListener(type, [weak, frame = std::string(label)](rt::Event&) {
      if (auto b = weak.lock()) b->gotoAndStop(frame);
    });
  enableSaveImage(saveImgBtn);
  return saveImgBtn;
}

// Makes a display object of the game save the picture when clicked. Only a weak reference is kept,
// so the game still decides how long the object lives; the destructor uses it to remove the
// listener.
void AneGlobal::enableSaveImage(const std::shared_ptr<rt::DisplayObject>& btn) {
  if (!btn) return;
  btn->setButtonMode(true);
  btn->addEventListener(rt::EventType::CLICK, this, &AneGlobal::onSaveImageClick);
  _saveButtons.push_back(btn);
}

void AneGlobal::onSaveImageClick(rt::Event& e) { SaveImageToCameraRoll(&e); }

void AneGlobal::initFlurry(const std::string& id) {
  auto& flurry = device().flurry();
  const auto& p = device().profile();
  // The session is opened before the events that are logged to it.
  flurry.startSession(id);
  flurry.logEvent("User did something");
  // The stream writes a dpi of 160 as "160"; std::to_string would add six decimals to a floating
  // value.
  flurry.logEvent("Screen resolution", {{"width", std::to_string(getScreenWidth())},
                                        {"height", std::to_string(getScreenHeight())},
                                        {"dpi", (std::ostringstream() << p.dpi).str()}});
  flurry.startTimedEvent("User playing game");
  flurry.endTimedEvent("User playing game");
  flurry.logError("NullPointer", "Attempt to use a reference to a null pointer");
}

// The five listed Chinese regions come back as plain "zh"; other codes are returned unchanged,
// region included, so "en-US" stays "en-US".
std::string AneGlobal::getSysLang() const {
  const std::string& language = device().profile().language;
  for (const char* zh : {"zh-HK", "zh-MO", "zh-SG", "zh-CN", "zh-TW"})
    if (language == zh) return "zh";
  return language;
}
