/*
 * Keeps a notification schedule and badge number in memory and mirrors them to one record of the
 * local store. init loads the record, and changes afterwards rewrite it whole through save. Memory
 * is changed first, so a change stays in force for this run even if save throws. Selecting a
 * notification touches no stored state and only queues an event.
 */
#include "runtime/device/StoredNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "runtime/store/RecordStore.h"

namespace rt {

namespace {

// Turns the store's error into ExtensionError, the type that init promises its callers.
RecordStore openStore() {
  try {
    return RecordStore::openDefault();
  } catch (const StoreError& e) {
    throw ExtensionError(e.what());
  }
}

}  // namespace

void StoredNotifications::init() {
  _initialised = true;
  auto fields = openStore().read(_record);
  if (!fields) return;
  // A record edited outside keeps what still reads as a notification.
  _badge = fields->value("badge", 0);
  // Entries without an integer id are skipped, since cancel and notify find them by id; other
  // missing fields get defaults.
  for (const auto& n : fields->value("scheduled", nlohmann::json::array()))
    if (n.is_object() && n.value("id", nlohmann::json()).is_number_integer())
      _scheduled.push_back({n.value("id", 0), n.value("title", ""), n.value("body", ""), n.value("firstAt", int64_t{0}),
                            n.value("repeatEvery", int64_t{0}), n.value("icon", "")});
}

void StoredNotifications::save() const {
  nlohmann::json scheduled = nlohmann::json::array();
  for (const auto& n : _scheduled)
    scheduled.push_back({{"id", n.id},
                         {"title", n.title},
                         {"body", n.body},
                         {"firstAt", n.firstAt},
                         {"repeatEvery", n.repeatEvery},
                         {"icon", n.icon}});
  try {
    openStore().write(_record, {{"badge", _badge}, {"scheduled", scheduled}});
  } catch (const StoreError& e) {
    throw ExtensionError(e.what());
  }
}

void StoredNotifications::cancelAll() {
  _scheduled.clear();
  save();
}

void StoredNotifications::setBadgeNumber(int n) {
  _badge = n;
  save();
}

void StoredNotifications::notify(int id, const Notification& n) {
  std::erase_if(_scheduled, [id](const Notification& s) { return s.id == id; });
  _scheduled.push_back(n);
  // The id argument wins over the one inside n, and the erase above keeps ids unique, so notifying
  // again replaces.
  _scheduled.back().id = id;
  save();
}

void StoredNotifications::cancel(int id) {
  std::erase_if(_scheduled, [id](const Notification& s) { return s.id == id; });
  save();
}

void StoredNotifications::select(int id) {
  _answers.later([this, id] {
    NotificationEvent e(NotificationEventType::SELECTED);
    e.id = id;
    invokeListeners(e);
  });
}

}  // namespace rt
