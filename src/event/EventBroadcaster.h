#pragma once
// The application-wide bus of the phone layer: anyone may listen or dispatch on it. One per
// runtime (a fresh runtime, a fresh bus); making a second in the same runtime fails.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "event/GlobalEvent.h"
#include "runtime/display/Event.h"

class EventBroadcaster {
 public:
  using Listener = std::function<void(GlobalEvent&)>;

  /// The current runtime's bus, made on first use.
  static EventBroadcaster& getIns();
  /// Throws std::logic_error "EventBroadcaster ins exists already" when the current runtime
  /// has one; getIns() is the way to reach it.
  EventBroadcaster();
  ~EventBroadcaster();
  EventBroadcaster(const EventBroadcaster&) = delete;
  EventBroadcaster& operator=(const EventBroadcaster&) = delete;

  /// Adds a listener under `key`; the same key and type added twice is kept once.
  void addEventListener(const std::string& type, rt::ListenerKey key, Listener fn);
  /// Adds an anonymous listener; returns the key to remove it with.
  rt::ListenerKey addEventListener(const std::string& type, Listener fn);
  void removeEventListener(const std::string& type, const rt::ListenerKey& key);
  bool hasEventListener(const std::string& type) const;
  /// Calls the listeners of `e.type` at once, in the order they were added.
  void dispatchEvent(GlobalEvent& e);

 private:
  struct Entry {
    std::string type;
    rt::ListenerKey key;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> _listeners;
  int _nextAnonymous = 0;
};
