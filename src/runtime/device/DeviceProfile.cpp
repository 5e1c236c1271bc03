/*
 * Supplies device facts: a fixed table of devices to simulate, a lookup in it by exact name, the
 * figures of the machine itself and a one-line text of a profile. The lookup returns copies, so
 * callers can change theirs without touching the table. The desktop profile starts from fallbacks,
 * replaced only where the system gives something usable.
 */
#include "runtime/device/DeviceProfile.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace rt {

const std::vector<DeviceProfile>& simulatedProfiles() {
  // Texts and figures as the devices report them; densities are the Android buckets.
  static const std::vector<DeviceProfile> profiles = {
      {"android-mdpi", "Linux 2.6.35.7 Android 2.3.4", 480, 800, 160, "en"},
      {"android-hdpi", "Linux 3.0.8 Android 4.0.4", 480, 800, 240, "en"},
      {"android-xhdpi", "Linux 3.4.0 Android 4.2.2", 720, 1280, 320, "en"},
      {"android-tvdpi", "Linux 3.1.10 Android 4.1.2", 800, 1280, 213, "en"},
      {"android-ldpi", "Linux 2.6.32.9 Android 2.2", 240, 400, 120, "en"},
      {"android-hdpi-zh", "Linux 3.0.8 Android 4.0.4", 480, 800, 240, "zh-CN"},
      {"iphone4", "iPhone OS 6.1.3 iPhone3,1", 640, 960, 326, "en"},
      {"iphone5", "iPhone OS 6.1.4 iPhone5,2", 640, 1136, 326, "en"},
      {"ipad", "iPhone OS 6.1.3 iPad2,1", 768, 1024, 132, "en"},
      {"windows", "Windows 7", 1366, 768, 96, "en"},
  };
  return profiles;
}

std::optional<DeviceProfile> findSimulatedProfile(const std::string& name) {
  for (auto& p : simulatedProfiles())
    if (p.name == name) return p;
  return std::nullopt;
}

DeviceProfile desktopProfile(int width, int height) {
  DeviceProfile p{"desktop", "Linux", width, height, 72, "en"};
  utsname u{};
  // If uname fails, the text stays "Linux".
  if (uname(&u) == 0) p.os = std::string(u.sysname) + " " + u.release;
  // "zh_TW.UTF-8" is "zh-TW" (the Chinese scripts differ); other languages by their two letters.
  std::string lang = std::getenv("LANG") ? std::getenv("LANG") : "";
  // The encoding must go before the "C" test: "C.UTF-8" would otherwise pass it and become "C.".
  // Without a dot the text stays whole.
  lang = lang.substr(0, lang.find('.'));
  std::replace(lang.begin(), lang.end(), '_', '-');
  // "en-US" becomes "en" and a bare "zh" stays "zh"; an unset LANG keeps "en".
  if (lang.size() >= 2 && lang != "C" && lang != "POSIX")
    p.language = lang.starts_with("zh") ? lang.substr(0, 5) : lang.substr(0, 2);
  return p;
}

std::string describeProfile(const DeviceProfile& p) {
  std::ostringstream s;
  s << p.name << "  " << p.screenResolutionX << "x" << p.screenResolutionY << "  " << p.dpi << " dpi  " << p.language
    << "  \"" << p.os << "\"";
  return s.str();
}

}  // namespace rt
