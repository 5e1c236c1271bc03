#pragma once
// A review screen of the kit's components with the real artwork: buttons in their states
// and alignments, a logo, a dialog window with buttons and a close button, and the toolbar.
//   snip-and-style --gallery                 (in a window)
//   snip-and-style --headless --gallery --screenshot gallery.png
#include <memory>

#include "kit/KitRoot.h"
#include "runtime/display/MovieClip.h"

class Window;
namespace rt {
class Stage;
}

class KitGallery : public rt::MovieClip, public KitRoot {
 public:
  /// Builds the screen onto a root with a facade; loads the kit's artwork file when its
  /// symbols are not in the library yet (throws rt::AssetError when it is broken).
  static std::shared_ptr<KitGallery> make();
  /// Makes the gallery and puts it on `stage`; the scene builder the shells take.
  static void addTo(rt::Stage& stage);

 private:
  void build();
  void caption(const std::string& text, double x, double y, double width = 300);
  std::shared_ptr<Window> _dialog;
};

/// The gallery as a display object, for the program's scene wiring.
std::shared_ptr<rt::DisplayObject> makeKitGallery();
