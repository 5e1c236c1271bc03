#pragma once
// Review screens of the kit's components with the real artwork. The page "components":
// buttons in their states and alignments, a logo, a dialog window with buttons and a close
// button, and the toolbar. The page "records": achievements of a small demo book, and local
// and global high scores on the real store and the portal's server. The page "device": the
// phone layer's services, a button each, with their state.
//   snip-and-style --gallery [PAGE]          (in a window)
//   snip-and-style --headless --gallery records --screenshot records.png
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/KitRoot.h"
#include "runtime/display/MovieClip.h"

class Ad;
class Window;
namespace rt {
class Stage;
class TextField;
}  // namespace rt

class KitGallery : public rt::MovieClip, public KitRoot {
 public:
  /// The pages, the first one shown when none is named.
  static const std::vector<std::string>& pages();
  /// Builds page `page` (one of pages()) onto a root with a facade; `portalURL` replaces the
  /// settings' `_parentURL` when given. Loads the kit's artwork file when its symbols are not
  /// in the library yet (throws rt::AssetError when it is broken); throws
  /// std::invalid_argument for an unknown page.
  static std::shared_ptr<KitGallery> make(const std::string& page = "components",
                                          const std::optional<std::string>& portalURL = std::nullopt,
                                          const std::optional<std::string>& adURL = std::nullopt);
  /// Makes the first page and puts it on `stage`; the scene builder the shells take.
  static void addTo(rt::Stage& stage);
  /// Makes page `page` and puts it on `stage`.
  /// `adURL`: the definition the page "ad" shows (none: the settings' `_preloaderAd`).
  static void addTo(rt::Stage& stage, const std::string& page, const std::optional<std::string>& portalURL,
                    const std::optional<std::string>& adURL = std::nullopt);

 private:
  void build();
  void buildRecords();
  void buildTooltip();
  void buildCredits();
  void buildAd(const std::optional<std::string>& adURL);
  void showAdStatus();
  void buildPreloader(const std::optional<std::string>& adURL);
  void buildDevice();
  void nextGameCenterStep();
  void showDeviceStatus();
  void background();
  /// The page's status text, a small multi-line field of that box.
  void addStatus(double x, double y, double width, double height);
  void showRecordsStatus();
  void caption(const std::string& text, double x, double y, double width = 300);
  std::shared_ptr<Window> _dialog;
  bool _creditsShown = false, _deviceShown = false;
  int _storePresses = 0, _gameCenterPresses = 0;
  std::shared_ptr<Ad> _ad;
  std::shared_ptr<rt::TextField> _scoreField, _status;
};

/// The gallery as a display object, for the program's scene wiring.
std::shared_ptr<rt::DisplayObject> makeKitGallery();
