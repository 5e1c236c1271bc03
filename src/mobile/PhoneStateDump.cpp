/*
 * Takes a snapshot of the simulated phone as one JSON object, reading the device, the AneGlobal
 * and NE services and the mixer. The optional parts (banner, notifications, alert) start as null
 * and are filled only when the device has something to tell, so a replay can tell "never set up"
 * from "set up but empty". The keys keep the order written here.
 */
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
  // The rectangle of a banner now on screen wins over the one it was given; when none shows, the
  // given one is still written, with "shown" false.
  if (auto r = device.bannerRect()) {
    auto shown = device.shownBanner();
    if (shown) r = shown;
    banner = {{"shown", shown.has_value()}, {"rect", {r->x, r->y, r->width, r->height}}};
  }
  // Made an array at once, so that no scores print as [] and not as null.
  nlohmann::ordered_json scores = nlohmann::ordered_json::array();
  for (const auto& r : device.gameCenter().scores()) scores.push_back({r.id, r.value});
  nlohmann::ordered_json notifications = nullptr;
  if (device.notifications().initialised()) {
    notifications = nlohmann::ordered_json::array();
    for (const auto& n : device.notifications().scheduled())
      notifications.push_back({{"id", n.id}, {"title", n.title}, {"body", n.body}, {"repeatEvery", n.repeatEvery}});
  }
  nlohmann::ordered_json alert = nullptr;
  if (auto a = device.alert().lastAlert()) alert = {{"title", a->title}, {"open", a->open}, {"button", a->button}};
  return {{"profile", device.profile().name},
          {"isForAndroid", ane.isForAndroidFlag()},
          {"devicetype", ane.devicetype()},
          {"adPlatform", ane.adPlatform()},
          {"banner", banner},
          {"overlay", ane.overlayShown()},
          {"gamePaused", NE::getIns().gamePaused},
          {"volume", rt::Audio::masterVolume()},
          {"status", ane.status()},
          {"signedIn", device.gameCenter().isAuthenticated()},
          {"scores", scores},
          {"notifications", notifications},
          {"alert", alert},
          {"cameraRoll", device.cameraRoll().pictures()},
          {"opened", device.browser().opened()}};
}

}  // namespace PhoneStateDump
