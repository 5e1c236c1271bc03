// The dye spray: strands under the pointer take the picked swatch's colour a few at a
// time, in a stream of mist puffs of that colour.
#include <cmath>

#include "game/HairEngine.h"
#include "kit/utils/Geometry.h"
#include "kit/utils/ImageUtils.h"
#include "runtime/display/Random.h"

namespace {
constexpr double COLOR_SQUARE = 10;  // half-side of the square under the nozzle, px
constexpr double COLOR_CHANCE = 8;   // a strand is dyed when r × 10 is above this
constexpr double SPRAY_STEP = 2;     // px per tick in each direction
constexpr double SPRAY_TURN = 2;     // degrees per tick
constexpr double SPRAY_SHRINK = 0.05;
constexpr double SPRAY_FADE = 0.1;

int randomSign() { return rt::Random::next() < 0.5 ? -1 : 1; }
}  // namespace

void HairEngine::initColor() { addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useColor); }

void HairEngine::useColor(rt::Event&) {
  _mousePoint = headPointer();
  addFxSpray(_mousePoint);
  for (const auto& h : _hairsData) {
    if (!Geometry::lineIntersectsSquare(h->_startPoint, h->_endPoint, _mousePoint, COLOR_SQUARE)) continue;
    if (rt::Random::next() * 10 <= COLOR_CHANCE) continue;
    h->_color = _currentToolColor;
    h->updateClipColor();
    _hairHasChanged = true;
    if (h->_clip) playStrandAnimation(*h->_clip, "push");
  }
  updateHairCap();
  if (auto draw = std::dynamic_pointer_cast<rt::MovieClip>(clientsLayer("_drawContainer"))) draw->play();
}

void HairEngine::endColor() { removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useColor); }

void HairEngine::addFxSpray(const rt::Point& point) {
  FxParticle p;
  p._clip = rt::symbols().create("SprayFxClip");
  p._clip->setMouseEnabled(false);
  p._clip->setMouseChildren(false);
  p._clip->setPosition(point.x, point.y);
  p._clip->setRotation(std::round(rt::Random::next() * 360));
  p._rotationDirection = randomSign();
  p._xDirection = randomSign();
  p._yDirection = randomSign();
  p._animFrames = frameTicks();
  ImageUtils::addColorTransform(p._clip, _currentToolColor);
  clientsLayer("_effectsContainer")->addChild(p._clip);
  _sprayFx.push_back(std::move(p));
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::animateFxSpray);
}

void HairEngine::animateFxSpray(rt::Event&) {
  for (auto& p : _sprayFx) {
    rt::MovieClip& c = *p._clip;
    c.setX(c.x() + SPRAY_STEP * p._xDirection);
    c.setY(c.y() + SPRAY_STEP * p._yDirection);
    c.setRotation(c.rotation() + SPRAY_TURN * p._rotationDirection);
    c.setScaleX(c.scaleX() - SPRAY_SHRINK);
    c.setScaleY(c.scaleY() - SPRAY_SHRINK);
    c.setAlpha(c.alpha() - SPRAY_FADE);
    if (p._animFrames == 0) {
      if (auto parent = c.parent()) parent->removeChild(p._clip);
      p._clip.reset();
    } else {
      --p._animFrames;
    }
  }
  std::erase_if(_sprayFx, [](const FxParticle& p) { return !p._clip; });
  if (_sprayFx.empty()) removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::animateFxSpray);
}
