/*
 * Records drawing commands as a list of shape paths, each with its styles and bounds, and answers
 * bounds and hit queries from that list. Commands gather in the open path `_open`, which takes the
 * current fill and line when it starts; flush() finishes it and appends it to `_paths`, a list
 * that copies share until one of them appends. Changes to the drawing go through touch(), which
 * raises the version and tells the owner. Queries read paths(), which adds the unfinished path
 * through a cache keyed on that version.
 */
#include "runtime/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/PathGeometry.h"

namespace rt {

namespace {

// Adds the points where the curve turns back in x or in y; the caller adds the ends. Each
// coordinate has at most one such turn, where its derivative is zero. For values 0, 10, 0 the
// divisor is -20 and t is 0.5, giving 5, so the box stops at the curve and not at the control
// point's 10.
void addQuadExtrema(BoundsBuilder& bb, Point p0, Point c, Point p1) {
  auto axis = [&](double a, double b, double e, int which) {
    double den = a - 2 * b + e;
    // The derivative is constant here, so there is no single turning point and the ends are
    // enough.
    if (den == 0) return;
    double t = (a - b) / den;
    if (t <= 0 || t >= 1) return;
    double mt = 1 - t;
    double px = mt * mt * p0.x + 2 * mt * t * c.x + t * t * p1.x;
    double py = mt * mt * p0.y + 2 * mt * t * c.y + t * t * p1.y;
    (void)which;
    bb.add(px, py);
  };
  axis(p0.x, c.x, p1.x, 0);
  axis(p0.y, c.y, p1.y, 1);
}

// Does the same for a cubic, which can turn twice per axis. The factor 3 of the derivative is left
// out, as it does not move the roots.
void addCubicExtrema(BoundsBuilder& bb, Point p0, Point c1, Point c2, Point p1) {
  auto eval = [&](double t) {
    double mt = 1 - t;
    double a = mt * mt * mt, b = 3 * mt * mt * t, c = 3 * mt * t * t, d = t * t * t;
    bb.add(a * p0.x + b * c1.x + c * c2.x + d * p1.x, a * p0.y + b * c1.y + c * c2.y + d * p1.y);
  };
  auto axis = [&](double v0, double v1, double v2, double v3) {
    // Derivative coefficients of the cubic in t: A t^2 + B t + C.
    double A = -v0 + 3 * v1 - 3 * v2 + v3, B = 2 * (v0 - 2 * v1 + v2), C = v1 - v0;
    // Without a square term the derivative is linear, and the quadratic formula would divide by
    // nearly zero. Values 0, 10, 10, 0 land here: A is 0, B is -20 and C is 10, so t is 0.5 and
    // the extreme is 7.5.
    if (std::abs(A) < 1e-12) {
      if (std::abs(B) > 1e-12) {
        double t = -C / B;
        if (t > 0 && t < 1) eval(t);
      }
      return;
    }
    double disc = B * B - 4 * A * C;
    // With no real root the coordinate runs one way from end to end, so the end points bound it.
    if (disc < 0) return;
    double s = std::sqrt(disc);
    for (double t : {(-B + s) / (2 * A), (-B - s) / (2 * A)})
      if (t > 0 && t < 1) eval(t);
  };
  axis(p0.x, c1.x, c2.x, p1.x);
  axis(p0.y, c1.y, c2.y, p1.y);
}

}  // namespace

Rect pathBounds(const std::vector<PathCmd>& cmds) {
  BoundsBuilder bb;
  Point pen{0, 0}, start{0, 0};
  for (const auto& c : cmds) {
    switch (c.op) {
      // A move alone draws nothing; the drawing commands add their start points.
      case PathOp::Move:
        pen = start = {c.x1, c.y1};
        break;
      case PathOp::Line:
        bb.add(pen.x, pen.y);
        pen = {c.x1, c.y1};
        bb.add(pen.x, pen.y);
        break;
      case PathOp::Quad:
        bb.add(pen.x, pen.y);
        addQuadExtrema(bb, pen, {c.x1, c.y1}, {c.x2, c.y2});
        pen = {c.x2, c.y2};
        bb.add(pen.x, pen.y);
        break;
      case PathOp::Cubic:
        bb.add(pen.x, pen.y);
        addCubicExtrema(bb, pen, {c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3});
        pen = {c.x3, c.y3};
        bb.add(pen.x, pen.y);
        break;
      case PathOp::Close:
        // The closing line adds nothing to the box, since both its ends were added when the
        // sub-path was drawn.
        pen = start;
        break;
    }
  }
  if (bb.empty()) return {};
  // A zero-width path (a vertical line) still has extent along the other axis.
  Rect r{bb.minX, bb.minY, bb.maxX - bb.minX, bb.maxY - bb.minY};
  return r;
}

// The path list is shared, not duplicated; flush() separates the two before either appends. The
// owner is not taken over, so drawing on the copy does not notify the source's owner.
Graphics::Graphics(const Graphics& o)
    : _paths(o._paths),
      _open(o._open),
      _fill(o._fill),
      _line(o._line),
      _pen(o._pen),
      _evenOdd(o._evenOdd),
      _hasPen(o._hasPen),
      _version(o._version) {}

Graphics& Graphics::operator=(const Graphics& o) {
  if (this == &o) return *this;
  uint64_t before = _version;
  _paths = o._paths;
  _open = o._open;
  _fill = o._fill;
  _line = o._line;
  _pen = o._pen;
  _evenOdd = o._evenOdd;
  _hasPen = o._hasPen;
  // Past both histories, so no cache keyed on either version takes the copy for old content.
  _version = std::max(before, o._version);
  // Marks the cached view as stale, so that paths() rebuilds it when next needed.
  _flatVersion = ~0ull;
  touch();
  return *this;
}

void Graphics::touch() {
  ++_version;
  if (_owner) _owner->invalidateGraphics();
}

// Finishes the open path and appends it with its bounds. A path of moves alone, or one with
// neither fill nor line, is dropped. The version stays as it is, because paths() already showed
// the open path.
void Graphics::flush() {
  if (_open.cmds.empty()) return;
  bool drawsSomething = false;
  for (const auto& c : _open.cmds)
    if (c.op != PathOp::Move) drawsSomething = true;
  if (drawsSomething && (_open.fill || _open.line)) {
    _open.fillBounds = pathBounds(_open.cmds);
    // A stroke counts as at least 1 thick, as in hitTest(): thickness 0 widens the box by 0.5 on
    // each side, thickness 4 by 2.
    double half = _open.line ? std::max(_open.line->thickness, 1.0) / 2 : 0;
    Rect fb = _open.fillBounds;
    _open.strokeBounds = _open.line ? Rect{fb.x - half, fb.y - half, fb.width + 2 * half, fb.height + 2 * half} : fb;
    if (!_paths)
      _paths = std::make_shared<std::vector<ShapePath>>();
    else if (_paths.use_count() > 1)
      _paths = std::make_shared<std::vector<ShapePath>>(*_paths);
    _paths->push_back(std::move(_open));
  }
  _open = ShapePath{};
}

// Lets a line or curve begin without moveTo. After lineTo(10, 0) and a new lineStyle, the next
// lineTo starts a fresh path at (10, 0), so the drawing goes on unbroken in the new style.
void Graphics::ensureStart() {
  if (_open.cmds.empty()) {
    _open.fill = _fill;
    _open.line = _line;
    _open.cmds.push_back({PathOp::Move, _pen.x, _pen.y});
  }
}

void Graphics::clear() {
  // Lets go of this object's reference only, so copies that share the list keep their paths.
  _paths.reset();
  _open = ShapePath{};
  _fill.reset();
  _line.reset();
  _pen = {0, 0};
  touch();
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha, LineCap cap, LineJoin join, double miterLimit) {
  // The open path holds the line it started with, so it must end here for later segments to get
  // the new one.
  flush();
  _line = LineStyle{thickness, rgb, alpha, cap, join, miterLimit, nullptr};
  touch();
}

void Graphics::noLineStyle() {
  flush();
  _line.reset();
}

void Graphics::lineGradientStyle(double thickness, Gradient g) {
  flush();
  LineStyle ls;
  ls.thickness = thickness;
  ls.gradient = std::make_shared<const Gradient>(std::move(g));
  _line = ls;
  touch();
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
  // Ends the previous shape, so that its sub-paths do not merge with the new fill. Nothing looks
  // different until something is drawn, so there is no touch().
  flush();
  _fill = FillStyle{rgb, alpha, nullptr, _evenOdd};
}

void Graphics::beginGradientFill(Gradient g) {
  flush();
  _fill = FillStyle{0, 1, std::make_shared<const Gradient>(std::move(g)), _evenOdd};
}

void Graphics::endFill() {
  flush();
  _fill.reset();
  touch();
}

void Graphics::moveTo(double x, double y) {
  // A move within a fill starts a new sub-path of the same shape (holes, islands).
  if (_fill && !_open.cmds.empty()) {
    _open.cmds.push_back({PathOp::Move, x, y});
  } else {
    // Without a fill, each move ends the path before it, so separate strokes get separate entries
    // and bounds.
    flush();
    _open.fill = _fill;
    _open.line = _line;
    _open.cmds.push_back({PathOp::Move, x, y});
  }
  _pen = {x, y};
  touch();
}

void Graphics::lineTo(double x, double y) {
  ensureStart();
  _open.cmds.push_back({PathOp::Line, x, y});
  _pen = {x, y};
  touch();
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
  ensureStart();
  _open.cmds.push_back({PathOp::Quad, cx, cy, x, y});
  _pen = {x, y};
  touch();
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  ensureStart();
  _open.cmds.push_back({PathOp::Cubic, c1x, c1y, c2x, c2y, x, y});
  _pen = {x, y};
  touch();
}

void Graphics::closePath() {
  if (_open.cmds.empty()) return;
  _open.cmds.push_back({PathOp::Close});
  touch();
}

// Goes through moveTo, so a rectangle drawn inside a fill that is already under way becomes a
// sub-path of the same shape.
void Graphics::drawRect(double x, double y, double w, double h) {
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  lineTo(x, y);
  closePath();
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  // The arguments `ew` and `eh` are full corner widths and heights, so they are halved and then
  // held to half the side. A 100 by 20 box with `ew` 30 and `eh` 0 gets radii 15 and 10.
  double rx = std::min(ew / 2, w / 2), ry = std::min((eh > 0 ? eh : ew) / 2, h / 2);
  if (rx <= 0 || ry <= 0) return drawRect(x, y, w, h);
  const double k = 0.5522847498;
  // Each corner is one cubic whose control points lie the fraction k of the radius from its ends,
  // towards the box's corner.
  moveTo(x + rx, y);
  lineTo(x + w - rx, y);
  cubicCurveTo(x + w - rx + rx * k, y, x + w, y + ry - ry * k, x + w, y + ry);
  lineTo(x + w, y + h - ry);
  cubicCurveTo(x + w, y + h - ry + ry * k, x + w - rx + rx * k, y + h, x + w - rx, y + h);
  lineTo(x + rx, y + h);
  cubicCurveTo(x + rx - rx * k, y + h, x, y + h - ry + ry * k, x, y + h - ry);
  lineTo(x, y + ry);
  cubicCurveTo(x, y + ry - ry * k, x + rx - rx * k, y, x + rx, y);
  closePath();
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  const double k = 0.5522847498;
  double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
  // Four cubics run from the rightmost point through the bottom, left and top and back, so the pen
  // ends where it began.
  moveTo(cx + rx, cy);
  cubicCurveTo(cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry);
  cubicCurveTo(cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy);
  cubicCurveTo(cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry);
  cubicCurveTo(cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy);
  closePath();
}

// Takes the centre where drawEllipse takes the box's corner: a radius of 10 at (50, 50) becomes a
// 20 by 20 box at (40, 40).
void Graphics::drawCircle(double x, double y, double r) { drawEllipse(x - r, y - r, 2 * r, 2 * r); }

// The reference points into this object or at a shared empty list, so drawing more can change or
// invalidate it. Only an unfinished path needs the copy, made once per version; the tests for
// including that path match those in flush().
const std::vector<ShapePath>& Graphics::paths() const {
  static const std::vector<ShapePath> NONE;
  if (_open.cmds.empty()) return _paths ? *_paths : NONE;
  if (_flatVersion != _version) {
    // Show the path being drawn without closing it, as a live drawing does.
    _flatCache = _paths ? *_paths : NONE;
    bool drawsSomething =
        std::any_of(_open.cmds.begin(), _open.cmds.end(), [](const PathCmd& c) { return c.op != PathOp::Move; });
    ShapePath open = _open;
    open.fillBounds = pathBounds(open.cmds);
    double half = open.line ? std::max(open.line->thickness, 1.0) / 2 : 0;
    open.strokeBounds = open.fillBounds.isEmpty() && !open.line ? Rect{} : open.fillBounds.inflated(half);
    if (drawsSomething && (open.fill || open.line)) _flatCache.push_back(std::move(open));
    _flatVersion = _version;
  }
  return _flatCache;
}

Rect Graphics::bounds(bool withStrokes) const {
  BoundsBuilder bb;
  for (const auto& p : paths()) {
    // Only a box with no extent either way is skipped: a line from (0, 0) to (50, 0) has height 0
    // but still adds its 50 of width.
    Rect b = withStrokes ? p.strokeBounds : p.fillBounds;
    // A straight vertical or horizontal line still counts along its length.
    if (b.width <= 0 && b.height <= 0) continue;
    bb.add(b.x, b.y);
    bb.add(b.right(), b.bottom());
  }
  return bb.empty() ? Rect{} : Rect{bb.minX, bb.minY, bb.maxX - bb.minX, bb.maxY - bb.minY};
}

bool Graphics::hitTest(double x, double y) const {
  for (const auto& p : paths()) {
    // The boxes rule out distant paths before the costlier outline tests, with half a unit of
    // slack around the stroke box. One path that is hit is enough, so stacking order plays no
    // part.
    if (!p.strokeBounds.inflated(0.5).contains(x, y) && !p.fillBounds.contains(x, y)) continue;
    if (p.fill && pointInFill(p.cmds, p.fill->evenOdd, x, y)) return true;
    // Caps and joins change where a stroke reaches, so hits use the drawn ones.
    if (p.line &&
        pointInStroke(p.cmds, std::max(p.line->thickness, 1.0), p.line->cap, p.line->join, p.line->miterLimit, x, y))
      return true;
  }
  return false;
}

}  // namespace rt
