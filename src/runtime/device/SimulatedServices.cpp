/*
 * Acts out a phone's services: score reports, a rating prompt, alerts, saved pictures, logged
 * events and opened addresses. simulatedServices builds the set from the device profile, whose OS
 * name decides what is supported. Reports change state at once and queue their event on a
 * TickTasks member, so listeners run after the requesting call; sign-in settles its state inside
 * the queued task instead. Sign-in needs create first, and reports are accepted only after it has
 * succeeded.
 */
#include "runtime/device/SimulatedServices.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "runtime/device/Device.h"
#include "runtime/device/StoredNotifications.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"
#include "runtime/media/WholeFile.h"
#include "runtime/render/PngEncode.h"
#include "runtime/store/RecordStore.h"

namespace rt {

namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Matches "ip" anywhere in the OS name, ignoring case. isAndroid tests this first, so a name that
// also contains "linux" still counts as iOS and the two are never both true.
bool isIos(const DeviceProfile& p) { return lower(p.os).find("ip") != std::string::npos; }
bool isAndroid(const DeviceProfile& p) { return !isIos(p) && lower(p.os).find("linux") != std::string::npos; }

}  // namespace

// --- Game Center ---------------------------------------------------------------------------

void SimulatedGameCenter::create(const std::shared_ptr<Stage>&) {
  if (!_ios) throw ExtensionError("Game Center exists only on iOS");
  _created = true;
}

// The task owns a copy of the event, since the caller's one is gone by the time it runs.
void SimulatedGameCenter::answer(GameCenterEvent e) {
  _answers.later([this, e]() mutable { invokeListeners(e); });
}

// Before create the request is dropped without an event. The planned failure is read when the task
// runs, so one set after this call still counts, and it is used up: the following sign-in
// succeeds. A failed attempt also signs out a player who was signed in.
void SimulatedGameCenter::authenticateLocalPlayer() {
  if (!_created) return;
  _answers.later([this] {
    GameCenterEvent e(_signInFailure ? GameCenterEventType::AUTH_FAILED : GameCenterEventType::AUTH_SUCCEEDED);
    if (_signInFailure) {
      e.message = *_signInFailure;
      e.errorID = 2;
    }
    _signedIn = !_signInFailure;
    _signInFailure.reset();
    invokeListeners(e);
  });
}

void SimulatedGameCenter::reportScore(int64_t score, const std::string& category) {
  GameCenterEvent e(GameCenterEventType::SCORE_REPORT_SUCCEEDED);
  e.score = score;
  e.category = category;
  // The event starts as a success and is rewritten on failure. Sign-in is judged now, not when the
  // answer arrives, and a missing sign-in (6) takes precedence over an empty category (5).
  if (!_signedIn || category.empty()) {
    e.type = GameCenterEventType::SCORE_REPORT_FAILED;
    e.message = _signedIn ? "no such leaderboard" : "the player is not signed in";
    e.errorID = _signedIn ? 5 : 6;
  } else {
    _scores.push_back({category, score});
  }
  answer(e);
}

void SimulatedGameCenter::reportAchievement(const std::string& id, double percent) {
  GameCenterEvent e(GameCenterEventType::ACHIEVEMENT_REPORT_SUCCEEDED);
  e.achievementID = id;
  if (!_signedIn || id.empty()) {
    e.type = GameCenterEventType::ACHIEVEMENT_REPORT_FAILED;
    e.message = _signedIn ? "no such achievement" : "the player is not signed in";
    e.errorID = _signedIn ? 5 : 6;
  } else {
    // A repeated id replaces its earlier entry and moves to the end, even if the new percentage is
    // lower. The fraction is cut off, so 99.9 is kept as 99.
    std::erase_if(_achievements, [&](const GameCenterReport& r) { return r.id == id; });
    _achievements.push_back({id, static_cast<int64_t>(percent)});
  }
  answer(e);
}

void SimulatedGameCenter::showView(const char* opened, const char* closed) {
  // The simulated view closes on the tick after it opened.
  answer(GameCenterEvent(opened));
  // The close is queued from inside a task that runs after the opening answer was queued; calling
  // answer directly here would put both events on the same tick.
  _answers.later([this, closed] { answer(GameCenterEvent(closed)); });
}

void SimulatedGameCenter::showLeaderboard(const std::string&) {
  showView(GameCenterEventType::LEADERBOARD_VIEW_OPENED, GameCenterEventType::LEADERBOARD_VIEW_CLOSED);
}

void SimulatedGameCenter::showAchievements() {
  // Thrown before anything is queued, so no view events follow. Unlike the sign-in failure it
  // stays set, and later calls throw as well.
  if (_viewError) throw *_viewError;
  showView(GameCenterEventType::ACHIEVEMENTS_VIEW_OPENED, GameCenterEventType::ACHIEVEMENTS_VIEW_CLOSED);
}

void SimulatedGameCenter::resetAchievements() {
  GameCenterEvent e(GameCenterEventType::RESET_SUCCEEDED);
  if (!_signedIn) {
    e.type = GameCenterEventType::RESET_FAILED;
    e.message = "the player is not signed in";
  }
  // Only achievements are cleared, and at once; reported scores stay. Without a sign-in nothing
  // changes.
  if (_signedIn) _achievements.clear();
  answer(e);
}

// --- rating prompt -------------------------------------------------------------------------

std::string SimulatedRatingPrompt::state() const {
  if (!_initialised) return "uninitialised";
  return _prompted ? "prompted" : "counting";
}

// With a threshold of 5 and 3 uses, 2 remain. The clamp matters when the threshold is set below
// the uses already counted, or left at 0.
int SimulatedRatingPrompt::eventsUntilPrompt() const { return _prompted ? 0 : std::max(0, _threshold - _uses); }

void SimulatedRatingPrompt::applicationLaunched() {
  // Launches count even before init. With a threshold of 3, the first two return below, the third
  // prompts, and later ones are stopped by _prompted. A threshold of 0 or less prompts only in
  // debug mode.
  ++_uses;
  // Debug mode prompts at every launch; otherwise once, when the uses reach the count.
  if (!_debug && (_prompted || _threshold <= 0 || _uses < _threshold)) return;
  _prompted = true;
  _answers.later([this] {
    Event e(RatingEventType::DIALOG_DISPLAYED);
    invokeListeners(e);
  });
}

// --- alert ---------------------------------------------------------------------------------

namespace {

// The banner placeholder's warning colours, so nobody takes the box for the game's artwork.
constexpr uint32_t FILL = 0xFFD600, INK = 0x000000, KEY = 0xFFFFFF;

std::shared_ptr<TextField> label(const std::string& text, double size, double x, double y, double w, double h) {
  auto t = TextField::create();
  TextFormat f;
  f.size = size;
  f.bold = true;
  f.color = INK;
  f.align = TextAlign::Center;
  t->setDefaultTextFormat(f);
  t->setSelectable(false);
  // Labels ignore the mouse so that a click on the text goes to the box, which carries the
  // listener.
  t->setMouseEnabled(false);
  t->setWordWrap(true);
  t->setMultiline(true);
  t->setBoxSize(w, h);
  t->setPosition(x, y);
  t->setText(text);
  return t;
}

}  // namespace

// Boxes still open have listeners that capture this object, so they must leave the stage before it
// is gone.
SimulatedAlert::~SimulatedAlert() {
  for (auto& box : _boxes)
    if (auto parent = box->parent()) parent->removeChild(box);
}

void SimulatedAlert::showAlertDialog(int id, const std::string& title, const std::string& message,
                                     const std::string& buttonLabel) {
  // The serial tells alerts apart where ids may repeat. The alert is recorded before the stage
  // check, so lastAlert reports it even when no box can be drawn; in that case no closing event
  // follows.
  const int serial = ++_serial;
  _last = Alert{id, title, message, buttonLabel};
  auto stage = _device.stage();
  if (!stage) {
    trace("Simulated alert (no stage):", title, message);
    return;
  }
  constexpr double W = 360, H = 170;
  auto box = Sprite::create();
  box->setName(NAME);
  box->setPosition((stage->stageWidth() - W) / 2, (stage->stageHeight() - H) / 2);
  Graphics& g = box->graphics();
  g.lineStyle(3, INK);
  g.beginFill(FILL);
  g.drawRect(0, 0, W, H);
  g.endFill();
  g.beginFill(KEY);
  g.drawRect(W / 2 - 60, H - 52, 120, 38);
  g.endFill();
  box->addChild(label("SIMULATED ALERT", 11, 10, 8, W - 20, 18));
  box->addChild(label(title, 18, 16, 30, W - 32, 52));
  box->addChild(label(message, 13, 16, 84, W - 32, 30));
  box->addChild(label(buttonLabel, 18, W / 2 - 60, H - 46, 120, 28));
  box->setButtonMode(true);
  // Its one button closes it; a click anywhere on the box counts, as the box is only a stand-in.
  std::weak_ptr<Sprite> weak = box;
  // The box stores this listener, so capturing a shared pointer to the box would keep it alive
  // forever. The locked copy holds it through close, which drops the other references while the
  // listener is still running.
  box->addEventListener(EventType::CLICK, [this, serial, id, buttonLabel, weak](Event&) {
    if (auto b = weak.lock()) close(serial, id, buttonLabel, b);
  });
  _boxes.push_back(box);
  stage->addChild(box);
}

void SimulatedAlert::close(int serial, int id, const std::string& button, const std::shared_ptr<Sprite>& box) {
  if (auto parent = box->parent()) parent->removeChild(box);
  std::erase(_boxes, box);
  // Closing an older box while a newer alert is the last one leaves _last alone, but the closing
  // event below is still sent with the older id.
  if (serial == _serial && _last) {
    _last->open = false;
    _last->button = button;
  }
  _answers.later([this, id, button] {
    AlertEvent e(AlertEventType::CLOSED);
    e.id = id;
    e.button = button;
    invokeListeners(e);
  });
}

// --- camera roll ---------------------------------------------------------------------------

std::filesystem::path cameraRollFolder(const std::string& profileName) {
  return RecordStore::defaultFolder() / "camera-roll" / profileName;
}

void FolderCameraRoll::addBitmapData(const BitmapData& picture) {
  if (!_folder) throw std::runtime_error("this device has no camera roll");
  const std::vector<uint8_t> bytes = encodePng(picture);
  std::filesystem::create_directories(*_folder);
  std::string temp;
  // The temporary file lies in the target folder because a hard link cannot cross file systems. An
  // empty error text means success.
  if (auto error = tempFileBeside((*_folder / "IMG.png").string(), temp); !error.empty())
    throw std::runtime_error("camera roll " + _folder->string() + ": " + error);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one check after the
    // flush catches those too.
    if (!out.flush()) {
      std::remove(temp.c_str());
      throw std::runtime_error("camera roll: cannot write " + temp);
    }
  }
  // A hard link takes the first free name and fails on a taken one, so nothing is overwritten,
  // also when another program adds a picture at the same moment.
  for (int n = 1;; ++n) {
    char name[32];
    // Numbers are padded to four digits but not limited to them: 7 gives IMG_0007.png and 10000
    // gives IMG_10000.png.
    std::snprintf(name, sizeof name, "IMG_%04d.png", n);
    if (::link(temp.c_str(), (*_folder / name).c_str()) == 0) {
      // This removes only the temporary name; the picture's data lives on under the new link.
      std::remove(temp.c_str());
      _pictures.push_back(name);
      trace("Camera roll: saved", (*_folder / name).string());
      return;
    }
    // Only a taken name moves on to the next number; another error would repeat forever. Its text
    // is saved first because remove may change errno.
    if (errno != EEXIST) {
      const std::string why = std::strerror(errno);
      std::remove(temp.c_str());
      throw std::runtime_error("camera roll: cannot add " + (*_folder / name).string() + ": " + why);
    }
  }
}

// --- analytics and browser -----------------------------------------------------------------

void SimulatedFlurry::logEvent(const std::string& name, const Parameters& parameters) {
  std::string line = "logEvent " + name;
  for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
  _logged.push_back(line);
}

void SimulatedBrowser::navigateToURL(const std::string& address) {
  _opened.push_back(address);
  trace("Simulated browser opens", address);
}

DeviceServices simulatedServices(Device& device) {
  const DeviceProfile& p = device.profile();
  const bool phone = isIos(p) || isAndroid(p);
  std::optional<std::filesystem::path> roll;
  if (phone) {
    // Without a data directory the phone still starts: the roll stays empty, reports no support
    // and throws when given a picture.
    try {
      roll = cameraRollFolder(p.name);
    } catch (const StoreError& e) {
      trace("Camera roll:", e.what());
    }
  }
  DeviceServices s;
  s.gameCenter = std::make_unique<SimulatedGameCenter>(isIos(p));
  s.ratingPrompt = std::make_unique<SimulatedRatingPrompt>(phone);
  // The profile name is part of the record name, so differently named phones keep separate
  // schedules.
  s.notifications = std::make_unique<StoredNotifications>("notifications-" + p.name);
  s.alert = std::make_unique<SimulatedAlert>(device);
  s.cameraRoll = std::make_unique<FolderCameraRoll>(roll);
  s.flurry = std::make_unique<SimulatedFlurry>();
  s.browser = std::make_unique<SimulatedBrowser>();
  return s;
}

}  // namespace rt
