#pragma once
// The kit's advertisement panel. It fetches a remote ad definition (one SVG symbol in the
// artwork format, with its fields as attributes), checks whether this host may show it,
// frames it with a border when asked, and shows the definition itself, the ad network's view
// or the ad service's click-away advertisement. Whenever it decides to show nothing it
// dispatches "NO_AD". No link of it is ever opened.
#include <memory>
#include <optional>
#include <string>

#include "runtime/device/AdServices.h"
#include "runtime/display/MovieClip.h"

class Ad : public rt::MovieClip {
 public:
  static constexpr const char* NO_AD = "NO_AD";
  /// The one symbol an ad definition document holds.
  static constexpr const char* DEFINITION_SYMBOL = "AdDefinition";
  /// A longer definition is refused (and is "NO_AD").
  static constexpr size_t MAX_DEFINITION_BYTES = 256 * 1024;

  /// `adURL`: the definition's address; none: the settings' `_preloaderAd`. The panel loads
  /// it when it first reaches the stage.
  explicit Ad(std::optional<std::string> adURL = std::nullopt);
  ~Ad() override;

  std::optional<std::string> _adURL;
  bool _added = false;
  /// The ad network's view, when one was asked for; its owner may unload it.
  std::shared_ptr<rt::AdNetworkView> _cpmstarLoader;
  /// The definition's links, kept and never opened.
  std::optional<std::string> _adLink, _borLink;
  /// The loaded definition; null until it has loaded.
  std::shared_ptr<rt::MovieClip> _definition;
  /// The border shown, when one was set up (the definition's or a new AdBorderMC).
  std::shared_ptr<rt::MovieClip> _border;
  /// Whether "NO_AD" was sent.
  bool _noAdSent = false;

  /// Shows a definition as if it had just been loaded from `fileName` (the loader's checks
  /// apply); any fault in it is "NO_AD".
  void showDefinitionText(const std::string& svg, const std::string& fileName);

 private:
  void onAddedToStage(rt::Event& e);
  void loadDefinition();
  void showAd(std::shared_ptr<rt::MovieClip> definition, const std::map<std::string, std::string>& fields);
  void setupBorder(const std::string& host);
  void noAd(const std::string& why);
  void addDropShadow();
};
