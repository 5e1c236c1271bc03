/*
 * Follows the application between background and foreground and keeps the mixer's volume and the
 * paused flag in step with it. init() hooks the handlers onto the registered stage, and from then
 * on the stage's events drive everything; without a registered stage it does nothing and has to be
 * called again later.
 */
#include "mobile/android/NE.h"

#include "event/EventBroadcaster.h"
#include "event/SingleInstance.h"
#include "mobile/AneGlobal.h"
#include "runtime/display/Stage.h"
#include "runtime/media/Sound.h"

NE& NE::getIns() { return rt::Runtime::current().service<NE>(); }

NE::NE() { claimSingleInstance<NE>("NE ins exists already"); }

NE::~NE() {
  // _volume mirrors what was last sent to the mixer, so a runtime that ends in the foreground
  // leaves the device alone.
  if (_volume != 1) rt::Audio::setMasterVolume(1);
}

void NE::init() {
  auto stage = AneGlobal::getIns().getStage();
  if (!stage) return;
  // The dispatcher keeps one registration per handler, so repeated inits add nothing.
  _application = stage;
  stage->addEventListener(rt::EventType::DEACTIVATE, this, &NE::onDeactivate);
  stage->addEventListener(rt::EventType::ACTIVATE, this, &NE::onActivate);
  stage->addEventListener(rt::EventType::KEY_DOWN, this, &NE::onKeyDown);
}

void NE::quitGame() {
  if (auto stage = _application.lock())
    stage->requestExit();
  else if (auto registered = AneGlobal::getIns().getStage())
    registered->requestExit();
}

void NE::setGlobalVolume(double v) {
  // The mixer's master volume: the player's own sound switch is a separate thing and stays.
  _volume = v;
  rt::Audio::setMasterVolume(v);
}

void NE::onDeactivate(rt::Event&) {
  // Sound and flag change before the broadcast, so listeners already find the game paused and
  // silent.
  setGlobalVolume(0);
  gamePaused = true;
  GlobalEvent paused(GlobalEvent::GAME_PAUSED);
  EventBroadcaster::getIns().dispatchEvent(paused);
}

void NE::onActivate(rt::Event&) {
  setGlobalVolume(1);
  gamePaused = false;
}

void NE::onKeyDown(rt::Event& e) { AneGlobal::getIns().log("keycode" + std::to_string(e.keyCode)); }
