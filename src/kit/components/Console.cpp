/*
 * Runs the game's toolbar and the work behind its buttons: sound, pausing, saving and printing a
 * picture. resetConsole() merges new options into the stored ones and rebuilds the row of buttons;
 * it does the building only after the first arrival on the stage, when the artwork class has been
 * looked up. A click goes through press(), which picks the action by the button's name. Saving and
 * printing draw the target to a JPEG between the _onOutput and _onEndOutput hooks, then hand it to
 * a dialog or job that is polled every frame until it ends. Pausing sets the facade's _pauseOn
 * flag, which the handlers of the pause window's buttons clear again.
 */
#include "kit/components/Console.h"

#include <algorithm>

#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "kit/components/Button.h"
#include "kit/components/Window.h"
#include "kit/utils/MiscUtils.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"
#include "runtime/media/Jpeg.h"
#include "runtime/media/PrintJob.h"
#include "runtime/media/SaveDialog.h"
#include "runtime/render/BitmapDraw.h"

namespace {

/// `target` drawn from the tree onto white, a `stageW` x `stageH` stage scaled to `w` x `h`,
/// as a JPEG.
std::vector<uint8_t> treeJpeg(const rt::DisplayObject& target, int stageW, int stageH, int w, int h, int quality) {
  // Opaque white is laid down first because JPEG has no transparency to keep for the uncovered
  // parts.
  rt::BitmapData picture(w, h, false, 0xFFFFFFFF);
  // The casts keep the division from being done in integers: 1500 over 600 must give 2.5, not 2.
  rt::drawIntoBitmap(picture, target, rt::Matrix::scaling(double(w) / stageW, double(h) / stageH));
  return rt::encodeJpeg(picture, quality);
}

// Empty parts are dropped, so "sound,,save," gives "sound" and "save", and an empty string gives
// no names. Spaces are kept, so " save" would not match the action "save".
std::vector<std::string> splitNames(const std::string& joined) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t end = joined.find(',', start);
    if (end == std::string::npos) end = joined.size();
    if (end > start) names.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// An unset optional or an empty function counts as not given and keeps the stored value. A reset
// can therefore replace such an option but not clear it.
template <class T>
void mergeOver(T& stored, const T& given) {
  if (given) stored = given;
}

// A weak pointer cannot be tested like an optional, so this overload asks whether its object is
// still alive; an expired one leaves the stored target in place.
template <class T>
void mergeOver(std::weak_ptr<T>& stored, const std::weak_ptr<T>& given) {
  if (!given.expired()) stored = given;
}

}  // namespace

Console::Console(ConsoleOptions options) : _options(std::move(options)) {
  setClassName("Console");
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &Console::onAddedToStage);
}

Console::~Console() = default;

// A window that has closed counts as none, even while something else still keeps the object alive.
std::shared_ptr<Window> Console::pauseWindow() const {
  auto w = _pauseWindow.lock();
  return w && !w->closed() ? w : nullptr;
}

std::shared_ptr<Window> Console::failureWindow() const {
  auto w = _failureWindow.lock();
  return w && !w->closed() ? w : nullptr;
}

// Shows one message at a time: a failure window still open is closed before the new one is made.
// Without a facade or a root clip it does nothing, so callers need not check first.
void Console::tellFailure(const char* messageKey) {
  OzzleAPI* api = KitRoot::api(*this);
  auto root = _rootClip.lock();
  if (!api || !root) return;
  if (auto open = failureWindow()) open->closeWindow(nullptr);
  auto wo = std::make_shared<WindowOptions>();
  wo->_title = api->_book->text("_error");
  wo->_body = api->_book->text(messageKey);
  WindowButton ok;
  ok._label = api->_book->text("_continue");
  ok._closeWindow = true;
  wo->_buttons = std::vector<WindowButton>{ok};
  wo->_width = FAILURE_WINDOW_WIDTH;
  wo->_vPadding = Window::DEFAULT_INDENT;
  wo->_hPadding = FAILURE_WINDOW_HPADDING;
  _failureWindow = OzzleAPI::addWindow(*root, wo);
}

void Console::onAddedToStage(rt::Event&) {
  // Parent and root are looked up on every arrival, since the console may have been moved; the
  // dressing below happens only once.
  _parentClip = parent();
  _rootClip = std::dynamic_pointer_cast<rt::MovieClip>(root());
  if (_dressed) return;
  // Has to be set before resetConsole() runs, which otherwise returns before it makes any buttons.
  _dressed = true;
  OzzleAPI* api = KitRoot::api(*this);
  if (api && api->_settings->_consoleButton)
    _buttonClass = MiscUtils::getObjectClass(*api->_settings->_consoleButton);
  else
    rt::trace("Console: the settings hold no toolbar button artwork");
  // A copy, because resetConsole() reads its argument while it writes to _options.
  ConsoleOptions first = _options;
  resetConsole(first);
}

void Console::resetConsole(const ConsoleOptions& o) {
  // Replaced, not merged: openPauseWindow() reads _ws, so a reset without window settings brings
  // the default sizes back.
  _ws = o._windowSettings;
  auto p = parent();
  // Moves the console to the end of the parent's child list, which puts it in front of its
  // siblings.
  if (p) p->setChildIndex(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), p->numChildren() - 1);
  _buttonsX = 0;
  _buttons.clear();
  while (numChildren() > 0) removeChildAt(numChildren() - 1);

  mergeOver(_options._buttons, o._buttons);
  mergeOver(_options._align, o._align);
  mergeOver(_options._padding, o._padding);
  mergeOver(_options._saveTarget, o._saveTarget);
  mergeOver(_options._saveName, o._saveName);
  mergeOver(_options._largeSaveScale, o._largeSaveScale);
  mergeOver(_options._printTarget, o._printTarget);
  mergeOver(_options._onOutput, o._onOutput);
  mergeOver(_options._onEndOutput, o._onEndOutput);
  mergeOver(_options._onPause, o._onPause);
  mergeOver(_options._onResume, o._onResume);
  mergeOver(_options._onQuit, o._onQuit);
  mergeOver(_options._onKeep, o._onKeep);
  mergeOver(_options._windowSettings, o._windowSettings);
  // Also replaced outright, unlike the merged options above: a reset that leaves it unset turns
  // pausing on lost focus off.
  _options._pauseOnLoseFocus = o._pauseOnLoseFocus;

  // Off the stage there is no artwork class yet; dressing waits for the stage.
  if (!_dressed) return;

  for (const std::string& name : splitNames(_options._buttons.value_or(""))) {
    std::shared_ptr<rt::MovieClip> button;
    try {
      button = rt::symbols().create(_buttonClass);
    } catch (const std::exception& e) {
      rt::trace("Console:", e.what());
      // Skipped before _buttonsX moves on, so a button that cannot be made leaves no gap in the
      // row.
      continue;
    }
    // Buttons are placed left to right with a gap of 5: after one 30 wide at x = 0 the next stands
    // at 35.
    button->setPosition(_buttonsX, 0);
    // The social button's artwork is wider than the room it takes.
    _buttonsX += (name == "fb" ? 22 : button->width()) + 5;
    dressButton(button, name);
    addChild(button);
    _buttons.push_back(button);
  }

  if (!_options._padding) _options._padding = DEFAULT_PADDING;
  const double padding = *_options._padding;
  const rt::Stage* s = stage();
  const double stageW = s ? s->stageWidth() : rt::Stage::DEFAULT_WIDTH;
  // The width is known only now that the buttons have been added. On a stage 600 wide, a row of
  // 170 with padding 10 goes to x = 420. An alignment other than "right" means left.
  if (_options._align.value_or("right") == "right")
    setX(stageW - width() - padding);
  else
    setX(padding);
  setY(padding);

  if (_options._pauseOnLoseFocus.value_or(false))
    addEventListener(rt::EventType::DEACTIVATE, this, &Console::onDeactivate);
  else
    removeEventListener(rt::EventType::DEACTIVATE, this, &Console::onDeactivate);
}

void Console::dressButton(const std::shared_ptr<rt::MovieClip>& button, const std::string& name) {
  Button::gotoLabel(button.get(), name);
  // gotoLabel() leaves the clip alone when it lacks the label, so the stop is needed to keep such
  // a clip from playing on.
  button->stop();
  auto inner = button->child<rt::MovieClip>("_button");
  Button::gotoLabel(inner.get(), "out");
  // The mark is shown only on the sound button while the sound is off; on the other buttons it is
  // hidden.
  if (auto toggle = button->getChildByName("_toggle")) {
    OzzleAPI* api = KitRoot::api(*this);
    toggle->setVisible(name == "sound" && api && !api->_soundOn);
  }
  button->setButtonMode(true);
  button->setUseHandCursor(true);
  button->setMouseChildren(false);
  // press() finds the sound button again by this name.
  button->setName(name);

  // The listeners are stored in the button itself, so a strong pointer in them would form a cycle
  // and keep it alive.
  std::weak_ptr<rt::MovieClip> weakButton = button;
  auto look = [weakButton](const char* label) {
    return [weakButton, label](rt::Event&) {
      if (auto b = weakButton.lock()) Button::gotoLabel(b->child<rt::MovieClip>("_button").get(), label);
    };
  };
  button->addEventListener(rt::EventType::MOUSE_OVER, look("over"));
  button->addEventListener(rt::EventType::MOUSE_OUT, look("out"));
  std::weak_ptr<Console> self = std::static_pointer_cast<Console>(shared_from_this());
  // The look is put back before the action runs, as the action may open a window or change the
  // screen. Name and pointers are captured by value because the listener outlives this call.
  button->addEventListener(rt::EventType::CLICK, [self, weakButton, name](rt::Event&) {
    if (auto b = weakButton.lock()) Button::gotoLabel(b->child<rt::MovieClip>("_button").get(), "out");
    if (auto c = self.lock()) c->press(name);
  });
}

// A name without a branch here does nothing, though its button is still shown.
void Console::press(const std::string& name) {
  auto root = _rootClip.lock();
  OzzleAPI* api = KitRoot::api(*this);
  if (name == "sound") {
    if (root) OzzleAPI::toggleSound(*root);
    // Read after the toggle, so the mark shows the new state. Without a facade it counts as on and
    // the mark is hidden.
    const bool off = api && !api->_soundOn;
    for (const auto& b : _buttons)
      if (b->name() == "sound")
        if (auto toggle = b->getChildByName("_toggle")) toggle->setVisible(off);
  } else if (name == "quit" || name == "pause") {
    openPauseWindow(false);
  } else if (name == "save") {
    save();
  } else if (name == "print") {
    print();
  } else if (name == "fb") {
    if (!api) return;
    const auto& langs = api->_settings->_availableLanguages;
    const auto& fb = api->_settings->_availableFB;
    // The two lists run in parallel: a language found at index 2 needs a non-empty entry at index
    // 2 of the link list. A language that is not listed, or a list that is too short, is reported
    // by the trace below.
    auto it = std::find(langs.begin(), langs.end(), api->_settings->_language.value_or(""));
    const size_t i = static_cast<size_t>(it - langs.begin());
    if (it == langs.end() || i >= fb.size() || fb[i].empty()) rt::trace("No Facebook links defined in GameSettings");
  }
}

void Console::pause() { openPauseWindow(true); }

void Console::onDeactivate(rt::Event&) { pause(); }

// Both ways in stop at an open pause window. A call from pause() also stops when the game is
// already marked as paused, while a click on the toolbar goes on and opens the window.
void Console::openPauseWindow(bool fromPause) {
  OzzleAPI* api = KitRoot::api(*this);
  auto root = _rootClip.lock();
  if (!api || !root) return;
  if (fromPause && api->_pauseOn) return;
  // A window still hidden in its first 50 ms does not keep the pointer from the quit button
  // under it: a fast double click would open a second one, left behind by one RESUME.
  if (pauseWindow()) return;
  // Set before the hook, so code called from _onPause already sees the game as paused.
  api->_pauseOn = true;
  if (_options._onPause) _options._onPause();

  // The window's buttons hold these callbacks, so they keep only a weak reference and do nothing
  // once the console is gone.
  std::weak_ptr<Console> self = std::static_pointer_cast<Console>(shared_from_this());
  auto wo = std::make_shared<WindowOptions>();
  wo->_title = api->_book->text("_gamePaused");
  wo->_body = api->_book->text("_pauseQuitAskMessage");
  WindowButton resume, quit, more;
  resume._label = api->_book->text("_resume");
  resume._closeWindow = true;
  resume._function = [self](rt::Event*) {
    auto c = self.lock();
    if (!c) return;
    // The flag is cleared before _onResume, so the hook runs with the game no longer marked as
    // paused.
    if (OzzleAPI* a = KitRoot::api(*c)) a->_pauseOn = false;
    if (c->_options._onResume) c->_options._onResume();
  };
  quit._label = api->_book->text("_quit");
  quit._closeWindow = true;
  quit._function = [self](rt::Event*) {
    if (auto c = self.lock()) c->quitFromPause();
  };
  more._label = api->_book->text("_playMoreGames");
  more._closeWindow = true;
  more._function = [self](rt::Event*) {
    auto c = self.lock();
    if (!c) return;
    // The quit hook runs here as well, since this choice also ends the game; the root clip,
    // however, is not sent to "splash".
    if (c->_options._onQuit) c->_options._onQuit();
    if (OzzleAPI* a = KitRoot::api(*c)) a->_pauseOn = false;
    if (auto r = c->_rootClip.lock()) OzzleAPI::addClick(*r, "ingame");
  };
  wo->_buttons = std::vector<WindowButton>{resume, quit, more};
  if (_options._onKeep) {
    WindowButton keep;
    keep._label = api->_book->text("_keepLook");
    keep._closeWindow = true;
    keep._function = [self](rt::Event*) {
      auto c = self.lock();
      if (!c || !c->_options._onKeep) return;
      // True from the hook means the look was kept, and the game is left as with the quit button.
      // On false the game resumes and the failure window is opened over it.
      if (c->_options._onKeep()) return c->quitFromPause();
      if (OzzleAPI* a = KitRoot::api(*c)) a->_pauseOn = false;
      if (c->_options._onResume) c->_options._onResume();
      c->tellFailure("_keepFailedMessage");
    };
    // Index 2 puts it after quit and before the last button, giving resume, quit, keep, more.
    wo->_buttons->insert(wo->_buttons->begin() + 2, keep);
  }
  // Settings can be given in part: a missing width or padding falls back to its own default.
  const ConsoleWindowSettings ws = _ws.value_or(ConsoleWindowSettings{});
  wo->_width = ws._width.value_or(Window::DEFAULT_WIDTH);
  wo->_vPadding = ws._vPadding.value_or(Window::DEFAULT_INDENT);
  wo->_hPadding = ws._hPadding.value_or(Window::DEFAULT_HPADDING);
  _pauseWindow = OzzleAPI::addWindow(*root, wo);
}

// The order is fixed: the hook runs while the game is still in its frame and marked as paused,
// then the flag is cleared, and only then does the root move. If the move throws, it is traced and
// the flag stays cleared.
void Console::quitFromPause() {
  if (_options._onQuit) _options._onQuit();
  if (OzzleAPI* a = KitRoot::api(*this)) a->_pauseOn = false;
  if (auto r = _rootClip.lock()) {
    try {
      r->gotoAndStop("splash");
    } catch (const std::exception& e) {
      rt::trace("Console:", e.what());
    }
  }
}

void Console::save() {
  if (_saveDialog) {
    rt::trace("Console: a save dialog is open already");
    return;
  }
  OzzleAPI* api = KitRoot::api(*this);
  const rt::Stage* s = stage();
  const auto target = _options._saveTarget.lock();
  // Checked before the hooks run, so this early return leaves no _onOutput without its
  // _onEndOutput.
  if (!target || !s) {
    rt::trace("Console: nothing to save");
    return;
  }
  // Kept in a member because the matching _onEndOutput comes later, from onSaveTick(), when the
  // dialog has ended.
  _saveHooks = hooksGiven();
  if (_saveHooks) _options._onOutput();

  std::vector<uint8_t> jpeg;
  try {
    jpeg = treeJpeg(*target, s->stageWidth(), s->stageHeight(), s->stageWidth(), s->stageHeight(), 100);
  } catch (const std::exception& e) {
    rt::trace("Could not save the picture:", e.what());
    // No dialog will follow to finish the output, so the end hook has to be called here.
    if (_saveHooks) {
      rt::Event failed("ioError");
      _options._onEndOutput(&failed);
    }
    return;
  }
  // The file name is the given save name, else the game ID, else "picture".
  std::string name = _options._saveName.value_or(api && api->_settings->_gameID ? *api->_settings->_gameID : "picture");
  const int w = s->stageWidth(), h = s->stageHeight();
  if (const double scale = _options._largeSaveScale.value_or(0); scale > 0) {
    // A 600 by 400 stage at scale 2.5 is offered as 1500 by 1000 as well. A missing, zero or
    // negative scale skips this branch and offers only the stage size.
    const int lw = rt::toInt(w * scale), lh = rt::toInt(h * scale);
    // The dialog may stay open for many frames, and the target can vanish meanwhile; the weak
    // pointer lets the drawing notice that and throw.
    std::weak_ptr<rt::DisplayObject> weakTarget = target;
    // Drawn only when chosen, while the output hooks still dress the play area.
    auto large = [weakTarget, w, h, lw, lh] {
      auto t = weakTarget.lock();
      if (!t) throw std::runtime_error("the picture to save is gone");
      return treeJpeg(*t, w, h, lw, lh, 100);
    };
    auto size = [](int a, int b) { return std::to_string(a) + " \u00d7 " + std::to_string(b); };
    // The stage-sized picture is drawn already and moves into its offer, so jpeg must not be used
    // after this line.
    std::vector<rt::SaveOffer> offers{{size(w, h), name + ".jpg", [bytes = std::move(jpeg)] { return bytes; }},
                                      {size(lw, lh) + " (large)", name + "-large.jpg", large}};
    _saveDialog = std::make_unique<rt::SaveDialog>(std::move(offers));
  } else {
    _saveDialog = std::make_unique<rt::SaveDialog>(std::move(jpeg), name + ".jpg");
  }
  addEventListener(rt::EventType::ENTER_FRAME, this, &Console::onSaveTick);
  // Polls once right away, so a dialog that has already ended is handled without waiting for the
  // next frame.
  rt::Event none(rt::EventType::ENTER_FRAME);
  onSaveTick(none);
}

void Console::onSaveTick(rt::Event&) {
  if (!_saveDialog || _saveDialog->poll() == rt::SaveDialog::State::Open) return;
  removeEventListener(rt::EventType::ENTER_FRAME, this, &Console::onSaveTick);
  // Copied before the dialog is destroyed. Destroying it ahead of the hook also lets the hook
  // start another save, which save() would refuse while a dialog exists.
  const auto state = _saveDialog->state();
  _saveDialog.reset();
  // The log has said why; the player hears it too, instead of a dialog that just closed.
  if (state == rt::SaveDialog::State::Failed) tellFailure("_saveFailedMessage");
  if (!_saveHooks) return;
  // A failed write still restores the play area: a watermark left behind helps no one.
  rt::Event done(state == rt::SaveDialog::State::Saved       ? "complete"
                 : state == rt::SaveDialog::State::Cancelled ? "cancel"
                                                             : "ioError");
  // The event is a local object, so the hook may use the pointer only during the call.
  _options._onEndOutput(&done);
}

void Console::print() {
  if (_printJob) {
    rt::trace("Console: the printer chooser is open already");
    return;
  }
  const rt::Stage* s = stage();
  // A local is enough here, unlike in save(), because both hooks are called before this method
  // returns.
  const bool hooks = hooksGiven();
  if (hooks) _options._onOutput();
  std::vector<uint8_t> jpeg;
  // The picture is drawn for the printer a job goes to without a choice; a chooser's other
  // pick gets it fitted to its page.
  auto printers = rt::PrintJob::destinations();
  // A missing target or a failed drawing leaves jpeg empty, and both cases are reported together
  // further down, after the end hook has run.
  if (const auto target = _options._printTarget.lock(); target && s) {
    try {
      // Drawn from the tree at the printer's resolution over its printable area, not a
      // stage-sized picture stretched.
      const auto [w, h] =
          rt::PrintJob::pageOf(rt::PrintJob::usualPrinter(printers)).pictureSize(s->stageWidth(), s->stageHeight());
      jpeg = treeJpeg(*target, s->stageWidth(), s->stageHeight(), w, h, 95);
    } catch (const std::exception& e) {
      rt::trace("Print:", e.what());
    }
  }
  // The picture is taken: the play area is itself again while the player picks a printer.
  if (hooks) _options._onEndOutput(nullptr);
  if (jpeg.empty()) {
    rt::trace("error printing");
    tellFailure("_printFailedMessage");
    return;
  }
  // The job gets the same printer list that the picture was sized from, and takes it over.
  _printJob =
      std::make_unique<rt::PrintJob>(std::move(jpeg), _options._saveName.value_or("Snip & Style"), std::move(printers));
  addEventListener(rt::EventType::ENTER_FRAME, this, &Console::onPrintTick);
  rt::Event now(rt::EventType::ENTER_FRAME);
  onPrintTick(now);
}

void Console::onPrintTick(rt::Event&) {
  if (!_printJob || _printJob->poll() == rt::PrintJob::State::Choosing) return;
  removeEventListener(rt::EventType::ENTER_FRAME, this, &Console::onPrintTick);
  const auto state = _printJob->state();
  // State and error text are copied first, because the reset on the next line destroys the job
  // that holds them.
  const std::string why = _printJob->error();
  _printJob.reset();
  // Success ends silently. A cancelled choice reaches the traces below but opens no window.
  if (state == rt::PrintJob::State::Sent) return;
  rt::trace("Print:", why);
  rt::trace("error printing");
  // A printer choice the player cancelled is no failure to tell of.
  if (state == rt::PrintJob::State::Failed) tellFailure("_printFailedMessage");
}
