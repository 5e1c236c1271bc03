/*
 * Builds sample pages that show the kit's components at work, one page per object. Making a page
 * checks its name, loads the kit's artwork if needed, puts an OzzleAPI facade on the page and then
 * runs one build method. Pages with a status text rewrite it from a frame listener, so a button
 * only has to act and its effect shows by itself. Work that needs the stage waits for
 * ADDED_TO_STAGE, behind a flag that lets it run once.
 */
#include "game/KitGallery.h"

#include <algorithm>

#include "BuildSettings.h"
#include "game/Book.h"
#include "game/GameFacade.h"
#include "game/GameSettings.h"
#include "kit/OzzleAPI.h"
#include "kit/components/Achievements.h"
#include "kit/components/Ad.h"
#include "kit/components/Button.h"
#include "kit/components/Console.h"
#include "kit/components/Credits.h"
#include "kit/components/Logo.h"
#include "kit/components/Preloader.h"
#include "kit/components/Score.h"
#include "kit/components/Tooltip.h"
#include "kit/components/Window.h"
#include "kit/utils/HostUtils.h"
#include "mobile/AneGlobal.h"
#include "mobile/PhoneStateDump.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/device/AdServices.h"
#include "runtime/device/Device.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/shell/TreeDump.h"
#include "runtime/store/RecordStore.h"

namespace {

constexpr uint32_t MINT = 0xCFEFE6, CREAM = 0xFFF6E6, OUTLINE = 0x5A3A31;

// Makes options that the caller may still change before handing them to addButton. A size left out
// is left to the button, and without an alignment x is the button's centre.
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
  // A stand-by action that only leaves a trace; buttons that do something replace it.
  o->_function = [](rt::Event&) { rt::trace("Gallery: button clicked"); };
  return o;
}

// The game's book with a small demo list of achievements, since this game has none.
class DemoBook : public LanguageBook {
 public:
  explicit DemoBook(const std::string& code) : _book(code) {}
  // Only the unlocked title has a text to fall back on; other keys give whatever the game's book
  // gives, which may be nothing.
  std::optional<std::string> get(const std::string& key) const override {
    if (key == "_achievementUnlocked") return _book.get(key).value_or("ACHIEVEMENT UNLOCKED");
    return _book.get(key);
  }
  // Three names, for the ids 0 to 2 that buildRecords offers. Other lists come back empty and are
  // not looked up in the game's book.
  std::vector<std::string> list(const std::string& key) const override {
    if (key == "_achievements") return {"First haircut", "A rainbow of dyes", "Ten happy clients"};
    return {};
  }

 private:
  Book _book;
};

}  // namespace

// The names that make accepts; the first is the page shown when none is asked for. A new page
// needs a name here and a branch in make: a name without a branch would show the components page.
const std::vector<std::string>& KitGallery::pages() {
  static const std::vector<std::string> names{"components", "records",   "tooltip", "credits",
                                              "ad",         "preloader", "device"};
  return names;
}

// An unknown page name throws std::invalid_argument before anything is loaded. The ad address
// matters only to the ad and preloader pages.
std::shared_ptr<KitGallery> KitGallery::make(const std::string& page, const std::optional<std::string>& portalURL,
                                             const std::optional<std::string>& adURL) {
  if (std::find(pages().begin(), pages().end(), page) == pages().end())
    throw std::invalid_argument("no gallery page named '" + page + "'");
  // The kit's own file is enough, and needs none of the game's classes registered.
  if (!rt::symbols().has("GameSettings_EmbedButtonAssets")) rt::loadSvgFile(rt::defaultArtDir() + "/kit.svg");
  // The page must belong to a shared_ptr before its build method runs, because build calls
  // shared_from_this; that is why the pages are not built in a constructor.
  auto g = std::make_shared<KitGallery>();
  g->setClassName("KitGallery");
  // Only the records page needs achievements, so it alone gets the demo book; the others use the
  // facade the game itself makes.
  if (page == "records") {
    g->_ozzleAPI = std::make_shared<OzzleAPI>(*g, GameSettings()._data,
                                              [](const std::string& code) { return std::make_shared<DemoBook>(code); });
  } else {
    g->_ozzleAPI = makeGameFacade(*g);
  }
  // Set before the page is built: buildRecords already shows the address in its first status text.
  if (portalURL) g->_ozzleAPI->_settings->_parentURL = *portalURL;
  // The build methods hand the static OzzleAPI calls a display object and not the facade, so the
  // facade is put on the page first.
  g->addChild(g->_ozzleAPI);
  if (page == "records")
    g->buildRecords();
  else if (page == "tooltip")
    g->buildTooltip();
  else if (page == "credits")
    g->buildCredits();
  else if (page == "ad")
    g->buildAd(adURL);
  else if (page == "preloader")
    g->buildPreloader(adURL);
  else if (page == "device")
    g->buildDevice();
  else
    g->build();
  return g;
}

void KitGallery::addTo(rt::Stage& stage) { addTo(stage, pages().front(), std::nullopt); }

// Work left to ADDED_TO_STAGE happens once the page is added to the stage here. Only the
// components page sets _dialog, hence the test before it is shown.
void KitGallery::addTo(rt::Stage& stage, const std::string& page, const std::optional<std::string>& portalURL,
                       const std::optional<std::string>& adURL) {
  auto g = make(page, portalURL, adURL);
  stage.addChild(g);
  // Shown at once for review (a dialog normally waits 50 ms for its layout).
  if (g->_dialog) g->_dialog->setVisible(true);
  // The following tooltip starts where a reviewer sees it, not at the stage's corner.
  if (page == "tooltip") stage.queuePointerMove(470, 330);
  // Dumps of the phone services' page end with the layer's state, as the game's do.
  if (page == "device")
    rt::setTreeDumpExtension(
        [](nlohmann::ordered_json& doc, const rt::Stage&) { doc["device"] = PhoneStateDump::deviceState(); });
}

// The page comes back without a stage, so its ADDED_TO_STAGE work waits until the caller adds it
// to one.
std::shared_ptr<rt::DisplayObject> makeKitGallery() { return KitGallery::make(); }

// Adds one line of text at size 13 in a box 20 high, so the width must hold the whole text. It
// ignores the mouse and cannot get between the pointer and a component it overlaps.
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

// The left card shows the button layouts, the right half a pause dialog, with the logo and the
// toolbar above them.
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
  // With right alignment x is the right edge: 150 wide at 320 covers 170 to 320.
  OzzleAPI::addButton(*this, buttonAt("PLAY", 320, 124, 150, 50, "right"));
  caption("centred, sized to its label", 24, 180);
  // 177 is the middle of the card: 12 + 330 / 2.
  OzzleAPI::addButton(*this, buttonAt("PLAY MORE GAMES", 177, 200));
  caption("left-aligned, label on the left, nudged 3 px", 24, 256);
  auto left = buttonAt("RESUME", 24, 276, 200, std::nullopt, "left");
  left->_labelAlign = "left";
  left->_fontNudge = 3;
  OzzleAPI::addButton(*this, left);
  caption("pointer over", 24, 332);
  auto hovered = OzzleAPI::addButton(*this, buttonAt("QUIT", 24, 352, std::nullopt, std::nullopt, "left"));
  // Puts the pointer-over picture on by hand, so the state can be seen without a pointer. The
  // button's inner part may be missing, hence the test.
  if (hovered->_button) Button::showNinePieces(*hovered->_button, "over");
  caption("60 high, 140 wide", 180, 332, 160);
  // 392 - 40 is 352, the same row as the QUIT button.
  OzzleAPI::addButton(*this, buttonAt("SEND", 180, 392 - 40, 140, 60, "left"));
  caption("toolbar: save, print, sound, quit, fb", 400, 54, 310);

  ConsoleOptions console;
  console._buttons = "save,print,sound,quit,fb";
  console._padding = 10;
  // Saving and printing both take the page itself as their picture.
  console._saveTarget = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
  console._printTarget = console._saveTarget;
  OzzleAPI::setupConsole(*this, console);

  // The dialog sits in the right half: its parent is shifted, and its backdrop hidden so
  // that the buttons beside it stay readable.
  auto dialogLayer = rt::Sprite::create();
  // Whatever the window works out for its own place is moved 172 right and 52 down by this layer.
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
  // The dialog keeps its listener, so a shared pointer in there would make the dialog own itself
  // and never be freed.
  std::weak_ptr<Window> weak = _dialog;
  // Still in time, since the page is built before it is put on a stage. The window part and its
  // backdrop are looked up only then, and either may be missing.
  _dialog->addEventListener(rt::EventType::ADDED_TO_STAGE, [weak](rt::Event&) {
    auto dialog = weak.lock();
    if (dialog && dialog->_window)
      if (auto hider = dialog->_window->getChildByName("_hider")) hider->setVisible(false);
  });
}

// The left card holds the achievement buttons, the right one the score form and the status text.
// The button actions hold the page as a plain pointer, so the buttons must not be used after the
// page is gone.
void KitGallery::buildRecords() {
  graphics().beginFill(MINT);
  graphics().drawRect(0, 0, rt::Stage::DEFAULT_WIDTH, rt::Stage::DEFAULT_HEIGHT);
  graphics().endFill();
  graphics().beginFill(CREAM);
  graphics().drawRoundRect(12, 110, 330, 358, 24, 24);
  graphics().drawRoundRect(360, 110, 348, 358, 24, 24);
  graphics().endFill();

  // Adds a full-width button in the left card whose action needs no event.
  auto action = [this](std::string label, double y, std::function<void()> fn) {
    auto o = buttonAt(std::move(label), 24, y, 306, std::nullopt, "left");
    o->_function = [fn = std::move(fn)](rt::Event&) { fn(); };
    OzzleAPI::addButton(*this, o);
  };
  auto root = [this]() -> rt::DisplayObject& { return *this; };
  caption("achievements of a demo book of three", 24, 118);
  // The rows go down by 42: 138, 180 and 222 here, then 264, 306 and 348 for the buttons that
  // follow. A fourth achievement would land on the Notification button.
  for (int id = 0; id < 3; ++id)
    action("Give achievement " + std::to_string(id), 138 + 42.0 * id,
           [this, id] { OzzleAPI::giveAchievement(*this, id); });
  action("Notification", 264, [this] {
    auto o = std::make_shared<AchievementOptions>();
    o->_type = "notification";
    o->_title = "Notification";
    o->_body = "A free title and text";
    o->_frame = 4;
    o->_position = "down";
    OzzleAPI::giveAchievement(*this, 0, o);
  });
  action("Reset achievements", 306, [this] { OzzleAPI::resetAchievements(*this); });
  // Unlike addButton, setupAchievementsShow returns an object that the page has to add itself.
  auto showButton = buttonAt("Show achievements", 24, 348, 306, std::nullopt, "left");
  auto showWindow = std::make_shared<WindowOptions>();
  showWindow->_title = "ACHIEVEMENTS";
  showWindow->_vPadding = 24;
  addChild(OzzleAPI::setupAchievementsShow(*this, showButton, showWindow));
  (void)root;

  caption("high scores", 372, 118);
  caption("Score", 372, 146, 60);
  _scoreField = rt::TextField::create();
  rt::TextFormat f;
  f.font = "Quicksand";
  f.size = 16;
  f.bold = true;
  f.color = OUTLINE;
  _scoreField->setDefaultTextFormat(f);
  _scoreField->setName("_scoreField");
  _scoreField->setType(rt::TextFieldType::Input);
  _scoreField->setBackground(true);
  _scoreField->setBorder(true);
  _scoreField->setBorderColor(OUTLINE);
  _scoreField->setBoxSize(120, 26);
  _scoreField->setPosition(430, 142);
  _scoreField->setText("50");
  addChild(_scoreField);
  // The score is read at the click, so it is what the field holds at that moment. strtod takes the
  // leading number: "12abc" counts as 12, and a text without a number as 0.
  auto submit = [this](const std::string& type) {
    auto o = std::make_shared<ScoreOptions>();
    o->_score = std::strtod(_scoreField->text().c_str(), nullptr);
    o->_type = type;
    OzzleAPI::submitScore(*this, o);
  };
  auto scoreButton = [this, submit](std::string label, double y, std::string type) {
    auto o = buttonAt(std::move(label), 372, y, 324, std::nullopt, "left");
    // submit is copied into the action, because the local one is gone by the time of a click.
    o->_function = [submit, type](rt::Event&) { submit(type); };
    OzzleAPI::addButton(*this, o);
  };
  scoreButton("Local score", 180, "local");
  scoreButton("Global score", 222, "global");

  _status = rt::TextField::create();
  rt::TextFormat sf = f;
  // Starts from the score field's format and changes only size and weight.
  sf.size = 12;
  sf.bold = false;
  _status->setDefaultTextFormat(sf);
  _status->setName("_status");
  _status->setSelectable(false);
  _status->setMouseEnabled(false);
  _status->setMultiline(true);
  _status->setWordWrap(true);
  _status->setBoxSize(324, 190);
  _status->setPosition(372, 270);
  addChild(_status);
  // Checked on every frame, so no button has to report what it did. The direct call after it fills
  // the text before the first frame.
  addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) { showRecordsStatus(); });
  showRecordsStatus();
}

// The first line reads like "0 yes, 1 no, 2 no". _status must exist before this is called.
void KitGallery::showRecordsStatus() {
  std::string unlocked;
  for (unsigned id = 0; id < 3; ++id)
    unlocked += std::string(id ? ", " : "") + std::to_string(id) +
                (OzzleAPI::isAchievementUnlocked(*this, id) ? " yes" : " no");
  std::string folder;
  // Without a usable store folder the error's text takes its place, and the page keeps working.
  try {
    folder = rt::RecordStore::defaultFolder().string();
  } catch (const rt::StoreError& e) {
    folder = e.what();
  }
  const std::string text = "Unlocked: " + unlocked + "\nStore: " + folder +
                           "\nPortal: " + _ozzleAPI->_settings->_parentURL.value_or("(none)");
  // Runs on each frame, so the field is touched only when the text differs.
  if (_status->text() != text) _status->setText(text);
}

// Must run before the page's status method, which writes through _status. Once per page is the
// rule: a second call would leave the first field standing with its old text.
void KitGallery::addStatus(double x, double y, double width, double height) {
  _status = rt::TextField::create();
  rt::TextFormat f;
  f.font = "Quicksand";
  f.size = 12;
  f.color = OUTLINE;
  _status->setDefaultTextFormat(f);
  _status->setSelectable(false);
  _status->setMouseEnabled(false);
  _status->setMultiline(true);
  _status->setWordWrap(true);
  _status->setBoxSize(width, height);
  _status->setPosition(x, y);
  addChild(_status);
}

// Goes before the cards: later shapes are drawn over earlier ones, so a background filled last
// would cover them.
void KitGallery::background() {
  graphics().beginFill(MINT);
  graphics().drawRect(0, 0, rt::Stage::DEFAULT_WIDTH, rt::Stage::DEFAULT_HEIGHT);
  graphics().endFill();
}

// Two tooltips stand at fixed points in the left card; the third, on the right, goes with the
// pointer.
void KitGallery::buildTooltip() {
  background();
  graphics().beginFill(CREAM);
  graphics().drawRoundRect(12, 40, 330, 428, 24, 24);
  graphics().drawRoundRect(360, 40, 348, 428, 24, 24);
  graphics().endFill();
  // This game's settings hold no tooltip skin, so the page passes the kit's own.
  const std::string skin = "Kit_TooltipAssets";
  caption("at a point: its top-left corner at (40, 150)", 24, 52);
  OzzleAPI::addButton(*this, buttonAt("SCISSORS", 40, 196, 140, std::nullopt, "left"));
  // Named members must stay in the order TooltipOptions declares them; those left out keep their
  // defaults, so this tooltip stays where it is put.
  OzzleAPI::showTooltip(
      *this, std::make_shared<TooltipOptions>(TooltipOptions{
                 ._body = "<b>Scissors</b>: cut along the line you draw", ._x = 40, ._y = 150, ._assets = skin}));
  caption("two lines, HTML-styled", 24, 262);
  OzzleAPI::showTooltip(*this,
                        std::make_shared<TooltipOptions>(TooltipOptions{
                            ._body = "<font color=\"#D9577F\"><b>Dye</b></font> the strands you spray<br>24 colours",
                            ._x = 40,
                            ._y = 290,
                            ._assets = skin}));
  caption("following the pointer (bottom-left corner)", 372, 52, 330);
  caption("move the pointer over this half", 372, 72, 330);
  // The start point (470, 300) lies just above (470, 330), where addTo moves the pointer for this
  // page. A page that is only made gets no such move.
  OzzleAPI::showTooltip(
      *this, std::make_shared<TooltipOptions>(TooltipOptions{
                 ._body = "I follow the pointer", ._x = 470, ._y = 300, ._followMouse = true, ._assets = skin}));
}

void KitGallery::buildCredits() {
  background();
  caption("closed, in English: click it to open", 24, 24, 330);
  caption("open, in Romanian: click it to close", 384, 24, 330);
  // One credits artwork per game, so each of the two gets its own copy of it here, in a
  // layer that moves the bottom centre to its half of the page. Credits take their artwork
  // and language when they reach the stage, so they are added once the page is there.
  addEventListener(rt::EventType::ADDED_TO_STAGE, [this](rt::Event&) {
    // The event comes again if the page is taken off and put back, which would add a second pair
    // of credits.
    if (_creditsShown) return;
    _creditsShown = true;
    // The settings are shared by both credits, so the artwork and the language are set just before
    // each is added. The layer is already on the stage then, and the first credits have taken
    // their values before the second call replaces them.
    auto credits = [this](const std::string& language, double shift) {
      KitSettings& s = *_ozzleAPI->_settings;
      s._creditsClip = rt::symbols().create("GameSettings_EmbedCredits");
      s._language = language;
      auto layer = rt::Sprite::create();
      layer->setX(shift);
      addChild(layer);
      return OzzleAPI::addCredits(*layer);
    };
    // The shifts -180 and 180 lie 360 apart, as the two captions at 24 and 384 do.
    credits("en", -180);
    // Opened by the same event that a user's click would send.
    credits("ro", 180)->dispatchEvent(rt::EventType::CLICK);
    // The second call left Romanian in the shared settings; what the page shows from here on is to
    // be English.
    _ozzleAPI->_settings->_language = "en";
  });
}

void KitGallery::buildAd(const std::optional<std::string>& adURL) {
  background();
  // The outside ad services are simulated here, so their placeholders show.
  rt::setAdServices(std::make_unique<rt::SimulatedAdServices>());
  caption("the ad panel (300 x 250) with its definition", 24, 16, 420);
  // Stands before the ad is made, since the NO_AD listener writes to this field.
  addStatus(400, 100, 300, 120);
  auto layer = rt::Sprite::create();
  layer->setPosition(50, 110);
  addChild(layer);
  _ad = std::make_shared<Ad>(adURL);
  _ad->addEventListener(Ad::NO_AD, [this](rt::Event&) { showAdStatus(); });
  layer->addChild(_ad);
  // No direct first call here: the text appears with the first frame or with NO_AD, whichever
  // comes first.
  addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) { showAdStatus(); });
}

void KitGallery::showAdStatus() {
  auto host = HostUtils::getHostName(*this);
  // The panel's own address goes before the one in the settings, and "(none)" stands for neither.
  std::string text = "Definition: " + _ad->_adURL.value_or(_ozzleAPI->_settings->_preloaderAd.value_or("(none)")) +
                     "\nHost: " + host.value_or("(not on the stage)") + "\n";
  // Tested first, so a panel that gave up says so even if it holds a definition.
  if (_ad->_noAdSent)
    text += "NO_AD: the panel shows nothing";
  else if (_ad->_definition)
    text += "Showing the definition" + std::string(_ad->_border ? ", with its border" : "");
  else
    text += "Loading...";
  if (_status->text() != text) _status->setText(text);
}

void KitGallery::buildPreloader(const std::optional<std::string>& adURL) {
  background();
  rt::setAdServices(std::make_unique<rt::SimulatedAdServices>());
  // Set before the preloader is added. Without an address this also clears the one from the game's
  // settings, so the page then runs with no ad address.
  _ozzleAPI->_settings->_preloaderAd = adURL;
  // The end of loading is only traced; the page does not move on to anything.
  OzzleAPI::addPreloader(*this)->addEventListener(Preloader::PRELOAD_DONE,
                                                  [](rt::Event&) { rt::trace("Gallery: preloadDone"); });
}

// One button per phone service on the left; on the right the status text, with the badge and the
// save button below it.
void KitGallery::buildDevice() {
  background();
  // The status line is green: a dark band under it keeps it readable.
  graphics().beginFill(OUTLINE);
  graphics().drawRect(0, 0, rt::Stage::DEFAULT_WIDTH, 48);
  graphics().endFill();
  graphics().beginFill(CREAM);
  graphics().drawRoundRect(12, 60, 250, 408, 24, 24);
  graphics().drawRoundRect(276, 60, 432, 408, 24, 24);
  graphics().endFill();
  // The actions capture this reference and run long after the method has returned. That works
  // because it names the layer's shared object and not a local one.
  auto& ane = AneGlobal::getIns();
  // An empty run marks a button that the layer itself takes over, here the one that saves the
  // picture.
  struct Action {
    const char* label;
    std::function<void()> run;
  };
  const Action actions[] = {
      {"Badge",
       [this, &ane] {
         auto badge = ane.getGamecenterBadge();
         badge->setPosition(292, 392);
         addChild(badge);
       }},
      {"Save picture", {}},
      {"Alert", [&ane] { ane.invokeDialog("Hello from Snip & Style"); }},
      {"Notification", [&ane] { ane.sendLocalNotification("Your clients miss you!"); }},
      {"Rate", [&ane] { ane.rateApp(SNIP_APPLICATION_ID); }},
      {"More games",
       [this, &ane] {
         // Presses take turns: the 1st, 3rd and 5th call moreGames, the 2nd and 4th getApp.
         // showDeviceStatus uses the same parity to name the next one.
         if (_storePresses++ % 2 == 0)
           ane.moreGames();
         else
           ane.getApp(SNIP_APP_STORE_ID);
       }},
      {"Game Center", [this] { nextGameCenterStep(); }},
  };
  // Seven rows 56 apart run from 72 to 408. An eighth would start at 464, with the card ending at
  // 468.
  double y = 72;
  for (const auto& a : actions) {
    auto o = buttonAt(a.label, 24, y, 226, std::nullopt, "left");
    // The action is copied, since the table is local to this method. Calling an empty
    // std::function throws, hence the test.
    o->_function = [run = a.run](rt::Event&) {
      if (run) run();
    };
    auto button = OzzleAPI::addButton(*this, o);
    if (!a.run) ane.enableSaveImage(button);
    y += 56;
  }
  caption("the layer's save button; its badge (80 %, hidden on Android)", 292, 350, 404);
  addStatus(292, 72, 404, 270);
  _status->setName("_status");
  // The layer works on the stage the page is shown on, as the game's start registers it.
  addEventListener(rt::EventType::ADDED_TO_STAGE, [this, &ane](rt::Event&) {
    // Without the flag, a page put back on a stage would register and add everything again.
    // stage() can be used here but not while the page is being built, when it is not on a stage
    // yet.
    if (_deviceShown) return;
    _deviceShown = true;
    ane.registerStage(std::static_pointer_cast<rt::Stage>(stage()->shared_from_this()));
    ane.isForAndroid();
    ane.createLogUI(std::static_pointer_cast<rt::DisplayObjectContainer>(shared_from_this()));
    ane.initFlurry(SNIP_FLURRY_KEY);
    auto save = ane.getSaveImgBtn();
    // Beside the badge, which its button puts at (292, 392).
    save->setPosition(430, 400);
    addChild(save);
  });
  addEventListener(rt::EventType::ENTER_FRAME, [this](rt::Event&) { showDeviceStatus(); });
  showDeviceStatus();
}

// The order of the cases must match GAME_CENTER_NEXT in showDeviceStatus. The counter grows
// without end, so the 7th press is back at signing in.
void KitGallery::nextGameCenterStep() {
  auto& ane = AneGlobal::getIns();
  // The first press signs in; later ones go round the reports and views.
  switch (_gameCenterPresses++ % 6) {
    case 0:
      ane.initGameCenter(SNIP_GAMECENTER_LEADERBOARD, SNIP_GAMECENTER_ACHIEVEMENT);
      break;
    case 1:
      // The counter has already gone up when this runs: 2 / 6 + 1 gives 100 in the first round, 8
      // / 6 + 1 gives 200 in the second.
      ane.reportScore(100 * (_gameCenterPresses / 6 + 1));
      break;
    case 2:
      ane.reportAchievement();
      break;
    case 3:
      ane.showLeaderboard();
      break;
    case 4:
      ane.showAchievements();
      break;
    default:
      ane.resetAchievements();
  }
}

// Reads the state back from the device, so it shows what the services recorded and not merely
// which button was pressed.
void KitGallery::showDeviceStatus() {
  auto& d = rt::Device::current();
  auto& ane = AneGlobal::getIns();
  // Indexed by the number of presses so far, modulo 6, which is the case the next press will take.
  static constexpr const char* GAME_CENTER_NEXT[] = {"sign in",
                                                     "report a score",
                                                     "report the achievement",
                                                     "show the leaderboard",
                                                     "show the achievements",
                                                     "reset the achievements"};
  std::string text = "Device: " + d.profile().name + " (" + d.profile().os + "), language " + ane.getSysLang() +
                     (ane.isForAndroidFlag() ? ", the Android path" : ", the iOS path");
  auto& gc = d.gameCenter();
  text += "\nGame Center: " + std::string(gc.isSupported() ? "" : "not supported, ") +
          (gc.isAuthenticated() ? "signed in as " + gc.playerAlias() : "not signed in") +
          ", scores reported: " + std::to_string(gc.scores().size()) +
          "; the next press: " + GAME_CENTER_NEXT[_gameCenterPresses % 6];
  auto& notes = d.notifications();
  text += "\nNotification: ";
  // Tells a service that was never set up from one with nothing scheduled. The loop below adds
  // nothing for an empty list.
  if (!notes.initialised())
    text += "not set up";
  else if (notes.scheduled().empty())
    text += "none scheduled";
  for (const auto& n : notes.scheduled())
    text += "\"" + n.title + "\" daily, badge " + std::to_string(notes.badgeNumber());
  auto alert = d.alert().lastAlert();
  // Three outcomes: no alert so far, one still open, or one closed, with the button that closed
  // it.
  text += "\nAlert: " + (alert ? "\"" + alert->title + "\", " + (alert->open ? "open" : "closed with " + alert->button)
                               : std::string("none yet"));
  auto pictures = d.cameraRoll().pictures();
  // back() is reached only when the list holds a picture, as it must not be called on an empty
  // one.
  text += "\nCamera roll: " + std::string(d.cameraRoll().supportsAddBitmapData()
                                              ? std::to_string(pictures.size()) + " pictures this run" +
                                                    (pictures.empty() ? "" : ", the last " + pictures.back())
                                              : "none on this device");
  auto opened = d.browser().opened();
  text += "\nRating prompt: " + std::string(d.ratingPrompt().isSupported()
                                                ? std::to_string(d.ratingPrompt().eventsUntilPrompt()) + " uses to go"
                                                : "not supported");
  // An odd number of presses means the app's own page is next; at zero it is the publisher's.
  text += "\nMore games next: " + std::string(_storePresses % 2 ? "the app's page" : "the publisher's page") +
          "\nOpened: " + (opened.empty() ? std::string("nothing yet") : opened.back());
  text += "\nAnalytics: " + std::to_string(d.flurry().logged().size()) + " calls logged";
  if (_status->text() != text) _status->setText(text);
}
