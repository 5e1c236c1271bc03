#include "mobile/PhoneStateDump.h"

#include "mobile/AneGlobal.h"
#include "mobile/android/NE.h"
#include "runtime/device/Device.h"
#include "runtime/media/Sound.h"

namespace PhoneStateDump {

nlohmann::ordered_json deviceState() {
  auto& device = rt::Device::current();
  auto& ane = AneGlobal::getIns();
  nlohmann::ordered_json banner = nullptr;
  if (auto r = device.bannerRect()) {
    auto shown = device.shownBanner();
    if (shown) r = shown;
    banner = {{"shown", shown.has_value()}, {"rect", {r->x, r->y, r->width, r->height}}};
  }
  return {{"profile", device.profile().name},
          {"isForAndroid", ane.isForAndroidFlag()},
          {"devicetype", ane.devicetype()},
          {"adPlatform", ane.adPlatform()},
          {"banner", banner},
          {"overlay", ane.overlayShown()},
          {"gamePaused", NE::getIns().gamePaused},
          {"volume", rt::Audio::masterVolume()},
          {"status", ane.status()}};
}

}  // namespace PhoneStateDump
