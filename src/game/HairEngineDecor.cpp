// Scene 2's decorations: ribbons stuck into the hair (and knocked off, flung away), the
// effect layer clipped to the hair's silhouette, the sparkler that stamps onto it and the
// cleaner that wipes it; and the sparkle particles the grower shares.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/HairEngine.h"
#include "kit/utils/Geometry.h"
#include "kit/utils/ImageUtils.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/render/BitmapDraw.h"

namespace {

// Runs the decorating tools over one shared effect bitmap and two ribbon lists. initHairDraw
// builds the bitmap and the mask that clips it; the sparkler bakes stamps into _drawFxData and the
// cleaner erases from it, so without that layer stamps are dropped at the release and the cleaner
// does nothing. A ribbon is in _ribbonsData while it is stuck to a strand and in _ribbonsFlying
// while it falls or is flung. Sparkles and flying ribbons are moved by per-tick listeners that
// remove themselves once their list is empty.
constexpr uint32_t LAYER_FILL = 0x00FFFFFF;  // transparent white
constexpr double RIBBON_RADIUS = 5;          // px around the press a strand must cross
// These are divided by the ticks left, so they are not px per tick; see animateRibbon.
constexpr double RIBBON_SLIDE_SPEED = 20, RIBBON_DROP_SPEED = 100, RIBBON_FLING_SPEED = 160;
constexpr double RIBBON_TURN = 20;
constexpr double STAMP_SPACING = 15;  // px between sparkle stamps
constexpr double CLEANER_RADIUS = 20;
constexpr double SPARKLE_STEP = 2, SPARKLE_TURN = 5, SPARKLE_FADE = 0.1, SPARKLE_SPREAD = 4;
constexpr int DECOR_MOOD_STEP = 20;  // ticks of mood distance a decorating stroke is worth, as a ribbon is

int randomSign() { return rt::Random::next() < 0.5 ? -1 : 1; }

void makeInert(rt::MovieClip& clip) {
  clip.setMouseEnabled(false);
  clip.setMouseChildren(false);
}

std::shared_ptr<rt::MovieClip> firstChildClip(const rt::DisplayObjectContainer* c) {
  if (!c || c->numChildren() == 0) return nullptr;
  return std::dynamic_pointer_cast<rt::MovieClip>(c->getChildAt(0));
}

}  // namespace

// Ticks in one second, used as the lifetime of effects. The floor of 1 matters for a frame rate
// such as 0.4, which would round to 0.
int HairEngine::frameTicks() const {
  return stage() ? std::max(1, static_cast<int>(std::lround(stage()->frameRate())))
                 : static_cast<int>(rt::Stage::DEFAULT_FRAME_RATE);
}

// A missing label skips the animation instead of failing. One flag serves all clips and labels, so
// only the first missing label is traced.
void HairEngine::playStrandAnimation(rt::MovieClip& clip, const char* label) {
  if (clip.frameOfLabel(label) > 0) {
    clip.gotoAndPlay(label);
    return;
  }
  if (!_reportedMissingLabel)
    rt::trace("HairEngine:", clip.className(), "has no frame label", label, "- animation skipped");
  _reportedMissingLabel = true;
}

// --- the effect layer and the hair silhouette ---------------------------------------------------

void HairEngine::initHairDraw() {
  // Taking the old layer off first keeps a repeated call from stacking a second bitmap and mask on
  // the first.
  removeHairDraw();
  auto c = clients();
  auto draw = clientsLayer("_drawContainer");
  auto inside = draw->child<rt::DisplayObjectContainer>("_inside");
  if (!inside) throw std::runtime_error("HairEngine: the artwork has no _clients._drawContainer._inside");
  auto temp = clientsLayer("_drawContainerTemp");
  const int w = stage() ? stage()->stageWidth() : rt::Stage::DEFAULT_WIDTH,
            h = stage() ? stage()->stageHeight() : rt::Stage::DEFAULT_HEIGHT;

  _drawFxData = rt::BitmapData::create(w, h, true, LAYER_FILL);
  // The bitmap shows _drawFxData itself, so whatever the tools draw into the data appears without
  // further steps.
  _drawFx = rt::Bitmap::create(_drawFxData);
  inside->addChild(_drawFx);

  // The silhouette is drawn in the draw layer's own space and laid over it, so that its
  // pixels and the layer's match wherever the artwork puts _drawContainer.
  auto silhouette = rt::BitmapData::create(w, h, true, LAYER_FILL);
  // With _drawContainer moved to (100, 50), a strand point at (130, 90) lands on silhouette pixel
  // (30, 40), and the mask, given the same matrix, shows it at (130, 90) again.
  rt::Matrix toDrawSpace = draw->matrix().inverted();
  auto figure = clientFigure();
  const bool figureShown = figure && figure->visible();
  // The figure is hidden while the silhouette is drawn, or its body would count as hair. Its
  // earlier visibility is put back, so a figure that was already hidden stays so.
  if (figure) figure->setVisible(false);
  rt::drawIntoBitmap(*silhouette, *c, toDrawSpace);
  if (figure) figure->setVisible(figureShown);
  _hairMask = rt::Bitmap::create(silhouette);
  _hairMask->setName("_hairMask");
  _hairMask->setMatrix(draw->matrix());
  c->addChild(_hairMask);
  draw->setMask(_hairMask);
  temp->setMask(_hairMask);
}

// Each part is checked before it is taken off, so this may run with nothing built, as it does on
// the first initHairDraw. The sparkles go with the bitmap.
void HairEngine::removeHairDraw() {
  auto c = clients();
  if (!c) return;
  if (_drawFx)
    if (auto p = _drawFx->parent()) p->removeChild(_drawFx);
  if (_hairMask && _hairMask->parentRaw() == c.get()) c->removeChild(_hairMask);
  // Both layers share the one mask, so it has to be cleared from both before it is dropped.
  for (const char* layer : {"_drawContainer", "_drawContainerTemp"})
    if (auto l = c->getChildByName(layer)) l->setMask(nullptr);
  _drawFx.reset();
  _drawFxData.reset();
  _hairMask.reset();
}

// --- sparkler -----------------------------------------------------------------------------------

void HairEngine::initStampTool() {
  // Starting from the pointer means the first stamp needs STAMP_SPACING of travel; a press without
  // movement gives particles but no stamp.
  _mousePointPrev = headPointer();
  _mousePoint = _mousePointPrev;
  _soundDelayCounter = 0;
  _stampsPlaced = 0;
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useStampTool);
}

void HairEngine::useStampTool(rt::Event&) {
  _mousePoint = headPointer();
  addFxSparkle(_mousePoint);
  // Unlike the grower's, this sound does not wait for the hair to change.
  if (_soundDelayCounter-- < 0) {
    playToolSound("s_grower", false, 3);
    // The test reads the counter before lowering it and fires only below 0, so with 24 ticks a
    // second the sound comes back every 26 ticks.
    _soundDelayCounter = frameTicks();
  }
  // At most one stamp is placed per tick, so a fast stroke leaves gaps wider than the spacing.
  if (Geometry::pointDistance(_mousePoint, _mousePointPrev) < STAMP_SPACING) return;
  _mousePointPrev = _mousePoint;
  auto temp = clientsLayer("_drawContainerTemp");
  auto stamp = rt::symbols().create("HairSparklesClip");
  makeInert(*stamp);
  const rt::Stage* s = stage();
  // The stamp needs the pointer in the temporary layer's space, while _mousePoint comes from
  // headPointer and serves the particles and the distance test.
  rt::Point at = temp->globalToLocal({s ? s->mouseX() : 0, s ? s->mouseY() : 0});
  stamp->setPosition(at.x, at.y);
  stamp->setRotation(std::round(rt::Random::next() * 360));
  stamp->setAlpha(rt::Random::next());
  temp->addChild(stamp);
  // pick counts from 0 and frames from 1, hence the + 1.
  stamp->gotoAndStop(static_cast<int>(rt::Random::pick(stamp->totalFrames())) + 1);
  ++_stampsPlaced;
  // Baked at once, through the temporary layer the stamp stands in, as all of a stroke's
  // stamps would be at its release: a stamp costs its own pixels once, never again a frame.
  if (_drawFxData && _drawFx) {
    rt::drawIntoBitmap(*_drawFxData, *temp, temp->transformTo(_drawFx.get()));
    // The whole temporary layer is drawn each time, so a stamp left in it would be baked again
    // with the next one and grow denser.
    temp->removeChild(stamp);
  }
}

void HairEngine::endStampTool() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useStampTool);
  auto temp = clientsLayer("_drawContainerTemp");
  if (temp->numChildren() > 0) rt::trace("HairEngine: sparkles stamped with no effect layer are dropped");
  // Stamps are still here only if useStampTool had no bitmap to bake them into.
  temp->removeChildren();
  // The sparkler changes no strand, so the stroke's reaction comes at the release.
  if (_stampsPlaced > 0) {
    _moodDistance -= DECOR_MOOD_STEP;
    setMood(_t->MOODS_STYLE_GREAT);
  }
  _stampsPlaced = 0;
}

// --- cleaner ------------------------------------------------------------------------------------

void HairEngine::initCleaner() {
  // The flag covers one stroke: it is set by the first sample that finds paint and read by
  // endCleaner.
  _cleanerErased = false;
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useCleaner);
}

void HairEngine::useCleaner(rt::Event&) {
  // With no layer the flag stays false, so the release brings no mood change either.
  if (!_drawFxData || !_drawFx) return;
  auto draw = clientsLayer("_drawContainer");
  const rt::Stage* s = stage();
  rt::Point at = draw->globalToLocal({s ? s->mouseX() : 0, s ? s->mouseY() : 0});
  rt::Matrix toPixels = draw->transformTo(_drawFx.get());
  // The look has to come before the erase below, which would remove the very pixels it searches
  // for. Once paint is found, later ticks of the stroke skip it.
  if (!_cleanerErased) {
    // A coarse look under the sponge: enough to tell whether this stroke wiped anything.
    rt::Point c = toPixels.apply(at);
    // Far off the bitmap reads as just off it; the clamp keeps cx + dx from overflowing.
    constexpr int FAR = 1 << 20;
    const int cx = std::clamp(rt::toInt(c.x), -FAR, FAR), cy = std::clamp(rt::toInt(c.y), -FAR, FAR);
    // Samples every third pixel within 18 px, slightly inside the 20-px sponge, and stops at the
    // first pixel with any alpha. A speck between the samples is wiped without counting.
    for (int dy = -18; dy <= 18 && !_cleanerErased; dy += 3)
      for (int dx = -18; dx <= 18 && !_cleanerErased; dx += 3)
        if (dx * dx + dy * dy <= 18 * 18 && (_drawFxData->getPixel32(cx + dx, cy + dy) >> 24) != 0)
          _cleanerErased = true;
  }
  // The sponge is never put on the display list. Under the Erase blend only its opacity counts,
  // not its colour, and its radius is in the draw layer's units, which toPixels converts.
  rt::Shape sponge;
  sponge.graphics().beginFill(0x000000, 1);
  sponge.graphics().drawCircle(at.x, at.y, CLEANER_RADIUS);
  sponge.graphics().endFill();
  rt::drawIntoBitmap(*_drawFxData, sponge, toPixels, {}, rt::BlendMode::Erase);
}

void HairEngine::endCleaner() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::useCleaner);
  // The client reacts only if something was wiped; rubbing a bare layer leaves the mood as it was.
  if (_cleanerErased) {
    _moodDistance -= DECOR_MOOD_STEP;
    setMood(_t->MOODS_STYLE_BAD);
  }
  _cleanerErased = false;
}

// --- sparkle particles --------------------------------------------------------------------------

void HairEngine::addFxSparkle(const rt::Point& point) {
  FxParticle p;
  p._clip = rt::symbols().create("SparkleFxClip");
  makeInert(*p._clip);
  p._clip->setPosition(point.x, point.y);
  p._clip->setRotation(std::round(rt::Random::next() * 360));
  p._rotationDirection = randomSign();
  double sign = randomSign();
  // The factor lies between -4 and 4, so with SPARKLE_STEP a particle drifts up to 8 px a tick on
  // each axis.
  p._xDirection = sign * rt::Random::next() * SPARKLE_SPREAD;
  sign = randomSign();
  p._yDirection = sign * rt::Random::next() * SPARKLE_SPREAD;
  // Between half and full size.
  p._scale = rt::Random::next() / 2 + 0.5;
  p._clip->setScale(p._scale);
  p._animFrames = frameTicks();
  // Without a colour list the sparkle keeps the artwork's own colours.
  if (_t && !_t->SPARK_COLORS.empty())
    ImageUtils::addColorTransform(p._clip, _t->SPARK_COLORS[rt::Random::pick(_t->SPARK_COLORS.size())]);
  clientsLayer("_effectsContainer")->addChild(p._clip);
  _sparkleFx.push_back(std::move(p));
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::animateFxSparkle);
}

void HairEngine::animateFxSparkle(rt::Event&) {
  for (auto& p : _sparkleFx) {
    rt::MovieClip& c = *p._clip;
    c.setX(c.x() + SPARKLE_STEP * p._xDirection);
    c.setY(c.y() + SPARKLE_STEP * p._yDirection);
    c.setRotation(c.rotation() + SPARKLE_TURN * p._rotationDirection);
    c.setAlpha(c.alpha() - SPARKLE_FADE);
    // The counter alone decides the removal: the fade takes about 10 ticks, and the clip stays
    // until its second is over.
    if (p._animFrames == 0) {
      if (auto parent = c.parent()) parent->removeChild(p._clip);
      p._clip.reset();
    } else {
      --p._animFrames;
    }
  }
  std::erase_if(_sparkleFx, [](const FxParticle& p) { return !p._clip; });
  if (_sparkleFx.empty()) removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::animateFxSparkle);
}

// --- ribbons ------------------------------------------------------------------------------------

void HairEngine::useRibbons() {
  auto container = clientsLayer("_ribbonsContainer");
  auto ribbon = std::make_shared<RibbonRecord>();
  ribbon->_clip = rt::symbols().create("RibbonsClip");
  makeInert(*ribbon->_clip);
  ribbon->_point = headPointer();
  ribbon->_clip->setPosition(ribbon->_point.x, ribbon->_point.y);
  container->addChild(ribbon->_clip);
  // The design picked last time is used here, before a new one is picked below, so the ribbon
  // matches what the cursor showed.
  ribbon->_clip->gotoAndStop(_currentToolRibbon);

  // The next ribbon's design, shown on the palette and on the cursor.
  std::shared_ptr<rt::MovieClip> design;
  for (const auto& kid : children())
    if (auto tool = std::dynamic_pointer_cast<PaletteClip>(kid); tool && tool->_type == currentTool()) {
      design = firstChildClip(tool->child<rt::DisplayObjectContainer>("_inside").get());
      break;
    }
  // Without a palette clip the placed ribbon's own frame count sets the range.
  const int designs = design ? design->totalFrames() : ribbon->_clip->totalFrames();
  _currentToolRibbon = static_cast<int>(rt::Random::pick(designs)) + 1;
  if (design) design->gotoAndStop(_currentToolRibbon);
  if (auto onCursor = firstChildClip(_toolCursor.get())) onCursor->gotoAndStop(_currentToolRibbon);

  for (const auto& h : _hairsData) {
    if (!Geometry::lineIntersectsCircle(h->_startPoint, h->_endPoint, ribbon->_point, RIBBON_RADIUS)) continue;
    if (h->_clip) playStrandAnimation(*h->_clip, "ribbon");
    // Every strand under the press plays its animation, but the first one in _hairsData order owns
    // the ribbon. This test also keeps the record from entering _ribbonsData twice.
    if (ribbon->_hairId) continue;
    ribbon->_hairId = h->_id;
    _ribbonsData.push_back(ribbon);
    ++h->_ribbonsNum;
  }
  if (ribbon->_hairId) {
    playToolSound("s_ribbons", false, 2);
    return;
  }
  auto figure = clientFigure();
  auto shape = figure ? figure->getChildByName("_hitArea") : nullptr;
  // hitTestPoint takes stage coordinates, while the ribbon's point is in the container's.
  rt::Point onStage = container->localToGlobal(ribbon->_point);
  const bool onClient = shape && shape->hitTestPoint(onStage.x, onStage.y, true);
  // A ribbon that misses the hair slides slowly for two seconds on the client, or drops faster for
  // one second beside it.
  ribbon->_animFrames = onClient ? 2 * frameTicks() : frameTicks();
  ribbon->_animSpeedY = onClient ? RIBBON_SLIDE_SPEED : RIBBON_DROP_SPEED;
  _ribbonsFlying.push_back(ribbon);
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::animateRibbon);
}

void HairEngine::removeRibbon(const std::shared_ptr<RibbonRecord>& ribbon) {
  auto it = std::find(_ribbonsData.begin(), _ribbonsData.end(), ribbon);
  // A ribbon that is no longer stuck is ignored, so a second call can neither lower the strand's
  // count again nor queue the ribbon twice.
  if (it == _ribbonsData.end()) return;
  bool pointsRight = false;
  // If the strand cannot be found, pointsRight stays false and the ribbon flies to the right.
  if (auto h = ribbon->_hairId ? strandById(*ribbon->_hairId) : nullptr) {
    if (h->_ribbonsNum > 0) --h->_ribbonsNum;
    double angle = Geometry::getAnglesDiff(h->_clip ? h->_clip->rotation() : h->_rotation, 0);
    pointsRight = angle > -90 && angle < 90;
  }
  ribbon->_hairId.reset();
  // Flung up and to the side away from the strand.
  ribbon->_animFrames = frameTicks();
  // Cleared so that animateRibbon takes the new lifetime as its total; a stale one would shift the
  // start of the fade.
  ribbon->_animFramesTotal.reset();
  ribbon->_animSpeedY = -RIBBON_FLING_SPEED;
  ribbon->_animSpeedX = pointsRight ? -RIBBON_FLING_SPEED : RIBBON_FLING_SPEED;
  // The argument must not be a reference to an element of _ribbonsData, because this erase would
  // change or destroy it before the push below reads it.
  _ribbonsData.erase(it);
  _ribbonsFlying.push_back(ribbon);
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::animateRibbon);
}

void HairEngine::animateRibbon(rt::Event&) {
  for (auto& r : _ribbonsFlying) {
    if (!r->_clip) {
      r.reset();
      continue;
    }
    if (!r->_animFramesTotal) r->_animFramesTotal = r->_animFrames;
    const int n = r->_animFrames;
    rt::MovieClip& c = *r->_clip;
    // Checked before the divisions below, which need n to be at least 1.
    if (n == 0) {
      if (auto parent = c.parent()) parent->removeChild(r->_clip);
      r.reset();
      continue;
    }
    // Dividing by the ticks left makes the ribbon speed up: a speed of 100 over 4 ticks moves it
    // 25, 33, 50 and 100 px.
    c.setY(c.y() + r->_animSpeedY / n);
    if (r->_animSpeedX) c.setX(c.x() + *r->_animSpeedX / n);
    c.setRotation(c.rotation() + RIBBON_TURN / n);
    // Fades only in the second half: of 24 ticks, the last 11.
    if (n < *r->_animFramesTotal / 2.0) c.setAlpha(c.alpha() - 0.1);
    r->_animFrames = n - 1;
  }
  std::erase_if(_ribbonsFlying, [](const std::shared_ptr<RibbonRecord>& r) { return !r; });
  if (_ribbonsFlying.empty()) removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::animateRibbon);
}

void HairEngine::ribbonsHitRemover(rt::Event&) {
  const rt::Stage* s = stage();
  if (!s) return;
  auto stuck = _ribbonsData;  // taking one off edits the list
  // Overlapping ribbons under the pointer all come off in the same tick.
  for (const auto& r : stuck)
    if (r->_clip && r->_clip->hitTestPoint(s->mouseX(), s->mouseY(), true)) removeRibbon(r);
}
