/*
 * Keeps three things in step for a container: the ordered child list, the parent links inside the
 * children, and the stage that the whole subtree is on. Adding ends in addChildAt, which first
 * takes the child from another parent, and removing ends in removeChildAt; both dispatch events
 * while the child is linked to its parent. Handlers run in the middle of these operations and may
 * change the tree, so indexes are looked up again after a dispatch and loops that call setStage
 * walk a copy of the list.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/display/Stage.h"

namespace rt {

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children kept elsewhere must not point back at this container, nor at a stage that is
  // going away with it. No events: nothing may run inside a destructor.
  auto forgetStage = [](DisplayObject& o, auto& self) -> void {
    o._stage = nullptr;
    if (o.isContainer())
      for (auto& c : static_cast<DisplayObjectContainer&>(o)._children) self(*c, self);
  };
  for (auto& c : _children) {
    c->_parent.reset();
    c->_parentRaw = nullptr;
    // Deeper children stay linked to their own parents; only their stage pointers are cleared,
    // down the whole subtree.
    if (c->_stage) forgetStage(*c, forgetStage);
  }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
  return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
  if (!child) throw std::invalid_argument("addChild: the child is null");
  // Starting at this container refuses both the container itself and its ancestors. A loop in the
  // parent chain would keep upward walks such as contains() from ending.
  for (const DisplayObject* p = this; p; p = p->_parentRaw)
    if (p == child.get()) throw std::invalid_argument("addChild: an object cannot contain itself");
  if (child->_parentRaw == this) {
    // Re-adding moves the child, like setChildIndex with the index clamped.
    int cur = getChildIndex(child.get());
    // Erasing first lowers the count, so the clamp fits the shortened list: of three children,
    // addChild on the lowest passes 3, which becomes 2, the top. No events are sent and the stage
    // is untouched on this path.
    _children.erase(_children.begin() + cur);
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, child);
    invalidate();
    return child;
  }
  // Removing from the old parent runs handlers that may change this container too, so the index is
  // clamped only afterwards.
  if (auto old = child->parent()) old->removeChild(child);
  index = std::clamp(index, 0, numChildren());
  attach(child, index);
  return child;
}

// The list entry and both parent links are set before the added event, so its handlers find the
// child in place. The stage is handed down last, after those handlers have run. The index must
// already be within the list.
void DisplayObjectContainer::attach(const std::shared_ptr<DisplayObject>& child, int index) {
  _children.insert(_children.begin() + index, child);
  // Empty while this container is still being constructed; parent() then goes by _parentRaw.
  child->_parent = std::static_pointer_cast<DisplayObjectContainer>(weak_from_this().lock());
  child->_parentRaw = this;
  child->invalidate();
  invalidate();
  Event added(EventType::ADDED, true);
  child->dispatchEvent(added);
  if (stage()) child->setStage(stage());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child) {
  return removeChild(child.get());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
  int i = getChildIndex(child);
  if (i < 0)
    throw std::invalid_argument("removeChild: '" + (child ? child->name() : std::string("null")) +
                                "' is not a child of '" + name() + "'");
  return removeChildAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren())
    throw std::out_of_range("removeChildAt: index " + std::to_string(index) + " out of range");
  // This reference keeps the child alive through the handlers and the erase, so that it can be
  // returned.
  auto child = _children[index];
  Event removed(EventType::REMOVED, true);
  child->dispatchEvent(removed);
  // A listener may already have moved it.
  int now = getChildIndex(child.get());
  if (now < 0) return child;
  // The child leaves the stage while still listed and linked, so its handlers can see where it
  // was. They may move it as well, hence the second lookup: a stale index would erase a sibling.
  if (stage()) child->setStage(nullptr);
  now = getChildIndex(child.get());
  if (now < 0) return child;
  _children.erase(_children.begin() + now);
  child->_parent.reset();
  child->_parentRaw = nullptr;
  invalidate();
  childRemoved(child.get());
  return child;
}

// Goes from the top down, so no remaining child has to shift. Children that handlers add meanwhile
// are removed too.
void DisplayObjectContainer::removeChildren() {
  while (numChildren() > 0) removeChildAt(numChildren() - 1);
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i].get() == child) return static_cast<int>(i);
  return -1;
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
  int cur = getChildIndex(child.get());
  if (cur < 0) throw std::invalid_argument("setChildIndex: not a child");
  if (index < 0 || index >= numChildren())
    throw std::out_of_range("setChildIndex: index " + std::to_string(index) + " out of range");
  if (cur == index) return;
  // One rotation of the span between the two places: no copies of the other children's
  // pointers, which matters to a depth pass that restacks a hundred strands a tick.
  auto first = _children.begin();
  // With a, b, c, d, moving a from 0 to 2 rotates the first three into b, c, a, d; moving d from 3
  // to 1 rotates the last three into a, d, b, c.
  if (cur < index)
    std::rotate(first + cur, first + cur + 1, first + index + 1);
  else
    std::rotate(first + index, first + cur, first + cur + 1);
  _children[index]->invalidate();
}

void DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& a,
                                          const std::shared_ptr<DisplayObject>& b) {
  int ia = getChildIndex(a.get()), ib = getChildIndex(b.get());
  if (ia < 0 || ib < 0) throw std::invalid_argument("swapChildren: not a child");
  std::swap(_children[ia], _children[ib]);
  invalidate();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view n) const {
  for (const auto& c : _children)
    if (c->name() == n) return c;
  return nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren())
    throw std::out_of_range("getChildAt: index " + std::to_string(index) + " out of range");
  return _children[index];
}

bool DisplayObjectContainer::contains(const DisplayObject* o) const {
  for (; o; o = o->parentRaw())
    if (o == this) return true;
  return false;
}

void DisplayObjectContainer::setStage(Stage* s) {
  Stage* before = stage();
  if (before == s) return;
  bool joining = s != nullptr;
  if (!joining) {
    // This container hears it first, then its children, all while still on the stage.
    leaveStage([this] {
      // The copy holds references, so a handler may edit the list or drop a child during the loop;
      // the parent check passes over children that have moved away.
      auto kids = _children;
      for (auto& c : kids)
        if (c->parentRaw() == this) c->setStage(nullptr);
    });
    return;
  }
  DisplayObject::setStage(s);
  auto kids = _children;
  for (auto& c : kids) {
    // A handler may have taken this object off the stage again, or moved the child.
    if (stage() != s) return;
    if (c->parentRaw() == this) c->setStage(s);
  }
}

// For "a.b" the first pass finds a among the children of `from`, the second finds b among those of
// a. An empty path gives null, and a step into something that is not a container ends the search.
std::shared_ptr<DisplayObject> findPath(const DisplayObject& from, std::string_view path) {
  const DisplayObject* cur = &from;
  std::shared_ptr<DisplayObject> found;
  while (!path.empty()) {
    size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    if (!cur->isContainer()) return nullptr;
    found = static_cast<const DisplayObjectContainer*>(cur)->getChildByName(part);
    if (!found) return nullptr;
    cur = found.get();
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
  }
  return found;
}

}  // namespace rt
