#pragma once
#include <functional>

#include "runtime/display/DisplayObject.h"

namespace rt {

class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer() { setClassName("DisplayObjectContainer"); }
  ~DisplayObjectContainer() override;
  bool isContainer() const override { return true; }
  bool isInteractive() const override { return true; }

  /// Adds on top; a child of another parent is moved here. Returns the child.
  std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
  /// Adds at stacking position `index` (0 is the bottom), clamped to the child count.
  std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
  /// Removes a child of this container; throws std::invalid_argument for anything else.
  std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
  std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
  std::shared_ptr<DisplayObject> removeChildAt(int index);
  void removeChildren();
  int getChildIndex(const DisplayObject* child) const;
  /// Moves a child to stacking position `index`; throws for a bad index.
  void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
  void swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);
  /// The first child with that instance name, or null.
  std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> child(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  int numChildren() const { return static_cast<int>(_children.size()); }
  bool contains(const DisplayObject* o) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

  bool mouseChildren() const { return _mouseChildren; }
  void setMouseChildren(bool v) { _mouseChildren = v; }

 protected:
  void setStage(Stage* s) override;
  /// Hook for clips: a child placed by code, not by the timeline.
  virtual void childRemoved(DisplayObject*) {}

 private:
  void attach(const std::shared_ptr<DisplayObject>& child, int index);
  std::vector<std::shared_ptr<DisplayObject>> _children;
  bool _mouseChildren = true;
};

/// A container with vector content and the pointer options of interactive objects.
class Sprite : public DisplayObjectContainer {
 public:
  Sprite() { setClassName("Sprite"); }
  static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }
};

/// Finds a named descendant by a dotted path ("_content._titleTXT"); null when any step is missing.
std::shared_ptr<DisplayObject> findPath(const DisplayObject& from, std::string_view path);

}  // namespace rt
