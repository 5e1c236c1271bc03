/*
 * Joins the game's settings, language book and root clip in one facade object, and offers static
 * calls that work from a display object. Construction checks its inputs, then derives the language
 * and size keys in the shared settings record. The static calls that need the facade find it
 * through KitRoot::api; the others build a component and add it to a parent, or pass straight on
 * to a helper class. Sound, analytics start and adverts turn standard exceptions into a log line,
 * while the other calls let them reach the caller.
 */
#include "kit/OzzleAPI.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "kit/KitRoot.h"
#include "kit/components/Achievements.h"
#include "kit/components/Ad.h"
#include "kit/components/Button.h"
#include "kit/components/Console.h"
#include "kit/components/Credits.h"
#include "kit/components/Logo.h"
#include "kit/components/Preloader.h"
#include "kit/components/Score.h"
#include "kit/components/Tooltip.h"
#include "kit/components/Tracker.h"
#include "kit/components/Window.h"
#include "kit/utils/HostUtils.h"
#include "runtime/display/Trace.h"

// A missing root also ends as null here, since dynamic_cast of a null pointer gives null.
KitRoot* KitRoot::of(rt::DisplayObject& o) { return dynamic_cast<KitRoot*>(o.root().get()); }

OzzleAPI* KitRoot::api(rt::DisplayObject& o) {
  // The object itself is tried first, so a root clip finds its own facade without asking for its
  // root. The result is still null until the game has stored a facade in _ozzleAPI.
  if (auto* self = dynamic_cast<KitRoot*>(&o)) return self->_ozzleAPI.get();
  KitRoot* r = of(o);
  return r ? r->_ozzleAPI.get() : nullptr;
}

// The root is taken by address and dereferenced later in handleAnalytics, so it must still be
// alive then. While this constructor runs the root does not hold this facade yet, so the book
// maker cannot reach it through KitRoot::api.
OzzleAPI::OzzleAPI(rt::DisplayObject& root, std::shared_ptr<KitSettings> settings, BookMaker makeBook)
    : _settings(std::move(settings)), _root(&root), _makeBook(std::move(makeBook)) {
  setClassName("OzzleAPI");
  // Both checks must come before setLanguage, which dereferences the record and calls the maker.
  if (!_settings) throw std::invalid_argument("OzzleAPI: no settings record");
  if (!_makeBook) throw std::invalid_argument("OzzleAPI: no maker of language books");
  setLanguage(_settings->_language.value_or(""));
  setSize();
}

// Makes the book first, then uses the code's position in _availableLanguages to pick the
// per-language values. With languages "en", "nl" the code "nl" gives index 1, so _gameIDs[1] and
// _availableURLs[1] are copied.
void OzzleAPI::setLanguage(const std::string& code) {
  _settings->_language = code;
  _book = _makeBook(code);
  // A null book is refused, but an empty one is fine. By this point _language already holds the
  // new code.
  if (!_book) throw std::logic_error("OzzleAPI: the game made no book for \"" + code + "\"");
  const auto& langs = _settings->_availableLanguages;
  auto it = std::find(langs.begin(), langs.end(), code);
  if (it == langs.end()) {
    // An unlisted code clears both values, so those of the previous language do not linger.
    _settings->_gameID.reset();
    _settings->_parentURL.reset();
  } else {
    size_t i = static_cast<size_t>(it - langs.begin());
    // The lists must reach at least as far as the language list; a shorter one makes at() throw
    // std::out_of_range.
    _settings->_gameID = _settings->_gameIDs.at(i);
    _settings->_parentURL = _settings->_availableURLs.at(i);
  }
  _settings->_hostURL = HostUtils::OFFLINE;
}

// Splits the size at the first lowercase "x": "640x480" gives 640 and 480. Without an "x" the
// whole text is the width and the height is 0, and an absent size gives 0 for both.
void OzzleAPI::setSize() {
  auto readUnsigned = [](const std::string& s) -> unsigned {
    // The digit check is stricter than stoul, which would take a sign, leading spaces or a tail
    // such as "480px". Here such a part becomes 0. The unsigned char parameter keeps isdigit
    // defined for characters outside ASCII.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); })) return 0;
    try {
      return static_cast<unsigned>(std::stoul(s));
    } catch (...) {
      // Digits alone can still be too large for stoul, which then throws; that part counts as 0
      // too.
      return 0;
    }
  };
  const std::string size = _settings->_gameSize.value_or("");
  size_t x = size.find('x');
  _width = readUnsigned(size.substr(0, x));
  _height = x == std::string::npos ? 0 : readUnsigned(size.substr(x + 1));
  _settings->_width = static_cast<int>(_width);
  _settings->_height = static_cast<int>(_height);
}

void OzzleAPI::handleAnalytics(const std::string& kind, const std::optional<std::string>& name) {
  // An installed game's host is always "offline", so in practice nothing is reported.
  auto host = HostUtils::getHostName(*_root);
  if (host == HostUtils::OFFLINE) return;
  // A report is a log line plus an entry in _sentReports; nothing goes out over a network here.
  // The trace must come first, because the next line moves the page text away.
  auto send = [&](std::string page) {
    rt::trace("analytics", _analyticsProvider, kind, page);
    _sentReports.push_back({_analyticsProvider, kind, std::move(page)});
  };
  // For this provider "init" and unknown kinds send nothing, and play start and end carry an empty
  // page.
  if (_analyticsProvider == "mochi") {
    if (kind == "startplay" || kind == "endplay")
      send("");
    else if (kind == "event")
      send(name.value_or(""));
  } else if (_analyticsProvider == "google") {
    // "init" must come before the other kinds, since it sets the flag they depend on. After it an
    // event named "level1" is sent as "/level1", and one without a name as "/".
    if (kind == "init") {
      _googleTrackerMade = true;
      send(_settings->_GAPropertyID.value_or(""));
    } else if (!_googleTrackerMade) {
      return;  // page views before the tracker exists are dropped
    } else if (kind == "startplay") {
      send("/startPlay");
    } else if (kind == "endplay") {
      send("/endPlay");
    } else if (kind == "event") {
      send("/" + name.value_or(""));
    }
  }
}

// Returns null when the sound could not be started, so callers must check before using the
// channel. A missing facade is thrown as an exception so that it takes the same path as a failure
// inside Deejay.
std::shared_ptr<rt::SoundChannel> OzzleAPI::playSound(rt::DisplayObject& root,
                                                      const std::shared_ptr<SoundOptions>& options) {
  try {
    OzzleAPI* api = KitRoot::api(root);
    if (!api) throw std::logic_error("no facade");
    return Deejay::playSound(root, api->_loops, options);
  } catch (const std::exception&) {
    rt::trace("Error playing sound:", options ? options->_soundID.value_or("") : std::string());
    return nullptr;
  }
}

void OzzleAPI::stopSound(rt::DisplayObject& root, const SoundOptions& options) {
  try {
    OzzleAPI* api = KitRoot::api(root);
    if (!api) throw std::logic_error("no facade");
    // The same _loops goes to play, stop and toggle, so the three work on one shared state per
    // facade.
    Deejay::stopSound(root, api->_loops, options);
  } catch (const std::exception&) {
    rt::trace("Error stopping sound");
  }
}

void OzzleAPI::toggleSound(rt::DisplayObject& root) {
  try {
    OzzleAPI* api = KitRoot::api(root);
    if (!api) throw std::logic_error("no facade");
    Deejay::toggleSound(root, api->_loops);
  } catch (const std::exception&) {
    rt::trace("Error toggling sound");
  }
}

// Unlike the sound calls, this one throws when the root has no facade, and nothing here catches
// it.
void OzzleAPI::addClick(rt::DisplayObject& root, const std::string& medium) {
  OzzleAPI* api = KitRoot::api(root);
  if (!api) throw std::logic_error("addClick: the root has no facade");
  Tracker::addClick(medium, *api->_settings);
}

void OzzleAPI::initAnalytics(rt::DisplayObject& root, const std::string& provider) {
  try {
    OzzleAPI* api = KitRoot::api(root);
    if (!api) throw std::logic_error("no facade");
    // The provider is set before the tracker starts, because handleAnalytics chooses its branch by
    // it. It stays set even if the start fails.
    api->_analyticsProvider = provider;
    Tracker::startAnalytics(root);
  } catch (const std::exception&) {
    rt::trace("Error initializing analytics");
  }
}

// No facade lookup and no catch here: what Tracker throws reaches the caller.
void OzzleAPI::trackAnalyticsEvent(rt::DisplayObject& root, const std::string& kind,
                                   const std::optional<std::string>& name) {
  Tracker::trackEvent(root, kind, name);
}

std::shared_ptr<Button> OzzleAPI::addButton(rt::DisplayObjectContainer& parent,
                                            std::shared_ptr<ButtonOptions> options) {
  auto button = std::make_shared<Button>(std::move(options));
  parent.addChild(button);
  return button;
}

std::shared_ptr<Logo> OzzleAPI::addLogo(rt::DisplayObjectContainer& parent, std::shared_ptr<LogoOptions> options) {
  auto logo = std::make_shared<Logo>(std::move(options));
  parent.addChild(logo);
  return logo;
}

std::shared_ptr<Window> OzzleAPI::addWindow(rt::DisplayObjectContainer& parent,
                                            std::shared_ptr<WindowOptions> options) {
  auto window = std::make_shared<Window>(std::move(options));
  parent.addChild(window);
  return window;
}

std::shared_ptr<Console> OzzleAPI::setupConsole(rt::DisplayObjectContainer& parent, const ConsoleOptions& options) {
  // The name "_console" is the key, so a parent gets one console from this call. A second call
  // resets the existing one with the new options and returns the same object, so pointers held
  // from the first call stay valid.
  if (auto existing = parent.child<Console>("_console")) {
    existing->resetConsole(options);
    return existing;
  }
  auto console = std::make_shared<Console>(options);
  // Without this name the next call would not find the console and would add a second one.
  console->setName("_console");
  parent.addChild(console);
  return console;
}

// The achievement calls from here on pass their arguments straight to Achievements, without a
// lookup or catch of their own.
std::shared_ptr<Achievement> OzzleAPI::giveAchievement(rt::DisplayObject& root, int id,
                                                       std::shared_ptr<AchievementOptions> options) {
  return Achievements::giveAchievement(root, id, std::move(options));
}

bool OzzleAPI::isAchievementUnlocked(rt::DisplayObject& root, unsigned id) {
  return Achievements::isAchievementUnlocked(root, id);
}

void OzzleAPI::setAchievementData(rt::DisplayObject& root, unsigned id, const std::string& data) {
  Achievements::setAchievementData(root, id, data);
}

std::string OzzleAPI::getAchievementData(rt::DisplayObject& root, unsigned id) {
  return Achievements::getAchievementData(root, id);
}

void OzzleAPI::resetAchievements(rt::DisplayObject& root) { Achievements::resetAchievements(root); }

std::shared_ptr<rt::MovieClip> OzzleAPI::setupAchievementsShow(rt::DisplayObject& root,
                                                               std::shared_ptr<ButtonOptions> buttonOptions,
                                                               std::shared_ptr<WindowOptions> windowOptions) {
  return Achievements::setupAchievementsShow(root, std::move(buttonOptions), std::move(windowOptions));
}

// Both making the advert and adding it are guarded, so a failure in either gives null instead of
// stopping the caller.
std::shared_ptr<Ad> OzzleAPI::showAd(rt::DisplayObjectContainer& parent, const std::optional<std::string>& address) {
  try {
    auto ad = std::make_shared<Ad>(address);
    parent.addChild(ad);
    return ad;
  } catch (const std::exception&) {
    rt::trace("Error showing ad");
    return nullptr;
  }
}

std::shared_ptr<Preloader> OzzleAPI::addPreloader(rt::DisplayObjectContainer& root) {
  OzzleAPI* api = KitRoot::api(root);
  if (!api) throw std::logic_error("addPreloader: the root has no facade");
  // The preloader is handed the facade's own settings record, not a copy, so it shares the keys
  // that setLanguage and setSize rewrite.
  auto preloader = std::make_shared<Preloader>(api->_settings);
  root.addChild(preloader);
  return preloader;
}

std::shared_ptr<Credits> OzzleAPI::addCredits(rt::DisplayObjectContainer& parent) {
  auto credits = std::make_shared<Credits>();
  parent.addChild(credits);
  return credits;
}

std::shared_ptr<Tooltip> OzzleAPI::showTooltip(rt::DisplayObjectContainer& root,
                                               std::shared_ptr<TooltipOptions> options) {
  OzzleAPI* api = KitRoot::api(root);
  if (!api) throw std::logic_error("showTooltip: the root has no facade");
  auto tooltip = std::make_shared<Tooltip>(std::move(options));
  // The facade remembers one tooltip, the latest, and that is the one hideTooltip closes. It is
  // stored before being added, so code that runs during the adding can already find it.
  api->_tooltip = tooltip;
  root.addChild(tooltip);
  return tooltip;
}

void OzzleAPI::hideTooltip(rt::DisplayObject& root) {
  OzzleAPI* api = KitRoot::api(root);
  if (!api) throw std::logic_error("hideTooltip: the root has no facade");
  // With no tooltip shown yet the cast gives null and nothing happens. The pointer is not cleared
  // here, so a repeated call reaches the same tooltip again.
  if (auto* tooltip = dynamic_cast<Tooltip*>(api->_tooltip.get())) tooltip->closeWindow();
}

std::shared_ptr<Score> OzzleAPI::submitScore(rt::DisplayObjectContainer& parent,
                                             std::shared_ptr<ScoreOptions> options) {
  auto score = std::make_shared<Score>(std::move(options));
  parent.addChild(score);
  return score;
}

// Needs no Score from submitScore: the call goes to a static method with just the target.
std::string OzzleAPI::showScores(rt::DisplayObject& target) { return Score::viewScores(target); }
