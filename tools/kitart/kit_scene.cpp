// Renders the kit's components with the real artwork, built by the kit's own code (button,
// logo, toolbar, pause window), on the main menu and the play screen, into PNG files.
//
//   tools/kitart/check.sh [OUT_DIR]     (builds and runs this file after kit_check.cpp)
#include <cstdio>
#include <string>

#include "game/GameFacade.h"
#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "kit/components/Button.h"
#include "kit/components/Console.h"
#include "kit/components/Logo.h"
#include "kit/components/Window.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

namespace {

// One object that is both a display clip and a kit root, so the same root can be put on the stage
// and passed to the OzzleAPI calls.
class SceneRoot : public rt::MovieClip, public KitRoot {};

// A stage with a root of its own for each scene, so components added to one do not appear in
// another.
struct World {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<SceneRoot> root = std::make_shared<SceneRoot>();
  explicit World(uint32_t bg) {
    auto back = rt::MovieClip::create();
    back->graphics().beginFill(bg);
    back->graphics().drawRect(0, 0, 720, 480);
    back->graphics().endFill();
    // The background goes in before the facade and the kit's components, so it stays beneath them.
    root->addChild(back);
    // The facade is built from the root and kept in _ozzleAPI as well as being added as a child,
    // before main sets up any component.
    root->_ozzleAPI = makeGameFacade(*root);
    root->addChild(root->_ozzleAPI);
    stage->addChild(root);
  }
  // Advances the stage n times in a row, so a picture taken afterwards shows the components after
  // that many ticks.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
};

// An empty width or height is passed on as unset, which is not the same as 0; the long label on
// the play screen uses this for both.
std::shared_ptr<ButtonOptions> buttonOptions(const std::string& label, double x, double y, std::optional<int> w,
                                             std::optional<int> h, const char* align) {
  auto o = std::make_shared<ButtonOptions>();
  o->_label = label;
  o->_x = x, o->_y = y;
  o->_width = w, o->_height = h;
  o->_buttonAlign = align;
  return o;
}

void logo(World& w) {
  auto o = std::make_shared<LogoOptions>();
  o->_type = "ribbon";
  o->_x = 15, o->_y = 10, o->_width = 80, o->_align = "left";
  OzzleAPI::addLogo(*w.root, o);
}

}  // namespace

int main(int argc, char** argv) {
  rt::Runtime runtime;
  std::string out = argc > 1 ? argv[1] : "/tmp/kitart";
  const std::string art = std::string(SNIP_SOURCE_DIR) + "/assets/art";
  try {
    rt::loadArtLibrary(art);
  } catch (const std::exception& e) {
    std::printf("the whole library was refused (%s); loading kit.svg alone\n", e.what());
    // Drops what the refused load had already registered before kit.svg is read alone.
    rt::symbols().clear();
    rt::loadSvgFile(art + "/kit.svg");
  }
  {
    World w(0xCFEFE6);
    ConsoleOptions c;
    c._buttons = "sound";
    c._padding = 10;
    OzzleAPI::setupConsole(*w.root, c);
    OzzleAPI::addButton(*w.root, buttonOptions("PLAY", 685, 315, 150, 50, "right"));
    logo(w);
    w.ticks(2);
    rt::writeStagePng(*w.stage, 720, 480, out + "/real_menu.png");
  }
  {
    World w(0xCFEFE6);
    ConsoleOptions c;
    c._buttons = "save,print,sound,quit,fb";
    c._padding = 10;
    // The console is kept because the same world is used for two pictures: the play screen first,
    // then the pause window opened on top of it.
    auto console = OzzleAPI::setupConsole(*w.root, c);
    logo(w);
    OzzleAPI::addButton(*w.root, buttonOptions("PLAY MORE GAMES", 360, 425, std::nullopt, std::nullopt, "center"));
    w.ticks(2);
    rt::writeStagePng(*w.stage, 720, 480, out + "/real_play.png");
    // Must follow the writing of real_play.png, which shows the screen without the pause. The
    // ticks come between the call and the next picture.
    console->pause();
    w.ticks(4);
    rt::writeStagePng(*w.stage, 720, 480, out + "/real_pause.png");
  }
  std::printf("real component pictures in %s\n", out.c_str());
  return 0;
}
