#pragma once
// The in-game toolbar: a row of buttons in a top corner (save the look as a JPEG, print it,
// switch sound, pause with the choice to quit or to keep the game for later, a social
// button). One per parent; later setups re-dress it. Saving and printing call the game's
// output hooks around the picture.
#include <memory>
#include <string>
#include <vector>

#include "kit/components/ConsoleOptions.h"
#include "runtime/display/MovieClip.h"

class OzzleAPI;
class Window;
namespace rt {
class PrintJob;
class SaveDialog;
}  // namespace rt

class Console : public rt::MovieClip {
 public:
  static constexpr int DEFAULT_PADDING = 5;
  /// The small window that tells of a failed save or print.
  static constexpr int FAILURE_WINDOW_WIDTH = 300, FAILURE_WINDOW_HPADDING = 20;

  /// Keeps the options; the toolbar dresses itself when it reaches the stage.
  explicit Console(ConsoleOptions options);
  ~Console() override;

  /// Re-dresses the toolbar: new buttons, the options merged over the stored ones.
  void resetConsole(const ConsoleOptions& options);
  /// Opens the pause window unless the game is paused already.
  void pause();

  /// The stored (merged) options.
  const ConsoleOptions& options() const { return _options; }
  /// The button clips, left to right.
  const std::vector<std::shared_ptr<rt::MovieClip>>& buttons() const { return _buttons; }
  /// The open pause window, or null.
  std::shared_ptr<Window> pauseWindow() const;
  /// The window telling the player that a save or a print failed, while it is open.
  std::shared_ptr<Window> failureWindow() const;
  /// Whether a save dialog is open (its end is followed on the tick).
  bool saving() const { return _saveDialog != nullptr; }
  /// Whether the printer chooser is open (its end is followed on the tick).
  bool printing() const { return _printJob != nullptr; }

  /// What a click on a toolbar button named `name` does (the click handlers call this).
  void press(const std::string& name);

 private:
  void onAddedToStage(rt::Event& e);
  void onDeactivate(rt::Event& e);
  void onSaveTick(rt::Event& e);
  void onPrintTick(rt::Event& e);
  /// Tells the player in a small window (the book's text of `messageKey`); the log has the cause.
  void tellFailure(const char* messageKey);
  void dressButton(const std::shared_ptr<rt::MovieClip>& button, const std::string& name);
  void save();
  void print();
  void openPauseWindow(bool fromPause);
  /// What the pause window's quit does: the quit hook, unpaused, the root back to "splash".
  void quitFromPause();
  bool hooksGiven() const { return _options._onOutput && _options._onEndOutput; }

  ConsoleOptions _options;
  std::optional<ConsoleWindowSettings> _ws;
  std::vector<std::shared_ptr<rt::MovieClip>> _buttons;
  double _buttonsX = 0;
  std::string _buttonClass;
  bool _dressed = false;
  std::weak_ptr<rt::DisplayObjectContainer> _parentClip;
  std::weak_ptr<rt::MovieClip> _rootClip;
  std::weak_ptr<Window> _pauseWindow, _failureWindow;
  std::unique_ptr<rt::SaveDialog> _saveDialog;
  std::unique_ptr<rt::PrintJob> _printJob;
  bool _saveHooks = false;
};
