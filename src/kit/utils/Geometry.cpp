/*
 * Computes angles, distances and intersections as stateless functions on points. Polar points and
 * line angles convert through the header's degree factor, while shortestAngleDiff() stays in
 * radians. Both circle tests rest on circleParams(), which solves for the positions along the line
 * where it meets the circle; the callers then decide which of those fall within the segment.
 */
#include "kit/utils/Geometry.h"

#include <algorithm>
#include <cmath>

using rt::Point;

double Geometry::pointDistance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

Point Geometry::getPolarPoint(const Point& origin, double distance, double angle) {
  double r = toRadians(angle);
  return {origin.x + distance * std::cos(r), origin.y + distance * std::sin(r)};
}

double Geometry::getLineAngle(const Point& a, const Point& b) { return toDegrees(std::atan2(b.y - a.y, b.x - a.x)); }

double Geometry::getAnglesDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  // The two sides differ once d reaches 180 in size, and a full turn is then added or removed: 350
  // and 10 give 340, which becomes -20.
  if (d != std::fmod(d, 180.0)) d = d < 0 ? d + 360 : d - 360;
  return d;
}

// Sine and cosine remove whole turns without a branch. The sign is that of b - a, the reverse of
// getAnglesDiff().
double Geometry::shortestAngleDiff(double a, double b) { return std::atan2(std::sin(b - a), std::cos(b - a)); }

double Geometry::getLineXfromY(double y, const Point& p1, const Point& p2) {
  double m = (p2.y - p1.y) / (p2.x - p1.x);
  return (y - p1.y) / m + p1.x;
}

double Geometry::getLineYfromX(double x, const Point& p1, const Point& p2) {
  double m = (p2.y - p1.y) / (p2.x - p1.x);
  return m * (x - p1.x) + p1.y;
}

namespace {
double squaredDistance(const Point& a, const Point& b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}
}  // namespace

std::optional<Point> Geometry::lineIntersectLine(const Point& p1, const Point& p2, const Point& p3, const Point& p4,
                                                 bool segmentsOnly) {
  // Each line is written as a*x + b*y + c = 0 and the pair is solved by determinants. The lines
  // (0,0)-(2,2) and (0,2)-(2,0) give d = -8 and the point (1,1).
  double a1 = p2.y - p1.y, b1 = p1.x - p2.x, c1 = p2.x * p1.y - p1.x * p2.y;
  double a2 = p4.y - p3.y, b2 = p3.x - p4.x, c2 = p4.x * p3.y - p3.x * p4.y;
  double d = a1 * b2 - a2 * b1;
  // Zero for parallel and coincident lines, and when either pair of points is the same point.
  if (d == 0) return std::nullopt;
  Point ip{(b1 * c2 - b2 * c1) / d, (a2 * c1 - a1 * c2) / d};
  if (segmentsOnly) {
    double len1 = squaredDistance(p1, p2), len2 = squaredDistance(p3, p4);
    // The point is already on the line, so it lies within the segment when it is no further from
    // either end than the segment is long. Squared lengths avoid the roots.
    if (squaredDistance(ip, p2) > len1 || squaredDistance(ip, p1) > len1) return std::nullopt;
    if (squaredDistance(ip, p4) > len2 || squaredDistance(ip, p3) > len2) return std::nullopt;
  }
  return ip;
}

bool Geometry::lineIntersectsSquare(const Point& p1, const Point& p2, const Point& c, double h) {
  return std::max(p1.x, p2.x) > c.x - h && std::min(p1.x, p2.x) < c.x + h && std::max(p1.y, p2.y) > c.y - h &&
         std::min(p1.y, p2.y) < c.y + h;
}

namespace {
// The two line parameters where p1 + t(p2 - p1) meets the circle, larger first; none when
// the line misses or only touches it (a zero-length segment gives a zero discriminant).
struct CircleParams {
  double t1, t2;
};
std::optional<CircleParams> circleParams(const Point& p1, const Point& p2, const Point& c, double r) {
  double dx = p2.x - p1.x, dy = p2.y - p1.y;
  double a = dx * dx + dy * dy;
  // Coefficients of a*t*t + b*t + k = 0. From (0,0) to (10,0) with centre (5,0) and radius 3 they
  // are 100, -100 and 16, giving t1 = 0.8 and t2 = 0.2.
  double b = 2 * (dx * (p1.x - c.x) + dy * (p1.y - c.y));
  double k = c.x * c.x + c.y * c.y + p1.x * p1.x + p1.y * p1.y - 2 * (c.x * p1.x + c.y * p1.y) - r * r;
  double delta = b * b - 4 * a * k;
  // Also keeps a zero-length segment, where a is 0, from reaching the divisions.
  if (delta <= 0) return std::nullopt;
  double root = std::sqrt(delta);
  return CircleParams{(-b + root) / (2 * a), (-b - root) / (2 * a)};
}
bool inUnit(double t) { return t >= 0 && t <= 1; }
}  // namespace

bool Geometry::lineIntersectsCircle(const Point& p1, const Point& p2, const Point& c, double r) {
  auto t = circleParams(p1, p2, c, r);
  // A segment wholly inside the circle yields false, as both crossings lie beyond its ends.
  return t && (inUnit(t->t1) || inUnit(t->t2));
}

CircleIntersection Geometry::lineIntersectCircleObj(const Point& p1, const Point& p2, const Point& c, double r) {
  CircleIntersection result;
  auto t = circleParams(p1, p2, c, r);
  if (!t) return result;
  if (!inUnit(t->t1) && !inUnit(t->t2)) {
    // With no crossing on the segment, it is either clear of the circle on one side or spans no
    // edge from within. Parameters -0.5 and 1.5 lie on opposite sides, so the segment is inside.
    bool bothBefore = t->t1 < 0 && t->t2<0, bothAfter = t->t1> 1 && t->t2 > 1;
    result.inside = !(bothBefore || bothAfter);
    return result;
  }
  auto at = [&](double s) { return Point{p1.x + (p2.x - p1.x) * s, p1.y + (p2.y - p1.y) * s}; };
  // t2 is the smaller parameter, hence the entry. A segment that starts inside has just an exit,
  // and one that ends inside just an entry.
  if (inUnit(t->t2)) result.enter = at(t->t2);
  if (inUnit(t->t1)) result.exit = at(t->t1);
  result.intersects = true;
  result.tangent = result.enter && result.exit && *result.enter == *result.exit;
  return result;
}

bool Geometry::pointInsideCircle(const Point& p, const Point& c, double r) {
  return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) < r * r;
}
