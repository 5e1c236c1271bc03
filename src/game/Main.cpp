#include "game/Main.h"

#include <cmath>

#include "BuildSettings.h"
#include "game/GameFacade.h"
#include "game/HairEngine.h"
#include "game/KeptLook.h"
#include "game/LookShelf.h"
#include "kit/OzzleAPI.h"
#include "kit/components/Button.h"
#include "kit/components/Console.h"
#include "kit/components/Logo.h"
#include "mobile/AneGlobal.h"
#include "runtime/device/Device.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/render/BitmapDraw.h"

namespace {

// The frames of the root's timeline whose entry actions move the game between screens.
constexpr int FRAME_PRELOAD = 10, FRAME_SPLASH = 29, FRAME_MENU_A = 35, FRAME_MENU_B = 39, FRAME_PREPLAY = 43,
              FRAME_PLAY = 51;

// The engine's children that a saved or printed picture leaves out, in this order. The
// hairstyle editor's small console is left out too: it is a tool of ours, not of the look.
const char* const OUTPUT_HIDDEN[] = {"_toolCursor", "_nextBtn",      "_backBtn",      "_undoBtn",      "_exitBtn",
                                     "logoQV",      "_btnContainer", "showSavePrint", "_editorConsole"};

// The large saved picture: 2160 x 1440 for the 720 x 480 stage.
constexpr double LARGE_SAVE_SCALE = 3;

// A hovered client on the menu hops once: frames of the hop and its height in pixels.
constexpr int HOP_FRAMES = 10;
constexpr double HOP_HEIGHT = 6;

// The kept looks on the menu: a cream tray in the bottom left corner with its title and a
// row of cards, each a thumbnail in a white frame.
constexpr double CARD_WIDTH = 84, CARD_HEIGHT = 56, CARD_FRAME = 3, CARD_GAP = 8;
constexpr double TRAY_MARGIN = 8, TRAY_PADDING = 7, TRAY_TITLE = 18;
constexpr uint32_t CARD_FILL = 0xFFFFFF, TRAY_FILL = 0xFFF7EC, OUTLINE = 0xE86A92, TITLE_COLOR = 0x7A4A5A;

rt::ListenerKey listenerKey(const void* owner, const char* tag) {
  rt::ListenerKey k;
  k.owner = owner;
  k.method = tag;
  return k;
}

// The hop runs on the object's own ticks; its frame count lives in the listener. Keyed by
// `owner`, so a second call on the same object adds nothing.
void hopOnHover(rt::DisplayObject& o, const void* owner) {
  rt::DisplayObject* f = &o;
  auto hop = std::make_shared<int>(-1);
  auto restY = std::make_shared<double>(f->y());
  o.addEventListener(rt::EventType::ROLL_OVER, listenerKey(owner, "hopStart"), [hop](rt::Event&) {
    if (*hop < 0) *hop = 0;
  });
  o.addEventListener(rt::EventType::ENTER_FRAME, listenerKey(owner, "hopTick"), [f, hop, restY](rt::Event&) {
    if (*hop < 0) return;
    ++*hop;
    double t = static_cast<double>(*hop) / HOP_FRAMES;
    f->setY(*restY - HOP_HEIGHT * std::sin(M_PI * std::min(t, 1.0)));
    if (*hop >= HOP_FRAMES) *hop = -1;
  });
}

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
  showKeptLooks();
}

// The two clients on the menu start their own play screen when tapped; Play still starts
// client 1. The menu is built twice on a quit, so every listener has a key of its own and
// the second build adds nothing.
void Main::makeClientsPickable() {
  for (const auto& figure : children()) {
    int client = figure->className() == "Client1Figure" ? 1 : figure->className() == "Client2Figure" ? 2 : 0;
    if (!client) continue;
    figure->setButtonMode(true);
    figure->addEventListener(rt::EventType::CLICK, listenerKey(this, "pickClient"), [this, client](rt::Event&) {
      _lookToReopen.reset();
      _keptPlace.reset();
      _selectedClient = client;
      gotoAndStop("play");
    });
    hopOnHover(*figure, this);
  }
}

void Main::removeKeptLooks() {
  if (auto tray = getChildByName("_keptLooks")) removeChild(tray);
}

// Newest first from the left. A menu without kept looks gets no tray at all, so it stays
// the menu it always was.
void Main::showKeptLooks() {
  removeKeptLooks();
  auto shelf = LookShelf::openDefault();
  if (!shelf) return;
  auto entries = shelf->looks();
  if (entries.empty()) return;
  auto tray = rt::Sprite::create();
  tray->setName("_keptLooks");
  const double cardW = CARD_WIDTH + 2 * CARD_FRAME, cardH = CARD_HEIGHT + 2 * CARD_FRAME;
  const double n = double(entries.size());
  const double trayW = 2 * TRAY_PADDING + n * cardW + (n - 1) * CARD_GAP;
  const double trayH = 2 * TRAY_PADDING + TRAY_TITLE + cardH;
  const double stageH = stage() ? stage()->stageHeight() : rt::Stage::DEFAULT_HEIGHT;
  tray->setPosition(TRAY_MARGIN, stageH - TRAY_MARGIN - trayH);
  auto panel = rt::Shape::create();
  panel->graphics().lineStyle(2, OUTLINE);
  panel->graphics().beginFill(TRAY_FILL, 0.94);
  panel->graphics().drawRoundRect(0, 0, trayW, trayH, 18, 18);
  panel->graphics().endFill();
  tray->addChild(panel);
  auto title = rt::TextField::create();
  rt::TextFormat f;
  f.size = 12;
  f.bold = true;
  f.color = TITLE_COLOR;
  title->setDefaultTextFormat(f);
  title->setSelectable(false);
  title->setMouseEnabled(false);
  title->setBoxSize(trayW - 2 * TRAY_PADDING, TRAY_TITLE);
  title->setText(_ozzleAPI->_book->text("_keptLooks"));
  title->setPosition(TRAY_PADDING + 2, TRAY_PADDING - 2);
  tray->addChild(title);
  double x = TRAY_PADDING;
  for (auto& entry : entries) {
    auto card = rt::Sprite::create();
    card->setName("_keptLook" + std::to_string(entry._place));
    card->setPosition(x, TRAY_PADDING + TRAY_TITLE);
    x += cardW + CARD_GAP;
    auto frame = rt::Shape::create();
    frame->graphics().lineStyle(1.5, OUTLINE);
    frame->graphics().beginFill(CARD_FILL);
    frame->graphics().drawRoundRect(0, 0, cardW, cardH, 8, 8);
    frame->graphics().endFill();
    card->addChild(frame);
    auto picture = rt::Bitmap::create(entry._look._thumbnail);
    picture->setPosition(CARD_FRAME, CARD_FRAME);
    picture->setScaleX(CARD_WIDTH / KeptLook::THUMB_WIDTH);
    picture->setScaleY(CARD_HEIGHT / KeptLook::THUMB_HEIGHT);
    card->addChild(picture);
    card->setButtonMode(true);
    card->setUseHandCursor(true);
    card->setMouseChildren(false);
    auto look = std::make_shared<const KeptLook>(std::move(entry._look));
    const int place = entry._place;
    card->addEventListener(rt::EventType::CLICK, listenerKey(this, "reopenLook"),
                           [this, place, look](rt::Event&) { reopenLook(place, *look); });
    tray->addChild(card);
    hopOnHover(*card, this);
  }
  addChild(tray);
}

void Main::reopenLook(int place, const KeptLook& look) {
  _lookToReopen = std::make_shared<const KeptLook>(look);
  _keptPlace = place;
  _selectedClient = look._clientId;
  gotoAndStop("play");
}

bool Main::keepLook() {
  auto engine = gameEngine();
  if (!engine || !engine->stage() || currentLabel() != "play") {
    rt::trace("Kept looks: no look on the play screen to keep");
    return false;
  }
  auto shelf = LookShelf::openDefault();
  if (!shelf) return false;
  try {
    KeptLook look = engine->keepLook();
    look._thumbnail = rt::BitmapData::create(KeptLook::THUMB_WIDTH, KeptLook::THUMB_HEIGHT, false, 0xFFFFFFFF);
    const rt::Stage& s = *engine->stage();
    setControlsShown(false);
    try {
      rt::drawIntoBitmap(*look._thumbnail, *engine,
                         rt::Matrix::scaling(double(KeptLook::THUMB_WIDTH) / s.stageWidth(),
                                             double(KeptLook::THUMB_HEIGHT) / s.stageHeight()));
    } catch (...) {
      setControlsShown(true);
      throw;
    }
    setControlsShown(true);
    _keptPlace = shelf->keep(std::move(look), _keptPlace);
    rt::trace("Kept looks: the look is kept as", LookShelf::recordName(*_keptPlace));
    return true;
  } catch (const std::exception& e) {
    rt::trace("Kept looks: the look could not be kept:", e.what());
    return false;
  }
}

void Main::onPlay() {
  _lookToReopen.reset();
  _keptPlace.reset();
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
  removeKeptLooks();
  if (auto unMask = child<rt::DisplayObjectContainer>("_unMask")) addLogo(*unMask, "pregame");
}

void Main::buildPlayScreen() {
  removeKeptLooks();
  playMusic(*this, 0.5);
  setupGameConsole();
  auto look = std::move(_lookToReopen);
  if (!look) return;
  try {
    if (auto engine = gameEngine()) engine->reopenLook(*look);
  } catch (const std::exception& e) {
    rt::trace("Kept looks: the look could not be reopened:", e.what());
    _keptPlace.reset();
  }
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
  console._largeSaveScale = LARGE_SAVE_SCALE;
  console._onOutput = [this] { onOutput(); };
  console._onEndOutput = [this](rt::Event*) { onEndOutput(); };
  if (withQuit) {
    console._onQuit = [this] { onQuit(); };
    console._onKeep = [this] { return keepLook(); };
  }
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
  setControlsShown(false);
}

void Main::onEndOutput() {
  auto engine = gameEngine();
  if (!engine) return;
  if (auto mark = engine->getChildByName("_watermark")) engine->removeChild(mark);
  setControlsShown(true);
}

void Main::setControlsShown(bool shown) {
  auto engine = gameEngine();
  if (!engine) return;
  for (const char* name : OUTPUT_HIDDEN)
    if (auto o = engine->getChildByName(name)) o->setVisible(shown);
}

void Main::onQuit() {
  if (auto engine = gameEngine()) engine->destructor();
  gotoAndStop("splash");
}
