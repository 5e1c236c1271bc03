// Keeping a look to finish later and standing it up again: the engine's state as a KeptLook,
// and a fresh play engine of the same client brought to that state, scene by scene as a
// player would, with the pictures of the sparkle layer and the silhouette laid back over.
#include <algorithm>

#include "game/HairEngine.h"
#include "game/KeptLook.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Trace.h"

namespace {

// Copies an engine's state into a KeptLook and builds it up again on another engine. Strands are
// linked by id in the look and by pointer in the engine, so reopenLook first makes a table from id
// to strand, which the undo steps and ribbons use too. It checks the strands before it changes any
// of them, then restores strands, undo, scene, pictures, ribbons, dress-up, mood and tool in that
// order, since the pictures need the layers of the scene reached and the tool needs that scene's
// palette.
KeptStrand keptStrand(int id, const rt::Point& start, const rt::Point& end, const rt::Point& endless, double rotation,
                      double length, const std::string& color, const std::string& style, const std::string& variation,
                      const std::string& direction) {
  return {id, start, end, endless, rotation, length, color, style, variation, direction};
}

// Makes an independent copy, so later drawing on one bitmap does not show in the other. The sizes
// are widened before they are multiplied, which keeps a large product from overflowing int.
std::shared_ptr<rt::BitmapData> copyOf(const rt::BitmapData& src) {
  auto copy = rt::BitmapData::create(src.width(), src.height(), src.transparent(), 0);
  std::copy(src.pixels(), src.pixels() + size_t(src.width()) * size_t(src.height()), copy->pixels());
  copy->touch();
  return copy;
}

std::shared_ptr<rt::MovieClip> firstChildClip(const rt::DisplayObjectContainer* c) {
  if (!c || c->numChildren() == 0) return nullptr;
  return std::dynamic_pointer_cast<rt::MovieClip>(c->getChildAt(0));
}

}  // namespace

// Returns the first match among the children, or null. An empty colour matches any clip of that
// class and type.
std::shared_ptr<PaletteClip> HairEngine::paletteClip(const char* className, const std::string& type,
                                                     const std::string& color) const {
  for (const auto& kid : children())
    if (auto clip = std::dynamic_pointer_cast<PaletteClip>(kid))
      if (clip->className() == className && clip->_type == type && (color.empty() || clip->_color == color))
        return clip;
  return nullptr;
}

KeptLook HairEngine::keepLook() const {
  KeptLook k;
  k._clientId = _clientId;
  k._scene = _currentScene;
  k._mood = _currentMood;
  k._moodDistance = _moodDistance;
  k._tool = currentTool();
  k._toolColor = _currentToolColor;
  k._ribbonDesign = _currentToolRibbon;
  // Written in _hairsData order, which reopenLook lays back as the depth order.
  for (const auto& h : _hairsData)
    k._strands.push_back(keptStrand(h->_id, h->_startPoint, h->_endPoint, h->_endlessPoint, h->_rotation, h->_length,
                                    h->_color, h->_style, h->_variation, h->_direction));
  for (const UndoSnapshot& snap : _undoBuffer) {
    KeptUndoStep step{snap._mood, {}};
    for (const StrandState& s : snap._hairs)
      step._hairs.push_back(keptStrand(s._hairRef->_id, s._startPoint, s._endPoint, s._endlessPoint, s._rotation,
                                       s._length, s._color, s._style, s._variation, s._direction));
    k._undo.push_back(std::move(step));
  }
  // Ribbons still falling or flung are in _ribbonsFlying, so they are not kept. A stuck one
  // without a clip is kept with design 1.
  for (const auto& r : _ribbonsData)
    if (r->_hairId) k._ribbons.push_back({r->_point, *r->_hairId, r->_clip ? r->_clip->currentFrame() : 1});
  for (const std::string& type : _t->DRESSUP_TOOLS) {
    auto c = clients();
    auto place = c ? c->child<rt::MovieClip>(type) : nullptr;
    auto palette = paletteClip("DressupTool", type);
    auto inside = palette ? palette->child<rt::MovieClip>("_inside") : nullptr;
    // A type with no place on the client is left out; one with a place but no palette clip gets
    // palette frame 1.
    if (place) k._dressup.push_back({type, place->currentFrame(), inside ? inside->currentFrame() : 1});
  }
  // The two pictures are kept together or not at all. They are copied because the engine may go on
  // drawing into its own.
  if (_currentScene >= 2 && _drawFxData && _hairMask && _hairMask->bitmapData()) {
    k._sparkles = copyOf(*_drawFxData);
    k._silhouette = copyOf(*_hairMask->bitmapData());
  }
  return k;
}

void HairEngine::reopenLook(const KeptLook& look) {
  const size_t n = _hairsData.size();
  if (look._clientId != _clientId) throw LookError("the look is of another client");
  if (look._strands.size() != n) throw LookError("the look has another number of strands");
  std::vector<std::shared_ptr<HairObject>> byId(n);
  // Ids are expected to run from 0 to n - 1. A strand outside that range leaves a gap in the
  // table, and the check below rejects a look that refers to the gap.
  for (const auto& h : _hairsData)
    if (h->_id >= 0 && size_t(h->_id) < n) byId[size_t(h->_id)] = h;
  for (const KeptStrand& s : look._strands) {
    // A look must hold ids from 0 to n - 1, each once among its strands: they index the table
    // directly, here and for the undo steps and ribbons.
    auto& h = byId[size_t(s._id)];
    auto inside = h && h->_clip ? h->_clip->child<rt::MovieClip>("_inside") : nullptr;
    // Style "curl", variation "2" and direction "left" need the label "curl2_left". All strands
    // are checked before the first is restored, so a LookError from here leaves the engine
    // unchanged.
    if (!inside || inside->frameOfLabel(s._style + s._variation + "_" + s._direction) == 0)
      throw LookError("strand " + std::to_string(s._id) + " has no picture " + s._style + s._variation + "_" +
                      s._direction);
  }

  auto stateOf = [&](const KeptStrand& s) {
    return StrandState{byId[size_t(s._id)], s._startPoint, s._endPoint, s._endlessPoint, s._rotation,
                       s._length,           s._color,      s._style,    s._variation,    s._direction};
  };
  std::vector<std::shared_ptr<HairObject>> order;
  for (const KeptStrand& s : look._strands) {
    restoreStrand(stateOf(s));
    order.push_back(byId[size_t(s._id)]);
  }
  // The kept order is the depth order the look was drawn in; it is laid as it was, not sorted
  // again, so strands of equal depth keep their places.
  _hairsData = std::move(order);
  updateHairGfx(_hairsData);
  auto hairs = clientsLayer("_hairsContainer");
  // Going upwards from index 0 means that placing a strand never moves the ones already placed
  // below it.
  for (size_t k = 0; k < _hairsData.size(); ++k) hairs->setChildIndex(_hairsData[k]->_clip, int(k));

  _undoBuffer.clear();
  for (const KeptUndoStep& step : look._undo) {
    UndoSnapshot snap;
    snap._mood = step._mood;
    for (const KeptStrand& s : step._hairs) snap._hairs.push_back(stateOf(s));
    _undoBuffer.push_back(std::move(snap));
  }
  updateUndoButton();

  while (_currentScene < look._scene) gotoNextScene();
  if (look._sparkles && _drawFx) {
    // The member and the bitmap must share this new copy, or the sparkler and cleaner would work
    // on pixels nobody sees. Copying also leaves the look's own picture untouched by later
    // strokes.
    _drawFxData = copyOf(*look._sparkles);
    _drawFx->setBitmapData(_drawFxData);
  }
  if (look._silhouette && _hairMask) _hairMask->setBitmapData(copyOf(*look._silhouette));

  auto ribbons = clientsLayer("_ribbonsContainer");
  for (const KeptRibbon& r : look._ribbons) {
    // Built as useRibbons builds one, but the strand comes from the kept id, so there is no hit
    // test, sound or strand animation.
    auto ribbon = std::make_shared<RibbonRecord>();
    ribbon->_clip = rt::symbols().create("RibbonsClip");
    ribbon->_clip->setMouseEnabled(false);
    ribbon->_clip->setMouseChildren(false);
    ribbon->_point = r._point;
    ribbon->_clip->setPosition(r._point.x, r._point.y);
    ribbons->addChild(ribbon->_clip);
    ribbon->_clip->gotoAndStop(r._design);
    ribbon->_hairId = r._hairId;
    // The count has to match the ribbons stuck on the strand, because removeRibbon lowers it for
    // each one taken off.
    ++byId[size_t(r._hairId)]->_ribbonsNum;
    _ribbonsData.push_back(std::move(ribbon));
  }
  _currentToolRibbon = look._ribbonDesign;
  for (const ToolDef& d : toolDefs()) {
    if (!d._showsDesign) continue;
    if (auto tool = paletteClip("Tool", d._name))
      if (auto design = firstChildClip(tool->child<rt::DisplayObjectContainer>("_inside").get()))
        design->gotoAndStop(_currentToolRibbon);
  }
  if (auto onCursor = firstChildClip(_toolCursor.get())) onCursor->gotoAndStop(_currentToolRibbon);

  for (const KeptDressup& d : look._dressup) {
    auto c = clients();
    if (auto place = c ? c->child<rt::MovieClip>(d._type) : nullptr) place->gotoAndStop(d._placeFrame);
    if (auto palette = paletteClip("DressupTool", d._type))
      if (auto inside = palette->child<rt::MovieClip>("_inside")) inside->gotoAndStop(d._paletteFrame);
  }

  setMood(look._mood, true);
  // Set after setMood, so the kept distance stands whatever that call does to it.
  _moodDistance = look._moodDistance;
  if (look._tool != "none") {
    // The dye has one swatch per colour, all of the type "color", so the kept colour is needed to
    // find the right one.
    const bool dye = look._tool == "color";
    if (auto clip = paletteClip(dye ? "ToolColor" : "Tool", look._tool, dye ? look._toolColor : std::string()))
      selectTool(clip);
    else
      rt::trace("HairEngine: the kept look's tool", look._tool, "is not on this scene's palette");
  }
  // Set last, so the kept colour holds whether or not a tool was selected above.
  _currentToolColor = look._toolColor;
}
