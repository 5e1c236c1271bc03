#include "runtime/display/MovieClip.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace rt {

MovieClip::MovieClip() { setClassName("MovieClip"); }
MovieClip::~MovieClip() = default;

void MovieClip::setTimeline(std::shared_ptr<const TimelineDef> def) {
  // The old timeline's children go with it: their placements mean nothing to the new one.
  auto old = std::exchange(_live, {});
  for (auto& [i, w] : old)
    if (auto obj = w.lock(); obj && obj->parentRaw() == this) removeChild(obj);
  _def = std::move(def);
  _currentFrame = 0;  // coming from before frame 1, so every frame-1 child is made
  _playing = true;
  enterFrame(1, true);
}

std::string MovieClip::currentLabel() const {
  if (!_def) return "";
  std::string best;
  int bestFrame = 0;
  for (const auto& [label, frame] : _def->labels)
    if (frame <= _currentFrame && frame > bestFrame) {
      best = label;
      bestFrame = frame;
    }
  return best;
}

std::string MovieClip::currentFrameLabel() const {
  if (!_def) return "";
  for (const auto& [label, frame] : _def->labels)
    if (frame == _currentFrame) return label;
  return "";
}

std::vector<FrameLabel> MovieClip::currentLabels() const {
  std::vector<FrameLabel> out;
  if (_def)
    for (const auto& [label, frame] : _def->labels) out.push_back({label, frame});
  return out;
}

int MovieClip::frameOfLabel(std::string_view label) const {
  if (_def)
    for (const auto& [l, frame] : _def->labels)
      if (l == label) return frame;
  return 0;
}

int MovieClip::resolveLabel(std::string_view label) const {
  int f = frameOfLabel(label);
  if (f == 0)
    throw std::invalid_argument("frame label '" + std::string(label) + "' not found in " + className() +
                                (name().empty() ? "" : " '" + name() + "'"));
  return f;
}

void MovieClip::gotoAndStop(int frame) {
  _playing = false;
  enterFrame(std::clamp(frame, 1, totalFrames()), true);
}
void MovieClip::gotoAndStop(std::string_view label) { gotoAndStop(resolveLabel(label)); }
void MovieClip::gotoAndPlay(int frame) {
  _playing = true;
  enterFrame(std::clamp(frame, 1, totalFrames()), true);
}
void MovieClip::gotoAndPlay(std::string_view label) { gotoAndPlay(resolveLabel(label)); }
void MovieClip::nextFrame() { gotoAndStop(std::min(_currentFrame + 1, totalFrames())); }
void MovieClip::prevFrame() { gotoAndStop(std::max(_currentFrame - 1, 1)); }

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
  if (script)
    _scripts[frame] = std::move(script);
  else
    _scripts.erase(frame);
}

void MovieClip::advanceFrame() {
  if (!_playing || totalFrames() <= 1) return;
  int next = _currentFrame >= totalFrames() ? 1 : _currentFrame + 1;
  enterFrame(next, true);
}

void MovieClip::applyKey(DisplayObject& o, const Placement& p, int frame, bool entering) {
  if (p.keys.empty()) return;
  // The key at or before this frame, and the next one for a motion tween.
  // Keys ascend by frame, and animated strands have one per frame: a binary search.
  const PlacementKey* k = &p.keys.front();
  const PlacementKey* next = nullptr;
  auto after = std::upper_bound(p.keys.begin(), p.keys.end(), frame,
                                [](int f, const PlacementKey& key) { return f < key.frame; });
  if (after != p.keys.begin()) {
    k = &*(after - 1);
    next = after != p.keys.end() ? &*after : nullptr;
  }
  bool onKey = k->frame == frame;
  bool tweening = k->tweenToNext && next;
  // Code may move timeline children freely; the timeline sets them only on its own keys
  // and through its tweens, as the runtimes the game was written for do.
  if (!entering && !onKey && !tweening) return;
  if (!tweening) {
    o.setPosition(k->x, k->y);
    o.setScaleX(k->scaleX);
    o.setScaleY(k->scaleY);
    o.setRotation(k->rotation);
    o.setAlpha(k->alpha);
    if (k->colorTransform) o.setColorTransform(*k->colorTransform);
    return;
  }
  double t = static_cast<double>(frame - k->frame) / (next->frame - k->frame);
  auto lerp = [t](double a, double b) { return a + (b - a) * t; };
  double dr = next->rotation - k->rotation;
  if (dr > 180) dr -= 360;
  if (dr < -180) dr += 360;
  o.setPosition(lerp(k->x, next->x), lerp(k->y, next->y));
  o.setScaleX(lerp(k->scaleX, next->scaleX));
  o.setScaleY(lerp(k->scaleY, next->scaleY));
  o.setRotation(k->rotation + dr * t);
  o.setAlpha(lerp(k->alpha, next->alpha));
  if (k->colorTransform || next->colorTransform) {
    ColorTransform a = k->colorTransform.value_or(ColorTransform{}),
                   b = next->colorTransform.value_or(ColorTransform{});
    o.setColorTransform({lerp(a.redMultiplier, b.redMultiplier), lerp(a.greenMultiplier, b.greenMultiplier),
                         lerp(a.blueMultiplier, b.blueMultiplier), lerp(a.alphaMultiplier, b.alphaMultiplier),
                         lerp(a.redOffset, b.redOffset), lerp(a.greenOffset, b.greenOffset),
                         lerp(a.blueOffset, b.blueOffset), lerp(a.alphaOffset, b.alphaOffset)});
  }
}

void MovieClip::enterFrame(int frame, bool runScripts) {
  bool changed = frame != _currentFrame;
  int previous = _currentFrame;
  _currentFrame = frame;
  if (_def) {
    // Remove the timeline children whose span the playhead has left. Collected first: their
    // removal handlers may move this clip's playhead again.
    std::vector<std::shared_ptr<DisplayObject>> leaving;
    for (auto it = _live.begin(); it != _live.end();) {
      const Placement& p = _def->placements[it->first];
      auto obj = it->second.lock();
      if (!obj || obj->parentRaw() != this) {
        it = _live.erase(it);
        continue;
      }
      if (frame < p.firstFrame || frame > p.lastFrame) {
        it = _live.erase(it);
        leaving.push_back(std::move(obj));
        continue;
      }
      ++it;
    }
    for (auto& obj : leaving)
      if (obj->parentRaw() == this) removeChild(obj);
    // Make the children whose span begins (or that are missing), stacked by depth among
    // the timeline's children; children added by code stay above them.
    for (size_t i = 0; i < _def->placements.size(); ++i) {
      const Placement& p = _def->placements[i];
      if (frame < p.firstFrame || frame > p.lastFrame) continue;
      auto found = _live.find(i);
      if (found != _live.end()) {
        if (auto obj = found->second.lock()) applyKey(*obj, p, frame, false);
        continue;
      }
      // A child that code removed stays away while the playhead moves on within its span;
      // it comes back when the span is entered anew (from outside, or by going backwards).
      bool wasInSpan = previous >= p.firstFrame && previous <= p.lastFrame;
      if (wasInSpan && frame >= previous) continue;
      auto obj = p.make();
      if (!obj) continue;
      if (!p.name.empty()) obj->setName(p.name);
      applyKey(*obj, p, frame, true);
      // Position: after every live timeline child of lower depth.
      int index = 0;
      for (const auto& [j, w] : _live) {
        auto o = w.lock();
        if (!o || o->parentRaw() != this) continue;
        if (_def->placements[j].depth < p.depth) index = std::max(index, getChildIndex(o.get()) + 1);
      }
      _live[i] = obj;
      addChildAt(obj, index);
      if (!p.startAt.empty())
        if (auto mc = std::dynamic_pointer_cast<MovieClip>(obj)) {
          int f = 0;
          try {
            f = std::stoi(p.startAt);
          } catch (...) {
            f = mc->frameOfLabel(p.startAt);
          }
          if (f > 0) mc->gotoAndStop(f);
        }
    }
    if (_def->stopFrames.count(frame)) _playing = false;
  }
  if (changed) invalidate();
  if (runScripts) {
    auto it = _scripts.find(frame);
    if (it != _scripts.end() && _scriptDepth < 32) {
      auto keep = weak_from_this().lock();  // empty inside a constructor, where nothing can free it
      auto script = it->second;             // the script may replace itself
      ++_scriptDepth;
      script();
      --_scriptDepth;
    }
  }
}

void MovieClip::childRemoved(DisplayObject* child) {
  for (auto it = _live.begin(); it != _live.end(); ++it) {
    if (it->second.lock().get() == child) {
      _live.erase(it);
      return;
    }
  }
}

std::map<std::string, std::string> MovieClip::dumpFields() const { return {}; }

// --- library ---------------------------------------------------------------------------------

void SymbolLibrary::registerTimeline(const std::string& name, std::shared_ptr<const TimelineDef> def) {
  _timelines[name] = std::move(def);
}

void SymbolLibrary::registerClass(const std::string& name, Factory factory) { _classes[name] = std::move(factory); }

bool SymbolLibrary::has(const std::string& name) const { return _timelines.count(name) || _classes.count(name); }

std::shared_ptr<MovieClip> SymbolLibrary::create(const std::string& name) const {
  auto t = _timelines.find(name);
  auto c = _classes.find(name);
  if (t == _timelines.end() && c == _classes.end())
    throw std::invalid_argument("no library symbol named '" + name + "'");
  std::shared_ptr<MovieClip> clip = c != _classes.end() ? c->second() : std::make_shared<MovieClip>();
  clip->setClassName(name);
  if (t != _timelines.end()) clip->setTimeline(t->second);
  clip->constructed();
  return clip;
}

std::shared_ptr<const TimelineDef> SymbolLibrary::timeline(const std::string& name) const {
  auto t = _timelines.find(name);
  return t == _timelines.end() ? nullptr : t->second;
}

std::vector<std::string> SymbolLibrary::names() const {
  std::set<std::string> all;
  for (auto& [n, _] : _timelines) all.insert(n);
  for (auto& [n, _] : _classes) all.insert(n);
  return {all.begin(), all.end()};
}

void SymbolLibrary::clear() {
  _timelines.clear();
  _classes.clear();
}

}  // namespace rt
