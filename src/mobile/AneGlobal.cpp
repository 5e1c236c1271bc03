#include "mobile/AneGlobal.h"

#include <algorithm>
#include <cctype>

#include "BuildSettings.h"
#include "event/EventBroadcaster.h"
#include "event/SingleInstance.h"
#include "mobile/android/NE.h"
#include "runtime/device/Device.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace {

std::string lower(std::string s) {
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

std::string overlayMessage(const std::string& language) {
  if (language == "zh-CN") return "轻触屏幕关闭广告";
  if (language == "zh-TW") return "輕觸螢幕關閉廣告";
  return "Tap the screen to close Ad";
}

}  // namespace

AneGlobal& AneGlobal::getIns() { return rt::Runtime::current().service<AneGlobal>(); }

AneGlobal::AneGlobal() {
  claimSingleInstance<AneGlobal>("AneGlobal ins exists already");
  txtStatus = rt::TextField::create();
  txtStatus->setName("txtStatus");
}

AneGlobal::~AneGlobal() {
  destroyArrowPad();
  for (auto& o : std::initializer_list<std::shared_ptr<rt::DisplayObject>>{admobBlock, txtStatus})
    if (o && o->parent()) o->parent()->removeChild(o);
}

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

bool AneGlobal::isForAndroid() {
  detectDevice();
  NE::getIns().init();
  return _isForAndroid;
}

bool AneGlobal::isIpad() const { return lower(device().profile().os).find("ipad") != std::string::npos; }

void AneGlobal::processIosScreen() {
  auto stage = getStage();
  const bool wide = stage && stage->stageWidth() > stage->stageHeight();
  _landscapeMode = wide || _landscapeModeOverride;
  const auto& p = device().profile();
  _screenW = _landscapeMode ? p.screenResolutionY : p.screenResolutionX;
  _screenH = _landscapeMode ? p.screenResolutionX : p.screenResolutionY;
}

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

void AneGlobal::centreOnScreen(double& x, double& y) const {
  if (std::isnan(x)) x = (getScreenWidth() - _adWidth) / 2.0;
  if (std::isnan(y)) y = (getScreenHeight() - _adHeight) / 2.0;
}

// --- banners ---------------------------------------------------------------------------------

void AneGlobal::initAd(const std::string& adID, double ad_x, double ad_y) {
  setFullScreen();
  Ad_platform = TYPE_ADMOB;
  _adID = adID;
  if (_adID.empty()) {
    rt::trace(STARS + "缺少adID，将使用缺省值做测试用" + STARS);
    _adID = defaultAdmobId(_isForAndroid);
  }
  _screenDensity = device().profile().dpi / 160.0;
  if (_isForAndroid) {
    _adWidth = static_cast<int>(320 * _screenDensity);
    _adHeight = static_cast<int>(50 * _screenDensity);
    centreOnScreen(ad_x, ad_y);
    auto& banner = device().bannerAd();
    banner.setUnitId(_adID);
    banner.setAdMode(!_testMode);
    banner.initAd(static_cast<int>(ad_x), static_cast<int>(ad_y), _adWidth, _adHeight);
  } else {
    processIosScreen();
    auto& admob = device().adMob();
    admob.setUnitId(_adID);
    admob.setTestFlag(_testMode);
    const auto& p = device().profile();
    const bool small = static_cast<double>(p.screenResolutionX) * p.screenResolutionY < 614401;
    _adWidth = small ? 320 : 728;
    _adHeight = small ? 50 : 90;
    admob.setSize(_adWidth, _adHeight);
  }
}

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

void AneGlobal::setUpIAd() {
  if (init_iAd_done) return;
  init_iAd_done = true;
  Ad_platform = TYPE_IAD;
  setFullScreen();
  processIosScreen();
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

void AneGlobal::showBannerAdTop() {
  setUpIAd();
  if (_iAdReady) device().iAd().createBanner(rt::IAdExtension::Align::Top, _landscapeMode);
}

void AneGlobal::showBannerAdBottom() {
  setUpIAd();
  if (_iAdReady) device().iAd().createBanner(rt::IAdExtension::Align::Bottom, _landscapeMode);
}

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
  auto mapped = [](const std::string& s) {
    if (s == "center") return std::string("CENTER");
    if (s == "left") return std::string("LEFT");
    if (s == "right") return std::string("RIGHT");
    if (s == "top") return std::string("TOP");
    if (s == "bottom") return std::string("BOTTOM");
    return s;
  };
  log("placeplayDestroyBannerAd exec");
  net.createBanner(mapped(y), mapped(x));
  log("PlacePlay ad exec");
}

void AneGlobal::BurstlyAd(const std::string& yourPublisherID, const std::string& yourZoneID) {
  Ad_platform = TYPE_BURSTLY;
  log("BurstlyAd");
  device().burstly().init(yourPublisherID.empty() ? SNIP_BURSTLY_ID : yourPublisherID, yourZoneID);
  log("yourPublisherID");
  device().burstly().displayAd();
}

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

void AneGlobal::restoreAd(bool showAdBlock) {
  rt::trace("==============AneGlobal.getIns().restoreAd()");
  _showAdBlock = showAdBlock;
  if (_isForAndroid) {
    device().bannerAd().restore();
  } else if (Ad_platform == TYPE_ADMOB) {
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

void AneGlobal::onIgnoredAdEvent(rt::Event&) {}

void AneGlobal::onMediationEvent(rt::Event& e) {
  if (e.type == rt::AdEventType::AD_RECEIVED && _showAdBlock) showAdmobBlock();
  log(e.data);
}

// --- the overlay -----------------------------------------------------------------------------

void AneGlobal::showAdmobBlock() {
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
  tf->setMouseEnabled(false);
  tf->setPosition(50, 50);
  tf->setBoxSize(1200, 45);
  tf->setText(overlayMessage(device().profile().language));
  admobBlock->addChild(tf);
  admobBlock->addEventListener(rt::EventType::CLICK, this, &AneGlobal::onOverlayClick);
  stage->addChild(admobBlock);
}

bool AneGlobal::overlayShown() const { return admobBlock && admobBlock->visible() && admobBlock->parent(); }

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

void AneGlobal::yaoXiaolv() {
  setStageQuality("low");
  yaoXiaolvBoolean = true;
}

int AneGlobal::getScreenWidth() const { return device().profile().screenResolutionX; }

int AneGlobal::getScreenHeight() const { return device().profile().screenResolutionY; }

int AneGlobal::setAdPosY(int y) {
  auto stage = getStage();
  const double h = stage ? stage->stageHeight() : rt::Stage::DEFAULT_HEIGHT;
  return static_cast<int>(std::floor(y / h * getScreenHeight()));
}

int AneGlobal::setToBottom() {
  detectDevice();
  if (_isForAndroid) return static_cast<int>(std::floor(getScreenHeight() - _adHeight));
  processIosScreen();
  if (_devicetype == "iPad") return _landscapeMode ? 768 - 90 : 1024 - 90;
  return _landscapeMode ? 320 - 50 : 480 - 50;
}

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
  for (auto& d : dirs) {
    auto button = _arrowPad->getChildByName(d.button);
    if (!button) throw std::runtime_error(std::string("the ArrowPad artwork has no ") + d.button);
    button->setAlpha(alpha);
    // Taps arrive as clicks in this runtime, so touch and mouse input meet on one event.
    if (broadcast && multiTouchBoolean) {
      button->addEventListener(rt::EventType::CLICK, [type = std::string(d.event)](rt::Event&) {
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
  for (const char* name : {"upBtn", "downBtn", "leftBtn", "rightBtn"})
    if (auto button = _arrowPad->getChildByName(name)) button->removeAllEventListeners(rt::EventType::CLICK);
  _arrowPad.reset();
}

void AneGlobal::execArrowPad(Action, Action, Action, Action) {}
