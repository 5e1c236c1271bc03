#include "runtime/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"

namespace rt {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
  if (_tickRuntime) _tickRuntime->registerTicker(this, false);
  if (auto m = _mask.lock()) m->_maskUsers--;
  for (DisplayObserver* w : std::exchange(_observers, {})) w->objectDestroyed(*this);
}

void DisplayObject::addObserver(DisplayObserver* w) const {
  if (std::find(_observers.begin(), _observers.end(), w) == _observers.end()) _observers.push_back(w);
}

void DisplayObject::removeObserver(DisplayObserver* w) const {
  std::erase(_observers, w);
  if (_slotObserver == w) _slotObserver = nullptr, _slot = nullptr;
}

bool DisplayObject::takeObserverSlot(const DisplayObserver* w, void* p) const {
  if (_slotObserver && _slotObserver != w) return false;
  _slotObserver = w;
  _slot = p;
  return true;
}

void DisplayObject::invalidate() {
  bumpVersionUpwards();
  if (_stage) _stage->markDirty(this);
}

void DisplayObject::invalidateArea(const Rect& local) {
  bumpVersionUpwards();
  if (!_stage) return;
  for (const DisplayObject* o = this; o; o = o->_parentRaw) {
    // Hidden here or above: nothing on the screen changes.
    if (!o->_visible) return;
    if (o->_cacheAsBitmap || !o->_filters.empty() || o->_scale9Grid || o->isMask()) {
      _stage->markDirty(this);
      return;
    }
  }
  // One pixel more each way: a scaled bitmap's smoothing blends each pixel into its neighbours.
  const Rect r = concatenatedMatrix().applyRect(local.inflated(1));
  if (std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height))
    _stage->addDirtyRect(r);
  else
    _stage->markDirty(this);
}

void DisplayObject::bumpVersionUpwards() {
  for (DisplayObject* o = this; o; o = o->_parentRaw) o->_subtreeVersion++;
}

#define RT_SET(field, value)        \
  do {                              \
    if ((field) == (value)) return; \
    (field) = (value);              \
    invalidate();                   \
  } while (0)

void DisplayObject::setX(double v) { RT_SET(_x, v); }
void DisplayObject::setY(double v) { RT_SET(_y, v); }
void DisplayObject::setScaleX(double v) { RT_SET(_scaleX, v); }
void DisplayObject::setScaleY(double v) { RT_SET(_scaleY, v); }
void DisplayObject::setRotation(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r > 180)
    r -= 360;
  else if (r <= -180)
    r += 360;
  RT_SET(_rotation, r);
}
void DisplayObject::setAlpha(double v) { RT_SET(_alpha, v); }
void DisplayObject::setVisible(bool v) { RT_SET(_visible, v); }
void DisplayObject::setColorTransform(const ColorTransform& ct) { RT_SET(_colorTransform, ct); }
void DisplayObject::setFilters(std::vector<DropShadowFilter> f) { RT_SET(_filters, f); }
void DisplayObject::setCacheAsBitmap(bool v) { RT_SET(_cacheAsBitmap, v); }
void DisplayObject::setOpaqueBackground(std::optional<uint32_t> rgb) { RT_SET(_opaqueBackground, rgb); }
void DisplayObject::setScale9Grid(std::optional<Rect> r) { RT_SET(_scale9Grid, r); }
void DisplayObject::setBlendMode(BlendMode m) { RT_SET(_blendMode, m); }

#undef RT_SET

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
  auto old = _mask.lock();
  if (old == m) return;
  if (old) {
    old->_maskUsers--;
    old->invalidate();
  }
  _mask = m;
  if (m) {
    m->_maskUsers++;
    m->invalidate();
  }
  invalidate();
}

void DisplayObject::setMatrix(const Matrix& m) {
  setX(m.tx);
  setY(m.ty);
  double sx = std::hypot(m.a, m.b);
  double sy = m.determinant() / (sx == 0 ? 1 : sx);
  double rot = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
  setScaleX(sx);
  setScaleY(sy);
  setRotation(rot);
}

Matrix DisplayObject::matrix() const { return Matrix::fromTransform(_x, _y, _scaleX, _scaleY, _rotation); }

std::shared_ptr<DisplayObjectContainer> DisplayObject::parent() const {
  if (auto p = _parent.lock()) return p;
  // A parent that added this child inside its own constructor had no owner to point to yet.
  if (!_parentRaw) return nullptr;
  return std::static_pointer_cast<DisplayObjectContainer>(_parentRaw->weak_from_this().lock());
}

std::shared_ptr<DisplayObject> DisplayObject::root() {
  DisplayObject* o = this;
  while (o->_parentRaw && !dynamic_cast<Stage*>(o->_parentRaw)) o = o->_parentRaw;
  return o->shared_from_this();
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  for (const DisplayObject* p = _parentRaw; p; p = p->_parentRaw) m = m.then(p->matrix());
  return m;
}

Matrix DisplayObject::transformTo(const DisplayObject* space) const {
  Matrix toTop = concatenatedMatrix();
  if (!space) return toTop;
  if (space == this) return {};
  return toTop.then(space->concatenatedMatrix().inverted());
}

namespace {

void collectBounds(const DisplayObject& o, const Matrix& toSpace, bool strokes, BoundsBuilder& bb) {
  Rect own = o.contentBounds(strokes);
  if (own.width > 0 || own.height > 0) {
    Rect r = toSpace.applyRect({own.x, own.y, std::max(own.width, 1e-9), std::max(own.height, 1e-9)});
    bb.add(r.x, r.y);
    bb.add(r.right(), r.bottom());
  }
  if (!o.isContainer()) return;
  for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
    // Hidden children still count, as they do in the runtimes the game was written for;
    // a mask's shape does not add to its owner.
    if (c->isMask()) continue;
    collectBounds(*c, c->matrix().then(toSpace), strokes, bb);
  }
}

}  // namespace

Rect DisplayObject::getBounds(const DisplayObject* space) const {
  BoundsBuilder bb;
  collectBounds(*this, transformTo(space), true, bb);
  return bb.rect();
}

Rect DisplayObject::getRect(const DisplayObject* space) const {
  BoundsBuilder bb;
  collectBounds(*this, transformTo(space), false, bb);
  return bb.rect();
}

double DisplayObject::width() const {
  BoundsBuilder bb;
  collectBounds(*this, matrix(), true, bb);
  return bb.empty() ? 0 : bb.maxX - bb.minX;
}

double DisplayObject::height() const {
  BoundsBuilder bb;
  collectBounds(*this, matrix(), true, bb);
  return bb.empty() ? 0 : bb.maxY - bb.minY;
}

void DisplayObject::setWidth(double w) {
  // Measured unrotated-unscaled along the local axes, as the display runtimes do for
  // an unrotated object; with rotation the bounds of the rotated content count.
  double cur = width();
  if (cur != 0) return setScaleX(_scaleX * w / cur);
  // Scaled to nothing (a clip popping in from scale 0): start from the unscaled content.
  double local = getBounds(this).width;
  if (local > 0) setScaleX(w / local);
}

void DisplayObject::setHeight(double h) {
  double cur = height();
  if (cur != 0) return setScaleY(_scaleY * h / cur);
  double local = getBounds(this).height;
  if (local > 0) setScaleY(h / local);
}

Point DisplayObject::localToGlobal(const Point& p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(const Point& p) const { return concatenatedMatrix().inverted().apply(p); }

namespace {

bool hitShapeRec(const DisplayObject& o, const Matrix& localToStage, double sx, double sy) {
  // Scaled to nothing: no area to hit (the inverse would map every point onto one spot).
  if (localToStage.determinant() == 0) return false;
  Point l = localToStage.inverted().apply({sx, sy});
  if (auto m = o.mask(); m && !m->hitTestPoint(sx, sy, true)) return false;
  if (o.hitTestContent(l.x, l.y)) return true;
  if (!o.isContainer()) return false;
  for (const auto& c : static_cast<const DisplayObjectContainer&>(o).children()) {
    if (!c->visible() || c->isMask()) continue;
    if (hitShapeRec(*c, c->matrix().then(localToStage), sx, sy)) return true;
  }
  return false;
}

}  // namespace

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  if (!shapeFlag) return getBounds(nullptr).contains(stageX, stageY);
  const Matrix toStage = concatenatedMatrix();
  if (toStage.determinant() != 0) {
    // Every shape hit lies within the subtree's bounds: a path's hit test looks no further
    // than half a pixel past its stroke bounds, text and bitmaps no further than their box.
    // Any change below this object bumps its subtree version, which keeps the bounds fresh.
    if (_ownBoundsVersion != _subtreeVersion) {
      _ownBounds = getBounds(this);
      _ownBoundsVersion = _subtreeVersion;
    }
    constexpr double HIT_SLACK = 1;  // px: the half pixel, and rounding between the spaces
    Point l = toStage.inverted().apply({stageX, stageY});
    if (!_ownBounds.inflated(HIT_SLACK).contains(l.x, l.y)) return false;
  }
  return hitShapeRec(*this, toStage, stageX, stageY);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

Rect DisplayObject::contentBounds(bool withStrokes) const {
  return _graphics ? _graphics->bounds(withStrokes) : Rect{};
}

bool DisplayObject::hitTestContent(double lx, double ly) const { return _graphics && _graphics->hitTest(lx, ly); }

Graphics& DisplayObject::graphics() {
  if (!_graphics) {
    _graphics = std::make_unique<Graphics>();
    _graphics->_owner = this;
  }
  return *_graphics;
}

void DisplayObject::dispatchEvent(Event& e) {
  auto self = weak_from_this().lock();
  // Not owned yet (dispatching from a constructor): refer to it without owning it.
  if (!self) self = std::shared_ptr<DisplayObject>(std::shared_ptr<DisplayObject>{}, this);
  if (!e.target) e.target = self;
  // The chain is fixed before any listener runs, so listeners may move objects freely.
  std::vector<std::shared_ptr<DisplayObject>> chain{self};
  if (e.bubbles)
    for (auto p = parent(); p; p = p->parent()) chain.push_back(p);
  // Pointer positions are in the target's space all the way up, as the game's handlers expect.
  if (e.stageX != 0 || e.stageY != 0 || e.type.rfind("mouse", 0) == 0 || e.type == EventType::CLICK ||
      e.type.rfind("roll", 0) == 0) {
    Point l = e.target->globalToLocal({e.stageX, e.stageY});
    e.localX = l.x;
    e.localY = l.y;
  }
  for (auto& o : chain) {
    e.currentTarget = o;
    o->invokeListeners(e);
    if (e.propagationStopped) break;
  }
  e.currentTarget.reset();
}

void DisplayObject::dispatchEvent(const std::string& type, bool bubbles) {
  Event e(type, bubbles);
  dispatchEvent(e);
}

void DisplayObject::listenersChanged(const std::string& type, bool hasAny) {
  if (type != EventType::ENTER_FRAME) return;
  if (hasAny) {
    // On a stage, the stage's runtime ticks it; on none, the runtime current now.
    _tickRuntime = _stage ? &_stage->runtime() : &Runtime::current();
    _tickRuntime->registerTicker(this, true);
  } else if (_tickRuntime) {
    _tickRuntime->registerTicker(this, false);
    _tickRuntime = nullptr;
  }
}

void DisplayObject::setStage(Stage* s) {
  if (_stage == s) return;
  if (!s) return leaveStage({});
  if (_tickRuntime && _tickRuntime != &s->runtime()) {
    // Made under another runtime: the stage's runtime ticks it from now on.
    _tickRuntime->registerTicker(this, false);
    _tickRuntime = &s->runtime();
    _tickRuntime->registerTicker(this, true);
  }
  _stage = s;
  s->markDirty(this);
  Event e(EventType::ADDED_TO_STAGE);
  dispatchEvent(e);
}

void DisplayObject::leaveStage(const std::function<void()>& leaveChildren) {
  // Already leaving: a handler is moving it, and the outer call settles where it ends up.
  if (_leavingStage) return;
  DisplayObject* parentBefore = _parentRaw;
  struct Leaving {
    bool& flag;
    explicit Leaving(bool& f) : flag(f) { flag = true; }
    ~Leaving() { flag = false; }
  };
  {
    Leaving guard(_leavingStage);
    // Handlers still reach stage() here, to drop the listeners they put on it.
    Event e(EventType::REMOVED_FROM_STAGE);
    dispatchEvent(e);
    if (leaveChildren) leaveChildren();
  }
  Stage* old = std::exchange(_stage, nullptr);
  if (old && !_observers.empty()) {
    // A copy: an observer may stop watching while it is told.
    auto observers = _observers;
    for (DisplayObserver* w : observers) w->objectLeftStage(*this, *old);
  }
  if (_parentRaw != parentBefore && _parentRaw && _parentRaw->stage()) setStage(_parentRaw->stage());
}

}  // namespace rt
