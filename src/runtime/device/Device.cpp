// Desktop backends: a desktop has no banner networks, so nothing is ever fetched or drawn;
// the operations are accepted and forgotten, iAd and PlacePlay say they are not supported.
// Simulated-phone backends: they keep what a phone's extensions keep (shown or not, the
// remembered rectangle, deactivated) and draw a placeholder banner, answering every show
// with an ad-received event as a network with a filled ad would.
#include "runtime/device/Device.h"

#include "runtime/device/SimulatedBanner.h"
#include "runtime/device/SimulatedServices.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {

// --- desktop --------------------------------------------------------------------------------

class DesktopBannerAd : public BannerAdExtension {
 public:
  void setUnitId(const std::string&) override {}
  void setAdMode(bool) override {}
  void initAd(int, int, int, int) override {}
  void showAd(int, int, int, int) override {}
  void deactivate() override {}
  void restore() override {}
  bool shown() const override { return false; }
  std::optional<AdRect> rect() const override { return std::nullopt; }
};

class DesktopAdMob : public AdMobExtension {
 public:
  void setUnitId(const std::string&) override {}
  void setTestFlag(bool) override {}
  void setSize(int, int) override {}
  void setPosition(int, int) override {}
  bool show(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
            bool) override {
    // False tells the caller that no banner came up; the simulated phone's show() returns true
    // instead.
    return false;
  }
  void hide() override {}
  bool shown() const override { return false; }
  std::optional<AdRect> rect() const override { return std::nullopt; }
};

// Shows nothing, but keeps the key and banner type from initView() so that appKey() and
// bannerType() read back what was set, as they do on the simulated phone.
class DesktopAdMediation : public AdMediationExtension {
 public:
  void start() override {}
  void initView(const std::string& key, int type, bool) override {
    _key = key;
    _type = type;
  }
  void setOrigin(int, int) override {}
  void setHidden(bool) override {}
  bool shown() const override { return false; }
  std::optional<AdRect> rect() const override { return std::nullopt; }
  std::string appKey() const override { return _key; }
  int bannerType() const override { return _type; }

 private:
  std::string _key;
  int _type = 0;
};

class DesktopIAd : public IAdExtension {
 public:
  bool isSupported() const override { return false; }
  // create() is the one call here that fails loudly, so callers ask isSupported() first; the
  // banner calls below are silently ignored.
  void create() override { throw std::runtime_error("iAd exists only on iOS"); }
  bool isAvailable() const override { return false; }
  void createBanner(Align, bool) override {}
  void setBannerVisibility(bool, bool) override {}
  void destroyBanner() override {}
  void showInterstitial() override {}
};

class DesktopPlacePlay : public PlacePlayExtension {
 public:
  bool isSupported() const override { return false; }
  void create(const std::string&, const std::string&) override {
    throw std::runtime_error("PlacePlay exists only on Android and iOS");
  }
  void createBanner(const std::string&, const std::string&) override {}
};

// Serves both backends: useSimulatedPhone() installs this class too, so Burstly draws nothing on a
// simulated phone either.
class DesktopBurstly : public BurstlyExtension {
 public:
  void init(const std::string&, const std::string&) override {}
  void displayAd() override {}
  void hideAd() override {}
};

// --- simulated phone ------------------------------------------------------------------------

void announceReceived(EventDispatcher& d, const std::string& data = "") {
  Event e(AdEventType::AD_RECEIVED);
  e.data = data;
  d.invokeListeners(e);
}

class SimulatedBannerAd : public BannerAdExtension {
 public:
  explicit SimulatedBannerAd(Device& d) : _banner(d) {}
  void setUnitId(const std::string& id) override { _unitId = id; }
  void setAdMode(bool live) override { _live = live; }
  // Only records where the banner would go: rect() can answer from here on, while showing waits
  // for showAd().
  void initAd(int x, int y, int w, int h) override { _banner.remember({x, y, w, h}); }
  void showAd(int x, int y, int w, int h) override {
    // A call while the banner is up is dropped whole: the new rectangle is not taken and no second
    // ad-received event goes out. To move the banner, deactivate() it first.
    if (_banner.shown()) return;
    _deactivated = false;
    _banner.show({x, y, w, h});
    announceReceived(*this);
  }
  void deactivate() override {
    // Without this check, deactivating a banner that was never up would set the flag, and a later
    // restore() could bring up an ad nobody had shown.
    if (!_banner.shown()) return;
    _banner.hide();
    _deactivated = true;
  }
  void restore() override {
    // Brings back only what deactivate() took down, at the rectangle it had. The flag is cleared,
    // so a second restore() does nothing, and unlike showAd() no event is sent.
    if (!_deactivated || !_banner.rect()) return;
    _deactivated = false;
    _banner.show(*_banner.rect());
  }
  bool shown() const override { return _banner.shown(); }
  std::optional<AdRect> rect() const override { return _banner.rect(); }

 private:
  SimulatedBanner _banner;
  std::string _unitId;
  // _deactivated is true only between a deactivate() that really hid the banner and the next
  // restore() or showAd().
  bool _live = true, _deactivated = false;
};

class SimulatedAdMob : public AdMobExtension {
 public:
  explicit SimulatedAdMob(Device& d) : _banner(d) {}
  void setUnitId(const std::string&) override {}
  void setTestFlag(bool) override {}
  void setSize(int w, int h) override {
    _r.width = w;
    _r.height = h;
    // Size and position arrive in separate calls, so _r gathers both and the whole rectangle is
    // passed on each time: setSize(320, 50) and then setPosition(0, 430) leave {0, 430, 320, 50}.
    _banner.remember(_r);
  }
  void setPosition(int x, int y) override {
    _r.x = x;
    _r.y = y;
    _banner.remember(_r);
  }
  bool show(const std::string& x, const std::string& y, const std::string& w, const std::string& h, const std::string&,
            bool) override {
    // The numbers come as text. std::stoi reads leading digits and ignores the rest ("320px" gives
    // 320), and throws when there is no number at all, before the banner is touched.
    _banner.show({std::stoi(x), std::stoi(y), std::stoi(w), std::stoi(h)});
    return true;
  }
  void hide() override { _banner.hide(); }
  bool shown() const override { return _banner.shown(); }
  std::optional<AdRect> rect() const override { return _banner.rect(); }

 private:
  SimulatedBanner _banner;
  AdRect _r;
};

class SimulatedAdMediation : public AdMediationExtension {
 public:
  explicit SimulatedAdMediation(Device& d) : _banner(d) {}
  void start() override { _started = true; }
  // Fixes the banner's size but shows nothing; setOrigin() does that. Type 2 gives 728 x 90, any
  // other value 320 x 50.
  void initView(const std::string& key, int type, bool) override {
    _key = key;
    _type = type;
    // Points of the two banner types: normal and large.
    _r.width = type == 2 ? 728 : 320;
    _r.height = type == 2 ? 90 : 50;
  }
  void setOrigin(int x, int y) override {
    _r.x = x;
    _r.y = y;
    // Setting the origin is what brings the banner up, so start() and an initView() with a
    // non-zero type must come first. Otherwise the origin is only kept in _r, and setOrigin() has
    // to be called again after them. Each call that passes shows the banner at the new place and
    // announces another ad.
    if (!_started || _type == 0) return;
    _banner.show(_r);
    announceReceived(*this, "1 0");
  }
  void setHidden(bool hidden) override {
    // Unhiding reuses the banner's own rectangle and sends no event; before there is one,
    // setHidden(false) does nothing.
    if (hidden)
      _banner.hide();
    else if (_banner.rect())
      _banner.show(*_banner.rect());
  }
  bool shown() const override { return _banner.shown(); }
  std::optional<AdRect> rect() const override { return _banner.rect(); }
  std::string appKey() const override { return _key; }
  int bannerType() const override { return _type; }

 private:
  SimulatedBanner _banner;
  AdRect _r;
  std::string _key;
  int _type = 0;
  bool _started = false;
};

bool isIos(const DeviceProfile& p) {
  std::string os = p.os;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold.
  for (auto& c : os) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return os.find("ip") != std::string::npos;
}

class SimulatedIAd : public IAdExtension {
 public:
  explicit SimulatedIAd(bool ios) : _ios(ios) {}
  bool isSupported() const override { return _ios; }
  void create() override {
    if (!_ios) throw std::runtime_error("iAd exists only on iOS");
  }
  bool isAvailable() const override { return _ios; }
  void createBanner(Align, bool) override {}
  void setBannerVisibility(bool, bool) override {}
  void destroyBanner() override {}
  void showInterstitial() override {}

 private:
  bool _ios;
};

class SimulatedPlacePlay : public PlacePlayExtension {
 public:
  bool isSupported() const override { return true; }
  void create(const std::string&, const std::string&) override {}
  void createBanner(const std::string&, const std::string&) override {}
};

}  // namespace

Device::Device() : _profile(desktopProfile(Stage::DEFAULT_WIDTH, Stage::DEFAULT_HEIGHT)) { makeDesktopExtensions(); }

Device::~Device() = default;

Device& Device::current() { return Runtime::current().service<Device>(); }

// Fills every extension pointer, since the accessors dereference them unchecked. On a later call
// the old objects are destroyed, so references taken from the accessors before it dangle and
// listeners must be added again.
void Device::makeDesktopExtensions() {
  _bannerAd = std::make_unique<DesktopBannerAd>();
  _adMob = std::make_unique<DesktopAdMob>();
  _adMediation = std::make_unique<DesktopAdMediation>();
  _iAd = std::make_unique<DesktopIAd>();
  _placePlay = std::make_unique<DesktopPlacePlay>();
  _burstly = std::make_unique<DesktopBurstly>();
  _services = DeviceServices::desktop();
}

void Device::useDesktop(DeviceProfile facts) {
  _profile = std::move(facts);
  _simulated = false;
  makeDesktopExtensions();
}

void Device::useSimulatedPhone(DeviceProfile profile) {
  _profile = std::move(profile);
  _simulated = true;
  _bannerAd = std::make_unique<SimulatedBannerAd>(*this);
  _adMob = std::make_unique<SimulatedAdMob>(*this);
  _adMediation = std::make_unique<SimulatedAdMediation>(*this);
  // Reads _profile, not the parameter, which was moved from above; the profile therefore has to be
  // stored before the extensions are made.
  _iAd = std::make_unique<SimulatedIAd>(isIos(_profile));
  _placePlay = std::make_unique<SimulatedPlacePlay>();
  _burstly = std::make_unique<DesktopBurstly>();
  _services = simulatedServices(*this);
}

// Neither useDesktop() nor useSimulatedPhone() touches _stage, so a stage may be attached before
// or after switching.
void Device::attachStage(const std::shared_ptr<Stage>& stage) { _stage = stage; }

// Asks in a fixed order and the first that shows wins: with both AdMob and mediation up, AdMob's
// rectangle is returned.
std::optional<AdRect> Device::shownBanner() const {
  if (_bannerAd->shown()) return _bannerAd->rect();
  if (_adMob->shown()) return _adMob->rect();
  if (_adMediation->shown()) return _adMediation->rect();
  return std::nullopt;
}

std::optional<AdRect> Device::bannerRect() const {
  // Same order as shownBanner(), but having a rectangle is enough, so one remembered by initAd()
  // goes ahead of a mediation banner that is showing.
  for (auto r : {_bannerAd->rect(), _adMob->rect(), _adMediation->rect()})
    if (r) return r;
  return std::nullopt;
}

}  // namespace rt
