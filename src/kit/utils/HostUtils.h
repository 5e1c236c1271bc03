#pragma once
// Where the game runs: the site name of the address the root was loaded from, or
// "offline" when that address has no host (always so for an installed program).
#include <optional>
#include <string>

namespace rt {
class DisplayObject;
}

class HostUtils {
 public:
  /// The host of an address that has none (an installed program's).
  static constexpr const char* OFFLINE = "offline";

  /// The host without its "www" labels, "offline", or none (with a log line) off stage.
  static std::optional<std::string> getHostName(rt::DisplayObject& target);
  /// The host's last label ("ro"), "offline", or none (with a log line) off stage.
  static std::optional<std::string> getHostExtension(rt::DisplayObject& target);
  /// The same rules applied to an address.
  static std::string hostNameOf(const std::string& url);
  static std::string hostExtensionOf(const std::string& url);
};
