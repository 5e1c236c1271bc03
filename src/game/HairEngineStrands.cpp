#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/HairEngine.h"
#include "kit/utils/Geometry.h"

namespace {

std::shared_ptr<rt::MovieClip> makeInert(const char* className) {
  auto clip = rt::symbols().create(className);
  clip->setMouseEnabled(false);
  clip->setMouseChildren(false);
  return clip;
}

/// Width of a strand's current picture with the clip unscaled and unrotated.
double unscaledWidth(const rt::MovieClip& clip) {
  rt::Rect r = clip.getBounds(&clip);
  return r.width;
}

}  // namespace

void HairEngine::initHairs() {
  if (!_t) throw std::logic_error("initHairs: no tuning data");
  auto hairs = clientsLayer("_hairsContainer");
  auto bases = clientsLayer("_hairBaseContainer");
  auto roots = clientsLayer("_hairRootsContainer");
  _ribbonsData.clear();
  _hairsData.clear();
  const auto& rows = _t->INITIAL_HAIR_STYLE;
  for (size_t i = 0; i < rows.size(); ++i) {
    const HairStyleRow& row = rows[i];
    auto h = std::make_shared<HairObject>(_t->HAIR_VARIATIONS);
    h->_id = static_cast<int>(i);
    h->_startPoint = {row._rootX, row._rootY};
    h->_endPoint = {row._tipX, row._tipY};
    h->_rotation = Geometry::getLineAngle(h->_startPoint, h->_endPoint);
    h->_length = Geometry::pointDistance(h->_startPoint, h->_endPoint);
    h->_endlessPoint = Geometry::getPolarPoint(h->_startPoint, HairObject::ENDLESS_LENGTH, h->_rotation);
    if (row._dye && *row._dye >= 0 && *row._dye < static_cast<int>(_t->HAIR_COLORS.size()))
      h->_color = _t->HAIR_COLORS[*row._dye];
    else
      h->_color = _currentToolColor.empty() ? _t->INITIAL_HAIR_COLOR : _currentToolColor;
    h->_ribbonsNum = 0;
    h->_clip = makeInert("HairClip");
    h->_clip->setPosition(h->_startPoint.x, h->_startPoint.y);
    hairs->addChild(h->_clip);
    if (!row._style.empty()) h->_style = row._style;
    if (row._direction)
      h->_direction = *row._direction;
    else
      h->_direction = (h->_rotation > -90 && h->_rotation < 90) ? "left" : "right";
    h->updateClipShape();
    // Root and base pictures point from the root towards the head's centre.
    double towardsCentre = Geometry::getLineAngle(h->_startPoint, {0, 0});
    h->_hairBaseClip = makeInert("HairBaseClip");
    h->_hairRootClip = makeInert("HairRootClip");
    for (const auto& c : {h->_hairBaseClip, h->_hairRootClip}) {
      c->setPosition(h->_startPoint.x, h->_startPoint.y);
      c->setRotation(towardsCentre);
    }
    bases->addChild(h->_hairBaseClip);
    roots->addChild(h->_hairRootClip);
    h->updateClipColor();
    _hairsData.push_back(h);
  }
  _hairsDataLength = static_cast<int>(_hairsData.size());
  updateHairGfx(_hairsData);
  updateHairDepth(_hairsData);
}

void HairEngine::updateHairGfx(const std::vector<std::shared_ptr<HairObject>>& list) {
  if (!list.empty()) _hairHasChanged = true;
  for (const auto& h : list) {
    if (!h->_lengthPrev || *h->_lengthPrev != h->_length) {
      h->_clip->setRotation(0);
      h->_clip->setScaleX(1);
      double w = unscaledWidth(*h->_clip);
      h->_clip->setScaleX(w > 0 ? h->_length / w : 0);
      h->_lengthPrev = h->_length;
      h->_hairBaseClip->setVisible(h->_length != 0);
    }
    h->_clip->setRotation(h->_rotation);
    if (h->_ribbonsNum > 0) {
      // Copied first: removing a ribbon edits the list.
      auto stuck = _ribbonsData;
      for (const auto& r : stuck)
        if (r->_hairId == h->_id) removeRibbon(r);
    }
  }
  updateHairCap();
}

void HairEngine::updateHairCap() {
  auto bases = clientsLayer("_hairBaseContainer");
  // the cap is only a picture: the pointer goes through it to the client's hit area
  bases->setMouseEnabled(false);
  std::vector<std::shared_ptr<rt::MovieClip>> shown;
  for (const auto& h : _hairsData) shown.push_back(h->_hairBaseClip);
  _hairCap.update(bases->graphics(), shown);
}

std::shared_ptr<HairObject> HairEngine::strandById(int id) const {
  for (const auto& h : _hairsData)
    if (h->_id == id) return h;
  return nullptr;
}

void HairEngine::updateHairDepth(const std::vector<std::shared_ptr<HairObject>>& list) {
  for (const auto& h : list) {
    auto hit = Geometry::lineIntersectCircleObj(h->_startPoint, h->_endlessPoint, _t->FACE_CENTER, _t->FACE_RADIUS);
    // A root outside the face circle has no exit point; it then sorts to the bottom.
    h->_depthScore = hit.exit ? rt::toInt(std::floor(Geometry::pointDistance(h->_startPoint, *hit.exit) + 0.5)) : 0;
  }
  // Insertion sort: stable, allocation-free, and linear on the nearly sorted list that
  // one stroke leaves behind.
  for (size_t i = 1; i < _hairsData.size(); ++i) {
    for (size_t j = i; j > 0 && _hairsData[j - 1]->_depthScore > _hairsData[j]->_depthScore; --j)
      std::swap(_hairsData[j - 1], _hairsData[j]);
  }
  // Only clips out of place move: after a stroke most strands already stand where they sort.
  auto hairs = clientsLayer("_hairsContainer");
  const auto& stacked = hairs->children();
  for (int k = 0; k < static_cast<int>(_hairsData.size()); ++k) {
    const auto& clip = _hairsData[k]->_clip;
    if (k < static_cast<int>(stacked.size()) && stacked[k] == clip) continue;
    hairs->setChildIndex(clip, k);
  }
}
