#include "classes/HairObject.h"

#include <algorithm>

#include "kit/utils/ImageUtils.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Random.h"

HairObject::HairObject(std::vector<std::string> hairVariationsDb) : _hairVariationsDb(std::move(hairVariationsDb)) {}

namespace {
// A lock's outline is its darkest part, the dye itself, and its lit body and highlights greys
// above it; a pale dye leaves those greys next to no room below white, and its locks would
// run together. Such a dye is laid a shade lower, so that the outline comes out a darker
// shade of it and the lit body (and the crown, drawn in the body's grey) about the dye: by
// SHADE_PER_LUMA for every step of the dye's luma above PALE_LUMA, at most SHADE_MAX, about
// the body's grey.
constexpr double PALE_LUMA = 214;
constexpr double SHADE_PER_LUMA = 0.55;
constexpr double SHADE_MAX = 12;
}  // namespace

void HairObject::tintStrand(const std::shared_ptr<rt::DisplayObject>& clip, const std::string& colour) {
  if (!clip) return;
  rt::ColorTransform before = clip->colorTransform();
  ImageUtils::addColorTransform(clip, colour, 0);
  rt::ColorTransform ct = clip->colorTransform();
  if (ct == before) return;  // a bad colour leaves the tint as it was
  double luma = 0.3 * ct.redOffset + 0.59 * ct.greenOffset + 0.11 * ct.blueOffset;
  double shade = std::round(std::clamp((luma - PALE_LUMA) * SHADE_PER_LUMA, 0.0, SHADE_MAX));
  ct.redOffset -= shade;
  ct.greenOffset -= shade;
  ct.blueOffset -= shade;
  clip->setColorTransform(ct);
}

void HairObject::updateClipColor() {
  for (const auto& clip : {_clip, _hairRootClip, _hairBaseClip}) tintStrand(clip, _color);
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
