/*
 * Remembers a root clip and the frame it showed at binding, then tells whether that frame has
 * changed since.
 */
#include "kit/components/FrameBound.h"

#include "runtime/display/MovieClip.h"

void FrameBound::bind(rt::DisplayObject& component) {
  auto root = std::dynamic_pointer_cast<rt::MovieClip>(component.root());
  _rootClip = root;
  _birthFrame = root ? root->currentFrame() : 0;
}

bool FrameBound::rootLeftFrame() const {
  auto root = _rootClip.lock();
  return root && root->currentFrame() != _birthFrame;
}
