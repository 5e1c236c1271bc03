#pragma once
// What the hair engine needs of the game's root clip (Main implements it; tests use a
// small stand-in): the client chosen for the play screen, the play screen's consoles,
// quitting, and the engine it shows.
#include <memory>
#include <optional>

#include "kit/KitRoot.h"
#include "runtime/display/MovieClip.h"

class HairEngine;

class GameRoot : public rt::MovieClip, public KitRoot {
 public:
  /// The client of the play screen (1 or 2), set before the root goes to "play".
  std::optional<int> _selectedClient;
  /// The engine of the play screen, set by that engine when it starts.
  std::weak_ptr<HairEngine> _gameEngine;

  /// Dresses the play screen with the in-game logo and the full toolbar.
  virtual void setupGameConsole() = 0;
  /// Dresses the game-over scene (the toolbar without quit).
  virtual void setupEndConsole() = 0;
  /// Leaves the play screen for the main menu, tearing the engine down.
  virtual void onQuit() = 0;

  /// The game root above `o`, or null.
  static GameRoot* of(rt::DisplayObject& o) { return dynamic_cast<GameRoot*>(o.root().get()); }
};
