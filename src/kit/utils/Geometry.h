#pragma once
// Angles, distances, polar points and intersection tests on points of one coordinate space.
// Degrees here are the game's own: radians × 57.29 (not 180/π), so every angle the game
// stores round-trips through these functions exactly. Angles grow clockwise on screen.
#include <optional>

#include "runtime/display/Geom.h"

/// What a segment does against a circle; see Geometry::lineIntersectCircleObj.
struct CircleIntersection {
  bool inside = false;
  bool tangent = false;
  bool intersects = false;
  std::optional<rt::Point> enter;
  std::optional<rt::Point> exit;
};

class Geometry {
 public:
  static constexpr double DEGREES_PER_RADIAN = 57.29;

  /// Radians to the game's degrees (× 57.29).
  static double toDegrees(double radians) { return radians * DEGREES_PER_RADIAN; }
  /// The game's degrees to radians (÷ 57.29).
  static double toRadians(double degrees) { return degrees / DEGREES_PER_RADIAN; }
  static double pointDistance(const rt::Point& a, const rt::Point& b);
  /// The point `distance` px from `origin` at `angle` (game degrees).
  static rt::Point getPolarPoint(const rt::Point& origin, double distance, double angle);
  /// Game degrees of the direction from a to b, in [-180, 180].
  static double getLineAngle(const rt::Point& a, const rt::Point& b);
  /// a − b brought into [-180, 180]; positive when a lies clockwise of b; 180 gives −180.
  static double getAnglesDiff(double a, double b);
  /// Radians from a to b (both radians), in [-π, π].
  static double shortestAngleDiff(double a, double b);
  /// x of the point at height y on the line p1p2 (infinite or NaN for a horizontal or degenerate line).
  static double getLineXfromY(double y, const rt::Point& p1, const rt::Point& p2);
  /// y of the point at x on the line p1p2 (infinite or NaN for a vertical line).
  static double getLineYfromX(double x, const rt::Point& p1, const rt::Point& p2);
  /// Where line p1p2 crosses line p3p4; with segmentsOnly both segments must hold it (ends count).
  static std::optional<rt::Point> lineIntersectLine(const rt::Point& p1, const rt::Point& p2, const rt::Point& p3,
                                                    const rt::Point& p4, bool segmentsOnly = true);
  /// Whether the bounding box of segment p1p2 overlaps the square of half-side h around c (strictly).
  static bool lineIntersectsSquare(const rt::Point& p1, const rt::Point& p2, const rt::Point& c, double h);
  /// Whether segment p1p2 crosses the boundary of the circle (c, r).
  static bool lineIntersectsCircle(const rt::Point& p1, const rt::Point& p2, const rt::Point& c, double r = 1);
  /// Full account of segment p1p2 against the circle (c, r): entry and exit points, if any.
  static CircleIntersection lineIntersectCircleObj(const rt::Point& p1, const rt::Point& p2, const rt::Point& c,
                                                   double r = 1);
  /// Whether p lies strictly inside the circle (c, r).
  static bool pointInsideCircle(const rt::Point& p, const rt::Point& c, double r);
};
