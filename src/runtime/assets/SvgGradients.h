#pragma once
// The gradients of one artwork file, read from <linearGradient> and <radialGradient> with
// their href inheritance, and turned into runtime gradients for the shapes that use them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Graphics.h"

namespace pugi {
class xml_node;
}

namespace rt {

class SvgGradients {
 public:
  /// Reads one gradient element (with an id); throws SvgSyntaxError for bad values in it.
  void add(const pugi::xml_node& node);
  bool has(const std::string& id) const { return _defs.count(id) > 0; }

  /// The gradient `id` for a shape whose bounding box in its own user space is `bbox`, with
  /// `userToShape` mapping that user space to the shape's; stop alphas are scaled by `alpha`.
  /// Empty when SVG paints nothing (no stops, or a flat box with objectBoundingBox units).
  /// Throws SvgSyntaxError for an unknown id or a circular href.
  std::optional<Gradient> resolve(const std::string& id, const Rect& bbox, const Matrix& userToShape,
                                  double alpha) const;

 private:
  struct Def {
    bool radial = false;
    std::map<std::string, std::string> attrs;  // geometry attributes as written
    std::vector<GradientStop> stops;
    std::string href;
  };
  std::map<std::string, Def> _defs;
};

}  // namespace rt
