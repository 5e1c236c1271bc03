#pragma once
// One strand of the client's hair: a root fixed on the head, an angle, a length, a dye and
// a shape, and the three clips that draw it. All points are in head space.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Geom.h"

namespace rt {
class DisplayObject;
class MovieClip;
}  // namespace rt

class HairObject {
 public:
  /// How far from the root `_endlessPoint` lies, px: past the longest strand.
  static constexpr double ENDLESS_LENGTH = 400;

  /// A strand with the client's list of shape variations ("A", "A", "B" for Sophie).
  explicit HairObject(std::vector<std::string> hairVariationsDb);

  int _id = 0;
  rt::Point _startPoint;
  rt::Point _endPoint;
  std::optional<rt::Point> _endPointOld;
  rt::Point _endlessPoint;
  double _rotation = 0;
  double _length = 0;
  std::optional<double> _lengthPrev;
  std::string _color;
  int _depthScore = 0;
  int _ribbonsNum = 0;
  std::vector<std::string> _hairVariationsDb;
  std::string _style;
  std::string _variation;
  std::string _direction;
  std::shared_ptr<rt::MovieClip> _clip;
  std::shared_ptr<rt::MovieClip> _hairRootClip;
  std::shared_ptr<rt::MovieClip> _hairBaseClip;

  /// Tints the three clips with `_color`, as `tintStrand` does.
  void updateClipColor();
  /// Tints one strand picture (a strand, its root or base, a cutting) with the dye `colour`
  /// ("RRGGBB"): the dye adds to the artwork's greys, which are laid stronger so that a lock's
  /// outline, body and highlight show on any dye, and a shade lower but on the darkest.
  static void tintStrand(const std::shared_ptr<rt::DisplayObject>& clip, const std::string& colour);
  /// Draws a new `_variation` from the variations list.
  void randomVariation();
  /// Shows the picture of `_style` + `_variation` + "_" + `_direction` on `_clip._inside`,
  /// after drawing a new variation when asked.
  void updateClipShape(bool newVariation = true);
  /// The label of the current shape ("A_left", "curlyB_right", ...).
  std::string shapeLabel() const { return _style + _variation + "_" + _direction; }
};
