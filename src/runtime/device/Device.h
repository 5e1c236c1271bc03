#pragma once
// The device the program runs on, one per runtime: its facts (a DeviceProfile), its native ad
// extensions and its device services. By default the desktop: the machine's own facts, ad
// extensions that show nothing and the desktop's services. useSimulatedPhone() turns the
// runtime into a simulated phone: the profile's facts, extensions that keep their state and
// draw a clearly marked placeholder banner on top of the attached stage where a real banner
// would sit, and the simulated phone's services.
#include <memory>

#include "runtime/device/DeviceProfile.h"
#include "runtime/device/DeviceServices.h"
#include "runtime/device/NativeExtensions.h"

namespace rt {

class Stage;

class Device {
 public:
  /// The desktop, with a screen of the default stage size until the shell says otherwise.
  Device();
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  /// The current runtime's device, made on first use.
  static Device& current();

  /// Keeps the desktop backends, with these facts (the shell knows the screen).
  void useDesktop(DeviceProfile facts);
  /// Switches to the simulated phone of `profile`: new extensions, nothing shown yet.
  void useSimulatedPhone(DeviceProfile profile);
  bool simulated() const { return _simulated; }
  const DeviceProfile& profile() const { return _profile; }

  /// The stage the simulated banners draw on (held weakly); the shells attach theirs.
  void attachStage(const std::shared_ptr<Stage>& stage);
  std::shared_ptr<Stage> stage() const { return _stage.lock(); }

  /// Keeps the device from sleeping while the program runs (the system idle mode).
  void setKeepAwake(bool on) { _keepAwake = on; }
  bool keepAwake() const { return _keepAwake; }

  BannerAdExtension& bannerAd() { return *_bannerAd; }
  AdMobExtension& adMob() { return *_adMob; }
  AdMediationExtension& adMediation() { return *_adMediation; }
  IAdExtension& iAd() { return *_iAd; }
  PlacePlayExtension& placePlay() { return *_placePlay; }
  BurstlyExtension& burstly() { return *_burstly; }
  GameCenterExtension& gameCenter() { return *_services.gameCenter; }
  RatingPromptExtension& ratingPrompt() { return *_services.ratingPrompt; }
  NotificationExtension& notifications() { return *_services.notifications; }
  AlertExtension& alert() { return *_services.alert; }
  CameraRoll& cameraRoll() { return *_services.cameraRoll; }
  FlurryExtension& flurry() { return *_services.flurry; }
  Browser& browser() { return *_services.browser; }

  /// The banner that shows now, from whichever extension shows one, in screen pixels; none
  /// on a desktop or while hidden.
  std::optional<AdRect> shownBanner() const;
  /// The last rectangle any banner extension was given, shown or not; none before one.
  std::optional<AdRect> bannerRect() const;

 private:
  void makeDesktopExtensions();
  DeviceProfile _profile;
  bool _simulated = false, _keepAwake = false;
  std::weak_ptr<Stage> _stage;
  std::unique_ptr<BannerAdExtension> _bannerAd;
  std::unique_ptr<AdMobExtension> _adMob;
  std::unique_ptr<AdMediationExtension> _adMediation;
  std::unique_ptr<IAdExtension> _iAd;
  std::unique_ptr<PlacePlayExtension> _placePlay;
  std::unique_ptr<BurstlyExtension> _burstly;
  DeviceServices _services;
};

}  // namespace rt
