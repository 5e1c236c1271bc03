/*
 * Adds the state of the running game to the tree dump as JSON. install() hooks in a callback that
 * looks for the play engine on the stage, writes its fields, strands and ribbons under "engine",
 * and adds the device state beside it. The engine is only read, through a const pointer into the
 * display tree.
 */
#include "game/EngineStateDump.h"

#include <cmath>

#include "game/HairEngine.h"
#include "mobile/PhoneStateDump.h"
#include "runtime/display/Stage.h"
#include "runtime/shell/TreeDump.h"

namespace EngineStateDump {

namespace {

using Json = nlohmann::ordered_json;

// Rounds to three decimals to keep dumps steady: 1.23456 gives 1.235, and -0.0004 gives plain 0.
double rounded(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0.0"
}

Json point(const rt::Point& p) { return Json::array({rounded(p.x), rounded(p.y)}); }

// Depth first, parent before children. Both the type and the name must match; an engine under
// another name is merely searched through.
const HairEngine* search(const rt::DisplayObject& o) {
  if (auto* e = dynamic_cast<const HairEngine*>(&o); e && e->name() == "_gameEngine") return e;
  if (!o.isContainer()) return nullptr;
  for (const auto& c : static_cast<const rt::DisplayObjectContainer&>(o).children())
    if (const HairEngine* e = search(*c)) return e;
  return nullptr;
}

}  // namespace

const HairEngine* findPlayEngine(const rt::Stage& stage) { return search(stage); }

Json engineState(const HairEngine& e) {
  Json out;
  out["client"] = e.clientId();
  out["scene"] = e.currentScene();
  out["tool"] = e.currentTool();
  out["toolColor"] = e.currentToolColor();
  out["mood"] = e.currentMood();
  out["moodDistance"] = e.moodDistance();
  out["undo"] = e.undoBuffer().size();
  out["inAction"] = e.inAction();
  Json strands = Json::array();
  for (const auto& h : e.hairsData()) {
    // Empty slots are skipped, so a strand is identified by "id", not by its place in the array.
    if (!h) continue;
    strands.push_back({{"id", h->_id},
                       {"root", point(h->_startPoint)},
                       {"tip", point(h->_endPoint)},
                       {"rotation", rounded(h->_rotation)},
                       {"length", rounded(h->_length)},
                       {"color", h->_color},
                       {"style", h->_style},
                       {"variation", h->_variation},
                       {"direction", h->_direction},
                       {"ribbons", h->_ribbonsNum}});
  }
  out["strands"] = std::move(strands);
  Json ribbons = Json::array();
  for (const auto& r : e.ribbonsData()) {
    if (!r) continue;
    // A ribbon without a strand gets "stuckTo": null, so the key is present either way.
    ribbons.push_back({{"point", point(r->_point)}, {"stuckTo", r->_hairId ? Json(*r->_hairId) : Json()}});
  }
  out["ribbons"] = std::move(ribbons);
  return out;
}

void extend(Json& doc, const rt::Stage& stage) {
  // Without an engine on the stage the "engine" key is absent.
  if (const HairEngine* e = findPlayEngine(stage)) doc["engine"] = engineState(*e);
}

void install() {
  rt::setTreeDumpExtension([](nlohmann::ordered_json& doc, const rt::Stage& stage) {
    extend(doc, stage);
    // Written whether or not an engine was found.
    doc["device"] = PhoneStateDump::deviceState();
  });
}

}  // namespace EngineStateDump
