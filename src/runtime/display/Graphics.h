#pragma once
// Vector drawing of a display object: a list of filled and stroked paths, drawn in the
// order they were made. Fills use the even-odd rule; an open fill path is closed.
#include <memory>
#include <optional>
#include <vector>

#include "runtime/display/Geom.h"

namespace rt {

enum class PathOp : uint8_t { Move, Line, Quad, Cubic, Close };

struct PathCmd {
  PathOp op;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;  // control points, then the end point
};

struct GradientStop {
  double offset;  // 0..1
  uint32_t rgb;
  double alpha;
};

/// A gradient in the shape's own space: linear from p0 to p1, or radial around `center`
/// with `radius` and an optional focal point. `matrix` maps gradient space to shape space.
struct Gradient {
  enum class Type : uint8_t { Linear, Radial } type = Type::Linear;
  enum class Spread : uint8_t { Pad, Reflect, Repeat } spread = Spread::Pad;
  Point p0{0, 0}, p1{1, 0};
  Point center{0, 0}, focal{0, 0};
  double radius = 1;
  Matrix matrix;
  std::vector<GradientStop> stops;
};

struct FillStyle {
  uint32_t rgb = 0;
  double alpha = 1;
  std::shared_ptr<const Gradient> gradient;  // set for a gradient fill
  /// Even-odd like the drawing code the game was written for; artwork may ask for non-zero.
  bool evenOdd = true;
};

enum class LineCap : uint8_t { Round, Butt, Square };
enum class LineJoin : uint8_t { Round, Miter, Bevel };

struct LineStyle {
  double thickness = 1;
  uint32_t rgb = 0;
  double alpha = 1;
  LineCap cap = LineCap::Round;
  LineJoin join = LineJoin::Round;
  double miterLimit = 3;
  std::shared_ptr<const Gradient> gradient;
};

/// One drawn path with its fill and/or stroke.
struct ShapePath {
  std::vector<PathCmd> cmds;
  std::optional<FillStyle> fill;
  std::optional<LineStyle> line;
  Rect fillBounds;    // path bounds, curves measured exactly
  Rect strokeBounds;  // the same grown by half the line thickness
};

class Graphics {
 public:
  Graphics() = default;
  /// Copies the drawing, not the owner: the copy tells no display object about its changes.
  Graphics(const Graphics& o);
  /// Takes over the drawing of `o`; this graphics keeps its own display object.
  Graphics& operator=(const Graphics& o);

  void clear();
  void lineStyle(double thickness, uint32_t rgb = 0, double alpha = 1, LineCap cap = LineCap::Round,
                 LineJoin join = LineJoin::Round, double miterLimit = 3);
  /// Stops stroking the lines drawn after this call.
  void noLineStyle();
  void lineGradientStyle(double thickness, Gradient g);
  void beginFill(uint32_t rgb, double alpha = 1);
  void beginGradientFill(Gradient g);
  /// The fill rule of fills begun from now on (true: even-odd, the default).
  void setEvenOddFill(bool evenOdd) { _evenOdd = evenOdd; }
  void endFill();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double x, double y);
  void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void closePath();
  void drawRect(double x, double y, double w, double h);
  void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH);
  void drawCircle(double x, double y, double r);
  void drawEllipse(double x, double y, double w, double h);

  const std::vector<ShapePath>& paths() const;
  bool empty() const { return (!_paths || _paths->empty()) && _open.cmds.empty(); }
  /// Bounds of everything drawn, with or without the strokes' thickness.
  Rect bounds(bool withStrokes = true) const;
  /// Whether a local point lies in a fill or on a stroke.
  bool hitTest(double x, double y) const;
  /// Bumped on every change, so caches can tell whether they are stale.
  uint64_t version() const { return _version; }

 private:
  void flush();
  void touch();
  void ensureStart();
  // Shared between copies until one of them draws more: library shapes are copied into every
  // new instance, and a strand's picture is made anew whenever the strand changes shape.
  std::shared_ptr<std::vector<ShapePath>> _paths;
  ShapePath _open;
  std::optional<FillStyle> _fill;
  std::optional<LineStyle> _line;
  Point _pen{0, 0};
  bool _evenOdd = true;
  bool _hasPen = false;
  uint64_t _version = 0;
  mutable std::vector<ShapePath> _flatCache;  // _paths plus the open one, made on demand
  mutable uint64_t _flatVersion = ~0ull;
  class DisplayObject* _owner = nullptr;
  friend class DisplayObject;
};

/// Exact bounds of a path's commands (curves by their extrema).
Rect pathBounds(const std::vector<PathCmd>& cmds);

}  // namespace rt
