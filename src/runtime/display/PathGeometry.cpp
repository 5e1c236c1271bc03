#include "runtime/display/PathGeometry.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// Squared distance of p from the segment a-b.
double segmentDistance2(Point p, Point a, Point b) {
  Point d = b - a, v = p - a;
  double len2 = dot(d, d);
  double t = len2 > 0 ? std::clamp(dot(v, d) / len2, 0.0, 1.0) : 0;
  Point q = a + d * t - p;
  return dot(q, q);
}

// A cubic is flat enough when both control points lie within the tolerance of its chord.
void flattenCubic(Point a, Point b, Point c, Point d, double tol2, int depth, FlatSubpath& out) {
  if (depth >= 16 || std::max(segmentDistance2(b, a, d), segmentDistance2(c, a, d)) < tol2) {
    out.points.push_back(d);
    out.inCurve.push_back(true);
    return;
  }
  Point ab = (a + b) * 0.5, bc = (b + c) * 0.5, cd = (c + d) * 0.5;
  Point abc = (ab + bc) * 0.5, bcd = (bc + cd) * 0.5, mid = (abc + bcd) * 0.5;
  flattenCubic(a, ab, abc, mid, tol2, depth + 1, out);
  flattenCubic(mid, bcd, cd, d, tol2, depth + 1, out);
}

// Whether p lies in the convex polygon `q` (either winding), edges included.
bool inConvex(std::initializer_list<Point> q, Point p) {
  const Point* pts = q.begin();
  size_t n = q.size();
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    double c = cross(pts[(i + 1) % n] - pts[i], p - pts[i]);
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign && s != sign) return false;
    sign = s;
  }
  return true;
}

}  // namespace

std::vector<FlatSubpath> flattenPath(const std::vector<PathCmd>& cmds, double tolerance) {
  std::vector<FlatSubpath> subpaths;
  const double tol2 = tolerance * tolerance;
  Point pen{0, 0}, start{0, 0};
  auto current = [&]() -> FlatSubpath& {
    if (subpaths.empty() || subpaths.back().closed) {
      subpaths.push_back({});
      subpaths.back().points.push_back(pen);
      subpaths.back().inCurve.push_back(false);
      start = pen;
    }
    return subpaths.back();
  };
  for (const auto& c : cmds) {
    switch (c.op) {
      case PathOp::Move:
        pen = start = {c.x1, c.y1};
        subpaths.push_back({});
        subpaths.back().points.push_back(pen);
        subpaths.back().inCurve.push_back(false);
        break;
      case PathOp::Line: {
        FlatSubpath& s = current();
        pen = {c.x1, c.y1};
        s.points.push_back(pen);
        s.inCurve.push_back(false);
        break;
      }
      case PathOp::Quad:
      case PathOp::Cubic: {
        FlatSubpath& s = current();
        Point b, cc, d;
        if (c.op == PathOp::Quad) {
          // The quadratic as the cubic with the same curve.
          b = pen + (Point{c.x1, c.y1} - pen) * (2.0 / 3);
          d = {c.x2, c.y2};
          cc = d + (Point{c.x1, c.y1} - d) * (2.0 / 3);
        } else {
          b = {c.x1, c.y1};
          cc = {c.x2, c.y2};
          d = {c.x3, c.y3};
        }
        flattenCubic(pen, b, cc, d, tol2, 0, s);
        // The curve's end is a corner like any other.
        s.inCurve.back() = false;
        pen = d;
        break;
      }
      case PathOp::Close:
        if (!subpaths.empty() && !subpaths.back().closed) subpaths.back().closed = true;
        pen = start;
        break;
    }
  }
  return subpaths;
}

bool pointInFill(const std::vector<PathCmd>& cmds, bool evenOdd, double x, double y) {
  const Point p{x, y};
  int winding = 0;
  for (const auto& s : flattenPath(cmds)) {
    const auto& pts = s.points;
    if (pts.size() < 2) continue;
    for (size_t i = 0; i < pts.size(); ++i) {
      Point a = pts[i], b = pts[(i + 1) % pts.size()];
      // On an edge counts as inside, as a rasteriser's coverage would have it.
      if (segmentDistance2(p, a, b) == 0) return true;
      if (a.y <= y) {
        if (b.y > y && cross(b - a, p - a) > 0) ++winding;
      } else if (b.y <= y && cross(b - a, p - a) < 0) {
        --winding;
      }
    }
  }
  return evenOdd ? (winding & 1) != 0 : winding != 0;
}

bool pointInStroke(const std::vector<PathCmd>& cmds, double width, LineCap cap, LineJoin join, double miterLimit,
                   double x, double y) {
  const Point p{x, y};
  const double hw = width / 2, hw2 = hw * hw;
  auto normal = [hw](Point a, Point b) {
    Point d = b - a;
    double len = d.length();
    return len > 0 ? Point{-d.y / len * hw, d.x / len * hw} : Point{0, 0};
  };
  // The stroke's piece along a-b: a rectangle `hw` each side, grown by `extendA`/`extendB`
  // along the segment (square caps).
  auto inSegment = [&](Point a, Point b, double extendA, double extendB) {
    Point d = b - a;
    double len = d.length();
    if (len == 0) return false;
    Point u = d * (1 / len);
    Point v = p - a;
    double along = dot(v, u), across = cross(u, v);
    return along >= -extendA && along <= len + extendB && std::abs(across) <= hw;
  };
  // The wedge that fills the outside of the corner at v between the segments a-v and v-b.
  auto inJoin = [&](Point a, Point v, Point b, LineJoin style) {
    if (style == LineJoin::Round) return dot(p - v, p - v) <= hw2;
    Point n1 = normal(a, v), n2 = normal(v, b);
    double turn = cross(v - a, b - v);
    if (turn == 0) return false;
    // The outer side of a left turn is on the right, and the other way round.
    if (turn > 0) n1 = n1 * -1, n2 = n2 * -1;
    Point o1 = v + n1, o2 = v + n2;
    if (style == LineJoin::Miter) {
      // The miter's tip lies along the bisector; past the limit it is cut to a bevel.
      double cosTheta = std::clamp(dot(n1, n2) / hw2, -1.0, 1.0);
      double ratio = 1 / std::sqrt(std::max((1 + cosTheta) / 2, 1e-12));
      if (ratio <= miterLimit) {
        Point bis = n1 + n2;
        double len = bis.length();
        if (len > 0) {
          Point tip = v + bis * (hw * ratio / len);
          return inConvex({v, o1, tip, o2}, p);
        }
      }
    }
    return inConvex({v, o1, o2}, p);
  };
  for (const auto& s : flattenPath(cmds)) {
    std::vector<Point> pts;
    std::vector<bool> smooth;
    // Repeated points make no segment and no corner.
    for (size_t i = 0; i < s.points.size(); ++i)
      if (pts.empty() || !(s.points[i] == pts.back())) {
        pts.push_back(s.points[i]);
        smooth.push_back(s.inCurve[i]);
      }
    if (s.closed && pts.size() > 1 && pts.front() == pts.back()) {
      pts.pop_back();
      smooth.pop_back();
    }
    const size_t n = pts.size();
    if (n == 1) {
      // A dot: a round cap draws a disc, a square one a square, a butt one nothing.
      Point d = p - pts[0];
      if (cap == LineCap::Round && dot(d, d) <= hw2) return true;
      if (cap == LineCap::Square && std::abs(d.x) <= hw && std::abs(d.y) <= hw && s.closed == false) return true;
      continue;
    }
    const size_t segments = s.closed ? n : n - 1;
    const double square = cap == LineCap::Square ? hw : 0;
    for (size_t i = 0; i < segments; ++i) {
      Point a = pts[i], b = pts[(i + 1) % n];
      bool first = !s.closed && i == 0, last = !s.closed && i + 1 == segments;
      if (inSegment(a, b, first ? square : 0, last ? square : 0)) return true;
    }
    if (!s.closed && cap == LineCap::Round) {
      Point a = p - pts.front(), b = p - pts.back();
      if (dot(a, a) <= hw2 || dot(b, b) <= hw2) return true;
    }
    for (size_t i = s.closed ? 0 : 1; i < (s.closed ? n : n - 1); ++i) {
      Point prev = pts[(i + n - 1) % n], v = pts[i], next = pts[(i + 1) % n];
      if (inJoin(prev, v, next, smooth[i] ? LineJoin::Round : join)) return true;
    }
  }
  return false;
}

}  // namespace rt
