#include "game/Game.h"

#include "game/EngineStateDump.h"
#include "game/Main.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/media/Sound.h"

namespace Game {

void loadLibraries() {
  rt::loadArtLibrary(rt::defaultArtDir());
  rt::sounds().loadDir(rt::SoundLibrary::defaultDir());
}

std::shared_ptr<Main> addTo(rt::Stage& stage) {
  loadLibraries();
  EngineStateDump::install();
  return Main::addTo(stage);
}

}  // namespace Game
