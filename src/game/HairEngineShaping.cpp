// The shaping tools of scene 1: the comb turns strands towards the stroke, the blower points
// them all away from the pointer, the grower lengthens them with a droop, the curler and the
// straightener swap their pictures. None of them cuts.
#include <algorithm>
#include <cmath>

#include "game/HairEngine.h"
#include "kit/utils/Geometry.h"
#include "runtime/display/Random.h"

namespace {

constexpr double COMB_SQUARE = 10, GROWER_SQUARE = 20, STYLER_SQUARE = 2;  // half-sides, px
constexpr double COMB_MIN_MOVE = 10;       // px the pointer must move to give the comb a direction
constexpr double COMB_KEEP_DIRECTION = 3;  // degrees within which a strand keeps its picture side
constexpr double STYLER_CHANCE = 7;        // a strand changes when r × 10 is above this

void pointAlong(HairObject& h, double length) {
  h._endPoint = Geometry::getPolarPoint(h._startPoint, length, h._rotation);
  h._endlessPoint = Geometry::getPolarPoint(h._startPoint, HairObject::ENDLESS_LENGTH, h._rotation);
}

/// Makes a clip's "blower" flutter loop: at the end of its span it starts over, for as long
/// as the clip is left playing there (the artwork format has no loop action).
void loopBlowerSpan(rt::MovieClip& clip) {
  const int start = clip.frameOfLabel("blower");
  if (start == 0 || !clip.timeline()) return;
  int end = clip.totalFrames();
  for (const auto& label : clip.timeline()->labels)
    if (label.second > start) end = std::min(end, label.second - 1);
  rt::MovieClip* self = &clip;  // the script belongs to the clip, so it never outlives it
  clip.addFrameScript(end, [self, start] { self->gotoAndPlay(start); });
}

}  // namespace

void HairEngine::playRepeatingToolSound(const char* id, int versions) {
  if (!_hairHasChanged) return;
  if (_soundDelayCounter-- < 0) {
    playToolSound(id, false, versions);
    _soundDelayCounter = frameTicks();
  }
}

// --- comb ---------------------------------------------------------------------------------------

void HairEngine::initComb() {
  _mousePointPrev = headPointer();
  _mousePoint = _mousePointPrev;
  _soundDelayCounter = 0;
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useComb);
}

void HairEngine::useComb(rt::Event&) {
  playRepeatingToolSound("s_comb", 5);
  _mousePoint = headPointer();
  if (Geometry::pointDistance(_mousePoint, _mousePointPrev) > COMB_MIN_MOVE) {
    _combRotation = Geometry::getLineAngle(_mousePointPrev, _mousePoint);
    _mousePointPrev = _mousePoint;
  }
  if (_combRotation == 0) return;
  const double limit = _t->COMB_POWER_LIMIT;
  std::vector<std::shared_ptr<HairObject>> changed;
  for (const auto& h : _hairsData) {
    if (!Geometry::lineIntersectsSquare(h->_startPoint, h->_endPoint, _mousePoint, COMB_SQUARE)) continue;
    const double diff = Geometry::getAnglesDiff(h->_rotation, _combRotation);
    const int s = diff > 0 ? -1 : 1;  // a strand clockwise of the stroke turns back anticlockwise
    if (std::abs(diff) > limit)
      h->_rotation += s * limit;
    else
      h->_rotation = _combRotation;
    if (std::abs(diff) > COMB_KEEP_DIRECTION) h->_direction = s == 1 ? "left" : "right";
    h->updateClipShape();
    h->_rotation = std::fmod(h->_rotation, 360.0);
    pointAlong(*h, h->_length);
    if (h->_clip) playStrandAnimation(*h->_clip, "push");
    changed.push_back(h);
  }
  if (changed.empty()) return;
  updateHairGfx(changed);
  updateHairDepth(changed);
}

void HairEngine::endComb() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useComb);
  _combRotation = 0;
}

// --- blower -------------------------------------------------------------------------------------

void HairEngine::initBlower() {
  _mousePointPrev = {0, 0};
  for (const auto& h : _hairsData) {
    if (!h->_clip) continue;
    loopBlowerSpan(*h->_clip);
    playStrandAnimation(*h->_clip, "blower");
  }
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useBlower);
}

void HairEngine::useBlower(rt::Event&) {
  _mousePoint = headPointer();
  if (_mousePoint == _mousePointPrev) return;
  _mousePointPrev = _mousePoint;
  for (const auto& h : _hairsData) {
    h->_rotation = Geometry::getLineAngle(_mousePoint, h->_startPoint);
    pointAlong(*h, h->_length);
  }
  updateHairGfx(_hairsData);
  updateHairDepth(_hairsData);
}

void HairEngine::endBlower() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useBlower);
  for (const auto& h : _hairsData) {
    if (h->_clip && h->_clip->frameOfLabel("default") > 0) h->_clip->gotoAndStop("default");
    h->_direction = rt::Random::next() > 0.5 ? "left" : "right";
    h->updateClipShape();
  }
}

// --- grower -------------------------------------------------------------------------------------

void HairEngine::initGrower() {
  // Counters are kept by strand id: the depth pass re-sorts _hairsData on every tick.
  int ids = 0;
  for (const auto& h : _hairsData) ids = std::max(ids, h->_id + 1);
  _hairsGrowSpeeds.assign(static_cast<size_t>(ids), 0);
  const double third = _t->HAIR_REGROW_SPEED / 3;
  for (const auto& h : _hairsData)
    if (h->_id >= 0)
      _hairsGrowSpeeds[h->_id] = static_cast<int>(std::floor(third * 2 * rt::Random::next() + third + 0.5));
  _soundDelayCounter = 0;
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useGrower);
}

void HairEngine::useGrower(rt::Event&) {
  playRepeatingToolSound("s_grower", 3);
  _mousePoint = headPointer();
  addFxSparkle(_mousePoint);
  std::vector<std::shared_ptr<HairObject>> changed;
  for (const auto& h : _hairsData) {
    if (h->_id < 0 || h->_id >= static_cast<int>(_hairsGrowSpeeds.size())) continue;
    if (!Geometry::lineIntersectsSquare(h->_startPoint, h->_endPoint, _mousePoint, GROWER_SQUARE)) continue;
    const int counter = --_hairsGrowSpeeds[h->_id];
    if (counter <= 0) continue;
    const double length = h->_length + counter;
    if (length > _t->MAX_HAIR_LENGTH) continue;
    // A growing strand droops a degree per step towards straight down.
    if (h->_rotation > -90 && h->_rotation < 90)
      h->_rotation += 1;
    else
      h->_rotation -= 1;
    h->_length = length;
    pointAlong(*h, length);
    changed.push_back(h);
  }
  if (changed.empty()) return;
  updateHairGfx(changed);
  updateHairDepth(changed);
}

void HairEngine::endGrower() { removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useGrower); }

// --- curler and straightener --------------------------------------------------------------------

void HairEngine::restyleUnderPointer(const std::string& style) {
  _mousePoint = headPointer();
  for (const auto& h : _hairsData) {
    if (!Geometry::lineIntersectsSquare(h->_startPoint, h->_endPoint, _mousePoint, STYLER_SQUARE)) continue;
    if (rt::Random::next() * 10 <= STYLER_CHANCE) continue;
    h->_style = style;
    h->updateClipShape();
    _hairHasChanged = true;
    if (h->_clip) playStrandAnimation(*h->_clip, "push");
    playToolSound("s_comb", false, 5);  // one for every strand changed
  }
}

void HairEngine::initCurler() { addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useCurler); }
void HairEngine::useCurler(rt::Event&) { restyleUnderPointer("curly"); }
void HairEngine::endCurler() { removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useCurler); }

void HairEngine::initStraightener() {
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useStraightener);
}
void HairEngine::useStraightener(rt::Event&) { restyleUnderPointer(""); }
void HairEngine::endStraightener() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useStraightener);
}
