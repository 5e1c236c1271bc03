/*
 * Builds the tracking query string and forwards analytics reports to the facade found through the
 * display root. Tracker keeps no state: each call that needs the facade looks it up afresh and
 * throws std::logic_error when the root has none.
 */
#include "kit/components/Tracker.h"

#include <stdexcept>

#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "runtime/display/Trace.h"

namespace {
OzzleAPI& facade(rt::DisplayObject& root) {
  OzzleAPI* api = KitRoot::api(root);
  if (!api) throw std::logic_error("Tracker: the root has no facade");
  return *api;
}
}  // namespace

void Tracker::addClick(const std::string& /*medium*/, const KitSettings& /*settings*/) {}

std::string Tracker::getTrackerData(rt::DisplayObject& root, const std::string& medium) {
  const KitSettings& s = *facade(root)._settings;
  return "gid=" + s._gameID.value_or("") + "&mdm=" + medium + "&src=" + s._hostURL.value_or("");
}

void Tracker::startAnalytics(rt::DisplayObject& root) { facade(root).handleAnalytics("init"); }

void Tracker::trackEvent(rt::DisplayObject& root, const std::string& kind, const std::optional<std::string>& name) {
  // Traced before the lookup, so the event is logged even if facade() throws.
  rt::trace(kind, name.value_or(""));
  OzzleAPI& api = facade(root);
  if (kind == "startplay" || kind == "endplay")
    api.handleAnalytics(kind);
  else
    api.handleAnalytics("event", name);
}
