// Desktop backends of the device services.
//
// Does: the alert is a real dialog (zenity --info, started with an argument list and followed
// every tick; without zenity, a line of the debug log), closed with its button; the browser
// opens http and https addresses with xdg-open (an argument list, in a session of its own, so
// the browser outlives the program); notifications are kept in the local store's record
// "notifications".
//
// Does not: Game Center, a rating prompt, a camera roll or analytics, which a desktop lacks:
// each says it is not supported (or accepts the calls and forgets them), as on a phone that
// lacks the service.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "runtime/device/DeviceServices.h"
#include "runtime/device/StoredNotifications.h"
#include "runtime/device/TickTasks.h"
#include "runtime/display/Trace.h"
#include "runtime/media/ChildProcess.h"

extern char** environ;

namespace rt {

namespace {

class DesktopGameCenter : public GameCenterExtension {
 public:
  bool isSupported() const override { return false; }
  void create(const std::shared_ptr<Stage>&) override { throw ExtensionError("Game Center exists only on iOS"); }
  bool isAvailable() const override { return false; }
  void authenticateLocalPlayer() override {}
  bool isAuthenticated() const override { return false; }
  std::string playerAlias() const override { return ""; }
  std::string playerID() const override { return ""; }
  bool playerUnderAge() const override { return false; }
  void reportScore(int64_t, const std::string&) override {}
  void reportAchievement(const std::string&, double) override {}
  void showLeaderboard(const std::string&) override {}
  void showAchievements() override {}
  void resetAchievements() override {}
  std::vector<GameCenterReport> scores() const override { return {}; }
  std::vector<GameCenterReport> achievements() const override { return {}; }
};

class DesktopRatingPrompt : public RatingPromptExtension {
 public:
  void init() override {}
  bool isSupported() const override { return false; }
  std::string version() const override { return "none"; }
  std::string state() const override { return "unsupported"; }
  void setSignificantEventsUntilPrompt(int) override {}
  void setApplicationID(const std::string&) override {}
  void setDebugMode(bool) override {}
  void applicationLaunched() override {}
  std::string applicationID() const override { return ""; }
  int eventsUntilPrompt() const override { return 0; }
};

class DesktopAlert : public AlertExtension {
 public:
  void init() override {}
  bool isSupported() const override { return true; }
  std::string version() const override { return ChildProcess::findProgram("zenity").empty() ? "debug log" : "zenity"; }

  void showAlertDialog(int id, const std::string& title, const std::string& message,
                       const std::string& buttonLabel) override {
    const int serial = ++_serial;
    _last = Alert{id, title, message, buttonLabel};
    std::shared_ptr<ChildProcess> child;
    if (std::string zenity = ChildProcess::findProgram("zenity"); !zenity.empty()) {
      try {
        // The dialog's own text is what a reader sees; an alert with no message shows its title there.
        // Markup off: a title is shown as written, never read as Pango markup.
        child = std::make_shared<ChildProcess>(
            zenity,
            std::vector<std::string>{"zenity", "--info", "--no-markup", "--title=" + title,
                                     "--text=" + (message.empty() ? title : message), "--ok-label=" + buttonLabel});
      } catch (const std::exception& e) {
        trace("Alert:", e.what());
      }
    }
    if (!child) {
      trace("Alert (no zenity on PATH):", title, message, "[" + buttonLabel + "]");
      _tasks.later([this, serial, id, buttonLabel] { closed(serial, id, buttonLabel); });
      return;
    }
    _tasks.untilDone([this, child, serial, id, buttonLabel] {
      if (!child->poll()) return false;
      // 0 is the button; closing the window or Escape ends it otherwise.
      closed(serial, id, child->exitCode() == 0 ? buttonLabel : "");
      return true;
    });
  }

  std::optional<Alert> lastAlert() const override { return _last; }

 private:
  void closed(int serial, int id, const std::string& button) {
    if (serial == _serial && _last) {
      _last->open = false;
      _last->button = button;
    }
    AlertEvent e(AlertEventType::CLOSED);
    e.id = id;
    e.button = button;
    invokeListeners(e);
  }

  std::optional<Alert> _last;
  int _serial = 0;
  TickTasks _tasks;
};

class DesktopCameraRoll : public CameraRoll {
 public:
  bool supportsAddBitmapData() const override { return false; }
  void addBitmapData(const BitmapData&) override { throw std::runtime_error("a desktop has no camera roll"); }
  std::vector<std::string> pictures() const override { return {}; }
};

class DesktopFlurry : public FlurryExtension {
 public:
  void startSession(const std::string&) override {}
  void logEvent(const std::string&, const Parameters&) override {}
  void startTimedEvent(const std::string&) override {}
  void endTimedEvent(const std::string&) override {}
  void logError(const std::string&, const std::string&) override {}
  std::vector<std::string> logged() const override { return {}; }
};

class DesktopBrowser : public Browser {
 public:
  void navigateToURL(const std::string& address) override {
    if (!address.starts_with("https://") && !address.starts_with("http://")) {
      trace("Browser: not an http or https address, not opened:", address);
      return;
    }
    _opened.push_back(address);
    const std::string xdg = ChildProcess::findProgram("xdg-open");
    if (xdg.empty()) {
      trace("Browser: no xdg-open on PATH; the page was not opened:", address);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: a browser it starts outlives the program and never hears its signals.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<std::string> args{"xdg-open", address};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, xdg.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      trace("Browser: cannot start", xdg + ":", std::strerror(rc));
      return;
    }
    // Collected once it ends, so no finished opener lingers while the program runs.
    _tasks.untilDone([pid] {
      int status = 0;
      return ::waitpid(pid, &status, WNOHANG) != 0;
    });
  }
  std::vector<std::string> opened() const override { return _opened; }

 private:
  std::vector<std::string> _opened;
  TickTasks _tasks;
};

}  // namespace

DeviceServices DeviceServices::desktop() {
  DeviceServices s;
  s.gameCenter = std::make_unique<DesktopGameCenter>();
  s.ratingPrompt = std::make_unique<DesktopRatingPrompt>();
  s.notifications = std::make_unique<StoredNotifications>("notifications");
  s.alert = std::make_unique<DesktopAlert>();
  s.cameraRoll = std::make_unique<DesktopCameraRoll>();
  s.flurry = std::make_unique<DesktopFlurry>();
  s.browser = std::make_unique<DesktopBrowser>();
  return s;
}

}  // namespace rt
