#pragma once
// The rule the kit's components share: one placed while the root clip shows frame N belongs
// to that frame, and leaves when the root shows another. Each component holds one of these,
// binds it when it builds and asks it on every tick.
#include <memory>

namespace rt {
class DisplayObject;
class MovieClip;
}  // namespace rt

class FrameBound {
 public:
  /// Binds to the root clip of `component`'s tree and the frame it shows now; when the
  /// root is no clip, nothing is bound and the component never leaves by frame.
  void bind(rt::DisplayObject& component);
  /// True when the bound root clip is still alive and shows another frame than at bind().
  bool rootLeftFrame() const;

 private:
  std::weak_ptr<rt::MovieClip> _rootClip;
  int _birthFrame = 0;
};
