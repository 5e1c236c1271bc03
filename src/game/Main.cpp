#include "game/Main.h"

#include <cmath>

#include "BuildSettings.h"
#include "game/GameFacade.h"
#include "game/HairEngine.h"
#include "kit/OzzleAPI.h"
#include "kit/components/Button.h"
#include "kit/components/Console.h"
#include "kit/components/Logo.h"
#include "mobile/AneGlobal.h"
#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

namespace {

// The frames of the root's timeline whose entry actions move the game between screens.
constexpr int FRAME_PRELOAD = 10, FRAME_SPLASH = 29, FRAME_MENU_A = 35, FRAME_MENU_B = 39, FRAME_PREPLAY = 43,
              FRAME_PLAY = 51;

// The engine's children that a saved or printed picture leaves out, in this order. The
// hairstyle editor's small console is left out too: it is a tool of ours, not of the look.
const char* const OUTPUT_HIDDEN[] = {"_toolCursor", "_nextBtn",      "_backBtn",      "_undoBtn",      "_exitBtn",
                                     "logoQV",      "_btnContainer", "showSavePrint", "_editorConsole"};

// A hovered client on the menu hops once: frames of the hop and its height in pixels.
constexpr int HOP_FRAMES = 10;
constexpr double HOP_HEIGHT = 6;

void playMusic(rt::DisplayObject& root, std::optional<double> volume) {
  auto o = std::make_shared<SoundOptions>();
  o->_soundID = "s_music";
  o->_loop = true;
  o->_volume = volume;
  OzzleAPI::playSound(root, o);
}

}  // namespace

Main::Main() {
  setClassName("Main");
  startPhoneLayer();
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &Main::onAdded);
}

void Main::startPhoneLayer() {
  // The stage this program shows, as the shell (or Main::addTo) attached it to the device.
  auto& ane = AneGlobal::getIns();
  ane.registerStage(rt::Device::current().stage());
  if (ane.isForAndroid()) {
    ane.initAd(SNIP_ADMOB_ID);
    ane.showAd(false, 0, 0);
  } else {
    ane.MoGoAds(false, 0, 0, "en");
  }
}

void Main::registerClasses() {
  rt::symbols().registerClass<Main>("Main");
  HairEngine::registerClasses();
}

std::shared_ptr<Main> Main::addTo(rt::Stage& stage) {
  registerClasses();
  if (!rt::Device::current().stage())
    rt::Device::current().attachStage(std::static_pointer_cast<rt::Stage>(stage.shared_from_this()));
  auto root = std::dynamic_pointer_cast<Main>(rt::symbols().create("Main"));
  if (!root) throw std::runtime_error("the artwork's Main symbol did not make a Main");
  stage.addChild(root);
  return root;
}

void Main::onAdded(rt::Event& e) {
  if (e.target.get() != this || _started) return;
  _started = true;
  addFrameScript(FRAME_PRELOAD, [this] { gotoAndStop("splash"); });
  addFrameScript(FRAME_SPLASH, [this] {
    playMusic(*this, 1.0);
    gotoAndStop("all");
  });
  addFrameScript(FRAME_MENU_A, [this] { buildMainMenu(); });
  addFrameScript(FRAME_MENU_B, [this] { buildMainMenu(); });
  addFrameScript(FRAME_PREPLAY, [this] { buildClientChoice(); });
  addFrameScript(FRAME_PLAY, [this] { buildPlayScreen(); });
  _ozzleAPI = makeGameFacade(*this);
  addChild(_ozzleAPI);
  gotoAndStop("preload");
}

void Main::buildMainMenu() {
  ConsoleOptions console;
  console._buttons = "sound";
  console._align = "right";
  console._padding = 10;
  OzzleAPI::setupConsole(*this, console);
  if (auto old = _playButton.lock())
    if (auto p = old->parent()) p->removeChild(old);
  auto play = std::make_shared<ButtonOptions>();
  play->_function = [this](rt::Event&) { onPlay(); };
  play->_label = _ozzleAPI->_book->text("_play");
  play->_x = 685;
  play->_y = 315;
  play->_width = 150;
  play->_height = 50;
  play->_buttonAlign = "right";
  _playButton = OzzleAPI::addButton(*this, play);
  makeClientsPickable();
}

// The two clients on the menu start their own play screen when tapped; Play still starts
// client 1. The menu is built twice on a quit, so every listener has a key of its own and
// the second build adds nothing.
void Main::makeClientsPickable() {
  for (const auto& figure : children()) {
    int client = figure->className() == "Client1Figure" ? 1 : figure->className() == "Client2Figure" ? 2 : 0;
    if (!client) continue;
    figure->setButtonMode(true);
    rt::DisplayObject* f = figure.get();
    auto key = [this](const char* tag) {
      rt::ListenerKey k;
      k.owner = this;
      k.method = tag;
      return k;
    };
    figure->addEventListener(rt::EventType::CLICK, key("pickClient"), [this, client](rt::Event&) {
      _selectedClient = client;
      gotoAndStop("play");
    });
    // The hop runs on the figure's own ticks; its frame count lives in the listener.
    auto hop = std::make_shared<int>(-1);
    auto restY = std::make_shared<double>(f->y());
    figure->addEventListener(rt::EventType::ROLL_OVER, key("hopStart"), [hop](rt::Event&) {
      if (*hop < 0) *hop = 0;
    });
    figure->addEventListener(rt::EventType::ENTER_FRAME, key("hopTick"), [f, hop, restY](rt::Event&) {
      if (*hop < 0) return;
      ++*hop;
      double t = static_cast<double>(*hop) / HOP_FRAMES;
      f->setY(*restY - HOP_HEIGHT * std::sin(M_PI * std::min(t, 1.0)));
      if (*hop >= HOP_FRAMES) *hop = -1;
    });
  }
}

void Main::onPlay() {
  if (_skipSelection) {
    _selectedClient = 1;
    gotoAndStop("play");
    return;
  }
  gotoAndStop("preplay");
  for (const char* name : {"_clientName1", "_clientName2"})
    if (auto field = child<rt::TextField>(name)) field->setText(_ozzleAPI->_book->text(name));
}

void Main::addLogo(rt::DisplayObjectContainer& parent, const char* medium) {
  auto logo = std::make_shared<LogoOptions>();
  logo->_type = "ribbon";
  logo->_medium = medium;
  logo->_x = 15;
  logo->_y = 10;
  logo->_width = 80;
  logo->_align = "left";
  OzzleAPI::addLogo(parent, logo);
}

void Main::buildClientChoice() {
  if (auto unMask = child<rt::DisplayObjectContainer>("_unMask")) addLogo(*unMask, "pregame");
}

void Main::buildPlayScreen() {
  playMusic(*this, 0.5);
  setupGameConsole();
}

void Main::setupGameConsole() { dressPlayScreen("ingame", "save,print,sound,quit,fb", true); }

// The game-over scene has no quit button; the quit hook given earlier stays in the toolbar's
// merged options, with nothing to use it.
void Main::setupEndConsole() { dressPlayScreen("gameover", "save,print,sound,fb", false); }

void Main::dressPlayScreen(const char* logoMedium, const char* buttons, bool withQuit) {
  addLogo(*this, logoMedium);
  ConsoleOptions console;
  console._buttons = buttons;
  console._align = "right";
  console._padding = 10;
  console._saveTarget = gameEngine();
  console._printTarget = gameEngine();
  console._onOutput = [this] { onOutput(); };
  console._onEndOutput = [this](rt::Event*) { onEndOutput(); };
  if (withQuit) console._onQuit = [this] { onQuit(); };
  OzzleAPI::setupConsole(*this, console);
}

void Main::onOutput() {
  auto engine = gameEngine();
  if (!engine) return;
  auto mark = rt::symbols().create("WatermarkClip");
  mark->setName("_watermark");
  mark->setMouseEnabled(false);
  mark->setMouseChildren(false);
  engine->addChild(mark);
  if (_ozzleAPI->_settings->_language == "ro")
    if (auto inside = mark->child<rt::MovieClip>("_inside")) inside->gotoAndStop("ro");
  for (const char* name : OUTPUT_HIDDEN)
    if (auto o = engine->getChildByName(name)) o->setVisible(false);
}

void Main::onEndOutput() {
  auto engine = gameEngine();
  if (!engine) return;
  if (auto mark = engine->getChildByName("_watermark")) engine->removeChild(mark);
  for (const char* name : OUTPUT_HIDDEN)
    if (auto o = engine->getChildByName(name)) o->setVisible(true);
}

void Main::onQuit() {
  if (auto engine = gameEngine()) engine->destructor();
  gotoAndStop("splash");
}
