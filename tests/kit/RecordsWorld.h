#pragma once
// A kit world for the records components: the made-up game with a book of three
// achievements and the texts of the score dialogs, the kit's real artwork, silent sounds,
// and a data folder of the test's own.
#include <map>
#include <memory>

#include "../support/RecordsFixture.h"
#include "KitFixture.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/media/Sound.h"

namespace testkit {

/// A table book that also has the list `_achievements`.
class RecordsBook : public TableBook {
 public:
  using TableBook::TableBook;
  std::vector<std::string> list(const std::string& key) const override {
    if (key == "_achievements") return _achievements;
    return {};
  }
  std::vector<std::string> _achievements{"First cut", "Ten clients", "Rainbow \xC3\xA9t\xC3\xA9"};
};

inline std::shared_ptr<LanguageBook> makeRecordsBook(const std::string&) {
  return std::make_shared<RecordsBook>(
      std::map<std::string, std::string>{{"_achievementUnlocked", "Achievement unlocked"},
                                         {"_loading", "LOADING"},
                                         {"_pleaseWait", "Please wait..."},
                                         {"_finalScore", "FINAL SCORE: "},
                                         {"_send", "SEND"},
                                         {"_error", "ERROR"},
                                         {"_nameError", "Please enter a name of 1 to 20 characters."},
                                         {"_recordingScore", "RECORDING SCORE"},
                                         {"_success", "SUCCESS"},
                                         {"_scoreRecordedMessage", "Your score was recorded."},
                                         {"_viewScores", "VIEW SCORES"},
                                         {"_pleaseReportError", "Please report this error."},
                                         {"IOErrorMessage", "Could not reach the server."},
                                         {"_highscores", "HIGH SCORES"},
                                         {"_mainMenu", "MAIN MENU"},
                                         {"_playMoreGames", "MORE GAMES"},
                                         {"_yourName", "Your name"},
                                         {"_anonymous", "Anonymous"}});
}

/// The kit's artwork file, loaded into the test's runtime unless it is there already.
inline void loadKitArt() {
  if (!rt::symbols().has("Achievement")) rt::loadSvgFile(rt::defaultArtDir() + "/kit.svg");
}

class RecordsWorld : public DataFolder {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    loadKitArt();
    rt::sounds().registerSilent("s_achievement", 500);
    SetUpRootOnly();
  }
  OzzleAPI& api() { return *root->_ozzleAPI; }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  /// How often "s_achievement" was started since the test began.
  size_t achievementSounds() const {
    size_t n = 0;
    for (const auto& id : rt::sounds().startedIds()) n += id == "s_achievement";
    return n;
  }
  /// Forgets the run: a new root and facade on the same records, as the next start of the game.
  void restart() {
    stage->removeChild(root.get());
    root = std::make_shared<TestRoot>();
    SetUpRootOnly();
  }

  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<TestRoot> root = std::make_shared<TestRoot>();

 private:
  void SetUpRootOnly() {
    auto& lib = rt::symbols();
    auto settings = makeSettings();
    settings->_buttonAssets = lib.create("GameSettings_EmbedButtonAssets");
    settings->_windowAssets = lib.create("GameSettings_EmbedWindowAssets");
    settings->_buttonLogoClip = lib.create("GameSettings_EmbedButtonLogo");
    root->_ozzleAPI = std::make_shared<OzzleAPI>(*root, settings, makeRecordsBook);
    root->addChild(root->_ozzleAPI);
    stage->addChild(root);
  }
};

}  // namespace testkit
