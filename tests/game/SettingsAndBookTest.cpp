#include <gtest/gtest.h>

#include "StandInSettingsArt.h"
#include "game/Book.h"
#include "game/GameFacade.h"
#include "game/GameSettings.h"
#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"

namespace {
void registerStandInArt() { testgame::registerStandInSettingsArt(); }
// Gives makeGameFacade one object that is both a display clip and a KitRoot.
class FacadeRoot : public rt::MovieClip, public KitRoot {};
}  // namespace

TEST(Book, TellingTextsPerLanguage) {
  struct Case {
    const char* code;
    const char* key;
    const char* text;
  } cases[] = {
      {"ro", "_clientName1", "Sofia"},
      {"en", "_clientName1", "Sophie"},
      {"de", "_clientName1", "Sophie"},
      {"it", "_clientName2", "Pug"},
      {"it", "_play", "GIOCA >"},
      {"fr", "_success", "SUCCÈS "},
      {"de", "_recordingScore", "RECORDING SCORE"},
      {"ro", "IOErrorMessage", "An unexpected IO Error has been encountered."},
      {"es", "_pauseQuitAskMessage", "El juego está en pausa.\n¿De verdad quiere dejar de fumar?"},
      {"en", "_finalScore", "Final score: "},
      {"de", "_saveFailedMessage", "Das Bild konnte nicht gespeichert werden."},
      {"it", "_printFailedMessage", "Non è stato possibile stampare l'immagine."},
  };
  // The match is exact, so the trailing space of "SUCCÈS " and the English wording inside other
  // languages' books are pinned as well.
  for (const auto& c : cases) EXPECT_EQ(Book(c.code).get(c.key), c.text) << c.code << " " << c.key;
}

TEST(Book, EverySupportedLanguageHasTheSameThirtyOneKeys) {
  const Book en("en");
  EXPECT_EQ(en._data.size(), 31u);
  for (const char* code : {"de", "fr", "nl", "ro", "es", "it"}) {
    const Book b(code);
    ASSERT_EQ(b._data.size(), en._data.size()) << code;
    // With the sizes already equal, finding each English key here also rules out extra keys in the
    // other book.
    for (const auto& [key, _] : en._data) EXPECT_TRUE(b.get(key)) << code << " lacks " << key;
  }
  EXPECT_NE(Book("en").text("_pleaseReportError").find('@'), std::string::npos);
}

TEST(Book, UnknownCodeGivesAnEmptyRecord) {
  // Codes are matched as written: neither upper case nor a trailing space finds the English book.
  for (const char* code : {"pt", "", "EN", "en "}) {
    EXPECT_TRUE(Book(code)._data.empty()) << "'" << code << "'";
    EXPECT_FALSE(Book(code).get("_play"));
  }
}

TEST(GameSettings, RecordAtConstruction) {
  registerStandInArt();
  GameSettings g;
  const SettingsRecord& s = *g._data;
  EXPECT_EQ(s._gameSize, "720x480");
  EXPECT_EQ(s._gameVersion, "1.a");
  EXPECT_EQ(s._gameIDs, Texts(7, "snip-and-style"));
  ASSERT_EQ(s._availableURLs.size(), 7u);
  // Index 4 is the Romanian entry, the one language with an address of its own; the other six
  // share one.
  for (size_t i = 0; i < 7; ++i)
    if (i != 4) {
      EXPECT_EQ(s._availableURLs[i], s._availableURLs[0]);
    }
  EXPECT_NE(s._availableURLs[4], s._availableURLs[0]);
  EXPECT_EQ(s._availableLanguagesFull[4], "Română");
  // A missing id counts as empty text, so it fails the length check with 0.
  EXPECT_EQ(s._mochiID.value_or("").size(), 16u);
  EXPECT_EQ(s._showContinueButtonTime, 2);
  // Whatever artwork is loaded (the stand-in's "7.3" or the real library's), the text is the field's.
  EXPECT_FALSE(s._assetsVersion.empty());
  EXPECT_EQ(s._assetsVersion, s._av->child<rt::TextField>("_version")->text());
  EXPECT_TRUE(s._buttonAssets && s._windowAssets && s._consoleButton && s._preloaderClip && s._creditsClip);
  EXPECT_FALSE(s._tooltipAssets);
  EXPECT_FALSE(s._preloaderAd);
  // Still unset at this stage; the facade test below finds it filled in once makeGameFacade has
  // run.
  EXPECT_FALSE(s._gameID);
  EXPECT_EQ(s._signupSendVars, (Texts{"_user", "_password", "_gender", "_age", "_email", "_phone"}));
  EXPECT_EQ(SettingsRecord::keys().front(), "_testMode");
  EXPECT_EQ(SettingsRecord::keys()[34], "_assetsVersion");
}

TEST(GameSettings, CreditsHaveSixLinesAndCopiesOfEnglish) {
  registerStandInArt();
  GameSettings g;
  const auto& credits = g._data->_credits;
  const std::string& en = credits.at("en");
  // Five line breaks make six lines, and the blank line before "Visit " is one of them.
  EXPECT_EQ(std::count(en.begin(), en.end(), '\n'), 5);
  EXPECT_EQ(en.rfind("Programming: ", 0), 0u);
  EXPECT_NE(en.find("\n\nVisit "), std::string::npos);
  EXPECT_EQ(credits.at("ro").rfind("Programare: ", 0), 0u);
  EXPECT_NE(credits.at("ro").find("\n\nViziteaza "), std::string::npos);
  for (const char* code : {"de", "fr", "nl", "es", "it"}) EXPECT_EQ(credits.at(code), en) << code;
}

TEST(GameFacade, TheKitReadsAndExtendsTheGameRecordAndSwitchesItsBooks) {
  registerStandInArt();
  auto root = std::make_shared<FacadeRoot>();
  auto api = makeGameFacade(*root);
  EXPECT_EQ(api->_settings->_availableLanguagesFull[4], "Română");
  EXPECT_EQ(api->_settings->_gameID, "snip-and-style");
  EXPECT_EQ(api->_width, 720u);
  EXPECT_EQ(api->_book->text("_play"), "PLAY");
  api->setLanguage("ro");
  EXPECT_EQ(api->_book->text("_clientName1"), "Sofia");
  // The parent address follows the language: "ro" selects index 4, the same position as "Română".
  EXPECT_EQ(api->_settings->_parentURL, api->_settings->_availableURLs[4]);
  // An unsupported code does not keep the Romanian book; it is replaced by an empty one.
  api->setLanguage("pt");
  EXPECT_FALSE(api->_book->get("_play"));
}
