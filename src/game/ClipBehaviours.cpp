/*
 * Gives library clips their code: each class sets itself up in constructed(), and
 * registerClasses() ties it to a symbol name.
 */
#include "game/ClipBehaviours.h"

namespace {
constexpr int PRESS_FRAME = 18, RELEASE_FRAME = 103;

// Does nothing if the hint has no `_mouse` clip or that clip lacks the label.
void sendMouse(rt::MovieClip& hint, const char* label) {
  if (auto mouse = hint.child<rt::MovieClip>("_mouse"); mouse && mouse->frameOfLabel(label) > 0)
    mouse->gotoAndStop(label);
}
}  // namespace

void DragHintClip::constructed() {
  addFrameScript(PRESS_FRAME, [this] { sendMouse(*this, "click"); });
  addFrameScript(RELEASE_FRAME, [this] { sendMouse(*this, "default"); });
}

void PortalLogoClip::constructed() {
  stop();
  addEventListener(rt::EventType::ROLL_OVER, this, &PortalLogoClip::onOver);
  addEventListener(rt::EventType::ROLL_OUT, this, &PortalLogoClip::onOut);
  // The logo then takes the pointer as one whole, not through its parts.
  setMouseChildren(false);
}

void PortalLogoClip::onOver(rt::Event&) {
  gotoAndStop(2);
  setButtonMode(true);
}

void PortalLogoClip::onOut(rt::Event&) {
  gotoAndStop(1);
  setButtonMode(false);
}

namespace ClipBehaviours {
void registerClasses() {
  auto& lib = rt::symbols();
  lib.registerClass<DragHintClip>("DragHintClip");
  // This symbol's name differs from the class name.
  lib.registerClass<PortalLogoClip>("LogoQV");
}
}  // namespace ClipBehaviours
