#pragma once
// What the system tells a program about the device it runs on: the operating-system text,
// the screen's resolution as the system reports it (portrait first on phones), its dots per
// inch and the system language. A simulated phone takes a profile of a real device by name.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct DeviceProfile {
  std::string name;  ///< "android-hdpi"; "desktop" for the machine the program runs on
  std::string os;    ///< the operating-system text ("Linux 3.0.8 Android 4.0.4", "iPhone OS 6.1")
  int screenResolutionX = 0, screenResolutionY = 0;  ///< pixels, as the system reports them
  double dpi = 72;
  std::string language = "en";  ///< "en", "zh-CN", "zh-TW", ...

  /// The screen in landscape (the wider side first), the shape the game is played in.
  int landscapeWidth() const { return std::max(screenResolutionX, screenResolutionY); }
  int landscapeHeight() const { return std::min(screenResolutionX, screenResolutionY); }
};

/// The simulated phones, in the order `--device list` prints them.
const std::vector<DeviceProfile>& simulatedProfiles();
/// The simulated phone of that name, or none.
std::optional<DeviceProfile> findSimulatedProfile(const std::string& name);
/// The machine the program runs on: the kernel's text (uname), a screen of `width` x `height`,
/// 72 dots per inch and the language of LANG (its first two letters, "en" without one).
DeviceProfile desktopProfile(int width, int height);
/// One line for `--device list`: the name first, then the facts.
std::string describeProfile(const DeviceProfile& p);

}  // namespace rt
