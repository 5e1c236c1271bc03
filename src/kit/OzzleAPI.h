#pragma once
// The kit's facade: the one object through which the game and the components reach the
// settings, the language texts, the play field's size, the sound switch and loops, the
// pause flag and analytics. Its static operations are the kit's entry points.
#include <memory>
#include <optional>
#include <string>

#include "kit/KitSettings.h"
#include "kit/LanguageBook.h"
#include "kit/components/AchievementOptions.h"
#include "kit/components/ButtonOptions.h"
#include "kit/components/ConsoleOptions.h"
#include "kit/components/Deejay.h"
#include "kit/components/LogoOptions.h"
#include "kit/components/TooltipOptions.h"
#include "kit/components/WindowOptions.h"
#include "runtime/display/MovieClip.h"

class Achievement;
class Ad;
class Button;
class Preloader;
class Credits;
class Score;
struct ScoreOptions;
class Console;
class Logo;
class Tooltip;
class Window;

class OzzleAPI : public rt::MovieClip {
 public:
  /// Builds the facade for `root` (which keeps it in its `_ozzleAPI`) on the game's settings
  /// record, shared with the game, and its maker of language books; takes the book of
  /// `settings->_language`.
  OzzleAPI(rt::DisplayObject& root, std::shared_ptr<KitSettings> settings, BookMaker makeBook);

  const std::string _APIVersion = "2";
  std::shared_ptr<KitSettings> _settings;
  std::shared_ptr<LanguageBook> _book;
  unsigned _width = 0, _height = 0;
  bool _soundOn = true;
  Loops _loops;
  bool _pauseOn = false;
  std::string _analyticsProvider;
  std::shared_ptr<rt::DisplayObject> _tooltip;
  /// The run list: "1" at the id of each achievement given since the game started.
  std::vector<std::string> _achAux;

  /// Switches the language: a fresh book from the game's maker, and the per-language settings.
  void setLanguage(const std::string& code);
  /// Reads `_gameSize` ("WxH") into `_width` and `_height`; a part that is no number reads 0.
  void setSize();
  /// One analytics report; this edition has no outside service, so nothing leaves the game.
  void handleAnalytics(const std::string& kind, const std::optional<std::string>& name = std::nullopt);

  // Static entry points; `root` is the root clip holding `_ozzleAPI`.
  /// Plays a sound; logs "Error playing sound: ID" and returns null on any failure.
  static std::shared_ptr<rt::SoundChannel> playSound(rt::DisplayObject& root,
                                                     const std::shared_ptr<SoundOptions>& options);
  static void stopSound(rt::DisplayObject& root, const SoundOptions& options);
  static void toggleSound(rt::DisplayObject& root);
  /// Reports a click on a promotional control (leads nowhere in this edition).
  static void addClick(rt::DisplayObject& root, const std::string& medium);
  /// Sets the analytics provider and starts it; logs "Error initializing analytics" on failure.
  static void initAnalytics(rt::DisplayObject& root, const std::string& provider);
  static void trackAnalyticsEvent(rt::DisplayObject& root, const std::string& kind,
                                  const std::optional<std::string>& name = std::nullopt);

  /// Builds a button from `options` (kept; it receives the computed size) into `parent`.
  static std::shared_ptr<Button> addButton(rt::DisplayObjectContainer& parent, std::shared_ptr<ButtonOptions> options);
  /// Builds a logo from `options` into `parent`.
  static std::shared_ptr<Logo> addLogo(rt::DisplayObjectContainer& parent, std::shared_ptr<LogoOptions> options);
  /// Builds a dialog window from `options` as `parent`'s top child.
  static std::shared_ptr<Window> addWindow(rt::DisplayObjectContainer& parent, std::shared_ptr<WindowOptions> options);
  /// Makes `parent`'s toolbar (its child "_console") or re-dresses the one it has.
  static std::shared_ptr<Console> setupConsole(rt::DisplayObjectContainer& parent, const ConsoleOptions& options);

  // Achievements, forwarded to the component of that name.
  /// Unlocks an achievement (or shows a free notification); the clip shown, or null.
  static std::shared_ptr<Achievement> giveAchievement(rt::DisplayObject& root, int id,
                                                      std::shared_ptr<AchievementOptions> options = nullptr);
  static bool isAchievementUnlocked(rt::DisplayObject& root, unsigned id);
  static void setAchievementData(rt::DisplayObject& root, unsigned id, const std::string& data);
  static std::string getAchievementData(rt::DisplayObject& root, unsigned id);
  static void resetAchievements(rt::DisplayObject& root);
  static std::shared_ptr<rt::MovieClip> setupAchievementsShow(rt::DisplayObject& root,
                                                              std::shared_ptr<ButtonOptions> buttonOptions,
                                                              std::shared_ptr<WindowOptions> windowOptions);

  /// Builds an ad panel for the definition at `address` (none: the settings' `_preloaderAd`)
  /// and adds it to `parent`; logs "Error showing ad" and returns null on any failure.
  static std::shared_ptr<Ad> showAd(rt::DisplayObjectContainer& parent,
                                    const std::optional<std::string>& address = std::nullopt);
  /// Builds the preloader on the facade's settings and adds it to `root`.
  static std::shared_ptr<Preloader> addPreloader(rt::DisplayObjectContainer& root);
  /// Builds a credits button and adds it to `parent`.
  static std::shared_ptr<Credits> addCredits(rt::DisplayObjectContainer& parent);
  /// Builds a tooltip from `options` (kept; it receives its size), keeps it in `_tooltip`
  /// and adds it to `root`.
  static std::shared_ptr<Tooltip> showTooltip(rt::DisplayObjectContainer& root,
                                              std::shared_ptr<TooltipOptions> options);
  /// Closes the tooltip shown last, if any.
  static void hideTooltip(rt::DisplayObject& root);

  /// Makes a high-score component from `options`, adds it to `parent` and returns it.
  static std::shared_ptr<Score> submitScore(rt::DisplayObjectContainer& parent, std::shared_ptr<ScoreOptions> options);
  /// The server's score page for this game (built, not opened).
  static std::string showScores(rt::DisplayObject& target);

  /// What an analytics report would send: a page name ("/startPlay") or a provider report.
  /// No outside service is linked into this edition, so reports go to the debug log.
  struct AnalyticsReport {
    std::string provider, kind, page;
  };
  std::vector<AnalyticsReport> _sentReports;

 private:
  rt::DisplayObject* _root;
  BookMaker _makeBook;
  bool _googleTrackerMade = false;
};
