#pragma once
// Small behaviours of library clips that their artwork cannot express by itself.
#include "runtime/display/MovieClip.h"

/// The animated pointer of the "clickDrag" hint: its hand presses at frame 18 and lets go at 103.
class DragHintClip : public rt::MovieClip {
 protected:
  void constructed() override;
};

/// The portal logo: frame 2 and the hand cursor while the pointer is over it; it opens nothing.
class PortalLogoClip : public rt::MovieClip {
 protected:
  void constructed() override;

 private:
  void onOver(rt::Event&);
  void onOut(rt::Event&);
};

namespace ClipBehaviours {
/// Registers the classes above for their library symbols.
void registerClasses();
}  // namespace ClipBehaviours
