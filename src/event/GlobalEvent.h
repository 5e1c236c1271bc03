#pragma once
// The phone layer's event: a type text, the two usual flags and a payload of any kind.
#include <any>
#include <string>

struct GlobalEvent {
  static constexpr const char* GAME_PAUSED = "game_paused";
  static constexpr const char* REMOVE_ADMOB = "remove_admob";
  static constexpr const char* SHOW_ADMOB = "SHOW_ADMOB";
  static constexpr const char* QUIT = "QUIT";
  static constexpr const char* TAVO_GENERAL = "TAVO_GENERAL";
  static constexpr const char* TAVO_RESET = "TAVO_RESET";
  static constexpr const char* TAVO_RESTART = "TAVO_RESTART";
  static constexpr const char* TAVO_LEFT = "TAVO_LEFT";
  static constexpr const char* TAVO_RIGHT = "TAVO_RIGHT";
  static constexpr const char* TAVO_UP = "TAVO_UP";
  static constexpr const char* TAVO_DOWN = "TAVO_DOWN";

  /// Event phases as the text form names them: 2 while listeners of the bus run, else 0.
  static constexpr int PHASE_NONE = 0, PHASE_AT_TARGET = 2;

  std::string type;
  bool bubbles = false;
  bool cancelable = false;
  int eventPhase = PHASE_NONE;
  /// Whatever the dispatcher hands its listeners; empty by default.
  std::any data;

  explicit GlobalEvent(std::string t, bool b = false, bool c = false) : type(std::move(t)), bubbles(b), cancelable(c) {}

  /// A new event of the same type and flags; `data` stays behind (the payload belongs to one dispatch).
  GlobalEvent clone() const { return GlobalEvent(type, bubbles, cancelable); }
  /// [GlobalEvent type="game_paused" bubbles=false cancelable=false eventPhase=0]
  std::string toString() const;
};
