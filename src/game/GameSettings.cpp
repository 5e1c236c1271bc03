/*
 * Fills the settings record that the kit's facade is started with. The constructor allocates the
 * record and draws on three sources: literals written here, the SNIP_ build macros, and clips made
 * from the symbol library. Because those clips are created during construction, the artwork has to
 * be loaded before a GameSettings is made. The language lists run in parallel, so a language's
 * place in one is its place in the others, while the credits are looked up by language code.
 */
#include "game/GameSettings.h"

#include "BuildSettings.h"
#include "kit/utils/HostUtils.h"
#include "kit/utils/MiscUtils.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"

namespace {

// Makes a new instance on each call. A symbol the library lacks throws out of the constructor, so
// no half-filled record is handed on.
Clip makeArt(const char* className) { return rt::symbols().create(className); }

// Labels bring their own trailing space, and the names behind them are the same in each language;
// an empty line sets the visit line apart.
std::string creditsText(const char* programming, const char* artwork, const char* testing, const char* promotion,
                        const char* visit, const std::string& address) {
  // The first operand has to be a std::string, since two character pointers cannot be added.
  return std::string(programming) + SNIP_CREDIT_PROGRAMMING + "\n" + artwork + SNIP_CREDIT_ARTWORK + "\n" + testing +
         SNIP_CREDIT_TESTING + "\n" + promotion + SNIP_CREDIT_PROMOTION + "\n\n" + visit + address;
}

}  // namespace

// The list is kept by hand and not derived from the struct, so a new field shows up in checks and
// dumps after its name is added here. Some kit fields filled below, such as _makerDomain, are not
// in it.
const std::vector<std::string>& SettingsRecord::keys() {
  // Built on the first call and then shared by reference.
  static const std::vector<std::string> k{"_testMode",
                                          "_gameVersion",
                                          "_gameSize",
                                          "_gameIDs",
                                          "_language",
                                          "_interfaceColor",
                                          "_availableLanguages",
                                          "_availableLanguagesFull",
                                          "_availableURLs",
                                          "_availableFB",
                                          "_mochiID",
                                          "_GAPropertyID",
                                          "_appStoreURL",
                                          "_preloaderClip",
                                          "_PNoBackground",
                                          "_PBackgroundColor",
                                          "_PButtonColor",
                                          "_PProgressColor",
                                          "_autoLanguage",
                                          "_showContinueButtonTime",
                                          "_creditsClip",
                                          "_removeCredits",
                                          "_credits",
                                          "_buttonLogoClip",
                                          "_ingameLogoClip",
                                          "_logosClickable",
                                          "_buttonAssets",
                                          "_windowAssets",
                                          "_consoleButton",
                                          "_scoreEnabled",
                                          "_scoreType",
                                          "_nameScriptURL",
                                          "_scoreScriptURL",
                                          "_av",
                                          "_assetsVersion",
                                          "_loginEnabled",
                                          "_loginScriptURL",
                                          "_signupScriptURL",
                                          "_termsAndConditionsURL",
                                          "_loginSendVars",
                                          "_loginReturnVars",
                                          "_loginErrorButtons",
                                          "_loginSuccessButtons",
                                          "_signupSendVars",
                                          "_signupReturnVars",
                                          "_signupErrorButtons",
                                          "_signupSuccessButtons"};
  return k;
}

// Fields not assigned here keep the defaults of their declarations, such as "local" for
// _scoreType.
GameSettings::GameSettings() : _data(std::make_shared<SettingsRecord>()) {
  SettingsRecord& s = *_data;
  s._testMode = false;
  s._gameSize = "720x480";
  // One ID repeated for each of the seven languages; the count has to follow _availableLanguages.
  s._gameIDs = Texts(7, SNIP_GAME_ID);
  s._language = "en";
  // The order here governs the lists below: "ro" is at index 4, and so are the _RO addresses in
  // _availableURLs and _availableFB.
  s._availableLanguages = {"en", "de", "fr", "nl", "ro", "es", "it"};
  s._availableLanguagesFull = {"English", "Deutsch", "Français", "Nederlandse", "Română", "Español", "Italiano"};
  s._availableURLs = {SNIP_PORTAL_URL,    SNIP_PORTAL_URL, SNIP_PORTAL_URL, SNIP_PORTAL_URL,
                      SNIP_PORTAL_URL_RO, SNIP_PORTAL_URL, SNIP_PORTAL_URL};
  s._availableFB = {SNIP_FACEBOOK_URL,    SNIP_FACEBOOK_URL, SNIP_FACEBOOK_URL, SNIP_FACEBOOK_URL,
                    SNIP_FACEBOOK_URL_RO, SNIP_FACEBOOK_URL, SNIP_FACEBOOK_URL};
  s._mochiID = SNIP_MOCHI_ID;
  s._GAPropertyID = SNIP_GA_PROPERTY_ID;
  s._appStoreURL = SNIP_APP_STORE_URL;
  s._preloaderClip = makeArt("GameSettings_EmbedPreloader");
  s._PNoBackground = false;
  s._PBackgroundColor = "D82B94";
  s._PProgressColor = "443344";
  s._showContinueButtonTime = 2;
  s._makerDomain = SNIP_MAKER_DOMAIN;
  // The scheme and the closing slash are joined to the macros at compile time, so these must stay
  // string literals; hostNameOf() then gets a whole address.
  s._makerSites = {HostUtils::hostNameOf("https://" SNIP_MAKER_URL "/"),
                   HostUtils::hostNameOf("https://" SNIP_MAKER_URL_RO "/")};
  // Our own titles for the thumbnails' six pictures; the links are never opened.
  const std::pair<const char*, const char*> promotions[] = {
      {"Curl & Colour", "curl-and-colour"}, {"Braids & Bows", "braids-and-bows"}, {"Nail Studio", "nail-studio"},
      {"Pet Groomer", "pet-groomer"},       {"Cupcake Corner", "cupcake-corner"}, {"Garden Party", "garden-party"}};
  // The slug ends the link: "nail-studio" gives the portal address followed by
  // "/games/nail-studio".
  for (const auto& [title, slug] : promotions)
    s._crossPromotion.push_back({title, std::string(SNIP_PORTAL_URL) + "/games/" + slug});
  s._adNetworkViewURL = SNIP_AD_NETWORK_VIEW_URL;
  s._adNetworkPoolID = SNIP_AD_NETWORK_POOL_ID;
  s._adNetworkHosts = MiscUtils::splitList(SNIP_AD_NETWORK_HOSTS);
  s._creditsClip = makeArt("GameSettings_EmbedCredits");
  s._credits["en"] = creditsText("Programming: ", "Artwork: ", "Testing: ", "Promotion: ", "Visit ", SNIP_MAKER_URL);
  s._credits["ro"] =
      creditsText("Programare: ", "Grafica: ", "Testare: ", "Promovare: ", "Viziteaza ", SNIP_MAKER_URL_RO);
  // These languages take the English text whole, labels and address included, so the "en" entry
  // has to be filled first.
  for (const char* code : {"de", "fr", "nl", "es", "it"}) s._credits[code] = s._credits["en"];
  s._buttonLogoClip = makeArt("GameSettings_EmbedButtonLogo");
  s._ingameLogoClip = makeArt("GameSettings_EmbedIngameLogo");
  s._buttonAssets = makeArt("GameSettings_EmbedButtonAssets");
  s._windowAssets = makeArt("GameSettings_EmbedWindowAssets");
  s._consoleButton = makeArt("GameSettings_EmbedConsoleButton");
  s._av = makeArt("GameSettings_EmbedAssetsVersion");
  // The version is read from the artwork itself; without a _version text field in the clip,
  // _assetsVersion stays empty.
  if (auto version = s._av->child<rt::TextField>("_version")) s._assetsVersion = version->text();
}
