#pragma once
// What the kit needs of the game's root clip: the facade it made. Components find it
// through their own root clip.
#include <memory>

namespace rt {
class DisplayObject;
}

class OzzleAPI;

class KitRoot {
 public:
  virtual ~KitRoot() = default;
  std::shared_ptr<OzzleAPI> _ozzleAPI;

  /// The kit root of `o`'s tree (its root clip), or null when the root is not one.
  static KitRoot* of(rt::DisplayObject& o);
  /// The facade reachable from `o`, or null.
  static OzzleAPI* api(rt::DisplayObject& o);
};
