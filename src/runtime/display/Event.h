#pragma once
// Events and listener lists. Listeners run in the order they were added; the same
// listener (same owner and method) added twice is kept once.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class DisplayObject;

/// Event type names used by the runtime.
namespace EventType {
inline constexpr const char* ADDED = "added";
inline constexpr const char* REMOVED = "removed";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* CLICK = "click";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* MOUSE_OVER = "mouseOver";
inline constexpr const char* MOUSE_OUT = "mouseOut";
inline constexpr const char* ROLL_OVER = "rollOver";
inline constexpr const char* ROLL_OUT = "rollOut";
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* CHANGE = "change";
inline constexpr const char* RESIZE = "resize";
}  // namespace EventType

/// Key codes delivered with keyDown (the shells map their native keys onto these).
namespace Key {
inline constexpr int BACKSPACE = 8, TAB = 9, ENTER = 13, ESCAPE = 27, SPACE = 32;
inline constexpr int PAGE_UP = 33, PAGE_DOWN = 34, END = 35, HOME = 36;
inline constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, DELETE = 46;
}  // namespace Key

struct Event {
  std::string type;
  bool bubbles = false;
  /// The object the event is about, and the one whose listeners run now.
  std::shared_ptr<DisplayObject> target, currentTarget;
  // Pointer events: stage coordinates and the target's local coordinates.
  double stageX = 0, stageY = 0, localX = 0, localY = 0;
  bool buttonDown = false;
  // Key events: the key code, the typed character (0 when none) and modifiers.
  int keyCode = 0;
  uint32_t charCode = 0;
  bool ctrlKey = false, shiftKey = false;
  /// Free-form payload for events that the game and kit define ("preloadDone", ...).
  std::string data;

  bool propagationStopped = false;
  void stopPropagation() { propagationStopped = true; }

  explicit Event(std::string t, bool b = false) : type(std::move(t)), bubbles(b) {}
};

using Listener = std::function<void(Event&)>;

/// Identity of a listener, so the same one is not added twice and can be removed.
/// Lambdas get a fresh id each (of their dispatcher); member listeners are keyed by object
/// and method.
struct ListenerKey {
  const void* owner = nullptr;
  std::string method;  // bytes of the member pointer, or a caller-chosen tag
  friend bool operator==(const ListenerKey&, const ListenerKey&) = default;

  template <class T, class M>
  static ListenerKey of(const T* obj, M method) {
    ListenerKey k;
    k.owner = obj;
    k.method.assign(reinterpret_cast<const char*>(&method), sizeof(method));
    return k;
  }
};

class EventDispatcher {
 public:
  virtual ~EventDispatcher() = default;

  /// Adds a listener identified by `key`; a second add with the same key and type is ignored.
  void addEventListener(const std::string& type, ListenerKey key, Listener fn);
  /// Adds a member function of `obj`; the object must outlive the registration or remove it.
  template <class T>
  void addEventListener(const std::string& type, T* obj, void (T::*method)(Event&)) {
    addEventListener(type, ListenerKey::of(obj, method), [obj, method](Event& e) { (obj->*method)(e); });
  }
  /// Adds an anonymous listener; returns the key to remove it with.
  ListenerKey addEventListener(const std::string& type, Listener fn);

  void removeEventListener(const std::string& type, const ListenerKey& key);
  template <class T>
  void removeEventListener(const std::string& type, T* obj, void (T::*method)(Event&)) {
    removeEventListener(type, ListenerKey::of(obj, method));
  }
  void removeAllEventListeners(const std::string& type);
  bool hasEventListener(const std::string& type) const;

  /// Runs this object's listeners of `e.type` (no bubbling; display objects add that).
  void invokeListeners(Event& e);

 protected:
  /// Called when the first listener of a type arrives or the last one leaves.
  virtual void listenersChanged(const std::string& /*type*/, bool /*hasAny*/) {}

 private:
  struct Entry {
    std::string type;
    ListenerKey key;
    std::shared_ptr<Listener> fn;
    bool removed = false;
  };
  std::vector<Entry> _listeners;
  uint64_t _nextAnonymous = 1;  // keys of anonymous listeners are unique per dispatcher
};

}  // namespace rt
