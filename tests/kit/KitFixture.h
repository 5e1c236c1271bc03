#pragma once
// A root clip with a facade, on a stage, on a made-up game's settings and books: stand-in
// kit artwork (empty clips unless a suite registers richer ones under the same names), two
// languages, "en" and "xx", and nothing of the real game.
#include <map>
#include <memory>

#include "kit/KitRoot.h"
#include "kit/KitSettings.h"
#include "kit/LanguageBook.h"
#include "kit/OzzleAPI.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"

namespace testkit {

/// The names of the stand-in artwork the settings hold.
inline constexpr const char* BUTTON_SKIN = "StandIn_ButtonSkin";
inline constexpr const char* WINDOW_SKIN = "StandIn_WindowSkin";
inline constexpr const char* TOOLBAR_BUTTON = "StandIn_ToolbarButton";
inline constexpr const char* RIBBON_LOGO = "StandIn_RibbonLogo";
inline constexpr const char* BUTTON_LOGO = "StandIn_ButtonLogo";
inline constexpr const char* PRELOADER = "StandIn_Preloader";
inline constexpr const char* CREDITS = "StandIn_Credits";

inline void registerStandInKitArt() {
  auto& lib = rt::symbols();
  for (const char* name : {BUTTON_SKIN, WINDOW_SKIN, TOOLBAR_BUTTON, RIBBON_LOGO, BUTTON_LOGO, PRELOADER, CREDITS})
    if (!lib.has(name)) lib.registerTimeline(name, std::make_shared<rt::TimelineDef>());
}

/// A language book that is a table of texts.
class TableBook : public LanguageBook {
 public:
  explicit TableBook(std::map<std::string, std::string> texts) : _texts(std::move(texts)) {}
  std::optional<std::string> get(const std::string& key) const override {
    auto it = _texts.find(key);
    if (it == _texts.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> _texts;
};

/// "en" and "xx" define the texts the kit shows; any other code defines none.
inline std::shared_ptr<LanguageBook> makeBook(const std::string& code) {
  if (code == "en")
    return std::make_shared<TableBook>(std::map<std::string, std::string>{{"_gamePaused", "GAME PAUSED"},
                                                                          {"_pauseQuitAskMessage", "Quit?"},
                                                                          {"_resume", "RESUME"},
                                                                          {"_quit", "QUIT"},
                                                                          {"_playMoreGames", "MORE GAMES"},
                                                                          {"_error", "ERROR"},
                                                                          {"_continue", "CONTINUE"},
                                                                          {"_saveFailedMessage", "Not saved."},
                                                                          {"_printFailedMessage", "Not printed."}});
  if (code == "xx")
    return std::make_shared<TableBook>(std::map<std::string, std::string>{{"_gamePaused", "XX PAUSE"},
                                                                          {"_pauseQuitAskMessage", "XX?"},
                                                                          {"_resume", "XX RESUME"},
                                                                          {"_quit", "XX QUIT"},
                                                                          {"_playMoreGames", "XX MORE"},
                                                                          {"_error", "XX ERROR"},
                                                                          {"_continue", "XX CONTINUE"},
                                                                          {"_saveFailedMessage", "XX not saved."},
                                                                          {"_printFailedMessage", "XX not printed."}});
  return std::make_shared<TableBook>(std::map<std::string, std::string>{});
}

/// A made-up game's settings, its artwork made from the stand-in symbols as they stand now.
inline std::shared_ptr<KitSettings> makeSettings() {
  registerStandInKitArt();
  auto& lib = rt::symbols();
  auto s = std::make_shared<KitSettings>();
  s->_gameSize = "720x480";
  s->_language = "en";
  s->_availableLanguages = {"en", "xx"};
  s->_gameIDs = {"test-game", "test-game-xx"};
  s->_availableURLs = {"https://portal.example.org/", "https://xx.portal.example.org/"};
  s->_availableFB = {"https://social.example.org/game", "https://social.example.org/game-xx"};
  s->_GAPropertyID = "UA-000000-0";
  s->_buttonAssets = lib.create(BUTTON_SKIN);
  s->_windowAssets = lib.create(WINDOW_SKIN);
  s->_consoleButton = lib.create(TOOLBAR_BUTTON);
  s->_ingameLogoClip = lib.create(RIBBON_LOGO);
  s->_buttonLogoClip = lib.create(BUTTON_LOGO);
  s->_preloaderClip = lib.create(PRELOADER);
  s->_creditsClip = lib.create(CREDITS);
  return s;
}

/// Gives `root` a facade on the made-up game and adds it as the root's child.
template <class Root>
void addFacade(Root& root) {
  root._ozzleAPI = std::make_shared<OzzleAPI>(root, makeSettings(), makeBook);
  root.addChild(root._ozzleAPI);
}

class TestRoot : public rt::MovieClip, public KitRoot {};

struct KitWorld {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<TestRoot> root = std::make_shared<TestRoot>();
  KitWorld() {
    addFacade(*root);
    stage->addChild(root);
  }
  OzzleAPI& api() { return *root->_ozzleAPI; }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
};

}  // namespace testkit
