#pragma once
// The phone platforms' device services as the phone layer uses them: Game Center, the store's
// rating prompt, local notifications, the native alert box, the camera roll, Flurry analytics
// and the system browser; exactly these operations and events. Events arrive between ticks,
// never inside the call that causes them. Each service has a desktop backend (what a desktop
// has: a real alert dialog and browser, notifications kept in the local store, the rest not
// supported) and a simulated-phone backend that keeps the state the layer relies on.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/Event.h"

namespace rt {

class BitmapData;
class Stage;

/// What an extension throws: its message, the error's name and its id.
class ExtensionError : public std::runtime_error {
 public:
  ExtensionError(const std::string& message, std::string name = "Error", int errorID = 0)
      : std::runtime_error(message), _name(std::move(name)), _errorID(errorID) {}
  const std::string& name() const { return _name; }
  int errorID() const { return _errorID; }

 private:
  std::string _name;
  int _errorID;
};

// --- Game Center ---------------------------------------------------------------------------

namespace GameCenterEventType {
inline constexpr const char* AUTH_SUCCEEDED = "authSucceeded";
inline constexpr const char* AUTH_FAILED = "authFailed";
inline constexpr const char* ACHIEVEMENTS_VIEW_OPENED = "achievementsViewOpened";
inline constexpr const char* ACHIEVEMENTS_VIEW_CLOSED = "achievementsViewClosed";
inline constexpr const char* LEADERBOARD_VIEW_OPENED = "leaderboardViewOpened";
inline constexpr const char* LEADERBOARD_VIEW_CLOSED = "leaderboardViewClosed";
inline constexpr const char* ACHIEVEMENT_REPORT_SUCCEEDED = "achievementReportSucceeded";
inline constexpr const char* ACHIEVEMENT_REPORT_FAILED = "achievementReportFailed";
inline constexpr const char* SCORE_REPORT_SUCCEEDED = "scoreReportSucceeded";
inline constexpr const char* SCORE_REPORT_FAILED = "scoreReportFailed";
inline constexpr const char* RESET_SUCCEEDED = "achievementsResetSucceeded";
inline constexpr const char* RESET_FAILED = "achievementsResetFailed";
/// All twelve, in the order above.
inline constexpr const char* ALL[] = {AUTH_SUCCEEDED,
                                      AUTH_FAILED,
                                      ACHIEVEMENTS_VIEW_OPENED,
                                      ACHIEVEMENTS_VIEW_CLOSED,
                                      LEADERBOARD_VIEW_OPENED,
                                      LEADERBOARD_VIEW_CLOSED,
                                      ACHIEVEMENT_REPORT_SUCCEEDED,
                                      ACHIEVEMENT_REPORT_FAILED,
                                      SCORE_REPORT_SUCCEEDED,
                                      SCORE_REPORT_FAILED,
                                      RESET_SUCCEEDED,
                                      RESET_FAILED};
}  // namespace GameCenterEventType

/// A Game Center answer: failures carry a message and an error id, reports what they reported.
struct GameCenterEvent : Event {
  using Event::Event;
  std::string message;
  int errorID = 0;
  int64_t score = 0;
  std::string category, achievementID;
};

/// A score or an achievement as Game Center took it.
struct GameCenterReport {
  std::string id;  ///< the leaderboard (category) or the achievement
  int64_t value;   ///< the score, or the percent complete
  friend bool operator==(const GameCenterReport&, const GameCenterReport&) = default;
};

class GameCenterExtension : public EventDispatcher {
 public:
  virtual bool isSupported() const = 0;
  /// Throws ExtensionError when it cannot be made.
  virtual void create(const std::shared_ptr<Stage>& stage) = 0;
  /// This system version has Game Center.
  virtual bool isAvailable() const = 0;
  /// Asks the player to sign in; answered by AUTH_SUCCEEDED or AUTH_FAILED.
  virtual void authenticateLocalPlayer() = 0;
  virtual bool isAuthenticated() const = 0;
  virtual std::string playerAlias() const = 0;
  virtual std::string playerID() const = 0;
  virtual bool playerUnderAge() const = 0;
  virtual void reportScore(int64_t score, const std::string& category) = 0;
  virtual void reportAchievement(const std::string& id, double percent) = 0;
  virtual void showLeaderboard(const std::string& category) = 0;
  /// Throws ExtensionError when the view cannot open.
  virtual void showAchievements() = 0;
  virtual void resetAchievements() = 0;
  // What a reviewer or a test can see of it.
  virtual std::vector<GameCenterReport> scores() const = 0;
  virtual std::vector<GameCenterReport> achievements() const = 0;
};

// --- rating prompt -------------------------------------------------------------------------

namespace RatingEventType {
inline constexpr const char* DIALOG_DISPLAYED = "dialogDisplayed";
inline constexpr const char* DIALOG_CANCELLED = "dialogCancelled";
inline constexpr const char* RATE_CHOSEN = "rateChosen";
inline constexpr const char* LATER_CHOSEN = "laterChosen";
inline constexpr const char* DECLINE_CHOSEN = "declineChosen";
inline constexpr const char* ALL[] = {DIALOG_DISPLAYED, DIALOG_CANCELLED, RATE_CHOSEN, LATER_CHOSEN, DECLINE_CHOSEN};
}  // namespace RatingEventType

class RatingPromptExtension : public EventDispatcher {
 public:
  /// Throws ExtensionError when it cannot be set up.
  virtual void init() = 0;
  virtual bool isSupported() const = 0;
  virtual std::string version() const = 0;
  virtual std::string state() const = 0;
  virtual void setSignificantEventsUntilPrompt(int events) = 0;
  virtual void setApplicationID(const std::string& id) = 0;
  /// On: the prompt shows at every launch, whatever the count (for trying it out).
  virtual void setDebugMode(bool on) = 0;
  /// Counts a use; the prompt shows once the uses reach the count.
  virtual void applicationLaunched() = 0;
  // What a reviewer or a test can see of it.
  virtual std::string applicationID() const = 0;
  /// Uses still to come before the prompt shows; 0 once it showed or was never set.
  virtual int eventsUntilPrompt() const = 0;
};

// --- local notifications -------------------------------------------------------------------

namespace NotificationEventType {
inline constexpr const char* DISPLAYED = "notificationDisplayed";
inline constexpr const char* SELECTED = "notificationSelected";
}  // namespace NotificationEventType

/// One scheduled notification.
struct Notification {
  int id = 0;
  std::string title, body;
  int64_t firstAt = 0;      ///< seconds since the epoch of its first showing
  int64_t repeatEvery = 0;  ///< seconds between showings; 0 shows it once
  std::string icon;
  friend bool operator==(const Notification&, const Notification&) = default;
};

/// A selected notification: its id; its data in Event::data.
struct NotificationEvent : Event {
  using Event::Event;
  int id = 0;
};

class NotificationExtension : public EventDispatcher {
 public:
  /// Reads the schedule that earlier runs left. Throws ExtensionError when it cannot be set up.
  virtual void init() = 0;
  virtual void cancelAll() = 0;
  virtual void setBadgeNumber(int n) = 0;
  /// Schedules `n` under `id`, replacing one of the same id.
  virtual void notify(int id, const Notification& n) = 0;
  virtual void cancel(int id) = 0;
  // What a reviewer or a test can see of it.
  virtual bool initialised() const = 0;
  virtual std::vector<Notification> scheduled() const = 0;
  virtual int badgeNumber() const = 0;
};

// --- alert box -----------------------------------------------------------------------------

namespace AlertEventType {
inline constexpr const char* CLOSED = "dialogClosed";
}

/// A closed alert: its id and the button that closed it ("" when it was dismissed otherwise).
struct AlertEvent : Event {
  using Event::Event;
  int id = 0;
  std::string button;
};

/// An alert as it was asked for, and how it ended.
struct Alert {
  int id = 0;
  std::string title, message, buttonLabel;
  bool open = true;
  std::string button;  ///< the button that closed it, once closed
};

class AlertExtension : public EventDispatcher {
 public:
  /// Throws ExtensionError when it cannot be set up.
  virtual void init() = 0;
  virtual bool isSupported() const = 0;
  virtual std::string version() const = 0;
  /// Shows the alert and returns at once; CLOSED follows when the user closes it.
  virtual void showAlertDialog(int id, const std::string& title, const std::string& message,
                               const std::string& buttonLabel) = 0;
  /// The last alert shown, none before one.
  virtual std::optional<Alert> lastAlert() const = 0;
};

// --- camera roll ---------------------------------------------------------------------------

class CameraRoll {
 public:
  virtual ~CameraRoll() = default;
  /// The device can add pictures to its camera roll.
  virtual bool supportsAddBitmapData() const = 0;
  /// Adds a copy of `picture`. Throws std::runtime_error naming what failed.
  virtual void addBitmapData(const BitmapData& picture) = 0;
  /// File names of the pictures this run added, in order.
  virtual std::vector<std::string> pictures() const = 0;
};

// --- analytics -----------------------------------------------------------------------------

class FlurryExtension {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  virtual ~FlurryExtension() = default;
  virtual void startSession(const std::string& key) = 0;
  virtual void logEvent(const std::string& name, const Parameters& parameters = {}) = 0;
  virtual void startTimedEvent(const std::string& name) = 0;
  virtual void endTimedEvent(const std::string& name) = 0;
  virtual void logError(const std::string& id, const std::string& message) = 0;
  /// What was logged, a line a call ("logEvent Screen resolution width=800 ..."); none on a desktop.
  virtual std::vector<std::string> logged() const = 0;
};

// --- browser -------------------------------------------------------------------------------

class Browser {
 public:
  virtual ~Browser() = default;
  /// Opens `address` in a new window; only http and https addresses are opened.
  virtual void navigateToURL(const std::string& address) = 0;
  /// The addresses opened this run, in order.
  virtual std::vector<std::string> opened() const = 0;
};

/// The device services of one backend.
struct DeviceServices {
  std::unique_ptr<GameCenterExtension> gameCenter;
  std::unique_ptr<RatingPromptExtension> ratingPrompt;
  std::unique_ptr<NotificationExtension> notifications;
  std::unique_ptr<AlertExtension> alert;
  std::unique_ptr<CameraRoll> cameraRoll;
  std::unique_ptr<FlurryExtension> flurry;
  std::unique_ptr<Browser> browser;

  /// A desktop's: the alert through zenity (else the log), the browser through xdg-open, the
  /// notifications in the local store's record `notifications`, the rest not supported.
  static DeviceServices desktop();
};

}  // namespace rt
