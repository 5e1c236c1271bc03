#pragma once
// The kit's achievement keeper: numbered achievements from the language book, unlocked for
// good in a checked record, a free data text per achievement in a second one, and the
// notification clip that slides in, rests and slides away with the sound "s_achievement".
#include <memory>
#include <string>
#include <vector>

#include "kit/components/AchievementOptions.h"
#include "runtime/display/MovieClip.h"

struct ButtonOptions;
struct WindowOptions;

/// The notification clip: the library symbol "Achievement" with its motion state.
class Achievement : public rt::MovieClip {
 public:
  /// "place", "wait" or "remove".
  std::string _status = "place";
  /// Pixels per frame, and per frame per frame.
  double _speed = 0, _accel = 0;
  /// Frames spent resting.
  unsigned _counter = 0;
  /// The options it was given (defaults filled in).
  std::shared_ptr<AchievementOptions> _settings;

  /// Runs the motion on every frame tick until the clip has left.
  void onStep(rt::Event& e);
};

/// What setupAchievementsShow returns: its button, and the window it opens on the root.
class AchievementsShow : public rt::MovieClip {
 public:
  /// Pixels the list moves per frame while an arrow is held.
  static constexpr double SCROLL_SPEED = 4;
  /// A row is a notification card LIST_WIDTH wide; the mask shows ROWS_SHOWN of them, a
  /// part of the next one hinting that the list scrolls.
  static constexpr double ROW_HEIGHT = 74, ROWS_SHOWN = 2.5, LIST_WIDTH = 300;

  /// The window while it is open, else null.
  std::shared_ptr<class Window> _window;
  /// The rows, one per achievement; moved by the scroll under the mask.
  std::shared_ptr<rt::Sprite> _achContainer;
  std::shared_ptr<rt::Sprite> _achMask;
  /// The two arrows ("_up", "_down").
  std::shared_ptr<rt::Sprite> _achScroll;
  /// -1 while the up arrow is held, 1 for the down arrow, 0 at rest.
  int _scrollDirection = 0;

  /// One frame of scrolling: the list moves SCROLL_SPEED pixels, never past either end.
  void _step(rt::Event& e);
  /// Builds the window with the list as it is in the records now.
  void openWindow();

  std::weak_ptr<rt::DisplayObjectContainer> _rootMC;
  std::shared_ptr<ButtonOptions> _buttonSettings;
  std::shared_ptr<WindowOptions> _windowSettings;
};

class Achievements {
 public:
  /// Unlocks achievement `id` (or shows a free notification) and returns the clip now on the
  /// root's top; null when nothing is shown: given before in this run or an earlier one.
  static std::shared_ptr<Achievement> giveAchievement(rt::DisplayObject& _rootMCVar, int _achievementIDVar,
                                                      std::shared_ptr<AchievementOptions> _settingsVar = nullptr);
  /// Whether the unlock record has achievement `id` unlocked.
  static bool isAchievementUnlocked(rt::DisplayObject& _rootMCVar, unsigned _achievementIDVar);
  /// Stores the data text of one achievement. A text holding a comma would shift the entries
  /// after it: it is refused with a debug-log line and the record stays as it is.
  static void setAchievementData(rt::DisplayObject& _rootMCVar, unsigned _achievementIDVar,
                                 const std::string& _achievementDataVar);
  /// The data text of one achievement: "0" when never set, "undefined" beyond the list.
  static std::string getAchievementData(rt::DisplayObject& _rootMCVar, unsigned _achievementIDVar);
  /// Locks every achievement, clears every data text and the run list.
  static void resetAchievements(rt::DisplayObject& _rootMCVar);
  /// A button that opens a window listing the achievements, locked or not, in a masked
  /// container that scrolls while an arrow is held.
  static std::shared_ptr<rt::MovieClip> setupAchievementsShow(rt::DisplayObject& _rootMCVar,
                                                              std::shared_ptr<ButtonOptions> _buttonSettingsVar,
                                                              std::shared_ptr<WindowOptions> _windowSettingsVar);

  /// The names of the two records of the current game.
  static std::string unlockRecord(rt::DisplayObject& root);
  static std::string dataRecord(rt::DisplayObject& root);
  /// The start speed of a clip `height` pixels high after scaling: the smallest n from 4 to
  /// 99 whose n(n+1)/2 exceeds the height + 10, else 100.
  static int startSpeed(double height);
  /// One frame of a clip's motion; false once it has left and been removed.
  static bool step(Achievement& clip);
};
