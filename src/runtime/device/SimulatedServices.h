#pragma once
// The device services of a simulated phone: each keeps the state a phone's service keeps and
// answers with its events on the next tick. Game Center exists on the iOS profiles; the rating
// prompt and the camera roll on the Android and iOS ones. The camera roll is a folder of the
// profile under the user's data directory; the alert is a marked placeholder box on the
// device's stage that a click closes; the browser only notes the addresses it was given.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/device/DeviceServices.h"
#include "runtime/device/TickTasks.h"

namespace rt {

class Device;
class Sprite;

class SimulatedGameCenter : public GameCenterExtension {
 public:
  explicit SimulatedGameCenter(bool ios) : _ios(ios) {}
  bool isSupported() const override { return _ios; }
  void create(const std::shared_ptr<Stage>& stage) override;
  bool isAvailable() const override { return _ios; }
  void authenticateLocalPlayer() override;
  bool isAuthenticated() const override { return _signedIn; }
  std::string playerAlias() const override { return _signedIn ? ALIAS : ""; }
  std::string playerID() const override { return _signedIn ? PLAYER_ID : ""; }
  bool playerUnderAge() const override { return false; }
  void reportScore(int64_t score, const std::string& category) override;
  void reportAchievement(const std::string& id, double percent) override;
  void showLeaderboard(const std::string& category) override;
  void showAchievements() override;
  void resetAchievements() override;
  std::vector<GameCenterReport> scores() const override { return _scores; }
  std::vector<GameCenterReport> achievements() const override { return _achievements; }

  static constexpr const char* ALIAS = "Player";
  static constexpr const char* PLAYER_ID = "G:1000000001";
  /// When set, the next sign-in fails with this message.
  std::optional<std::string> _signInFailure;
  /// When set, the achievements view does not open and throws this.
  std::optional<ExtensionError> _viewError;

 private:
  void answer(GameCenterEvent e);
  void showView(const char* opened, const char* closed);
  bool _ios, _created = false, _signedIn = false;
  std::vector<GameCenterReport> _scores, _achievements;
  TickTasks _answers;
};

class SimulatedRatingPrompt : public RatingPromptExtension {
 public:
  explicit SimulatedRatingPrompt(bool supported) : _supported(supported) {}
  void init() override { _initialised = true; }
  bool isSupported() const override { return _supported; }
  std::string version() const override { return "1.0 (simulated)"; }
  std::string state() const override;
  void setSignificantEventsUntilPrompt(int events) override { _threshold = events; }
  void setApplicationID(const std::string& id) override { _applicationID = id; }
  void setDebugMode(bool on) override { _debug = on; }
  void applicationLaunched() override;
  std::string applicationID() const override { return _applicationID; }
  int eventsUntilPrompt() const override;
  bool debugMode() const { return _debug; }

 private:
  bool _supported, _initialised = false, _debug = false, _prompted = false;
  int _threshold = 0, _uses = 0;
  std::string _applicationID;
  TickTasks _answers;
};

class SimulatedAlert : public AlertExtension {
 public:
  explicit SimulatedAlert(Device& device) : _device(device) {}
  ~SimulatedAlert() override;
  void init() override {}
  bool isSupported() const override { return true; }
  std::string version() const override { return "1.0 (simulated)"; }
  void showAlertDialog(int id, const std::string& title, const std::string& message,
                       const std::string& buttonLabel) override;
  std::optional<Alert> lastAlert() const override { return _last; }

  /// Instance name of the placeholder box on the stage.
  static constexpr const char* NAME = "_simulatedAlert";

 private:
  void close(int serial, int id, const std::string& button, const std::shared_ptr<Sprite>& box);
  Device& _device;
  std::optional<Alert> _last;
  int _serial = 0;
  std::vector<std::shared_ptr<Sprite>> _boxes;
  TickTasks _answers;
};

/// Pictures go into `folder` as IMG_0001.png, IMG_0002.png, ...: the first name free, so
/// none is ever overwritten.
class FolderCameraRoll : public CameraRoll {
 public:
  /// A camera roll in `folder` (made on the first picture); none for a device without one.
  explicit FolderCameraRoll(std::optional<std::filesystem::path> folder) : _folder(std::move(folder)) {}
  bool supportsAddBitmapData() const override { return _folder.has_value(); }
  void addBitmapData(const BitmapData& picture) override;
  std::vector<std::string> pictures() const override { return _pictures; }
  const std::optional<std::filesystem::path>& folder() const { return _folder; }

 private:
  std::optional<std::filesystem::path> _folder;
  std::vector<std::string> _pictures;
};

class SimulatedFlurry : public FlurryExtension {
 public:
  void startSession(const std::string& key) override { _logged.push_back("startSession " + key); }
  void logEvent(const std::string& name, const Parameters& parameters) override;
  void startTimedEvent(const std::string& name) override { _logged.push_back("startTimedEvent " + name); }
  void endTimedEvent(const std::string& name) override { _logged.push_back("endTimedEvent " + name); }
  void logError(const std::string& id, const std::string& message) override {
    _logged.push_back("logError " + id + ": " + message);
  }
  std::vector<std::string> logged() const override { return _logged; }

 private:
  std::vector<std::string> _logged;
};

class SimulatedBrowser : public Browser {
 public:
  void navigateToURL(const std::string& address) override;
  std::vector<std::string> opened() const override { return _opened; }

 private:
  std::vector<std::string> _opened;
};

/// The services of the simulated phone `device` (its profile and stage).
DeviceServices simulatedServices(Device& device);

/// The camera roll folder of the simulated phone `profileName`: camera-roll/NAME in the
/// folder of the local store. Throws StoreError when the user has no data directory.
std::filesystem::path cameraRollFolder(const std::string& profileName);

}  // namespace rt
