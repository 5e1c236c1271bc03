#pragma once
// The base of the display tree. Objects are held by shared_ptr; a child knows its parent
// weakly, so removing a child does not destroy it while someone still holds it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Event.h"
#include "runtime/display/Geom.h"
#include "runtime/display/Graphics.h"

namespace rt {

class DisplayObjectContainer;
class Runtime;
class Stage;

struct DropShadowFilter {
  double distance = 4, angle = 45;  // px, degrees
  uint32_t color = 0;
  double alpha = 1, blurX = 4, blurY = 4, strength = 1;
  int quality = 1;
  bool inner = false, knockout = false, hideObject = false;
  friend bool operator==(const DropShadowFilter&, const DropShadowFilter&) = default;
};

enum class BlendMode : uint8_t { Normal, Erase, Multiply, Screen, Add, Layer };

/// Hears of objects leaving a stage and dying, for tables that layers above the display
/// keep beside the tree (the renderer's caches). The display tells it and knows no more.
class DisplayObserver {
 public:
  /// `o` has just left `stage` (its stage() is already null).
  virtual void objectLeftStage(const DisplayObject& o, Stage& stage) = 0;
  /// `o` is being destroyed: forget it (only its address may be used now).
  virtual void objectDestroyed(const DisplayObject& o) = 0;

 protected:
  ~DisplayObserver() = default;
};

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // --- identity -------------------------------------------------------------------------
  const std::string& name() const { return _name; }
  void setName(std::string n) { _name = std::move(n); }
  /// The library class this object was made as ("HairClip"), or the runtime's own class name.
  const std::string& className() const { return _className; }
  void setClassName(std::string c) { _className = std::move(c); }

  // --- transform (x, y in the parent's space; rotation in degrees, clockwise) -----------
  double x() const { return _x; }
  double y() const { return _y; }
  double scaleX() const { return _scaleX; }
  double scaleY() const { return _scaleY; }
  double rotation() const { return _rotation; }
  void setX(double v);
  void setY(double v);
  void setPosition(double px, double py) {
    setX(px);
    setY(py);
  }
  void setScaleX(double v);
  void setScaleY(double v);
  void setScale(double v) {
    setScaleX(v);
    setScaleY(v);
  }
  /// Kept in (-180, 180] as the timeline runtimes the game was written for do.
  void setRotation(double degrees);
  /// Sets position, scale and rotation from a matrix (skew is dropped).
  void setMatrix(const Matrix& m);
  Matrix matrix() const;

  double alpha() const { return _alpha; }
  void setAlpha(double v);
  bool visible() const { return _visible; }
  void setVisible(bool v);
  const ColorTransform& colorTransform() const { return _colorTransform; }
  void setColorTransform(const ColorTransform& ct);
  const std::vector<DropShadowFilter>& filters() const { return _filters; }
  void setFilters(std::vector<DropShadowFilter> f);
  bool cacheAsBitmap() const { return _cacheAsBitmap; }
  void setCacheAsBitmap(bool v);
  /// Pixels of `mask` (drawn where it stands in the tree) limit where this object shows,
  /// by their alpha. The mask itself is not drawn. Held weakly, as a parent is: a mask is
  /// often an ancestor, and whoever shows it in the tree keeps it alive.
  std::shared_ptr<DisplayObject> mask() const { return _mask.lock(); }
  void setMask(std::shared_ptr<DisplayObject> m);
  bool isMask() const { return _maskUsers > 0; }
  std::optional<uint32_t> opaqueBackground() const { return _opaqueBackground; }
  void setOpaqueBackground(std::optional<uint32_t> rgb);
  /// Nine-slice grid in local coordinates: corners keep their size when the object scales.
  const std::optional<Rect>& scale9Grid() const { return _scale9Grid; }
  void setScale9Grid(std::optional<Rect> r);
  BlendMode blendMode() const { return _blendMode; }
  void setBlendMode(BlendMode m);

  // --- pointer ----------------------------------------------------------------------------
  virtual bool isInteractive() const { return false; }
  bool mouseEnabled() const { return _mouseEnabled; }
  void setMouseEnabled(bool v) { _mouseEnabled = v; }
  bool buttonMode() const { return _buttonMode; }
  void setButtonMode(bool v) { _buttonMode = v; }
  bool useHandCursor() const { return _useHandCursor; }
  void setUseHandCursor(bool v) { _useHandCursor = v; }

  // --- tree -------------------------------------------------------------------------------
  std::shared_ptr<DisplayObjectContainer> parent() const;
  DisplayObjectContainer* parentRaw() const { return _parentRaw; }
  /// The stage when this object is on it, else null.
  Stage* stage() const { return _stage; }
  /// The topmost ancestor below the stage (the root clip), or this object.
  std::shared_ptr<DisplayObject> root();
  virtual bool isContainer() const { return false; }

  // --- geometry ---------------------------------------------------------------------------
  /// Transform from local space to the stage (or to the topmost ancestor when off stage).
  Matrix concatenatedMatrix() const;
  /// Transform from this object's space into `space`'s (null: the topmost ancestor's).
  Matrix transformTo(const DisplayObject* space) const;
  /// Bounds of this object and its children in the space of `space` (null: the stage/top).
  Rect getBounds(const DisplayObject* space) const;
  /// As getBounds, without stroke thickness.
  Rect getRect(const DisplayObject* space) const;
  /// Width and height of the bounds in the parent's space; setting them sets the scale.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);
  Point localToGlobal(const Point& p) const;
  Point globalToLocal(const Point& p) const;
  /// Whether a stage point is inside the bounds (shapeFlag false) or on drawn content.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
  bool hitTestObject(const DisplayObject& other) const;

  /// Bounds of the object's own content (not its children) in local space.
  virtual Rect contentBounds(bool withStrokes) const;
  /// Whether a local point lies on the object's own drawn content (not its children).
  virtual bool hitTestContent(double lx, double ly) const;

  // --- events -----------------------------------------------------------------------------
  /// Runs the listeners of this object, then of its ancestors when the event bubbles.
  void dispatchEvent(Event& e);
  void dispatchEvent(const std::string& type, bool bubbles = false);

  // --- drawing ----------------------------------------------------------------------------
  /// Vector content; every object can carry it (shapes, sprites and clips draw it).
  Graphics& graphics();
  const Graphics* graphicsIfAny() const { return _graphics.get(); }
  /// Tells the stage that this object looks different now.
  void invalidate();
  /// Tells the stage that only `local` (in this object's own space) of its own content looks
  /// different now, as a bitmap's edited pixels: that area of the stage is redrawn, not the
  /// whole object, unless the object is drawn through a picture of it or of an ancestor, a
  /// shadow, a mask or a nine-slice grid, which show a change beyond where it is.
  void invalidateArea(const Rect& local);
  void invalidateGraphics() { invalidate(); }
  /// Counts changes to this object's own look and to its subtree (for bitmap caches).
  uint64_t subtreeVersion() const { return _subtreeVersion; }
  /// Tells `w` (not owned; it must stay until removed or told of the death) when this object
  /// leaves a stage or dies. Adding it twice adds it once. Not part of the object's state.
  void addObserver(DisplayObserver* w) const;
  void removeObserver(DisplayObserver* w) const;
  /// A pointer kept for one observer, its own (the renderer keeps the address of its entry
  /// for this object there, so that finding it is one comparison rather than a table lookup).
  /// Null unless `w` holds the slot; the display never follows it.
  void* observerSlot(const DisplayObserver* w) const { return _slotObserver == w ? _slot : nullptr; }
  /// Gives the slot to observer `w` with `p` in it, when no other observer holds it; removing
  /// `w` frees it. Whether `w` holds it now.
  bool takeObserverSlot(const DisplayObserver* w, void* p) const;

  /// Extra named fields shown in tree dumps (a tool's "_type", say).
  virtual std::map<std::string, std::string> dumpFields() const { return {}; }

 protected:
  void listenersChanged(const std::string& type, bool hasAny) override;
  /// Called on the object and every descendant when it joins or leaves the stage.
  virtual void setStage(Stage* s);
  /// Leaves the stage: this object's removed-from-stage handlers run while it is still on the
  /// stage, then `leaveChildren` (the subtree's turn), then the stage is forgotten. A handler
  /// that moved the object under another on-stage parent makes it join again.
  void leaveStage(const std::function<void()>& leaveChildren);
  friend class DisplayObjectContainer;
  friend class Runtime;
  friend class Stage;

 private:
  void bumpVersionUpwards();
  std::string _name, _className = "DisplayObject";
  double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
  bool _visible = true, _cacheAsBitmap = false;
  bool _mouseEnabled = true, _buttonMode = false, _useHandCursor = true;
  bool _leavingStage = false;
  ColorTransform _colorTransform;
  std::vector<DropShadowFilter> _filters;
  std::weak_ptr<DisplayObject> _mask;
  int _maskUsers = 0;
  std::optional<uint32_t> _opaqueBackground;
  std::optional<Rect> _scale9Grid;
  BlendMode _blendMode = BlendMode::Normal;
  std::weak_ptr<DisplayObjectContainer> _parent;
  DisplayObjectContainer* _parentRaw = nullptr;
  Stage* _stage = nullptr;
  Runtime* _tickRuntime = nullptr;  // the runtime whose tick list holds this object, if any
  std::unique_ptr<Graphics> _graphics;
  uint64_t _subtreeVersion = 1;
  uint64_t _dirtyGeneration = 0;  // the stage's list generation this object was last put on
  // getBounds(this) as of subtree version `_ownBoundsVersion` (0: never measured), so that a
  // shape hit test of a button far from the pointer is one rectangle test.
  mutable Rect _ownBounds;
  mutable uint64_t _ownBoundsVersion = 0;
  mutable std::vector<DisplayObserver*> _observers;
  mutable const DisplayObserver* _slotObserver = nullptr;
  mutable void* _slot = nullptr;
};

/// A display object that only draws vector content; never a pointer target itself.
class Shape : public DisplayObject {
 public:
  Shape() { setClassName("Shape"); }
  static std::shared_ptr<Shape> create() { return std::make_shared<Shape>(); }
};

}  // namespace rt
