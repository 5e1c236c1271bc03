#pragma once
// The game's fixed configuration: one record built once and handed to the kit's facade,
// through which the components read it.
#include <memory>
#include <string>
#include <vector>

#include "kit/KitSettings.h"

/// The game's settings record: the kit's keys, which the facade reads and extends, and the
/// keys of this game's record that no component reads. `keys()` gives the order in which
/// the record is filled.
struct SettingsRecord : KitSettings {
  std::string _gameVersion = "1.a";
  std::string _interfaceColor = "993366";
  std::string _appStoreURL;
  std::string _PButtonColor = "870B56";
  bool _autoLanguage = false;
  bool _removeCredits = false;
  bool _logosClickable = true;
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
