#pragma once
// The kit's start screen: it holds the root clip on its frame, lets the player pick a
// language from a row of flags, then shows the logo with a progress bar (real progress, or a
// simulated one when the game is already loaded), an advertisement or two cross-promotion
// thumbnails, and a final button that removes it and dispatches "preloadDone".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/KitSettings.h"
#include "runtime/display/MovieClip.h"

class Ad;
class Button;
class LanguageBook;

class Preloader : public rt::MovieClip {
 public:
  static constexpr const char* PRELOAD_DONE = "preloadDone";
  /// A fully loaded game file larger than this shows the simulated progress.
  static constexpr uint64_t FAKE_LOAD_ABOVE = 150000;
  /// The final button comes after at most this many ticks of waiting.
  static constexpr unsigned MAX_WAIT_TICKS = 90;

  /// Keeps the facade's settings; builds itself when it reaches the stage.
  explicit Preloader(std::shared_ptr<KitSettings> settings);
  ~Preloader() override;

  /// Shows or hides the flag row with the language text, the continue button, the logo and
  /// the bar; while an advertisement is fetched the logo keeps its visibility.
  void toggleObjects(bool flags, bool continueButton, bool logo, bool bar);

  std::shared_ptr<rt::MovieClip> _preloader;
  std::shared_ptr<KitSettings> _settings;
  std::shared_ptr<LanguageBook> _book;
  std::string _state = "idle";
  unsigned _counter = 0;
  int _targetX = 0;
  double _vx = 0;
  unsigned _eventCounter = 0;
  std::shared_ptr<Button> _button;
  bool _loadingAd = false;
  std::shared_ptr<rt::MovieClip> _ad;
  std::vector<KitSettings::Promotion> _thumbs;
  /// The game file's bytes loaded and in all: the game is not streamed, so both are the size
  /// of the artwork and sound files it loads.
  uint64_t _bytesLoaded = 0, _bytesTotal = 0;
  /// The entries the two thumbnails show (1 to 6), once set up.
  int _thumbA = 0, _thumbB = 0;

  /// The total size of the artwork and sound files in the library's folders.
  static uint64_t gameFileBytes();

 private:
  struct Flag {
    std::weak_ptr<rt::MovieClip> clip;
    std::string code;
    size_t index = 0;
    bool selected = false;
    std::string remembered;
  };

  void onAddedToStage(rt::Event& e);
  void onTick(rt::Event& e);
  void build();
  void buildFlags();
  void addContinueButton();
  void setFlagScale(const Flag& f, double scale);
  void onFlagOver(size_t i);
  void onFlagOut(size_t i);
  void onFlagClick(size_t i);
  void onContinue();
  void onNoAd();
  void setupThumbnails();
  void showFinalButton();
  void onLogoClick();
  void releaseAd();
  void finish();
  void progressStep(bool real);
  void spring(int pulls);
  bool onMakerSite() const;
  std::shared_ptr<rt::MovieClip> part(const char* name) const;
  std::string fullName(size_t index) const;

  std::vector<Flag> _flags;
  bool _built = false, _finalButton = false;
  std::weak_ptr<rt::MovieClip> _rootClip;
};
