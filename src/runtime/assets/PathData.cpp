/*
 * Turns SVG path text and basic shapes into flat lists of absolute path commands, which
 * transformPath() can then map in place. parsePathData() walks the text once, carrying the pen,
 * the sub-path's start and the last control points from command to command, and hands arcs to
 * appendArc(). Rounded corners, ellipses and arcs all end as cubic curves, so users of the lists
 * need no arc command.
 */
#include "runtime/assets/PathData.h"

#include <cmath>
#include <numbers>

#include "runtime/assets/AssetError.h"
#include "runtime/assets/SvgScanner.h"

namespace rt {

namespace {

constexpr double KAPPA = 0.5522847498307936;  // cubic control distance of a quarter circle

// Accepts both cases of a letter; the case decides later whether its coordinates are relative.
bool isCommand(char c) {
  switch (c) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'H':
    case 'h':
    case 'V':
    case 'v':
    case 'C':
    case 'c':
    case 'S':
    case 's':
    case 'Q':
    case 'q':
    case 'T':
    case 't':
    case 'A':
    case 'a':
    case 'Z':
    case 'z':
      return true;
    default:
      return false;
  }
}

}  // namespace

void appendArc(std::vector<PathCmd>& out, Point from, double rx, double ry, double xAxisRotation, bool largeArc,
               bool sweep, Point to) {
  // SVG draws nothing for an arc between equal points and a straight line when a radius is zero;
  // the latter also keeps the divisions below defined.
  if (from == to) return;
  rx = std::abs(rx);
  ry = std::abs(ry);
  if (rx == 0 || ry == 0) {
    out.push_back({PathOp::Line, to.x, to.y});
    return;
  }
  // Endpoint to centre parameterisation, as the SVG implementation notes describe it.
  double phi = xAxisRotation * std::numbers::pi / 180.0, cs = std::cos(phi), sn = std::sin(phi);
  double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
  double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
  // Above 1, the ellipse is too small to reach both ends and is grown until it just does. From
  // (0,0) to (4,0) with radii 1, x1 is -2 and lambda 4, so both radii double to 2 and the centre
  // falls on the midpoint.
  double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    double s = std::sqrt(lambda);
    rx *= s;
    ry *= s;
  }
  double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // After such growth the numerator should be zero but may round to slightly below it, which would
  // make the root NaN.
  double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
  // Two ellipses of this size pass through both ends; the sign picks the centre that fits the two
  // flags.
  if (largeArc == sweep) coef = -coef;
  double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
  double cx = cs * cxp - sn * cyp + (from.x + to.x) / 2, cy = sn * cxp + cs * cyp + (from.y + to.y) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  double theta1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
  double dtheta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
  // The angle comes back between -pi and pi, so it is moved by a full turn when its sign disagrees
  // with the sweep: -pi/2 with sweep set becomes 3pi/2, the long way round.
  if (!sweep && dtheta > 0) dtheta -= 2 * std::numbers::pi;
  if (sweep && dtheta < 0) dtheta += 2 * std::numbers::pi;
  if (!std::isfinite(dtheta) || !std::isfinite(cx) || !std::isfinite(cy)) {
    out.push_back({PathOp::Line, to.x, to.y});
    return;
  }
  // At most a quarter turn per cubic keeps the approximation within a hair of the ellipse.
  int segments = std::clamp(toInt(std::ceil(std::abs(dtheta) / (std::numbers::pi / 2) - 1e-9)), 1, 4);
  double delta = dtheta / segments;
  // Handle length for one segment, as a factor of the derivative; for a quarter turn it comes to
  // about 0.5523, the same as KAPPA.
  double t = 4.0 / 3.0 * std::tan(delta / 4);
  auto point = [&](double a) {
    double ex = rx * std::cos(a), ey = ry * std::sin(a);
    return Point{cx + cs * ex - sn * ey, cy + sn * ex + cs * ey};
  };
  auto deriv = [&](double a) {
    double ex = -rx * std::sin(a), ey = ry * std::cos(a);
    return Point{cs * ex - sn * ey, sn * ex + cs * ey};
  };
  double a = theta1;
  for (int i = 0; i < segments; ++i) {
    double b = a + delta;
    // The last segment ends on the given point itself, so rounding leaves no gap before the next
    // command.
    Point p0 = point(a), p1 = i + 1 == segments ? to : point(b);
    Point d0 = deriv(a), d1 = deriv(b);
    out.push_back({PathOp::Cubic, p0.x + t * d0.x, p0.y + t * d0.y, p1.x - t * d1.x, p1.y - t * d1.y, p1.x, p1.y});
    a = b;
  }
}

std::vector<PathCmd> parsePathData(std::string_view d) {
  std::vector<PathCmd> out;
  SvgScanner sc(d);
  Point pen{0, 0}, start{0, 0};
  Point lastCubicCtrl{0, 0}, lastQuadCtrl{0, 0};
  char prev = 0;  // the previous command, for S and T reflections
  char cmd = 0;
  bool closed = false;
  while (!sc.atEnd()) {
    char c = sc.peek();
    // This check also makes sure that cmd is set before any bare number is read, since a move is
    // the first thing to fill the output.
    if (out.empty() && c != 'M' && c != 'm') sc.fail("path data must begin with a move (M or m)");
    if (isCommand(c)) {
      cmd = c;
      sc.advance();
    } else if (!sc.numberAhead()) {
      sc.fail("expected a path command or a number");
    } else if (cmd == 'Z' || cmd == 'z') {
      sc.fail("numbers after a close (Z) need a command");
    }
    bool rel = cmd >= 'a' && cmd <= 'z';
    char up = static_cast<char>(rel ? cmd - 'a' + 'A' : cmd);
    // A drawing command right after a close starts its sub-path at the closed one's start.
    if (closed && up != 'M' && up != 'Z') out.push_back({PathOp::Move, pen.x, pen.y});
    closed = false;
    // Copied before the pen moves: the control points and the end of one relative curve all count
    // from where that curve began.
    Point base = rel ? pen : Point{0, 0};
    auto num = [&] {
      double v = sc.number();
      sc.skipSeparator();
      return v;
    };
    switch (up) {
      case 'M': {
        // Declarators are evaluated from left to right, so the coordinates are read in the order
        // written; as arguments of one call they might not be.
        double x = num(), y = num();
        pen = start = base + Point{x, y};
        out.push_back({PathOp::Move, pen.x, pen.y});
        // Further coordinate pairs after a move are lines.
        cmd = rel ? 'l' : 'L';
        break;
      }
      case 'L': {
        double x = num(), y = num();
        pen = base + Point{x, y};
        out.push_back({PathOp::Line, pen.x, pen.y});
        break;
      }
      case 'H': {
        double x = num();
        pen.x = (rel ? pen.x : 0) + x;
        out.push_back({PathOp::Line, pen.x, pen.y});
        break;
      }
      case 'V': {
        double y = num();
        pen.y = (rel ? pen.y : 0) + y;
        out.push_back({PathOp::Line, pen.x, pen.y});
        break;
      }
      case 'C': {
        double x1 = num(), y1 = num(), x2 = num(), y2 = num(), x = num(), y = num();
        Point c1 = base + Point{x1, y1}, c2 = base + Point{x2, y2};
        pen = base + Point{x, y};
        out.push_back({PathOp::Cubic, c1.x, c1.y, c2.x, c2.y, pen.x, pen.y});
        lastCubicCtrl = c2;
        break;
      }
      case 'S': {
        double x2 = num(), y2 = num(), x = num(), y = num();
        bool follows = prev == 'C' || prev == 'S';
        // The first control point mirrors the last one through the pen: pen (10,0) and control
        // (8,3) give (12,-3). After any other command there is nothing to mirror and the pen
        // itself is used.
        Point c1 = follows ? pen * 2 - lastCubicCtrl : pen;
        Point c2 = base + Point{x2, y2};
        pen = base + Point{x, y};
        out.push_back({PathOp::Cubic, c1.x, c1.y, c2.x, c2.y, pen.x, pen.y});
        lastCubicCtrl = c2;
        break;
      }
      case 'Q': {
        double x1 = num(), y1 = num(), x = num(), y = num();
        Point c = base + Point{x1, y1};
        pen = base + Point{x, y};
        out.push_back({PathOp::Quad, c.x, c.y, pen.x, pen.y});
        lastQuadCtrl = c;
        break;
      }
      case 'T': {
        double x = num(), y = num();
        bool follows = prev == 'Q' || prev == 'T';
        Point c = follows ? pen * 2 - lastQuadCtrl : pen;
        pen = base + Point{x, y};
        out.push_back({PathOp::Quad, c.x, c.y, pen.x, pen.y});
        // Stored even when it was only mirrored, so a chain of T commands keeps mirroring from one
        // to the next.
        lastQuadCtrl = c;
        break;
      }
      case 'A': {
        double rx = num(), ry = num(), rot = num();
        // Flags have their own reader because SVG lets them run into what follows: in "0110" the
        // flags are 0 and 1 and the number is 10.
        bool large = sc.flag();
        sc.skipSeparator();
        bool sweep = sc.flag();
        sc.skipSeparator();
        double x = num(), y = num();
        Point to = base + Point{x, y};
        appendArc(out, pen, rx, ry, rot, large, sweep, to);
        pen = to;
        break;
      }
      case 'Z': {
        out.push_back({PathOp::Close});
        // Closing returns the pen to the sub-path's start, from which later relative coordinates
        // count.
        pen = start;
        closed = true;
        break;
      }
      default:
        break;
    }
    prev = up;
  }
  return out;
}

std::vector<PathCmd> rectPath(double x, double y, double w, double h, double rx, double ry) {
  // Radii stop at half the side, so opposite corners meet at most: a width of 10 with rx 8 uses 5.
  // If either radius is zero or less, the corners are sharp.
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  if (rx <= 0 || ry <= 0)
    return {{PathOp::Move, x, y},
            {PathOp::Line, x + w, y},
            {PathOp::Line, x + w, y + h},
            {PathOp::Line, x, y + h},
            {PathOp::Close}};
  double kx = rx * KAPPA, ky = ry * KAPPA;
  return {{PathOp::Move, x + rx, y},
          {PathOp::Line, x + w - rx, y},
          {PathOp::Cubic, x + w - rx + kx, y, x + w, y + ry - ky, x + w, y + ry},
          {PathOp::Line, x + w, y + h - ry},
          {PathOp::Cubic, x + w, y + h - ry + ky, x + w - rx + kx, y + h, x + w - rx, y + h},
          {PathOp::Line, x + rx, y + h},
          {PathOp::Cubic, x + rx - kx, y + h, x, y + h - ry + ky, x, y + h - ry},
          {PathOp::Line, x, y + ry},
          {PathOp::Cubic, x, y + ry - ky, x + rx - kx, y, x + rx, y},
          {PathOp::Close}};
}

std::vector<PathCmd> ellipsePath(double cx, double cy, double rx, double ry) {
  // Four quarter curves starting at the rightmost point; a radius of 10 gives handles about 5.52
  // long.
  double kx = rx * KAPPA, ky = ry * KAPPA;
  return {{PathOp::Move, cx + rx, cy},
          {PathOp::Cubic, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry},
          {PathOp::Cubic, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy},
          {PathOp::Cubic, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry},
          {PathOp::Cubic, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy},
          {PathOp::Close}};
}

void transformPath(std::vector<PathCmd>& cmds, const Matrix& m) {
  auto map = [&m](double& x, double& y) {
    Point p = m.apply({x, y});
    x = p.x;
    y = p.y;
  };
  // An affine map of a Bezier curve is the curve of its mapped control points, so no curve has to
  // be split. Each command maps just the points it uses.
  for (auto& c : cmds) {
    switch (c.op) {
      case PathOp::Move:
      case PathOp::Line:
        map(c.x1, c.y1);
        break;
      case PathOp::Quad:
        map(c.x1, c.y1);
        map(c.x2, c.y2);
        break;
      case PathOp::Cubic:
        map(c.x1, c.y1);
        map(c.x2, c.y2);
        map(c.x3, c.y3);
        break;
      case PathOp::Close:
        break;
    }
  }
}

}  // namespace rt
