#pragma once
// Small helpers of the kit, chief among them the copying of artwork.
#include <memory>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
class MovieClip;
}  // namespace rt

class MiscUtils {
 public:
  /// A new instance of the source's library class carrying the source's transform, colour
  /// transform, filters, bitmap caching, opaque background and (only when it has one) its
  /// nine-slice grid; children and frame are a new instance's.
  static std::shared_ptr<rt::MovieClip> cloneClip(const rt::DisplayObject& source);
  /// The library class name of which the source is an instance (to make more of them).
  static std::string getObjectClass(const rt::DisplayObject& source);
  /// A deep copy of a plain value.
  template <class T>
  static T cloneObject(const T& value) {
    return T(value);
  }
  /// The frame carrying `label` (the later one when it occurs twice), or -1.
  static int getFrameByLabel(const rt::MovieClip& clip, const std::string& label);
  /// The entries of a comma-joined list, as the records keep them ("" gives one empty entry).
  static std::vector<std::string> splitList(const std::string& text);
  /// The entries joined by commas.
  static std::string joinList(const std::vector<std::string>& entries);
};
