#pragma once
// Plain value types of the display runtime: points, rectangles, affine matrices and
// colour transforms. Angles here are exact degrees; the game's geometry helpers have their own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace rt {

/// `v` truncated towards zero as static_cast<int> does, but defined for every double: NaN
/// gives 0 and values beyond int's range stop at its ends. Use it wherever a double that
/// input can reach (a pointer, a size, a file) becomes an int.
constexpr int toInt(double v) {
  if (v != v) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
  Point operator*(double k) const { return {x * k, y * k}; }
  double length() const { return std::hypot(x, y); }
};

/// Axis-aligned rectangle; an empty rectangle has width or height <= 0.
struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  bool isEmpty() const { return width <= 0 || height <= 0; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  bool intersects(const Rect& o) const {
    return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
  /// The smallest rectangle holding both; an empty side is ignored.
  Rect united(const Rect& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  Rect intersected(const Rect& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
  Rect inflated(double d) const { return {x - d, y - d, width + 2 * d, height + 2 * d}; }
  /// Rounds outwards to whole pixels.
  Rect roundedOut() const {
    double l = std::floor(x), t = std::floor(y);
    return {l, t, std::ceil(right()) - l, std::ceil(bottom()) - t};
  }
};

/// Running bounding box: add points, read the rectangle (empty when nothing was added).
struct BoundsBuilder {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
  void add(double px, double py) {
    minX = std::min(minX, px);
    minY = std::min(minY, py);
    maxX = std::max(maxX, px);
    maxY = std::max(maxY, py);
  }
  void add(const Rect& r) {
    if (r.isEmpty()) return;
    add(r.x, r.y);
    add(r.right(), r.bottom());
  }
  bool empty() const { return minX > maxX; }
  Rect rect() const { return empty() ? Rect{} : Rect{minX, minY, maxX - minX, maxY - minY}; }
};

/// Affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  friend bool operator==(const Matrix&, const Matrix&) = default;

  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  /// Scale, then rotate by `degrees` clockwise on screen, then translate.
  static Matrix fromTransform(double x, double y, double sx, double sy, double degrees) {
    double r = degrees * (std::numbers::pi / 180.0);
    // Most objects are unrotated; cos and sin of ±0 are exactly 1 and ±0.
    double cs = r == 0 ? 1.0 : std::cos(r), sn = r == 0 ? r : std::sin(r);
    return {sx * cs, sx * sn, -sy * sn, sy * cs, x, y};
  }
  Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point applyVector(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  /// This transform followed by `o` (o applied after this).
  Matrix then(const Matrix& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
  }
  double determinant() const { return a * d - b * c; }
  Matrix inverted() const {
    double det = determinant();
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  /// Bounding box of a transformed rectangle.
  Rect applyRect(const Rect& r) const {
    if (r.isEmpty()) return {};
    BoundsBuilder bb;
    bb.add(apply({r.x, r.y}).x, apply({r.x, r.y}).y);
    Point p2 = apply({r.right(), r.y}), p3 = apply({r.x, r.bottom()}), p4 = apply({r.right(), r.bottom()});
    bb.add(p2.x, p2.y);
    bb.add(p3.x, p3.y);
    bb.add(p4.x, p4.y);
    return bb.rect();
  }
};

/// Per-channel multiplier and offset (offsets in 0..255 units), as the game's tints use them.
struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
  friend bool operator==(const ColorTransform&, const ColorTransform&) = default;

  bool isIdentity() const { return *this == ColorTransform{}; }
  /// This transform applied first, then `outer` (a parent's).
  ColorTransform then(const ColorTransform& o) const {
    return {redMultiplier * o.redMultiplier,
            greenMultiplier * o.greenMultiplier,
            blueMultiplier * o.blueMultiplier,
            alphaMultiplier * o.alphaMultiplier,
            redOffset * o.redMultiplier + o.redOffset,
            greenOffset * o.greenMultiplier + o.greenOffset,
            blueOffset * o.blueMultiplier + o.blueOffset,
            alphaOffset * o.alphaMultiplier + o.alphaOffset};
  }
  /// Transforms one straight (not premultiplied) colour 0xRRGGBB with alpha 0..1.
  void apply(uint32_t rgb, double alpha, uint32_t& outRgb, double& outAlpha) const {
    auto ch = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    double r = ((rgb >> 16) & 0xFF) * redMultiplier + redOffset;
    double g = ((rgb >> 8) & 0xFF) * greenMultiplier + greenOffset;
    double b = (rgb & 0xFF) * blueMultiplier + blueOffset;
    outRgb = (ch(r) << 16) | (ch(g) << 8) | ch(b);
    outAlpha = std::clamp(alpha * alphaMultiplier + alphaOffset / 255.0, 0.0, 1.0);
  }
};

}  // namespace rt
