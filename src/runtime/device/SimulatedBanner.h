#pragma once
// The placeholder a simulated phone draws where a banner would sit: a striped, labelled box
// of the banner's size at its rectangle, on top of the device's stage.
#include <memory>
#include <optional>

#include "runtime/device/NativeExtensions.h"

namespace rt {

class Device;
class Sprite;

class SimulatedBanner {
 public:
  explicit SimulatedBanner(Device& device) : _device(device) {}
  ~SimulatedBanner();
  SimulatedBanner(const SimulatedBanner&) = delete;
  SimulatedBanner& operator=(const SimulatedBanner&) = delete;

  /// Draws the placeholder at `r` (screen pixels), replacing an earlier one.
  void show(const AdRect& r);
  void hide();
  bool shown() const { return _shown; }
  std::optional<AdRect> rect() const { return _rect; }
  /// The rectangle without showing it (an init, a size or an origin before the show).
  void remember(const AdRect& r) { _rect = r; }

  /// Instance name of the placeholder on the stage.
  static constexpr const char* NAME = "_simulatedBanner";

 private:
  Device& _device;
  std::shared_ptr<Sprite> _box;
  std::optional<AdRect> _rect;
  bool _shown = false;
};

}  // namespace rt
