#pragma once
// The phone layer: device detection, the advertising banner through the device's native
// extensions, the full-screen set-up, screen positions, the overlay that asks for a tap to
// close the ad, the status line, the direction pad, and the device services (Game Center,
// store pages, the rating prompt, the daily notification, the alert box, the camera roll,
// analytics). One per runtime; it reaches the stage only through registerStage().
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Event.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class Sprite;
class Stage;
class TextField;
}  // namespace rt

class AneGlobal {
 public:
  static constexpr const char* TYPE_ADMOB = "TYPE_ADMOB";
  static constexpr const char* TYPE_ADSMOGO = "TYPE_ADSMOGO";
  static constexpr const char* TYPE_IAD = "TYPE_IAD";
  static constexpr const char* TYPE_BURSTLY = "TYPE_BURSTLY";
  static constexpr const char* TYPE_PLACEPLAY = "TYPE_PLACEPLAY";
  static constexpr const char* TYPE_ADER = "TYPE_ADER";
  static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  /// The debug-log line of a desktop, which takes the Android path.
  static constexpr const char* DESKTOP_MESSAGE = "you must be on windows++++++++++++set _isForAndroid = true;++";
  /// Instance name of the overlay and of the direction pad on the stage.
  static constexpr const char* OVERLAY_NAME = "admobBlock";
  static constexpr const char* ARROW_PAD_NAME = "ArrowPad";

  using Action = std::function<void()>;

  /// The current runtime's layer, made on first use.
  static AneGlobal& getIns();
  /// Throws std::logic_error "AneGlobal ins exists already" when the current runtime has one.
  AneGlobal();
  ~AneGlobal();
  AneGlobal(const AneGlobal&) = delete;
  AneGlobal& operator=(const AneGlobal&) = delete;

  /// The root's first act: the stage the layer works on (held weakly).
  void registerStage(const std::shared_ptr<rt::Stage>& stage);
  std::shared_ptr<rt::Stage> getStage() const { return _stage.lock(); }

  // --- platform ------------------------------------------------------------------------------
  /// Runs device detection, installs the application hooks, answers the flag.
  bool isForAndroid();
  void setIsForAndroid(bool v) { _isForAndroid = v; }
  /// The flag as last detected or set, without running detection.
  bool isForAndroidFlag() const { return _isForAndroid; }
  bool isIpad() const;
  bool testMode() const { return _testMode; }
  void setTestMode(bool v) { _testMode = v; }
  bool landscapeMode() const { return _landscapeMode; }
  /// Sets the orientation and makes it win over the measured one.
  void setLandscapeMode(bool v) { _landscapeMode = _landscapeModeOverride = v; }
  bool keepAwake() const { return _keepAwake; }
  void setKeepAwake(bool v) { _keepAwake = v; }
  bool isForAmazon = false, isForMainland = false, cnVersion = false;

  // --- banners -------------------------------------------------------------------------------
  void initAd(const std::string& adID = "", double ad_x = NaN, double ad_y = NaN);
  void showAd(bool showAdBlock = false, double ad_x = NaN, double ad_y = NaN, bool ad1stRun = true);
  void MoGoAds(bool showAdBlock = false, double ad_x = NaN, double ad_y = NaN, const std::string& market = "en",
               const std::string& iPhoneID = "", const std::string& iPadID = "");
  void showBannerAdTop();
  void showBannerAdBottom();
  void bannerVisibilityOn();
  void bannerVisibilityOff();
  void destroyBannerAd();
  void showInterstitital();
  void PlacePlayAd(const std::string& x = "center", const std::string& y = "bottom", const std::string& id = "");
  void BurstlyAd(const std::string& yourPublisherID = "", const std::string& yourZoneID = "1");
  void hideAd();
  void restoreAd(bool showAdBlock = false);

  // --- screen --------------------------------------------------------------------------------
  void setFullScreen();
  void setStageQuality(const std::string& quality = "low");
  void quJuchi();
  void yaoXiaolv();
  int getScreenWidth() const;
  int getScreenHeight() const;
  int setAdPosY(int y);
  int setToBottom();
  int setToRight();

  // --- status line ---------------------------------------------------------------------------
  /// Puts the status line on `container` (the stage when null).
  void createLogUI(const std::shared_ptr<rt::DisplayObjectContainer>& container = nullptr);
  void log(const std::string& msg);
  void logToTop();
  /// The status line's text: the last message.
  std::string status() const;

  // --- direction pad -------------------------------------------------------------------------
  void initArrowPad(double x = 0, double y = 0, double scale = 1, bool broadcast = false, Action ane_moveUp = {},
                    Action ane_moveDown = {}, Action ane_moveLeft = {}, Action ane_moveRight = {}, double alpha = 0.2,
                    bool multiTouchBoolean = true);
  void destroyArrowPad();
  /// Does nothing, as the layer always did.
  void execArrowPad(Action up, Action down, Action left, Action right);
  std::shared_ptr<rt::MovieClip> arrowPad() const { return _arrowPad; }

  // --- device services -----------------------------------------------------------------------
  /// Sets up Game Center with the two ids and asks the player to sign in.
  void initGameCenter(const std::string& leaderboardID = "", const std::string& achievementID = "");
  /// Reports `score` to the leaderboard (iOS); on the Android path only the log line.
  void reportScore(int64_t score);
  /// Reports the configured achievement as complete.
  void reportAchievement();
  void showLeaderboard();
  void showAchievements();
  void resetAchievements();
  /// The badge (artwork GamecenterMc at 80 %), made on the first call; hidden on the Android
  /// path. A click opens the leaderboard. The caller places it.
  std::shared_ptr<rt::MovieClip> getGamecenterBadge();
  /// Opens the publisher's developer page on Google Play (Android: `arg` is the developer
  /// name) or its artist page on the App Store (iOS; `backdoor`: the second account's).
  void moreGames(const std::string& arg = DEVELOPER_NAME, bool backdoor = false);
  /// Opens the US App Store's page of the app whose numeric id is `arg`; any other text opens nothing.
  void getApp(const std::string& arg);
  /// Sets up the store's rating prompt for the application `arg`.
  void rateApp(const std::string& arg);
  /// Schedules the one daily notification with the title `txt`, replacing the earlier one.
  void sendLocalNotification(const std::string& txt);
  /// Shows an alert titled `txt` with one button "OK"; returns at once.
  void invokeDialog(const std::string& txt);
  /// Saves a picture of the whole stage on white to the camera roll, then says so in an alert.
  void SaveImageToCameraRoll(rt::Event* event = nullptr);
  /// The save-picture button (artwork SaveImageBtn), made and wired on the first call.
  std::shared_ptr<rt::MovieClip> getSaveImgBtn();
  /// Makes a click on `btn` save the picture; wiring it twice wires it once.
  void enableSaveImage(const std::shared_ptr<rt::DisplayObject>& btn);
  /// Starts the analytics session with the application key `id`.
  void initFlurry(const std::string& id);
  /// The system language, every Chinese variant as "zh".
  std::string getSysLang() const;

  /// The publisher's developer name on Google Play (a setting of the build).
  static const char* const DEVELOPER_NAME;
  /// Artwork class names of the badge and the save button.
  static constexpr const char* GAMECENTER_MC = "GamecenterMc";
  static constexpr const char* SAVE_IMAGE_BTN = "SaveImageBtn";
  static constexpr int NOTIFICATION_ID = 1234;

  // --- state (read by tests and the tree dump) -----------------------------------------------
  const std::string& devicetype() const { return _devicetype; }
  const std::string& adPlatform() const { return Ad_platform; }
  int adWidth() const { return _adWidth; }
  int adHeight() const { return _adHeight; }
  double screenDensity() const { return _screenDensity; }
  double screenW() const { return _screenW; }
  double screenH() const { return _screenH; }
  bool overlayShown() const;
  std::shared_ptr<rt::Sprite> overlay() const { return admobBlock; }
  bool adBlockAsked() const { return _showAdBlock; }
  const std::string& leaderboardID() const { return leaderboard_id; }
  const std::string& achievementID() const { return achievement_id; }

  /// The unit id, keys and ids used when none is given (settings of the build).
  static const char* defaultAdmobId(bool android);

 private:
  void detectDevice();
  void processIosScreen();
  void iosDefaultPosition(double& x, double& y) const;
  void centreOnScreen(double& x, double& y) const;
  void showAdmobBlock();
  void onOverlayClick(rt::Event& e);
  void onAdReceived(rt::Event& e);
  void onIgnoredAdEvent(rt::Event& e);
  void onMediationEvent(rt::Event& e);
  void setUpIAd();
  bool gameCenterSignedIn();
  void onGameCenterEvent(rt::Event& e);
  void onRatingEvent(rt::Event& e);
  void onNotificationDisplayed(rt::Event& e);
  void onNotificationSelected(rt::Event& e);
  void onDialogClosed(rt::Event& e);
  void onBadgeClick(rt::Event& e);
  void onSaveImageClick(rt::Event& e);
  void openStorePage(const std::string& address);

  std::weak_ptr<rt::Stage> _stage;
  bool _isForAndroid = true;
  std::string _devicetype;
  std::string Ad_platform;
  int _adWidth = 0, _adHeight = 0;
  double _screenDensity = 1;
  bool _testMode = false, _landscapeMode = false, _landscapeModeOverride = false;
  double _screenW = 0, _screenH = 0;
  bool _showAdBlock = false, _ad1stRun = true, init_iAd_done = false, _iAdReady = false;
  bool _keepAwake = false, yaoXiaolvBoolean = false, _createLogUIBoolean = false;
  std::string _adID;
  std::shared_ptr<rt::Sprite> admobBlock;
  std::shared_ptr<rt::TextField> tf;
  std::shared_ptr<rt::TextField> txtStatus;
  std::shared_ptr<rt::MovieClip> _arrowPad;
  bool _arrowPadTouch = true;
  std::string leaderboard_id, achievement_id;
  bool _gameCenterReady = false;
  std::shared_ptr<rt::MovieClip> gamecenterMc, saveImgBtn;
  std::vector<std::weak_ptr<rt::DisplayObject>> _saveButtons;
  bool sendLocalNotification_runOnce = false, invokeDialog_runOnce = false;
};
