#include "game/Game.h"

#include "game/EngineStateDump.h"
#include "game/Main.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/media/Sound.h"

namespace Game {

namespace {

// Every library symbol the game makes, with the file that holds it. Checked at start: a
// missing watermark would otherwise end the program at the first save, with the look lost.
const std::vector<rt::RequiredSymbol> REQUIRED_SYMBOLS = {
    {"Main", "screens.svg"},
    {"WatermarkClip", "screens.svg"},
    {"HairEngine", "engine.svg"},
    {"HairClip", "hair.svg"},
    {"HairRootClip", "hair.svg"},
    {"HairBaseClip", "hair.svg"},
    {"Tool", "tools.svg"},
    {"ToolColor", "tools.svg"},
    {"DressupTool", "tools.svg"},
    {"ToolCursor", "tools.svg"},
    {"HintClip", "tools.svg"},
    {"RibbonsClip", "tools.svg"},
    {"HairSparklesClip", "effects.svg"},
    {"SprayFxClip", "effects.svg"},
    {"SparkleFxClip", "effects.svg"},
    {"GameSettings_EmbedPreloader", "kit.svg"},
    {"GameSettings_EmbedCredits", "kit.svg"},
    {"GameSettings_EmbedButtonLogo", "kit.svg"},
    {"GameSettings_EmbedIngameLogo", "kit.svg"},
    {"GameSettings_EmbedButtonAssets", "kit.svg"},
    {"GameSettings_EmbedWindowAssets", "kit.svg"},
    {"GameSettings_EmbedConsoleButton", "kit.svg"},
    {"GameSettings_EmbedAssetsVersion", "kit.svg"},
};

}  // namespace

void loadLibraries() {
  const std::string dir = rt::defaultArtDir();
  rt::loadArtLibrary(dir);
  rt::requireSymbols(dir, REQUIRED_SYMBOLS);
  rt::sounds().loadDir(rt::SoundLibrary::defaultDir());
}

std::shared_ptr<Main> addTo(rt::Stage& stage) {
  loadLibraries();
  EngineStateDump::install();
  return Main::addTo(stage);
}

}  // namespace Game
