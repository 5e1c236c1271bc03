#include "runtime/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Runtime.h"

namespace rt {

Stage::Stage(int width, int height, double frameRate)
    : _runtime(Runtime::current()),
      _runtimeFrame(_runtime.frameCount()),
      _width(width),
      _height(height),
      _frameRate(frameRate),
      _dirtyGeneration(_runtime.freshDirtyGeneration()) {
  ++_runtime._stageCount;
  setClassName("Stage");
  setName("stage");
  _stage = this;
}

Stage::~Stage() { --_runtime._stageCount; }

std::shared_ptr<Stage> Stage::create(int width, int height, double frameRate) {
  return std::make_shared<Stage>(width, height, frameRate);
}

void Stage::setDeviceScale(double sx, double sy) {
  // A scale that is no scale (0, NaN) keeps the stage's own pixels.
  _deviceScaleX = sx > 0 && std::isfinite(sx) ? sx : 1;
  _deviceScaleY = sy > 0 && std::isfinite(sy) ? sy : 1;
}

// --- input ------------------------------------------------------------------------------------

Point Stage::saneStagePoint(double x, double y) const {
  // A pointer held down may leave the window; one stage size beyond each edge is more than a
  // real hand reaches, and it keeps what the tools derive from the pointer (trails, pixel
  // indices) small enough for any arithmetic. NaN is no place at all: the origin.
  auto clampTo = [](double v, double size) { return std::isnan(v) ? 0.0 : std::clamp(v, -size, 2 * size); };
  return {clampTo(x, _width), clampTo(y, _height)};
}

void Stage::queuePointerDown(double x, double y) {
  const Point p = saneStagePoint(x, y);
  _input.push_back({QueuedInput::Kind::Down, p.x, p.y});
}
void Stage::queuePointerUp(double x, double y) {
  const Point p = saneStagePoint(x, y);
  _input.push_back({QueuedInput::Kind::Up, p.x, p.y});
}
void Stage::queuePointerMove(double x0, double y0) {
  const auto [x, y] = saneStagePoint(x0, y0);
  // Moves between ticks fold into one: only the latest position matters to a tick.
  if (!_input.empty() && _input.back().kind == QueuedInput::Kind::Move) {
    _input.back().x = x;
    _input.back().y = y;
    return;
  }
  _input.push_back({QueuedInput::Kind::Move, x, y});
}
void Stage::queueKeyDown(int keyCode, uint32_t charCode, bool ctrl, bool shift) {
  QueuedInput in{QueuedInput::Kind::Key};
  in.keyCode = keyCode;
  in.charCode = charCode;
  in.ctrl = ctrl;
  in.shift = shift;
  _input.push_back(in);
}
void Stage::queueActivation(bool active) {
  _input.push_back({active ? QueuedInput::Kind::Activate : QueuedInput::Kind::Deactivate});
}

void Stage::processInput() {
  Runtime::Scope scope(_runtime);
  while (!_input.empty()) {
    QueuedInput in = _input.front();
    _input.pop_front();
    handle(in);
  }
}

namespace {

/// The topmost pointer target under a stage point within `c`, or null to look further below.
std::shared_ptr<DisplayObject> findTarget(const std::shared_ptr<DisplayObjectContainer>& c, const Matrix& toStage,
                                          double sx, double sy) {
  const auto& kids = c->children();
  const bool takesContentHits = c->mouseEnabled();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const auto& child = *it;
    if (!child->visible() || child->isMask()) continue;
    // Children that can yield no target are passed over before any geometry: the hair's
    // hundreds of inert strand clips are walked twice a tick.
    if (!child->isInteractive() ? !takesContentHits
        : child->isContainer() ? !child->mouseEnabled() && !static_cast<DisplayObjectContainer&>(*child).mouseChildren()
                               : !child->mouseEnabled())
      continue;
    Matrix m = child->matrix().then(toStage);
    if (m.determinant() == 0) continue;  // scaled to nothing
    if (auto m = child->mask(); m && !m->hitTestPoint(sx, sy, true)) continue;
    if (!child->isInteractive()) {
      Point l = m.inverted().apply({sx, sy});
      if (child->hitTestContent(l.x, l.y)) {
        if (c->mouseEnabled()) return c;
      }
      continue;
    }
    if (child->isContainer()) {
      auto cc = std::static_pointer_cast<DisplayObjectContainer>(child);
      if (!cc->mouseChildren()) {
        if (cc->mouseEnabled() && cc->hitTestPoint(sx, sy, true)) return cc;
        continue;
      }
      if (auto t = findTarget(cc, m, sx, sy)) return t;
      continue;
    }
    Point l = m.inverted().apply({sx, sy});
    if (child->mouseEnabled() && child->hitTestContent(l.x, l.y)) return child;
  }
  Point l = toStage.inverted().apply({sx, sy});
  if (c->mouseEnabled() && c->hitTestContent(l.x, l.y)) return c;
  return nullptr;
}

}  // namespace

std::shared_ptr<DisplayObject> Stage::hitTarget(double x, double y) {
  auto self = std::static_pointer_cast<DisplayObjectContainer>(shared_from_this());
  auto t = findTarget(self, Matrix{}, x, y);
  return t ? t : shared_from_this();
}

void Stage::pointerEvent(const char* type, const std::shared_ptr<DisplayObject>& target, bool bubbles) {
  Event e(type, bubbles);
  e.stageX = _pointer.x;
  e.stageY = _pointer.y;
  e.buttonDown = _pointerDown;
  e.target = target;
  target->dispatchEvent(e);
}

void Stage::updateOver(const std::shared_ptr<DisplayObject>& target) {
  auto old = _overTarget.lock();
  if (old == target) return;
  _overTarget = target;
  auto chainOf = [](std::shared_ptr<DisplayObject> o) {
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (; o; o = o->parent()) chain.push_back(o);
    return chain;
  };
  auto oldChain = chainOf(old), newChain = chainOf(target);
  auto inChain = [](const std::vector<std::shared_ptr<DisplayObject>>& ch, const std::shared_ptr<DisplayObject>& o) {
    return std::find(ch.begin(), ch.end(), o) != ch.end();
  };
  if (old) {
    pointerEvent(EventType::MOUSE_OUT, old, true);
    for (auto& o : oldChain)
      if (!inChain(newChain, o)) pointerEvent(EventType::ROLL_OUT, o, false);
  }
  if (target) {
    pointerEvent(EventType::MOUSE_OVER, target, true);
    // Roll-overs go from the outermost newly entered ancestor inwards.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
      if (!inChain(oldChain, *it)) pointerEvent(EventType::ROLL_OVER, *it, false);
  }
}

void Stage::handle(const QueuedInput& in) {
  using K = QueuedInput::Kind;
  switch (in.kind) {
    case K::Down: {
      _pointer = {in.x, in.y};
      _pointerSeen = true;
      _pointerDown = true;
      auto t = hitTarget(in.x, in.y);
      updateOver(t);
      _downTarget = t;
      // A press elsewhere takes the keyboard focus away from an input field.
      if (focus() && focus() != t)
        setFocus(t->isContainer() ? nullptr : t);
      else if (!t->isContainer())
        setFocus(t);
      pointerEvent(EventType::MOUSE_DOWN, t, true);
      break;
    }
    case K::Up: {
      _pointer = {in.x, in.y};
      _pointerSeen = true;
      _pointerDown = false;
      auto t = hitTarget(in.x, in.y);
      updateOver(t);
      pointerEvent(EventType::MOUSE_UP, t, true);
      auto down = _downTarget.lock();
      _downTarget.reset();
      if (down && down == t) pointerEvent(EventType::CLICK, t, true);
      break;
    }
    case K::Move: {
      _pointer = {in.x, in.y};
      _pointerSeen = true;
      auto t = hitTarget(in.x, in.y);
      updateOver(t);
      pointerEvent(EventType::MOUSE_MOVE, t, true);
      break;
    }
    case K::Key: {
      Event e(EventType::KEY_DOWN, true);
      e.keyCode = in.keyCode;
      e.charCode = in.charCode;
      e.ctrlKey = in.ctrl;
      e.shiftKey = in.shift;
      auto f = focus();
      if (f && f->stage() == this)
        f->dispatchEvent(e);
      else
        dispatchEvent(e);
      break;
    }
    case K::Activate:
    case K::Deactivate: {
      // Sent to every object that listens, as the application-level events are.
      const char* type = in.kind == K::Activate ? EventType::ACTIVATE : EventType::DEACTIVATE;
      std::vector<std::shared_ptr<DisplayObject>> all;
      std::function<void(const std::shared_ptr<DisplayObject>&)> walk = [&](const std::shared_ptr<DisplayObject>& o) {
        if (o->hasEventListener(type)) all.push_back(o);
        if (o->isContainer())
          for (auto& c : std::static_pointer_cast<DisplayObjectContainer>(o)->children()) walk(c);
      };
      walk(shared_from_this());
      for (auto& o : all) {
        Event e(type);
        o->dispatchEvent(e);
      }
      break;
    }
  }
}

bool Stage::wantsHandCursor() const {
  for (auto o = _overTarget.lock(); o; o = o->parent())
    if (o->buttonMode() && o->useHandCursor()) return true;
  return false;
}

void Stage::setFocus(const std::shared_ptr<DisplayObject>& o) {
  auto old = _focus.lock();
  if (old == o) return;
  _focus = o;
  if (old) old->invalidate();
  if (o) o->invalidate();
}

// --- time ---------------------------------------------------------------------------------------

double Stage::timeMs() const { return static_cast<double>(_tickCount) * 1000.0 / _frameRate; }

int Stage::setTimeout(double ms, std::function<void()> fn) {
  int id = _nextTimer++;
  _timers.push_back({id, timeMs() + ms, std::move(fn)});
  return id;
}

void Stage::clearTimeout(int id) {
  std::erase_if(_timers, [id](const Timer& t) { return t.id == id; });
}

namespace {

// Every tick walks the whole tree, so this stays cheap: clips are containers, so leaves are
// never cast; most clips are plain library clips, told by their exact type without a cast
// search; and only clips with a timeline to play (most have one frame, and never advance)
// cost a weak reference.
using ClipRef = std::pair<std::weak_ptr<DisplayObject>, MovieClip*>;
void collectClips(const DisplayObjectContainer& o, std::vector<ClipRef>& out) {
  for (const auto& c : o.children()) {
    if (!c->isContainer()) continue;
    DisplayObject& d = *c;
    auto* mc = typeid(d) == typeid(MovieClip) ? static_cast<MovieClip*>(&d) : dynamic_cast<MovieClip*>(&d);
    if (mc && mc->totalFrames() > 1) out.emplace_back(c, mc);
    collectClips(static_cast<const DisplayObjectContainer&>(*c), out);
  }
}

}  // namespace

void Stage::advanceTimelines() {
  // Parents before children; the list is taken first so scripts may change the tree.
  std::vector<ClipRef> clips;
  collectClips(*this, clips);
  for (auto& [weak, mc] : clips)
    if (auto keep = weak.lock(); keep && mc->stage() == this) mc->advanceFrame();
}

void Stage::tick() {
  Runtime::Scope scope(_runtime);
  processInput();
  advanceTimelines();
  _runtime.tickListeners(*this);
  ++_tickCount;
  double now = timeMs();
  // Due timers in the order they are due; a timer set by a timer waits for the next tick.
  std::vector<Timer> due;
  for (auto& t : _timers)
    if (t.due <= now + 1e-9) due.push_back(t);
  std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
  for (auto& t : due) {
    auto it = std::find_if(_timers.begin(), _timers.end(), [&](const Timer& x) { return x.id == t.id; });
    if (it == _timers.end()) continue;  // cleared by an earlier timer
    _timers.erase(it);
    t.fn();
  }
  // The tree may have moved under a pointer that did not: a closed window's button must
  // not keep the hand cursor, a clip sliding in under the pointer is hovered at once.
  if (_pointerSeen) updateOver(hitTarget(_pointer.x, _pointer.y));
}

// --- changes ----------------------------------------------------------------------------------

void Stage::markDirty(DisplayObject* o) {
  if (o == this) {
    _allDirty = true;
    return;
  }
  if (_allDirty) return;
  // One entry per object however many of its properties or drawing calls changed.
  if (o->_dirtyGeneration == _dirtyGeneration) return;
  // Plenty of changes in one tick: a full redraw is cheaper than the bookkeeping.
  if (_dirty.size() > 4096) {
    _allDirty = true;
    _dirty.clear();
    _dirtyGeneration = _runtime.freshDirtyGeneration();
    return;
  }
  o->_dirtyGeneration = _dirtyGeneration;
  _dirty.push_back(o->weak_from_this());
}

void Stage::addDirtyRect(const Rect& r) {
  if (r.isEmpty()) return;
  // A bitmap edited pixel by pixel: past this many, the whole screen costs less to track.
  if (_dirtyRects.size() > 4096) {
    _allDirty = true;
    _dirtyRects.clear();
    return;
  }
  _dirtyRects.push_back(r);
}

std::vector<std::weak_ptr<DisplayObject>> Stage::takeDirtyObjects() {
  _dirtyGeneration = _runtime.freshDirtyGeneration();
  return std::exchange(_dirty, {});
}
std::vector<Rect> Stage::takeDirtyRects() { return std::exchange(_dirtyRects, {}); }

}  // namespace rt
