#pragma once
// Draws dashed straight lines and dashed quadratic curves on a clip's graphics. The dash
// pattern runs on across calls (and across moveTo), so a stroke drawn as many short
// segments looks like one continuous dashed line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"

class DashedLine {
 public:
  /// Draws on `clip`'s graphics (the clip is kept alive); lengths in px of the clip's space.
  DashedLine(std::shared_ptr<rt::DisplayObject> clip, double onLength, double offLength);

  /// New dash and gap lengths; the pattern state (dash or gap, what is left of it) stays.
  void setDash(double onLength, double offLength);
  /// The dash length and the gap length, in that order.
  std::vector<double> getDash() const { return {_onLength, _offLength}; }

  void moveTo(double x, double y);
  void lineTo(double x, double y);
  /// A dashed quadratic curve from the pen through control (cx, cy) to (x, y).
  void curveTo(double cx, double cy, double x, double y);

  void clear();
  /// Colour as 0xRRGGBB, alpha 0..1.
  void lineStyle(double thickness, uint32_t colour, double alpha = 1);
  void beginFill(uint32_t colour, double alpha = 1);
  /// type "linear" or "radial"; ratios 0..255; the matrix maps the 1638.4-px gradient box to the clip.
  void beginGradientFill(const std::string& type, const std::vector<uint32_t>& colours,
                         const std::vector<double>& alphas, const std::vector<double>& ratios,
                         const rt::Matrix& matrix);
  void endFill();

  /// True while the pen is in a dash, false in a gap.
  bool isLine() const { return _isLine; }
  /// What is left of the current dash or gap.
  double overflow() const { return _overflow; }
  rt::Point pen() const { return _pen; }

 private:
  rt::Graphics* target();
  void drawTo(const rt::Point& p);
  void movePenTo(const rt::Point& p);
  struct Curve {
    rt::Point p0, c, p2;
  };
  static rt::Point curvePoint(const Curve& k, double t);
  /// The part [t1, t2] of `k` as a curve of its own.
  static Curve piece(const Curve& k, double t1, double t2);
  void drawPiece(const Curve& k, double t1, double t2);
  void movePiece(const Curve& k, double t2);

  std::shared_ptr<rt::DisplayObject> _clip;
  int _curveaccuracy = 6;
  bool _isLine = true;
  double _overflow = 0;
  double _offLength = 0, _onLength = 0, _dashLength = 0;
  rt::Point _pen{0, 0};
};
