#pragma once
// The settings record as the kit reads it: the game fills one (its own record may carry more
// keys) and hands it to the facade, which adds the derived keys. An absent key is an empty
// optional, an empty list or a null clip, and every reader says what absent means.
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

struct KitSettings {
  /// True: the preloader builds nothing and reports itself finished on its first tick.
  std::optional<bool> _testMode;
  /// The play field, "WxH" in pixels; the facade reads it into `_width` and `_height`.
  std::optional<std::string> _gameSize;
  /// Per language, in the order of `_availableLanguages`: the game's identifier.
  Texts _gameIDs;
  /// The language at start; the facade rewrites it on every change of language.
  std::optional<std::string> _language;
  /// The language codes; position i here is position i in every per-language list.
  Texts _availableLanguages;
  /// The languages' own names, shown by the preloader beside its flags.
  Texts _availableLanguagesFull;
  /// Per language: the portal's address (the facade copies the current one to `_parentURL`).
  Texts _availableURLs;
  /// Per language: the portal's Facebook page, read by the toolbar's "fb" button.
  Texts _availableFB;
  /// The game's account at the ad service, for the ad panel.
  std::optional<std::string> _mochiID;
  /// The web property reported to when the analytics provider is "google".
  std::optional<std::string> _GAPropertyID;
  Clip _preloaderClip;
  /// True: the preloader's background is transparent instead of tinted.
  std::optional<bool> _PNoBackground;
  /// Tints of the preloader's background and progress bar, as "RRGGBB".
  std::optional<std::string> _PBackgroundColor, _PProgressColor;
  /// Seconds the preloader waits before it offers its continue button.
  std::optional<double> _showContinueButtonTime;
  Clip _creditsClip;
  /// Credits text per language code.
  std::map<std::string, std::string> _credits;
  /// The logo artwork of a logo of type "button", and of type "ribbon".
  Clip _buttonLogoClip, _ingameLogoClip;
  /// The global skins of buttons and windows, and the toolbar's button artwork.
  Clip _buttonAssets, _windowAssets, _consoleButton;
  /// The tooltip's skin, and the address of a preloader advert.
  Clip _tooltipAssets;
  std::optional<std::string> _preloaderAd;
  /// The ad network's servers (whose content may reach into the ad panel), the address of its
  /// view and the game's pool there.
  Texts _adNetworkHosts;
  std::optional<std::string> _adNetworkViewURL, _adNetworkPoolID;
  /// The host names of the maker's two own sites, where the preloader's background is no link.
  Texts _makerSites;
  /// The six cross-promotion entries the preloader's thumbnails show by frame (links never opened).
  struct Promotion {
    std::string _title, _link;
  };
  std::vector<Promotion> _crossPromotion;
  /// The maker's own domain: on a host that contains it the ad panel shows no border.
  std::optional<std::string> _makerDomain;

  // Added or rewritten by the facade.
  std::optional<std::string> _gameID, _parentURL, _hostURL;
  std::optional<int> _width, _height;
};
