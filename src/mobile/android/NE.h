#pragma once
// The application hooks: background mode silences the mix and announces "game_paused" on the
// bus, foreground mode brings the volume back; every key press is written to the status
// line. One per runtime.
#include <memory>

#include "runtime/display/Event.h"

namespace rt {
class Stage;
}

class NE {
 public:
  /// The current runtime's hooks, made on first use (foreground, volume untouched).
  static NE& getIns();
  /// Throws std::logic_error "NE ins exists already" when the current runtime has one.
  NE();
  /// Gives the mix its volume back if the runtime ends in the background: the audio device
  /// outlives it.
  ~NE();
  NE(const NE&) = delete;
  NE& operator=(const NE&) = delete;

  /// Listens on the application (the stage registered with AneGlobal) for deactivation,
  /// activation and keys; calling it again adds nothing.
  void init();
  /// Ends the application: the shell stops after the current tick.
  void quitGame();

  /// true while the application is in the background.
  bool gamePaused = false;
  /// The global volume last set: 1 or 0 (1 before either mode ran).
  double volume() const { return _volume; }

  void onDeactivate(rt::Event& e);
  void onActivate(rt::Event& e);
  void onKeyDown(rt::Event& e);

 private:
  void setGlobalVolume(double v);
  std::weak_ptr<rt::Stage> _application;
  double _volume = 1;
};
