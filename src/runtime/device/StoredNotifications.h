#pragma once
// Local notifications whose schedule is a record of the local store, so that it outlives the
// run as a phone's does. Does: keeps the schedule and the badge number, written whole on every
// change; answers a selection with the selected event. Does not: show anything when one falls
// due (no backend of this edition runs while the program is closed).
#include <optional>
#include <string>
#include <vector>

#include "runtime/device/DeviceServices.h"
#include "runtime/device/TickTasks.h"

namespace rt {

class StoredNotifications : public NotificationExtension {
 public:
  /// The schedule lives in the record `record` of the default store.
  explicit StoredNotifications(std::string record) : _record(std::move(record)) {}

  /// Opens the store and reads what earlier runs scheduled. Throws ExtensionError without a store.
  void init() override;
  void cancelAll() override;
  void setBadgeNumber(int n) override;
  void notify(int id, const Notification& n) override;
  void cancel(int id) override;
  bool initialised() const override { return _initialised; }
  std::vector<Notification> scheduled() const override { return _scheduled; }
  int badgeNumber() const override { return _badge; }

  /// The user taps the notification `id` when it shows: SELECTED with its id, on the next tick.
  void select(int id);
  const std::string& recordName() const { return _record; }

 private:
  void save() const;
  std::string _record;
  bool _initialised = false;
  std::vector<Notification> _scheduled;
  int _badge = 0;
  TickTasks _answers;
};

}  // namespace rt
