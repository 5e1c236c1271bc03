#pragma once
// The play engine's state in the --dump-tree document, under "engine", so tests and bug
// reports see the hair itself and not only its clips:
//
//   "engine": {"client": 1, "scene": 1, "tool": "scissors", "toolColor": "",
//              "mood": "happy", "moodDistance": 40, "undo": 2, "inAction": false,
//              "strands": [{"id", "root": [x, y], "tip": [x, y], "rotation", "length",
//                           "color", "style", "variation", "direction", "ribbons": N}, ...],
//              "ribbons": [{"point": [x, y], "stuckTo": strand id or null}, ...]}
//
// Points are in head space; numbers are rounded to 1/1000; texts are the engine's own (the
// straight style is ""). Strands run in the engine's order, ribbons in the order they were
// stuck. The key is left out while no play engine is on the stage.
#include <nlohmann/json.hpp>

namespace rt {
class Stage;
}
class HairEngine;

namespace EngineStateDump {
/// The play engine (the HairEngine named "_gameEngine") on `stage`, or null.
const HairEngine* findPlayEngine(const rt::Stage& stage);
/// The "engine" object of one engine.
nlohmann::ordered_json engineState(const HairEngine& engine);
/// Adds "engine" to a dump document when `stage` holds a play engine.
void extend(nlohmann::ordered_json& doc, const rt::Stage& stage);
/// Makes every later tree dump carry the engine's state (idempotent).
void install();
}  // namespace EngineStateDump
