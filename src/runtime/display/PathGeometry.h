#pragma once
// The geometry of drawn paths without a rasteriser: curves flattened as a rasteriser would
// (to a tenth of a pixel), and whether a point lies in a path's fill or on its stroke. Hit
// tests use it, so they need no drawing library.
#include <vector>

#include "runtime/display/Geom.h"
#include "runtime/display/Graphics.h"

namespace rt {

/// One flattened subpath: its points, whether it was closed, and for each point whether it
/// lies inside a curve (where a stroke turns smoothly, whatever its join style).
struct FlatSubpath {
  std::vector<Point> points;
  std::vector<bool> inCurve;
  bool closed = false;
};

/// Distance in local units that a flattened curve may stray from the true one.
inline constexpr double FLATTEN_TOLERANCE = 0.1;

/// `cmds` as polylines, one per subpath (a move starts one).
std::vector<FlatSubpath> flattenPath(const std::vector<PathCmd>& cmds, double tolerance = FLATTEN_TOLERANCE);
/// Whether (x, y) is inside the fill of `cmds` (every subpath closed), by the even-odd or the
/// non-zero rule; a point on an edge is inside.
bool pointInFill(const std::vector<PathCmd>& cmds, bool evenOdd, double x, double y);
/// Whether (x, y) is on the stroke of `cmds` drawn `width` wide with its caps and joins.
bool pointInStroke(const std::vector<PathCmd>& cmds, double width, LineCap cap, LineJoin join, double miterLimit,
                   double x, double y);

}  // namespace rt
