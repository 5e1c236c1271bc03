/*
 * Walks the player from a waiting dialog to a recorded score, one dialog at a time. Reaching the
 * stage starts the search for a name, by a server request or by a two-tick wait; both end in
 * openEnterName(), and send() checks the typed text before handing over to pushScore() or
 * recordLocal(). Every dialog goes through openDialog(), which closes the one before it and drops
 * the Enter key listener, so a step that wants keys must ask for them afterwards. Button and
 * request handlers hold the component weakly and do nothing once it is gone.
 */
#include "kit/components/Score.h"

#include <cmath>
#include <cstdio>

#include "BuildSettings.h"
#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "kit/components/Tracker.h"
#include "kit/components/Window.h"
#include "kit/utils/HostUtils.h"
#include "kit/utils/MD5.h"
#include "kit/utils/MiscUtils.h"
#include "kit/utils/NetUtils.h"
#include "kit/utils/SaveUtils.h"
#include "runtime/display/HtmlText.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/text/Utf8.h"

const std::string Score::PUSS = SNIP_SCORE_CONSTANT;

namespace {

const uint32_t INPUT_TEXT_COLOR = 10066329;

// The whole part of a score text, as the table compares them; text that is no number is 0.
double wholePart(const std::string& s) {
  // strtod stops at the first character it cannot use, so "12.7" and "12abc" both give 12;
  // infinities and NaN count as 0.
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || !std::isfinite(v)) return 0;
  return std::trunc(v);
}

// Throws when there is no facade, and the static methods pass that on to their callers.
// onAddedToStage() checks for the facade itself and opens no dialog without it.
KitSettings& settingsOf(rt::DisplayObject& from) {
  OzzleAPI* api = KitRoot::api(from);
  if (!api) throw std::logic_error("Score: no facade on the root clip");
  return *api->_settings;
}

}  // namespace

Score::Score(std::shared_ptr<ScoreOptions> options)
    : _settings(options ? std::move(options) : std::make_shared<ScoreOptions>()) {
  setClassName("Score");
  // The default is written into the shared options record, while the score is copied here, so
  // changing the record's score later has no effect.
  if (!_settings->_type) _settings->_type = "local";
  _score = _settings->_score.value_or(0);
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &Score::onAddedToStage);
}

Score::~Score() = default;

std::string Score::escapeForBody(const std::string& text) { return rt::text::escapeHtml(text); }

std::string Score::scoreText(double score) {
  // Below 1e15 a whole number prints exactly and without an exponent: 1500.0 becomes "1500". Other
  // values get up to 15 significant digits, so 2.5 stays "2.5" and 1e15 becomes "1e+15".
  if (std::isfinite(score) && score == std::trunc(score) && std::fabs(score) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", score);
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", score);
  return buf;
}

std::string Score::tableRecord(rt::DisplayObject& from) { return "s_" + settingsOf(from)._gameID.value_or(""); }

std::string Score::viewScores(rt::DisplayObject& target) {
  KitSettings& s = settingsOf(target);
  auto root = target.root();
  const std::string address = s._parentURL.value_or("") + "/highscores/" + s._gameID.value_or("") + "?" +
                              Tracker::getTrackerData(root ? *root : target, "highscores");
  // The score page is the portal's; this edition opens no page.
  rt::trace("Score: the score page is", address);
  return address;
}

bool Score::atHome() {
  auto host = HostUtils::getHostName(*this);
  if (!host || *host == HostUtils::OFFLINE) return false;
  const std::string url = settingsOf(*this)._parentURL.value_or("");
  size_t at = url.find(*host);
  // The host must stand after position 0, as it does behind a scheme; an empty portal address
  // finds nothing and counts as not at home.
  return at != std::string::npos && at > 0;
}

void Score::onAddedToStage(rt::Event&) {
  // Being added to the stage again must not restart the dialogs or send a second name request.
  if (_started) return;
  _started = true;
  _parentMC = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(parent());
  _rootMC = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(root());
  OzzleAPI* api = KitRoot::api(*this);
  if (!api) {
    rt::trace("Error: Score - no facade on the root clip");
    return;
  }
  _book = api->_book;
  openDialog("wait", _book->text("_loading"), _book->text("_pleaseWait"), {});
  if (atHome()) {
    std::weak_ptr<Score> weak = std::static_pointer_cast<Score>(shared_from_this());
    auto lookup = NetUtils::executeScript(api->_settings->_parentURL.value_or("") + NAME_SCRIPT);
    lookup->onComplete = [weak](const rt::UrlVariables& answer) {
      auto self = weak.lock();
      if (!self) return;
      auto user = answer.get("_user");
      // An answer without a user, or with "0", falls back to the placeholder, which send() refuses
      // until the player changes it.
      self->_name = user && *user != "0" ? *user : self->_book->text("_yourName");
      self->openEnterName();
    };
    lookup->onIOError = [weak](const std::string&) {
      auto self = weak.lock();
      if (!self) return;
      self->_name = self->_book->text("_yourName");
      self->openEnterName();
    };
  } else {
    _name = _book->text("_yourName");
    _status = "loadname";
    _counter = 0;
    listenTicks(true);
  }
}

void Score::listenTicks(bool on) {
  if (on == _listeningTicks) return;
  _listeningTicks = on;
  if (on)
    addEventListener(rt::EventType::ENTER_FRAME, this, &Score::onTick);
  else
    removeEventListener(rt::EventType::ENTER_FRAME, this, &Score::onTick);
}

void Score::listenKeys(bool on) {
  // The listener comes off the object it was put on, since stage() may be null or different by
  // now.
  if (auto old = _keySource.lock()) old->removeEventListener(rt::EventType::KEY_DOWN, this, &Score::onKey);
  _keySource.reset();
  if (!on) return;
  // Key presses go to the focused field and bubble up to the stage.
  if (rt::Stage* s = stage()) {
    auto source = s->shared_from_this();
    source->addEventListener(rt::EventType::KEY_DOWN, this, &Score::onKey);
    _keySource = source;
  }
}

void Score::onTick(rt::Event&) {
  _counter += 1;
  // _counter is set to 0 before each wait, so the first tick only counts and the second acts.
  // Listening stops before the action because openEnterName() turns it on again for its own wait;
  // the other order would cancel that wait.
  if (_counter < 2) return;
  listenTicks(false);
  if (_status == "loadname")
    openEnterName();
  else if (_status == "entername")
    makeNameEditable();
}

void Score::onKey(rt::Event& e) {
  if (e.keyCode != rt::Key::ENTER) return;
  listenKeys(false);
  send();
}

void Score::closeAction() {
  if (_settings->_onCloseGotoFrame) {
    if (auto root = std::dynamic_pointer_cast<rt::MovieClip>(_rootMC.lock())) {
      if (auto* n = std::get_if<int>(&*_settings->_onCloseGotoFrame))
        root->gotoAndStop(*n);
      else
        root->gotoAndStop(std::get<std::string>(*_settings->_onCloseGotoFrame));
    }
  }
}

void Score::openDialog(const std::string& id, const std::string& title, const std::string& body,
                       std::vector<WindowButton> extra, bool closeReopensName) {
  if (_window) _window->closeWindow();
  listenKeys(false);
  auto o = std::make_shared<WindowOptions>();
  o->_width = 400;
  if (_settings->_windowPadding) {
    o->_vPadding = *_settings->_windowPadding;
    o->_hPadding = *_settings->_windowPadding;
  }
  o->_title = title;
  o->_body = body;
  // The component holds the window, whose buttons carry these functions; a strong pointer here
  // could keep both alive for good.
  std::weak_ptr<Score> weak = std::static_pointer_cast<Score>(shared_from_this());
  WindowButton close;
  close._label = "close";
  // After a refused name, closing leads back to the name dialog instead of to the frame set in the
  // options.
  if (closeReopensName) {
    close._function = [weak](rt::Event*) {
      if (auto self = weak.lock()) self->openEnterName();
    };
  } else {
    close._function = [weak](rt::Event*) {
      if (auto self = weak.lock()) self->closeAction();
    };
  }
  std::vector<WindowButton> buttons{close};
  for (auto& b : extra) buttons.push_back(std::move(b));
  o->_buttons = buttons;
  _dialog = id;
  _window = OzzleAPI::addWindow(*this, o);
}

void Score::openEnterName() {
  std::weak_ptr<Score> weak = std::static_pointer_cast<Score>(shared_from_this());
  WindowButton sendButton;
  sendButton._label = _book->text("_send");
  sendButton._function = [weak](rt::Event*) {
    if (auto self = weak.lock()) self->send();
  };
  openDialog("entername", _book->text("_finalScore") + scoreText(_score), escapeForBody(_name), {sendButton});
  _status = "entername";
  _counter = 0;
  listenTicks(true);
  listenKeys(true);
}

// Runs on the second tick after the name dialog opens. Without a window or text field it changes
// nothing, and send() then falls back to the stored name.
void Score::makeNameEditable() {
  auto content = _window && _window->_window ? _window->_window->child<rt::MovieClip>("_content") : nullptr;
  auto field = content ? content->child<rt::TextField>("_bodyTXT") : nullptr;
  if (!field) return;
  field->setSelectable(true);
  field->setType(rt::TextFieldType::Input);
  field->setBackground(true);
  field->setBorder(false);
  field->setTextColor(INPUT_TEXT_COLOR);
  if (rt::Stage* s = stage()) s->setFocus(field);
  // The range reaches past the 20 characters an accepted name may have, so typing replaces the
  // whole name.
  field->setSelection(0, 100);
  field->setAutoSize(rt::AutoSize::None);
  // A name is one line: Enter sends it instead of breaking it.
  field->setMultiline(false);
}

void Score::send() {
  auto content = _window && _window->_window ? _window->_window->child<rt::MovieClip>("_content") : nullptr;
  auto field = content ? content->child<rt::TextField>("_bodyTXT") : nullptr;
  const std::string t = field ? field->text() : _name;
  const bool blank = t.empty() || t == " " || t == "  " || t == "   ";
  // A comma would split the name in two when the local table is read back.
  const bool refused = t == _book->text("_yourName") || blank || rt::utf8::length(t) > int(MAX_NAME_LENGTH) ||
                       t.find(',') != std::string::npos;
  // _name stays untouched on refusal, so the reopened dialog shows the earlier name and not the
  // rejected text. Twenty characters pass, twenty-one do not.
  if (refused) {
    listenKeys(false);
    listenTicks(false);
    openDialog("nameerror", _book->text("_error"), _book->text("_nameError"), {}, true);
    return;
  }
  listenKeys(false);
  listenTicks(false);
  // _name must be set before recording, because pushScore() and recordLocal() both read it. A
  // changed name is sent to the server for local tables too, and its answer is not awaited.
  if (t != _name) {
    _name = t;
    NetUtils::executeScript(settingsOf(*this)._parentURL.value_or("") + NAME_SCRIPT, {{"u", _name}});
  }
  const std::string type = _settings->_type.value_or("");
  if (type == "global") {
    pushScore();
  } else if (type == "local") {
    recordLocal();
  } else {
    rt::trace("Error: Score - Highscores table type not set (local/global)");
  }
}

void Score::pushScore() {
  openDialog("record", _book->text("_recordingScore"), _book->text("_pleaseWait"), {});
  KitSettings& s = settingsOf(*this);
  const std::string gameID = s._gameID.value_or(""), score = scoreText(_score);
  // The digest joins its parts without separators, in this order, and uses the same score string
  // as the "score" field; formatting the number separately for each could make the two disagree.
  rt::UrlVariables vars{{"name", _name},     {"type", "score"},
                        {"score", score},    {"gameid", gameID},
                        {"command", "push"}, {"check", MD5::hash(gameID + score + PUSS + "score" + _name)}};
  auto push = NetUtils::executeScript(s._parentURL.value_or("") + SCORE_SCRIPT, vars);
  // The answer opens its dialog even when "record" was closed meanwhile.
  std::weak_ptr<Score> weak = std::static_pointer_cast<Score>(shared_from_this());
  push->onComplete = [weak](const rt::UrlVariables& answer) {
    auto self = weak.lock();
    if (!self) return;
    auto error = answer.get("_error");
    // A missing error field counts as success, just like "0" and "0;".
    if (!error || *error == "0" || *error == "0;") {
      WindowButton view;
      view._label = self->_book->text("_viewScores");
      view._function = [weak](rt::Event*) {
        if (auto me = weak.lock()) Score::viewScores(*me);
      };
      self->openDialog("scorerecorded", self->_book->text("_success"), self->_book->text("_scoreRecordedMessage"),
                       {view});
    } else {
      // The error text comes from the server and goes into an HTML body, so it is escaped; the
      // line break is added afterwards to stay markup.
      self->openDialog("error", self->_book->text("_error"),
                       escapeForBody(*error) + "<br>" + self->_book->text("_pleaseReportError"), {});
    }
  };
  push->onIOError = [weak](const std::string& why) {
    auto self = weak.lock();
    if (!self) return;
    rt::trace("Score:", why);
    self->openDialog("ioerror", self->_book->text("_error"),
                     self->_book->text("IOErrorMessage") + "<br>" + self->_book->text("_pleaseReportError"), {});
  };
}

void Score::recordLocal() {
  const std::string record = tableRecord(*this);
  std::vector<std::pair<std::string, std::string>> entries;
  if (auto text = SaveUtils::loadData(record)) {
    auto fields = MiscUtils::splitList(*text);
    // The record is one flat list of name, score, name, score, so ten entries make 20 fields. With
    // any other count nothing is read, and the table starts over with ten anonymous zeros.
    if (fields.size() == 2 * TABLE_SIZE)
      for (size_t i = 0; i < TABLE_SIZE; ++i) entries.emplace_back(fields[2 * i], fields[2 * i + 1]);
  }
  if (entries.size() != TABLE_SIZE) entries.assign(TABLE_SIZE, {_book->text("_anonymous"), "0"});

  const std::string score = scoreText(_score);
  // The new score goes before the first strictly lower one, so ties stay below older entries: 30
  // added to 50, 30, 10 lands third. Dropping the last entry keeps the size at ten. A score of 0
  // never enters a table of zeros.
  for (size_t i = 0; i < entries.size(); ++i)
    if (wholePart(entries[i].second) < _score) {
      entries.insert(entries.begin() + long(i), {_name, score});
      entries.pop_back();
      break;
    }

  std::string body;
  std::vector<size_t> highlighted;
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string line =
        std::to_string(i + 1) + ". " + escapeForBody(entries[i].first) + " " + escapeForBody(entries[i].second);
    // Rows are matched by name and score text, not by the insertion place, so an older identical
    // result is highlighted as well.
    if (entries[i].first == _name && entries[i].second == score) {
      line = "<font color='#ffffff'>" + line + "</font>";
      highlighted.push_back(i);
    }
    body += (i ? "<br>" : "") + line;
  }

  std::weak_ptr<Score> weak = std::static_pointer_cast<Score>(shared_from_this());
  WindowButton mainMenu, more;
  mainMenu._label = _book->text("_mainMenu");
  mainMenu._closeWindow = true;
  mainMenu._function = [weak](rt::Event*) {
    if (auto self = weak.lock()) self->closeAction();
  };
  more._label = _book->text("_playMoreGames");
  more._function = [weak](rt::Event*) {
    if (auto self = weak.lock()) Tracker::addClick("highscores", settingsOf(*self));
  };
  openDialog("localscores", _book->text("_highscores"), body, {mainMenu, more});

  auto content = _window && _window->_window ? _window->_window->child<rt::MovieClip>("_content") : nullptr;
  auto field = content ? content->child<rt::TextField>("_bodyTXT") : nullptr;
  if (content && field) {
    // The dialog must be open by now, since its text field supplies the measure. Ten rows share
    // the height: 204 pixels give 20 per row, and row index 3 gets its bar 62 below the field's
    // top.
    const double lineHeight = std::floor(field->height() / 10 + 0.5);
    for (size_t i : highlighted) {
      auto bar = rt::Shape::create();
      bar->setName("_bar" + std::to_string(i));
      bar->graphics().beginFill(0x000000, 0.5);
      bar->graphics().drawRect(0, 0, field->width(), lineHeight);
      bar->graphics().endFill();
      bar->setPosition(field->x(), field->y() + lineHeight * double(i) + 2);
      // Index 0 puts the bar behind the text.
      content->addChildAt(bar, 0);
    }
  }

  // Writes the same flat list that is read above. A comma inside a name would make 21 fields, and
  // the next reading would discard the whole table.
  std::string saved;
  for (size_t i = 0; i < entries.size(); ++i) saved += (i ? "," : "") + entries[i].first + "," + entries[i].second;
  SaveUtils::saveData(record, saved);
}
