#pragma once
// The kit's reporting point: clicks on promotional controls (which lead nowhere in this
// edition) and analytics events, passed on to the facade.
#include <optional>
#include <string>

namespace rt {
class DisplayObject;
}
struct KitSettings;

class Tracker {
 public:
  /// A click on a promotional control; opens no page and sends nothing in this edition.
  static void addClick(const std::string& medium, const KitSettings& settings);
  /// "gid=<game id>&mdm=<medium>&src=<host URL>".
  static std::string getTrackerData(rt::DisplayObject& root, const std::string& medium);
  static void startAnalytics(rt::DisplayObject& root);
  /// Logs the event, then asks the facade for a "startplay", "endplay" or named "event" report.
  static void trackEvent(rt::DisplayObject& root, const std::string& kind, const std::optional<std::string>& name);
};
