#include "classes/HairObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "kit/utils/ImageUtils.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Random.h"

HairObject::HairObject(std::vector<std::string> hairVariationsDb) : _hairVariationsDb(std::move(hairVariationsDb)) {}

namespace {
// A lock's outline is its darkest part and its lit body and highlights greys above it (11, 23
// and 36 in the artwork). Added to a dye as they are, those steps are too small to see on most
// dyes, nothing over black or navy, and under a pale dye they run into white. So the greys are
// laid stronger, by GAIN and by up to DARK_GAIN more on a dark dye and PALE_GAIN more on a
// pale one (ramping in from DARK_LUMA down and from PALE_LUMA up), and the strand a shade
// lower, SHADE steps of the artwork's grey, up to PALE_SHADE on white and none on black: the
// lit body comes out about the dye, the outline a darker shade of it, the highlights lighter.
constexpr double GAIN = 1.5;
constexpr double DARK_LUMA = 110;
constexpr double DARK_GAIN = 1.5;
constexpr double PALE_LUMA = 180;
constexpr double PALE_GAIN = 2;
constexpr double SHADE = 6;
constexpr double PALE_SHADE = 12;
}  // namespace

void HairObject::tintStrand(const std::shared_ptr<rt::DisplayObject>& clip, const std::string& colour) {
  if (!clip) return;
  ImageUtils::addColorTransform(clip, colour, 0);
  // a bad colour leaves the tint as it was (and is logged there)
  if (colour.size() != 6 ||
      !std::all_of(colour.begin(), colour.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
    return;
  rt::ColorTransform ct = clip->colorTransform();
  double luma = 0.3 * ct.redOffset + 0.59 * ct.greenOffset + 0.11 * ct.blueOffset;
  double dark = std::clamp((DARK_LUMA - luma) / DARK_LUMA, 0.0, 1.0);
  double pale = std::clamp((luma - PALE_LUMA) / (255 - PALE_LUMA), 0.0, 1.0);
  double gain = std::round((GAIN + DARK_GAIN * dark + PALE_GAIN * pale) * 100) / 100;
  double shade = std::round(gain * (SHADE * (1 - dark) + (PALE_SHADE - SHADE) * pale));
  ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = gain;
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
