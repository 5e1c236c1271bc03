#include "classes/HairObject.h"

#include "kit/utils/ImageUtils.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Random.h"

HairObject::HairObject(std::vector<std::string> hairVariationsDb) : _hairVariationsDb(std::move(hairVariationsDb)) {}

void HairObject::updateClipColor() {
  for (const auto& clip : {_clip, _hairRootClip, _hairBaseClip})
    if (clip) ImageUtils::addColorTransform(clip, _color, 0);
}

void HairObject::randomVariation() {
  if (_hairVariationsDb.empty()) return;
  _variation = _hairVariationsDb[rt::Random::pick(_hairVariationsDb.size())];
}

void HairObject::updateClipShape(bool newVariation) {
  if (newVariation) randomVariation();
  if (!_clip) return;
  if (auto inside = _clip->child<rt::MovieClip>("_inside")) inside->gotoAndStop(shapeLabel());
}
