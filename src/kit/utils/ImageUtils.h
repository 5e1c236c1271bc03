#pragma once
// Tints and pixel tests of display objects.
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"

class ImageUtils {
 public:
  /// Tints `clip` by adding a Colour ("754c1a", any case) to its channels, capped at 255;
  /// replaces the clip's colour transform. alphaOffset in 0..255 units. A bad colour is logged and ignored.
  static void addColorTransform(const std::shared_ptr<rt::DisplayObject>& clip, const std::string& colour,
                                double alphaOffset = 0);
  /// Whether the clip has a non-black pixel under a stage point, drawn into a bitmap of its
  /// width × height (content at negative local coordinates does not count).
  static bool hitTestPointBMP(const std::shared_ptr<rt::DisplayObject>& clip, const rt::Point& point);
};
