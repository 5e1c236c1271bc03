#include "game/KitGallery.h"

#include "game/GameFacade.h"
#include "kit/OzzleAPI.h"
#include "kit/components/Button.h"
#include "kit/components/Console.h"
#include "kit/components/Logo.h"
#include "kit/components/Window.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace {

constexpr uint32_t MINT = 0xCFEFE6, CREAM = 0xFFF6E6, OUTLINE = 0x5A3A31;

std::shared_ptr<ButtonOptions> buttonAt(std::string label, double x, double y, std::optional<int> w = std::nullopt,
                                        std::optional<int> h = std::nullopt, std::optional<std::string> align = {}) {
  auto o = std::make_shared<ButtonOptions>();
  o->_label = std::move(label);
  o->_x = x;
  o->_y = y;
  o->_width = w;
  o->_height = h;
  o->_buttonAlign = std::move(align);
  o->_static = true;
  o->_function = [](rt::Event&) { rt::trace("Gallery: button clicked"); };
  return o;
}

}  // namespace

std::shared_ptr<KitGallery> KitGallery::make() {
  // The kit's own file is enough, and needs none of the game's classes registered.
  if (!rt::symbols().has("GameSettings_EmbedButtonAssets"))
    rt::loadSvgFile(rt::defaultArtDir() + "/kit.svg");
  auto g = std::make_shared<KitGallery>();
  g->setClassName("KitGallery");
  g->_ozzleAPI = makeGameFacade(*g);
  g->addChild(g->_ozzleAPI);
  g->build();
  return g;
}

void KitGallery::addTo(rt::Stage& stage) {
  auto g = make();
  stage.addChild(g);
  // Shown at once for review (a dialog normally waits 50 ms for its layout).
  g->_dialog->setVisible(true);
}

std::shared_ptr<rt::DisplayObject> makeKitGallery() { return KitGallery::make(); }

void KitGallery::caption(const std::string& text, double x, double y, double width) {
  auto t = rt::TextField::create();
  rt::TextFormat f;
  f.font = "Quicksand";
  f.size = 13;
  f.bold = true;
  f.color = OUTLINE;
  t->setDefaultTextFormat(f);
  t->setSelectable(false);
  t->setMouseEnabled(false);
  t->setBoxSize(width, 20);
  t->setText(text);
  t->setPosition(x, y);
  addChild(t);
}

void KitGallery::build() {
  graphics().beginFill(MINT);
  graphics().drawRect(0, 0, rt::Stage::DEFAULT_WIDTH, rt::Stage::DEFAULT_HEIGHT);
  graphics().endFill();
  graphics().beginFill(CREAM);
  graphics().drawRoundRect(12, 96, 330, 372, 24, 24);
  graphics().endFill();

  auto logo = std::make_shared<LogoOptions>();
  logo->_type = "ribbon";
  logo->_x = 15;
  logo->_y = 10;
  logo->_width = 80;
  logo->_align = "left";
  logo->_medium = "ingame";
  OzzleAPI::addLogo(*this, logo);

  // Buttons: origins marked by the captions' x; each shows one rule of the layout.
  caption("right-aligned 150 × 50 (origin: right edge, x 320)", 24, 104);
  OzzleAPI::addButton(*this, buttonAt("PLAY", 320, 124, 150, 50, "right"));
  caption("centred, sized to its label", 24, 180);
  OzzleAPI::addButton(*this, buttonAt("PLAY MORE GAMES", 177, 200));
  caption("left-aligned, label on the left, nudged 3 px", 24, 256);
  auto left = buttonAt("RESUME", 24, 276, 200, std::nullopt, "left");
  left->_labelAlign = "left";
  left->_fontNudge = 3;
  OzzleAPI::addButton(*this, left);
  caption("pointer over", 24, 332);
  auto hovered = OzzleAPI::addButton(*this, buttonAt("QUIT", 24, 352, std::nullopt, std::nullopt, "left"));
  if (hovered->_button) Button::showNinePieces(*hovered->_button, "over");
  caption("60 high, 140 wide", 180, 332, 160);
  OzzleAPI::addButton(*this, buttonAt("SEND", 180, 392 - 40, 140, 60, "left"));
  caption("toolbar: save, print, sound, quit, fb", 400, 54, 310);

  ConsoleOptions console;
  console._buttons = "save,print,sound,quit,fb";
  console._padding = 10;
  console._saveTarget = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
  console._printTarget = console._saveTarget;
  OzzleAPI::setupConsole(*this, console);

  // The dialog sits in the right half: its parent is shifted, and its backdrop hidden so
  // that the buttons beside it stay readable.
  auto dialogLayer = rt::Sprite::create();
  dialogLayer->setPosition(172, 52);
  addChild(dialogLayer);
  auto w = std::make_shared<WindowOptions>();
  w->_title = _ozzleAPI->_book->text("_gamePaused");
  w->_body = _ozzleAPI->_book->text("_pauseQuitAskMessage");
  w->_width = 330;
  w->_vPadding = 24;
  w->_hPadding = 20;
  WindowButton close, resume, more;
  close._label = "close";
  resume._label = _ozzleAPI->_book->text("_resume");
  more._label = "playmoregames";
  more._medium = "gallery";
  w->_buttons = std::vector<WindowButton>{close, resume, more};
  _dialog = OzzleAPI::addWindow(*dialogLayer, w);
  std::weak_ptr<Window> weak = _dialog;
  _dialog->addEventListener(rt::EventType::ADDED_TO_STAGE, [weak](rt::Event&) {
    auto dialog = weak.lock();
    if (dialog && dialog->_window)
      if (auto hider = dialog->_window->getChildByName("_hider")) hider->setVisible(false);
  });
}
