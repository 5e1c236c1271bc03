#pragma once
// The game's fixed configuration: one record built once, read by the kit's components
// through the facade.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
}

using Clip = std::shared_ptr<rt::MovieClip>;
using Texts = std::vector<std::string>;

/// The settings record. Members stand in the order the record is filled; the facade adds
/// the derived keys at the end; the keys that components look for but this game does not
/// define stay empty.
struct SettingsRecord {
  bool _testMode = false;
  std::string _gameVersion = "1.a";
  std::string _gameSize = "720x480";
  Texts _gameIDs;
  std::string _language = "en";
  std::string _interfaceColor = "993366";
  Texts _availableLanguages;
  Texts _availableLanguagesFull;
  Texts _availableURLs;
  Texts _availableFB;
  std::string _mochiID;
  std::string _GAPropertyID;
  std::string _appStoreURL;
  Clip _preloaderClip;
  bool _PNoBackground = false;
  std::string _PBackgroundColor = "D82B94";
  std::string _PButtonColor = "870B56";
  std::string _PProgressColor = "443344";
  bool _autoLanguage = false;
  double _showContinueButtonTime = 2;
  Clip _creditsClip;
  bool _removeCredits = false;
  std::map<std::string, std::string> _credits;
  Clip _buttonLogoClip;
  Clip _ingameLogoClip;
  bool _logosClickable = true;
  Clip _buttonAssets;
  Clip _windowAssets;
  Clip _consoleButton;
  bool _scoreEnabled = false;
  std::string _scoreType = "local";
  std::string _nameScriptURL = "/functions/flash.getname.php";
  std::string _scoreScriptURL = "/functions/flash.highscores.php";
  Clip _av;
  std::string _assetsVersion;

  // The login and sign-up feature, which nothing in this game reads.
  bool _loginEnabled = false;
  std::string _loginScriptURL = "/functions/flash.login.php";
  std::string _signupScriptURL = "/functions/flash.signup.php";
  std::string _termsAndConditionsURL = "/terms-and-conditions.php";
  Texts _loginSendVars{"_user", "_password"};
  Texts _loginReturnVars{"_errorMessage", "_successMessage", "_extraData"};
  Texts _loginErrorButtons{"_cancel", "_retry"};
  Texts _loginSuccessButtons{"continue"};
  Texts _signupSendVars{"_user", "_password", "_gender", "_age", "_email", "_phone"};
  Texts _signupReturnVars{"_errorMessage", "_successMessage", "_extraData"};
  Texts _signupErrorButtons{"_cancel", "_retry"};
  Texts _signupSuccessButtons{"_close", "_login"};

  // Added or rewritten by the facade.
  std::optional<std::string> _gameID, _parentURL, _hostURL;
  std::optional<int> _width, _height;

  // Looked for by components, never defined here: they read as absent.
  Clip _tooltipAssets;
  std::optional<std::string> _preloaderAd;

  /// The keys this record defines at construction, in order (for checks and dumps).
  static const std::vector<std::string>& keys();
};

class GameSettings {
 public:
  /// Builds the record; the artwork instances come from the symbol library, which must
  /// hold the kit's embedded artwork (std::invalid_argument names a missing symbol).
  GameSettings();
  std::shared_ptr<SettingsRecord> _data;
};
