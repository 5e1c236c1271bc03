// The scissors and the trimmer: the stroke becomes a trail of 20-px segments; the scissors
// show it dashed and cut along all of it at the release, the trimmer cuts segment by
// segment. Cut-off pieces fall away as tinted strand clips.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "game/HairEngine.h"
#include "kit/utils/DashedLine.h"
#include "kit/utils/Geometry.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"

namespace {
// Turns pointer movement into cuts through the shared list _mouseHitTrails. While the stroke
// lasts, a per-tick listener adds a segment each time the pointer has travelled far enough;
// useCutters then tests the stored segments against the strands, shortens those crossed and passes
// them on to be redrawn and to shed pieces. A _cutsAsItGoes tool runs that pass after each new
// segment, while a _cutsAtRelease tool only collects and draws until useCutters is called. The
// pieces live in _hairCuts under their own listener, so they go on falling after the stroke ends.
constexpr double SEGMENT_LENGTH = 20;
constexpr double MIN_CUTTING_LENGTH = 15;
constexpr uint32_t TRAIL_COLOUR = 0xFFFFFF;

/// The part of the segment a-b inside `box` (Liang-Barsky), or nothing when it misses it.
std::optional<std::pair<rt::Point, rt::Point>> clipSegment(rt::Point a, rt::Point b, const rt::Rect& box) {
  // t0 and t1 bound the visible stretch as fractions of a-b. For a = (-50, 10), b = (150, 10) and
  // a box from x 0 to 100, the left edge gives -50 / -200 = 0.25 and the right edge 150 / 200 =
  // 0.75, so the part runs from (0, 10) to (100, 10).
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - box.x, box.right() - a.x, a.y - box.y, box.bottom() - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this pair of edges: there is nothing to divide by, and the segment is either
    // wholly outside this edge or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the line enters across this edge and can only raise t0; a positive one
    // means it leaves and can only lower t1.
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1) return std::nullopt;
  return std::pair{t0 > 0 ? a + (b - a) * t0 : a, t1 < 1 ? a + (b - a) * t1 : b};
}

}  // namespace

void HairEngine::initCutters() {
  // Both points start at the pointer, so the first segment begins at the press and not where the
  // last stroke ended.
  _mouseHitTrails.clear();
  _mousePointPrev = headPointer();
  _mousePoint = _mousePointPrev;
  if (auto tracings = getChildByName("_scissorsTracings"))
    _cutterTrails = std::make_unique<DashedLine>(tracings, 10, 5);
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::formMouseHitSegments);
}

void HairEngine::formMouseHitSegments(rt::Event&) {
  _mousePoint = headPointer();
  // _mousePointPrev stays put until the limit is passed, so slow movement adds up: at 8 px a tick
  // the distances are 8, 16 and 24, and the third tick yields one 24-px segment.
  if (Geometry::pointDistance(_mousePoint, _mousePointPrev) <= SEGMENT_LENGTH) return;
  TrailSegment seg{_mousePointPrev, _mousePoint};
  _mousePointPrev = _mousePoint;
  if (_currentTool->_cutsAtRelease) {
    // Only what the stage shows is drawn: a dash pattern along a segment that a replay sends
    // far off the stage would take memory without bound.
    auto tracings = getChildByName("_scissorsTracings");
    const rt::Stage* s = stage();
    if (_cutterTrails && tracings && s) {
      const rt::Point topLeft = tracings->globalToLocal({0, 0});
      const rt::Point bottomRight = tracings->globalToLocal({double(s->stageWidth()), double(s->stageHeight())});
      // The corners are sorted because a mirrored tracings clip would swap them and give the box a
      // negative size.
      const rt::Rect shown{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                           std::abs(bottomRight.x - topLeft.x), std::abs(bottomRight.y - topLeft.y)};
      // Only the drawing is clipped; the whole segment goes into the list and cuts.
      if (auto part = clipSegment(seg._startPoint, seg._endPoint, shown)) {
        _cutterTrails->lineStyle(2, TRAIL_COLOUR, 1);
        _cutterTrails->moveTo(part->first.x, part->first.y);
        _cutterTrails->lineTo(part->second.x, part->second.y);
      }
    }
    _hairHasChanged = true;
  }
  _mouseHitTrails.push_back(seg);
  if (_currentTool->_cutsAsItGoes) useCutters();
}

// Segments are taken in stroke order and each sees strands as the earlier ones left them, so a
// part already cut off cannot be crossed again.
void HairEngine::useCutters() {
  const bool scissors = _currentTool->_cutsAtRelease;
  std::vector<std::shared_ptr<HairObject>> cut;
  for (const auto& seg : _mouseHitTrails) {
    for (const auto& h : _hairsData) {
      auto crossing = Geometry::lineIntersectLine(seg._startPoint, seg._endPoint, h->_startPoint, h->_endPoint);
      if (!crossing) continue;
      double d = Geometry::pointDistance(h->_startPoint, *crossing);
      // A cut this close to the root has a fixed outcome: the scissors leave a stub of
      // MIN_HAIR_LENGTH along the strand's rotation, the trimmer takes the strand down to length
      // 0.
      if (d <= _t->MIN_HAIR_LENGTH) {
        if (scissors) {
          d = _t->MIN_HAIR_LENGTH;
          crossing = Geometry::getPolarPoint(h->_startPoint, d, h->_rotation);
        } else {
          d = 0;
          crossing = h->_startPoint;
        }
      }
      // The old end has to be saved before it is overwritten: addHairCuts measures the fallen
      // piece between the two.
      h->_endPointOld = h->_endPoint;
      h->_endPoint = *crossing;
      h->_length = d;
      cut.push_back(h);
    }
  }
  if (scissors && _cutterTrails) _cutterTrails->clear();
  updateHairGfx(cut);
  addHairCuts(cut);
  _mouseHitTrails.clear();
}

void HairEngine::endCutters() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::formMouseHitSegments);
}

void HairEngine::addHairCuts(const std::vector<std::shared_ptr<HairObject>>& strands) {
  if (strands.empty()) return;
  auto effects = clientsLayer("_effectsContainer");
  const int ticksPerSecond =
      stage() ? static_cast<int>(std::lround(stage()->frameRate())) : static_cast<int>(rt::Stage::DEFAULT_FRAME_RATE);
  for (const auto& h : strands) {
    FallingCutting c;
    c._clip = rt::symbols().create("HairClip");
    c._clip->setMouseEnabled(false);
    c._clip->setMouseChildren(false);
    c._clip->setPosition(h->_endPoint.x, h->_endPoint.y);
    effects->addChild(c._clip);
    double length = h->_endPointOld ? Geometry::pointDistance(h->_endPoint, *h->_endPointOld) : 0;
    // The floor also limits the speeds below, which divide by this length.
    c._length = std::max(length, MIN_CUTTING_LENGTH);
    // The width is measured in the clip's own space, so w is the unscaled artwork: a 30-px piece
    // on 60-px artwork gets scale 0.5.
    double w = c._clip->getBounds(c._clip.get()).width;
    c._clip->setScaleX(w > 0 ? c._length / w : 1);
    c._clip->setRotation(h->_rotation);
    std::string side = rt::Random::next() < 0.5 ? "_left" : "_right";
    if (auto inside = c._clip->child<rt::MovieClip>("_inside")) inside->gotoAndStop(h->_style + h->_variation + side);
    c._animFrames = ticksPerSecond;
    double angle = Geometry::getAnglesDiff(h->_rotation, 0);
    c._xDirection = angle > -90 && angle < 90 ? 1 : -1;
    c._rotationDirection = rt::Random::next() < 0.5 ? -1 : 1;
    // Short pieces fly harder. At 15 px the upward start is between 5 and about 18 px a tick and
    // the sideways speed about 9.7; at 100 px they are 5 to 7 and 4.
    c._speedY = -(200 / c._length) * rt::Random::next() - 5;
    c._speedX = (3 + 100 / c._length) * c._xDirection;
    HairObject::tintStrand(c._clip, h->_color);
    _hairCuts.push_back(std::move(c));
  }
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::animateHairCuts);
}

void HairEngine::animateHairCuts(rt::Event&) {
  for (auto& c : _hairCuts) {
    // Gravity: the negative starting speed shrinks by 1 a tick, then turns into a fall, and the
    // spin follows it and reverses too.
    c._speedY += 1;
    c._clip->setX(c._clip->x() + c._speedX);
    c._clip->setY(c._clip->y() + c._speedY);
    c._clip->setRotation(c._clip->rotation() + c._speedY / 2 * c._rotationDirection);
    c._clip->setAlpha(c._clip->alpha() - 0.05);
    // Faded out, a piece shows nothing more: it leaves now rather than fall unseen.
    if (c._animFrames == 0 || c._clip->alpha() <= 0) {
      if (auto p = c._clip->parent()) p->removeChild(c._clip);
      c._clip.reset();
    } else {
      --c._animFrames;
    }
  }
  // Finished pieces are only emptied in the loop and erased here, since erasing inside it would
  // invalidate the iteration.
  std::erase_if(_hairCuts, [](const FallingCutting& c) { return !c._clip; });
  if (_hairCuts.empty()) removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::animateHairCuts);
}
