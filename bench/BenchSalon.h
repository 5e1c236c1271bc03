#pragma once
// What the game benchmarks share: the real artwork and sounds loaded once, a root that asks
// nothing of the game, and a play-role engine for client 1 set up as the play screen holds it.
#include <memory>

#include "game/GameFacade.h"
#include "game/GameRoot.h"
#include "game/HairEngine.h"
#include "game/HairEngineTestAccess.h"
#include "kit/OzzleAPI.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/media/Sound.h"

namespace bench {

/// Loads the artwork and the sounds and registers the game's classes, once per runtime.
inline void loadGameLibraries() {
  if (rt::symbols().has("HairEngine")) return;  // the last thing registered
  rt::setTraceToStderr(false);
  rt::loadArtLibrary(rt::defaultArtDir());
  rt::sounds().loadDir(rt::SoundLibrary::defaultDir());
  HairEngine::registerClasses();
}

/// A root whose consoles and quit do nothing.
class QuietRoot : public GameRoot {
 public:
  void setupGameConsole() override {}
  void setupEndConsole() override {}
  void onQuit() override {}
};

/// Seeds the random source, gives `root` a facade, puts it on `stage` and adds a play
/// engine for client 1; returns the engine, built as it reached the stage.
inline std::shared_ptr<HairEngine> addPlayEngine(rt::Stage& stage, GameRoot& root, uint64_t seed) {
  loadGameLibraries();
  rt::Random::seed(seed);
  root._ozzleAPI = makeGameFacade(root);
  root.addChild(root._ozzleAPI);
  root._selectedClient = 1;
  stage.addChild(root.shared_from_this());
  auto engine = rt::symbols().create<HairEngine>("HairEngine");
  engine->setName("_gameEngine");
  root.addChild(engine);
  return engine;
}

}  // namespace bench
