#include "runtime/display/Event.h"

#include <algorithm>

namespace rt {

void EventDispatcher::addEventListener(const std::string& type, ListenerKey key, Listener fn) {
  for (const auto& e : _listeners)
    if (!e.removed && e.type == type && e.key == key) return;
  bool first = !hasEventListener(type);
  _listeners.push_back({type, std::move(key), std::make_shared<Listener>(std::move(fn)), false});
  if (first) listenersChanged(type, true);
}

ListenerKey EventDispatcher::addEventListener(const std::string& type, Listener fn) {
  // Owned by this dispatcher's counter, an address no member listener's object can have, so
  // the key matches no listener of another dispatcher and no member listener.
  ListenerKey key{&_nextAnonymous, "#" + std::to_string(_nextAnonymous++)};
  addEventListener(type, key, std::move(fn));
  return key;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key) {
  auto it = std::find_if(_listeners.begin(), _listeners.end(),
                         [&](const Entry& e) { return !e.removed && e.type == type && e.key == key; });
  if (it == _listeners.end()) return;
  // Marked rather than erased so that a dispatch in progress skips it safely.
  it->removed = true;
  it->fn.reset();
  std::erase_if(_listeners, [](const Entry& e) { return e.removed; });
  if (!hasEventListener(type)) listenersChanged(type, false);
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
  bool had = hasEventListener(type);
  std::erase_if(_listeners, [&](const Entry& e) { return e.type == type; });
  if (had) listenersChanged(type, false);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(_listeners.begin(), _listeners.end(),
                     [&](const Entry& e) { return !e.removed && e.type == type; });
}

void EventDispatcher::invokeListeners(Event& e) {
  // Copy the callables first: a listener may add or remove listeners while we run.
  std::vector<std::pair<ListenerKey, std::shared_ptr<Listener>>> snapshot;
  for (const auto& l : _listeners)
    if (!l.removed && l.type == e.type) snapshot.emplace_back(l.key, l.fn);
  for (auto& entry : snapshot) {
    const auto& fn = entry.second;  // not a structured binding: clang 14 cannot capture those
    // Skip listeners removed by an earlier listener of this same dispatch.
    bool still = std::any_of(_listeners.begin(), _listeners.end(), [&](const Entry& x) { return x.fn == fn; });
    if (still) (*fn)(e);
  }
}

}  // namespace rt
