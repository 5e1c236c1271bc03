#pragma once
// The options of the in-game toolbar. Each call of setupConsole merges its present options
// over the stored ones; `_windowSettings` and `_pauseOnLoseFocus` are taken from each call alone.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/Event.h"

namespace rt {
class DisplayObject;
}

/// Overrides for the pause window (400, 30 and 0 when absent).
struct ConsoleWindowSettings {
  std::optional<int> _width, _vPadding, _hPadding;
};

struct ConsoleOptions {
  /// Button names joined by ",", left to right: "save", "print", "sound", "quit", "pause", "fb".
  std::optional<std::string> _buttons;
  /// "right" (default): the top right corner; anything else: the top left.
  std::optional<std::string> _align;
  /// Pixels from the stage's top edge and from its side edge.
  std::optional<double> _padding;
  /// What "save" and "print" draw, in their own coordinates. Held weakly: the toolbar outlives
  /// the screens it draws, and must not keep them alive.
  std::weak_ptr<rt::DisplayObject> _saveTarget;
  /// The file name offered by "save", without ".jpg"; the game id when absent.
  std::optional<std::string> _saveName;
  /// Given, "save" offers beside the stage-sized picture a large one drawn at this many times
  /// the stage, under the file name with "-large" added.
  std::optional<double> _largeSaveScale;
  std::weak_ptr<rt::DisplayObject> _printTarget;
  /// Called before a picture is drawn; used only together with `_onEndOutput`.
  std::function<void()> _onOutput;
  /// Called when the picture is done (the save dialog's event, or null after printing).
  std::function<void(rt::Event*)> _onEndOutput;
  std::function<void()> _onPause, _onResume, _onQuit;
  /// Given, the pause window offers to keep the game to finish later: this keeps it and
  /// answers whether it was kept; a kept game then quits as the quit button does, one that
  /// was not stays paused no longer and the player is told.
  std::function<bool()> _onKeep;
  std::optional<ConsoleWindowSettings> _windowSettings;
  std::optional<bool> _pauseOnLoseFocus;
};
