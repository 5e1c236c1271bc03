#include "game/Game.h"

#include "game/EngineStateDump.h"
#include "game/Main.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/media/Sound.h"

namespace Game {

void loadLibraries() {
  static bool loaded = false;
  if (loaded) return;
  rt::loadArtLibrary(rt::defaultArtDir());
  rt::SoundLibrary::instance().loadDir(rt::SoundLibrary::defaultDir());
  loaded = true;
}

std::shared_ptr<Main> addTo(rt::Stage& stage) {
  loadLibraries();
  EngineStateDump::install();
  return Main::addTo(stage);
}

}  // namespace Game
