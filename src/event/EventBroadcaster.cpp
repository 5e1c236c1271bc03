/*
 * Keeps one ordered list of listeners per runtime and hands each dispatched event to the entries
 * of its type. Type and key together identify an entry, for adding as for removing.
 */
#include "event/EventBroadcaster.h"

#include <algorithm>

#include "event/SingleInstance.h"

EventBroadcaster& EventBroadcaster::getIns() { return rt::Runtime::current().service<EventBroadcaster>(); }

// The claim is not released on destruction, so a runtime allows one construction in its whole
// life.
EventBroadcaster::EventBroadcaster() { claimSingleInstance<EventBroadcaster>("EventBroadcaster ins exists already"); }

EventBroadcaster::~EventBroadcaster() = default;

void EventBroadcaster::addEventListener(const std::string& type, rt::ListenerKey key, Listener fn) {
  // For a repeated type and key the first function stays and the new one is dropped.
  for (auto& e : _listeners)
    if (e.type == type && e.key == key) return;
  _listeners.push_back({type, std::move(key), std::make_shared<Listener>(std::move(fn))});
}

rt::ListenerKey EventBroadcaster::addEventListener(const std::string& type, Listener fn) {
  // The counter makes each key new, so one function added twice runs twice.
  rt::ListenerKey key{this, "anonymous " + std::to_string(++_nextAnonymous)};
  addEventListener(type, key, std::move(fn));
  return key;
}

void EventBroadcaster::removeEventListener(const std::string& type, const rt::ListenerKey& key) {
  std::erase_if(_listeners, [&](const Entry& e) { return e.type == type && e.key == key; });
}

bool EventBroadcaster::hasEventListener(const std::string& type) const {
  return std::any_of(_listeners.begin(), _listeners.end(), [&](const Entry& e) { return e.type == type; });
}

void EventBroadcaster::dispatchEvent(GlobalEvent& e) {
  // A listener may add or remove listeners: run those present when the dispatch began.
  std::vector<std::shared_ptr<Listener>> now;
  // Sharing the functions keeps a listener alive while it runs, even if it removes itself; one
  // removed midway still runs this once.
  for (auto& l : _listeners)
    if (l.type == e.type) now.push_back(l.fn);
  e.eventPhase = GlobalEvent::PHASE_AT_TARGET;
  for (auto& fn : now) (*fn)(e);
  e.eventPhase = GlobalEvent::PHASE_NONE;
}
