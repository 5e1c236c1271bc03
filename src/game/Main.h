#pragma once
// The root clip: it makes the kit facade and moves its timeline between the screens
// (main menu, client choice, play screen), owns the output hooks that dress the play
// area for a saved or printed picture, and quits the play screen back to the menu.
#include <memory>

#include "game/GameRoot.h"

struct KeptLook;

namespace rt {
class Stage;
}

class Main : public GameRoot {
 public:
  Main();
  /// Registers the game's library classes (the root, the engine, the palette clips).
  static void registerClasses();
  /// Loads the artwork and sounds if needed, makes the root and puts it on the stage.
  static std::shared_ptr<Main> addTo(rt::Stage& stage);

  /// Play starts client 1 at once, without the client-choice screen.
  bool _skipSelection = true;

  void setupGameConsole() override;
  void setupEndConsole() override;
  void onQuit() override;
  /// Lays the watermark over the engine and hides its controls.
  void onOutput();
  /// Takes the watermark off and shows the controls again.
  void onEndOutput();

  std::shared_ptr<HairEngine> gameEngine() const { return _gameEngine.lock(); }

  /// Keeps the play screen's look in the store to finish later (the look reopened keeps its
  /// own place); false, with the reason in the log, when there is none or it cannot be written.
  bool keepLook();
  /// Starts the play screen of a kept look and brings it to where the look was left.
  void reopenLook(int place, const KeptLook& look);

 private:
  /// The root's first act: registers the stage with the phone layer, detects the device
  /// (installing the application hooks) and starts the banner.
  void startPhoneLayer();
  void onAdded(rt::Event& e);
  void buildMainMenu();
  void buildClientChoice();
  void buildPlayScreen();
  void onPlay();
  /// The main menu's row of kept looks (none at all while no look is kept).
  void showKeptLooks();
  void removeKeptLooks();
  /// Shows or hides the engine's children that a picture of the look leaves out.
  void setControlsShown(bool shown);
  void makeClientsPickable();
  void addLogo(rt::DisplayObjectContainer& parent, const char* medium);
  /// The play screen's logo and toolbar; the quit hook only when asked.
  void dressPlayScreen(const char* logoMedium, const char* buttons, bool withQuit);
  bool _started = false;
  // The toolbar's quit and the quit hook both return to "splash", so the menu is built twice
  // on the same frame; the button of the first build must not stay under the second.
  std::weak_ptr<rt::DisplayObject> _playButton;
  /// The kept look the next play screen is brought to, and the store place of the look played.
  std::shared_ptr<const KeptLook> _lookToReopen;
  std::optional<int> _keptPlace;
};
