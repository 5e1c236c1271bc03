/*
 * Runs the screen before the game: a language choice, a progress bar with the logo or an ad, then
 * a button that removes the screen and dispatches PRELOAD_DONE. `_state` leads through it: from
 * "flags" onContinue goes to "load" or "fakeload", the tick goes on to "wait", and showFinalButton
 * ends in "idle", where a click calls finish. The constructor sets loaded and total bytes to the
 * same figure, so the bar's slow filling is for show. In test mode no artwork is built and an idle
 * tick announces the end.
 */
#include "kit/components/Preloader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "kit/components/Ad.h"
#include "kit/components/Button.h"
#include "kit/utils/HostUtils.h"
#include "kit/utils/ImageUtils.h"
#include "kit/utils/MiscUtils.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/media/Sound.h"

namespace {

constexpr double SELECTED_SCALE = 1.2, HOVER_SCALE = 1.1;

// Halves go up for negative values too: -2.5 gives -2, where std::round gives -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

// Throws where KitRoot::api answers null, so callers can use the result unchecked; build() catches
// the throw.
OzzleAPI& facade(rt::DisplayObject& o) {
  OzzleAPI* api = KitRoot::api(o);
  if (!api) throw std::logic_error("the preloader's root has no facade");
  return *api;
}

std::shared_ptr<rt::MovieClip> firstChildClip(rt::MovieClip& logo) {
  return logo.numChildren() > 0 ? std::dynamic_pointer_cast<rt::MovieClip>(logo.getChildAt(0)) : nullptr;
}

}  // namespace

Preloader::Preloader(std::shared_ptr<KitSettings> settings) : _settings(std::move(settings)) {
  setClassName("Preloader");
  _bytesTotal = _bytesLoaded = gameFileBytes();
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &Preloader::onAddedToStage);
}

Preloader::~Preloader() = default;

// Adds up the files lying directly in the art and sound folders, without their subfolders. A
// folder that cannot be opened adds nothing.
uint64_t Preloader::gameFileBytes() {
  namespace fs = std::filesystem;
  uint64_t total = 0;
  for (const std::string& dir : {rt::defaultArtDir(), rt::SoundLibrary::defaultDir()}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file(ec)) total += entry.file_size(ec);
  }
  return total;
}

std::shared_ptr<rt::MovieClip> Preloader::part(const char* name) const {
  return _preloader ? _preloader->child<rt::MovieClip>(name) : nullptr;
}

// The full names run parallel to `_availableLanguages`; a language without one shows an empty
// text.
std::string Preloader::fullName(size_t index) const {
  const Texts& names = _settings->_availableLanguagesFull;
  return index < names.size() ? names[index] : "";
}

void Preloader::onAddedToStage(rt::Event&) {
  if (_built) return;
  _built = true;
  build();
}

void Preloader::build() {
  _rootClip = std::dynamic_pointer_cast<rt::MovieClip>(root());
  if (_settings->_testMode.value_or(false)) {
    addEventListener(rt::EventType::ENTER_FRAME, this, &Preloader::onTick);
    return;
  }
  // Holds the root on its frame meanwhile. finish() plays it again itself only when announcing the
  // end throws.
  if (auto rootClip = _rootClip.lock()) rootClip->stop();
  // A missing part ends the setup at that point with a trace; the tick below is added all the
  // same.
  try {
    OzzleAPI& api = facade(*this);
    // The origin is the stage's centre, so its corner lies at (-x, -y) for the children: on a 640
    // by 480 stage the background goes to (-320, -240).
    setPosition(roundHalfUp(api._width / 2.0), roundHalfUp(api._height / 2.0));

    if (!_settings->_preloaderClip) throw std::logic_error("no preloader artwork");
    // A copy, because the steps below move, hide and recolour its parts and add listeners to them.
    _preloader = MiscUtils::cloneClip(*_settings->_preloaderClip);
    addChild(_preloader);
    _preloader->stop();
    for (const char* thumb : {"_thumb1", "_thumb2"})
      if (auto t = part(thumb)) t->setVisible(false);
    auto logo = part("_logo");
    if (!logo) throw std::logic_error("no logo");
    logo->setMouseEnabled(false);
    logo->setMouseChildren(false);

    const std::string extension = HostUtils::getHostExtension(*this).value_or("");
    const Texts& langs = _settings->_availableLanguages;
    auto found = std::find(langs.begin(), langs.end(), extension);
    // The host's extension counts only when it is listed after the first language; otherwise "en"
    // is set.
    api.setLanguage(found != langs.end() && found != langs.begin() ? extension : "en");

    // The label is read from the book now in force, before the language returns to "en" below, so
    // the order of these calls matters.
    addContinueButton();

    auto back = part("_back");
    if (!back) throw std::logic_error("no background");
    back->setPosition(-x(), -y());
    back->setWidth(api._width);
    back->setHeight(api._height);
    back->setUseHandCursor(false);
    back->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { onLogoClick(); });
    if (_settings->_PNoBackground.value_or(false)) back->setAlpha(0);

    api.setLanguage("en");
    _book = api._book;
    _state = "flags";
    auto flags = part("_flags");
    if (!flags) throw std::logic_error("no flags");
    // showFinalButton later replaces `_function` in this same options record, which turns the
    // button into the one that ends the preloader.
    _button->options()->_function = [this](rt::Event&) { onContinue(); };
    _button->setY(flags->y() + flags->height() + 20);
    toggleObjects(true, true, false, false);
    buildFlags();

    if (auto bar = part("_bar")) ImageUtils::addColorTransform(bar, _settings->_PProgressColor.value_or("000000"));
    if (!_settings->_PNoBackground.value_or(false))
      ImageUtils::addColorTransform(back, _settings->_PBackgroundColor.value_or("000000"));
  } catch (const std::exception&) {
    rt::trace("Error initializing preloader assets (Preloader->onAddedToStage)");
  }
  addEventListener(rt::EventType::ENTER_FRAME, this, &Preloader::onTick);
}

void Preloader::addContinueButton() {
  auto o = std::make_shared<ButtonOptions>();
  o->_label = facade(*this)._book->text("_continue");
  o->_static = true;
  _button = OzzleAPI::addButton(*_preloader, o);
}

void Preloader::buildFlags() {
  auto row = part("_flags");
  const Texts& langs = _settings->_availableLanguages;
  _flags.clear();
  double shift = 0;
  for (int i = 0; i < row->numChildren(); ++i) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(row->getChildAt(i));
    if (!clip) continue;
    // The child at position i stands for language i; a child that is no clip still uses up its
    // position.
    const size_t index = static_cast<size_t>(i);
    if (index >= langs.size()) {
      // Surplus flags hide, and the row moves by half a pitch for each to stay centred.
      clip->setVisible(false);
      const double w = clip->width(), p = i > 0 ? clip->x() - row->getChildAt(i - 1)->x() : 0;
      // With flags 30 wide and 40 apart this is 15 + 5 = 20, so two surplus flags move the row by
      // 40.
      shift += roundHalfUp(w / 2 + (p - w) / 2);
      continue;
    }
    // "en" starts as selected, matching the language set in build().
    Flag f{clip, langs[index], index, langs[index] == "en", ""};
    if (clip->frameOfLabel(f.code) > 0) clip->gotoAndStop(f.code);
    clip->setButtonMode(true);
    clip->setUseHandCursor(true);
    clip->setMouseChildren(false);
    // The handlers keep the position in `_flags`, which differs from the row's index once a child
    // has been skipped.
    const size_t at = _flags.size();
    clip->addEventListener(rt::EventType::MOUSE_OVER, [this, at](rt::Event&) { onFlagOver(at); });
    clip->addEventListener(rt::EventType::MOUSE_OUT, [this, at](rt::Event&) { onFlagOut(at); });
    clip->addEventListener(rt::EventType::CLICK, [this, at](rt::Event&) { onFlagClick(at); });
    _flags.push_back(f);
  }
  row->setX(row->x() + shift);
  for (const Flag& f : _flags) {
    setFlagScale(f, f.selected ? SELECTED_SCALE : 1);
    if (f.selected)
      if (auto text = _preloader->child<rt::TextField>("_languageTXT")) text->setText(fullName(f.index));
  }
}

void Preloader::setFlagScale(const Flag& f, double scale) {
  auto clip = f.clip.lock();
  if (!clip) return;
  clip->setScale(scale);
  // Whole pixels: a flag 25 wide at 1.1 becomes 28, not 27.5. setScale comes first each time, so
  // the rounding does not build up.
  clip->setWidth(roundHalfUp(clip->width()));
  clip->setHeight(roundHalfUp(clip->height()));
}

void Preloader::onFlagOver(size_t i) {
  auto text = _preloader->child<rt::TextField>("_languageTXT");
  // Kept so that onFlagOut can put back the name shown before the pointer came.
  _flags[i].remembered = text ? text->text() : "";
  // The selected flag shrinks too, so the hovered one stands out; onFlagOut enlarges it again.
  for (const Flag& f : _flags) setFlagScale(f, 1);
  setFlagScale(_flags[i], HOVER_SCALE);
  if (text) text->setText(fullName(_flags[i].index));
}

void Preloader::onFlagOut(size_t i) {
  Flag& f = _flags[i];
  // A flag clicked while hovered is selected by now, so its own name stays in the text.
  if (f.selected) {
    setFlagScale(f, SELECTED_SCALE);
  } else {
    setFlagScale(f, 1);
    if (auto text = _preloader->child<rt::TextField>("_languageTXT")) text->setText(f.remembered);
  }
  for (const Flag& other : _flags)
    if (other.selected) setFlagScale(other, SELECTED_SCALE);
}

void Preloader::onFlagClick(size_t i) {
  OzzleAPI& api = facade(*this);
  api.setLanguage(_flags[i].code);
  _book = api._book;
  for (Flag& f : _flags) {
    f.selected = false;
    setFlagScale(f, 1);
  }
  _flags[i].selected = true;
  setFlagScale(_flags[i], SELECTED_SCALE);
  // The button's label belongs to the old language, so a new button is made; it has a fresh
  // options record and needs its place and `_function` given again.
  const double buttonY = _button->y();
  _preloader->removeChild(_button);
  addContinueButton();
  _button->setY(buttonY);
  _button->options()->_function = [this](rt::Event&) { onContinue(); };
}

void Preloader::toggleObjects(bool flags, bool continueButton, bool logo, bool bar) {
  if (!_preloader) return;
  if (auto row = part("_flags")) row->setVisible(flags);
  if (auto text = _preloader->getChildByName("_languageTXT")) text->setVisible(flags);
  if (_button) _button->setVisible(continueButton);
  if (auto b = part("_bar")) b->setVisible(bar);
  if (auto l = part("_logo")) {
    // While an ad may still come the logo stays as onContinue left it, hidden; onNoAd shows it.
    if (!_loadingAd) l->setVisible(logo);
    if (auto animation = l->child<rt::MovieClip>("_animation")) {
      if (logo)
        animation->gotoAndPlay(1);
      else
        animation->gotoAndStop(1);
    }
  }
}

bool Preloader::onMakerSite() const {
  auto host = HostUtils::getHostName(const_cast<Preloader&>(*this));
  const Texts& sites = _settings->_makerSites;
  return host && std::find(sites.begin(), sites.end(), *host) != sites.end();
}

void Preloader::onLogoClick() {
  if (onMakerSite()) return;
  rt::trace("Preloader: click reported, medium preloader");
  if (auto r = _rootClip.lock()) OzzleAPI::addClick(*r, "preloader");
}

void Preloader::onContinue() {
  toggleObjects(false, false, true, true);
  auto logo = part("_logo");
  OzzleAPI& api = facade(*this);
  // An artwork without a frame of this label keeps the frame it shows.
  const std::string label = onMakerSite() ? "ozzle" : _settings->_language.value_or("en");
  if (logo && logo->frameOfLabel(label) > 0) logo->gotoAndStop(label);
  // Set after toggleObjects above, which would otherwise leave the logo's visibility alone.
  _loadingAd = true;
  if (logo) logo->setVisible(false);
  // onNoAd runs when no ad is configured, when asking for one throws, or when the ad reports that
  // it has none. Until then the logo and the thumbnails wait.
  if (_settings->_preloaderAd) {
    try {
      auto ad = OzzleAPI::showAd(*this, *_settings->_preloaderAd);
      if (!ad) throw std::runtime_error("no ad panel");
      _ad = ad;
      ad->setPosition(-150, -125);
      ad->addEventListener(Ad::NO_AD, [this](rt::Event&) { onNoAd(); });
      // A host that may show no advertisement answers at once, before anyone listened.
      if (ad->_noAdSent) onNoAd();
    } catch (const std::exception&) {
      rt::trace("Error retrieving ad (setLogo)");
      onNoAd();
    }
  } else {
    _ad = rt::MovieClip::create();
    onNoAd();
  }
  auto progress = part("_bar") ? part("_bar")->child<rt::MovieClip>("_progressBar") : nullptr;
  const double width = progress ? progress->width() : 0;
  // A game at or below the threshold takes "load", where complete bytes count as done on the first
  // tick, so the bar hardly shows. A larger one gets the staged filling.
  if (_bytesLoaded >= _bytesTotal && _bytesLoaded > FAKE_LOAD_ABOVE) {
    _targetX = static_cast<int>(-width);
    _state = "fakeload";
  } else {
    _state = "load";
  }
  if (auto first = logo ? firstChildClip(*logo) : nullptr)
    first->gotoAndPlay(1);
  else
    rt::trace("Error - Logo has no child at index 0");
  // The bar slides in from the left: with a width of 200, -200 is empty, -100 half and 0 full.
  if (progress) progress->setX(-width);
  // 20 pixels above the stage's bottom edge, counted from the centre: stage height 480 and bar
  // height 20 give 480 - 20 - 240 - 20 = 200.
  if (auto bar = part("_bar")) bar->setY(roundHalfUp(api._height - bar->height() - y() - 20));
  // Zero makes the next tick choose a target at once.
  _counter = 0;
}

void Preloader::onNoAd() {
  _loadingAd = false;
  auto logo = part("_logo");
  if (auto first = logo ? firstChildClip(*logo) : nullptr)
    first->gotoAndPlay(1);
  else
    rt::trace("Error - Logo has no child at index 0 (onNoAd)");
  if (logo) logo->setVisible(true);
  // The cast gives null for the empty clip that stands in when no ad is configured, so just a real
  // ad panel is hidden.
  if (auto ad = std::dynamic_pointer_cast<Ad>(_ad); ad && ad->_noAdSent) ad->setVisible(false);
  setupThumbnails();
}

void Preloader::setupThumbnails() {
  _thumbs = _settings->_crossPromotion;
  _thumbA = 1 + static_cast<int>(rt::Random::pick(6));
  // For draws of 0 to 3 the distance is 1 to 4, so the two entries differ. Entry 5 with a draw of
  // 3 gives 9, which wraps to 3.
  _thumbB = _thumbA + 1 + static_cast<int>(rt::Random::pick(4));
  if (_thumbB > 6) _thumbB -= 6;
  int i = 0;
  for (const char* name : {"_thumb1", "_thumb2"}) {
    auto thumb = part(name);
    // `i` advances before the check below, so a missing first thumbnail does not hand its entry to
    // the second.
    const int entry = i++ == 0 ? _thumbA : _thumbB;
    if (!thumb) continue;
    thumb->gotoAndStop(entry);
    thumb->setButtonMode(true);
    thumb->setUseHandCursor(true);
    thumb->setMouseChildren(false);
    auto back = thumb->child<rt::MovieClip>("_back");
    if (back) back->gotoAndStop(1);
    std::weak_ptr<rt::MovieClip> weakBack = back;
    thumb->addEventListener(rt::EventType::MOUSE_OVER, [weakBack](rt::Event&) {
      if (auto b = weakBack.lock()) b->gotoAndStop(2);
    });
    thumb->addEventListener(rt::EventType::MOUSE_OUT, [weakBack](rt::Event&) {
      if (auto b = weakBack.lock()) b->gotoAndStop(1);
    });
    thumb->addEventListener(rt::EventType::CLICK,
                            [](rt::Event&) { rt::trace("Preloader: a thumbnail opens nothing"); });
    thumb->setVisible(true);
  }
}

void Preloader::onTick(rt::Event&) {
  const double frameRate = stage() ? stage()->frameRate() : 30;
  if (_state == "idle") {
    ++_eventCounter;
    if (_settings->_testMode.value_or(false) && _eventCounter == 1) {
      // Removed before the dispatch, so the end is announced once.
      removeEventListener(rt::EventType::ENTER_FRAME, this, &Preloader::onTick);
      dispatchEvent(PRELOAD_DONE);
    }
  } else if (_state == "fakeload" || _state == "load") {
    const bool real = _state == "load";
    if (auto logo = part("_logo"))
      if (auto first = firstChildClip(*logo); first && first->currentFrame() == first->totalFrames()) first->stop();
    auto progress = part("_bar") ? part("_bar")->child<rt::MovieClip>("_progressBar") : nullptr;
    if (!progress) return;
    const bool fullyLoaded = _bytesLoaded >= _bytesTotal;
    // A new target is chosen when the countdown runs out, or at once when a real load is complete.
    if (_counter == 0 || (real && fullyLoaded)) {
      _vx = 0;
      bool done;
      if (real) {
        const double w = std::trunc(progress->width());
        // The target follows the loaded share: half the bytes on a width of 200 gives -100. A
        // total of 0 counts as complete.
        _targetX = static_cast<int>(roundHalfUp(-w + (_bytesTotal ? double(_bytesLoaded) / _bytesTotal : 1) * w));
        done = progress->x() >= 0 || fullyLoaded;
      } else {
        const double w = progress->width();
        // Moves the target on by 10 to 15 percent of the width, at most to 0: with a width of 200
        // and a draw of 0.5, -200 becomes -175.
        _targetX = std::min(0, _targetX + static_cast<int>(roundHalfUp(rt::Random::next() * w / 20 + w / 10)));
        done = progress->x() >= -10;
      }
      if (done) {
        toggleObjects(false, false, true, false);
        _state = "wait";
        // The decrement below brings this to 0 in the same tick, so the wait starts counting from
        // 0.
        _counter = 1;
      } else {
        // Ticks to the next target: at 30 frames a second 30 to 45 for the staged filling, 30 to
        // 90 for a real load.
        _counter = static_cast<unsigned>(roundHalfUp(rt::Random::next() * frameRate * (real ? 2 : 0.5)) + frameRate);
      }
    }
    spring(real ? 2 : 1);
    if (_counter > 0) --_counter;
  } else if (_state == "wait") {
    ++_counter;
    // The setting is in seconds: 1 at 30 frames a second shows the button on the 31st waiting
    // tick, unless MAX_WAIT_TICKS is passed sooner.
    const double limit = _settings->_showContinueButtonTime.value_or(1) * frameRate;
    if (_counter > limit || _counter > MAX_WAIT_TICKS) showFinalButton();
  }
}

// The caller must have made sure that the bar and its progress clip exist. A distance of 20 with
// one pull gives 2 * 0.9 = 1.8 pixels from rest; two pulls give 3.6, held to 3.
void Preloader::spring(int pulls) {
  auto progress = part("_bar")->child<rt::MovieClip>("_progressBar");
  double x = progress->x();
  const double pull = (_targetX - x) / 10;
  _vx += pull * pulls;
  _vx *= 0.9;
  _vx = std::clamp(_vx, -3.0, 3.0);
  x += _vx;
  // The bar grows thinner with speed, down to 0.625 of its height at 3 pixels a tick.
  progress->setScaleY(1 - std::abs(_vx) / 8);
  progress->setX(std::min(x, 0.0));
}

void Preloader::showFinalButton() {
  toggleObjects(false, true, true, false);
  OzzleAPI& api = facade(*this);
  _button->setY(api._height - _button->height() - 20 - y());
  _button->options()->_function = [this](rt::Event&) { finish(); };
  // Pressing comes before the click, so the ad is unloaded by the time finish() runs.
  _button->addEventListener(rt::EventType::MOUSE_DOWN, [this](rt::Event&) { releaseAd(); });
  _finalButton = true;
  _state = "idle";
}

void Preloader::releaseAd() {
  try {
    if (auto ad = std::dynamic_pointer_cast<Ad>(_ad); ad && ad->_cpmstarLoader) {
      ad->_cpmstarLoader->unloadAndStop();
      rt::trace("unload");
    }
  } catch (const std::exception&) {
  }
}

// The preloader leaves the tree before it announces the end, so listeners find it gone already.
// Each step has its own try, so a failed removal does not hold back the announcement.
void Preloader::finish() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &Preloader::onTick);
  auto self = shared_from_this();  // the preloader outlives its removal until it has announced
  try {
    auto p = parent();
    if (!p) throw std::logic_error("no parent");
    p->removeChild(this);
  } catch (const std::exception&) {
    rt::trace("Error removing preloader (onPlayClicked)");
  }
  try {
    dispatchEvent(PRELOAD_DONE);
  } catch (const std::exception&) {
    rt::trace("Error dispatching event preloadDone (onPlayClicked); Playing root");
    if (auto r = _rootClip.lock()) r->play();
  }
}
