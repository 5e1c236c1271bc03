#pragma once
// Puts the whole game on a stage: the artwork and sound libraries, the game's classes,
// and the root clip.
#include <memory>

namespace rt {
class Stage;
}
class Main;

namespace Game {
/// Loads the artwork (a broken file throws rt::AssetError naming it) and the sounds into the
/// current runtime, registers the game's classes and adds a new root clip to `stage`.
std::shared_ptr<Main> addTo(rt::Stage& stage);
/// Loads the artwork and sound libraries into the current runtime (again, when called again:
/// every file replaces what it loaded before).
void loadLibraries();
}  // namespace Game
