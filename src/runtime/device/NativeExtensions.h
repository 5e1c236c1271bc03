#pragma once
// The phone platforms' native advertising extensions, as the phone layer uses them: exactly
// these operations and events. Each has a desktop backend (nothing is ever fetched or shown)
// and a simulated-phone backend that keeps the state the phone layer relies on.
#include <optional>
#include <string>

#include "runtime/display/Event.h"
#include "runtime/display/Geom.h"

namespace rt {

/// Event types of the extensions. Mediation and iAd events carry their code and level (or
/// error id and text) in Event::data as "level code".
namespace AdEventType {
inline constexpr const char* AD_RECEIVED = "adReceived";
inline constexpr const char* AD_ERROR = "adError";
inline constexpr const char* AD_CLICKED = "adClicked";
}  // namespace AdEventType

/// The banner's rectangle in screen pixels.
struct AdRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const AdRect&, const AdRect&) = default;
};

/// Android's native banner-ad extension.
class BannerAdExtension : public EventDispatcher {
 public:
  virtual void setUnitId(const std::string& id) = 0;
  /// true: live ads; false: test ads.
  virtual void setAdMode(bool live) = 0;
  virtual void initAd(int x, int y, int width, int height) = 0;
  /// Shows the banner only when none is shown, and remembers the rectangle.
  virtual void showAd(int x, int y, int width, int height) = 0;
  /// Hides a shown banner and remembers that it was shown.
  virtual void deactivate() = 0;
  /// Shows the banner again at the remembered rectangle, only after a deactivate.
  virtual void restore() = 0;
  // What a reviewer or a test can see of it.
  virtual bool shown() const = 0;
  virtual std::optional<AdRect> rect() const = 0;
};

/// iOS's AdMob extension.
class AdMobExtension {
 public:
  virtual ~AdMobExtension() = default;
  virtual void setUnitId(const std::string& id) = 0;
  virtual void setTestFlag(bool test) = 0;
  virtual void setSize(int width, int height) = 0;
  virtual void setPosition(int x, int y) = 0;
  /// Positions and size as decimal texts, as the extension takes them; the answer is advisory.
  virtual bool show(const std::string& x, const std::string& y, const std::string& width, const std::string& height,
                    const std::string& unitId, bool test) = 0;
  virtual void hide() = 0;
  virtual bool shown() const = 0;
  virtual std::optional<AdRect> rect() const = 0;
};

/// iOS's ad-mediation extension. Events: the types below, each with "level code" in data.
class AdMediationExtension : public EventDispatcher {
 public:
  static constexpr const char* EVENT_TYPES[] = {"adReceived",          "adStarted",         "adFailed",
                                                "adClicked",           "adClosed",          "fullScreenPresented",
                                                "fullScreenDismissed", "browserWillAppear", "browserDidAppear",
                                                "browserWillClose",    "browserDidClose",   "share"};
  /// Starts the native side on its first call; later calls do nothing.
  virtual void start() = 0;
  virtual void initView(const std::string& appKey, int bannerType, bool expressMode) = 0;
  virtual void setOrigin(int x, int y) = 0;
  virtual void setHidden(bool hidden) = 0;
  virtual bool shown() const = 0;
  virtual std::optional<AdRect> rect() const = 0;
  /// The key and banner type of the last initView ("" and 0 before one).
  virtual std::string appKey() const = 0;
  virtual int bannerType() const = 0;
};

/// iAd. Events (all only logged by the layer) carry their texts in data.
class IAdExtension : public EventDispatcher {
 public:
  enum class Align { Top, Bottom };
  virtual bool isSupported() const = 0;
  /// Throws std::runtime_error naming what failed.
  virtual void create() = 0;
  virtual bool isAvailable() const = 0;
  virtual void createBanner(Align align, bool landscape) = 0;
  virtual void setBannerVisibility(bool visible, bool animated) = 0;
  virtual void destroyBanner() = 0;
  virtual void showInterstitial() = 0;
};

/// The PlacePlay network.
class PlacePlayExtension : public EventDispatcher {
 public:
  virtual bool isSupported() const = 0;
  /// Throws std::runtime_error naming what failed.
  virtual void create(const std::string& appId, const std::string& secondAppId) = 0;
  virtual void createBanner(const std::string& vertical, const std::string& horizontal) = 0;
};

/// The Burstly network (iOS only).
class BurstlyExtension {
 public:
  virtual ~BurstlyExtension() = default;
  virtual void init(const std::string& publisherId, const std::string& zoneId) = 0;
  virtual void displayAd() = 0;
  virtual void hideAd() = 0;
};

}  // namespace rt
