#pragma once
// The outside advertisement services the kit's ad panel may show: an ad network's view and
// an ad service's click-away advertisement. Neither is linked into this edition; their
// backends are a simulated one (placeholders, for tests and the gallery) and the desktop
// one, which shows nothing. No backend ever opens a link.
#include <memory>
#include <string>

#include "runtime/display/MovieClip.h"

namespace rt {

/// The ad network's view: a clip its owner adds to the tree and unloads when done.
class AdNetworkView : public MovieClip {
 public:
  /// Stops whatever the view plays and empties it; it shows nothing afterwards.
  virtual void unloadAndStop();
  bool unloaded() const { return _unloaded; }

 private:
  bool _unloaded = false;
};

class AdServices {
 public:
  /// Width and height in pixels of the ad network's advertisement.
  static constexpr double VIEW_WIDTH = 300, VIEW_HEIGHT = 250;
  virtual ~AdServices() = default;
  /// A view of the ad network's advertisement at `address` (the caller adds it to the tree).
  virtual std::shared_ptr<AdNetworkView> networkView(const std::string& address) = 0;
  /// Shows a click-away advertisement of the ad service for the game's `account` in `holder`.
  virtual void showClickAwayAd(DisplayObjectContainer& holder, const std::string& account) = 0;
};

/// Placeholders: a 300 × 250 panel for the network's view, and a panel in the holder that
/// closes on a click for the click-away advertisement.
class SimulatedAdServices : public AdServices {
 public:
  std::shared_ptr<AdNetworkView> networkView(const std::string& address) override;
  void showClickAwayAd(DisplayObjectContainer& holder, const std::string& account) override;
  /// The addresses and accounts asked for, in order.
  std::vector<std::string> _asked;
};

/// The desktop has neither service: an empty view, and nothing in the holder.
class DesktopAdServices : public AdServices {
 public:
  std::shared_ptr<AdNetworkView> networkView(const std::string& address) override;
  void showClickAwayAd(DisplayObjectContainer& holder, const std::string& account) override;
};

/// The current runtime's ad services: the desktop backend unless setAdServices() chose another.
AdServices& adServices();
/// Replaces the current runtime's ad services.
void setAdServices(std::unique_ptr<AdServices> services);

}  // namespace rt
