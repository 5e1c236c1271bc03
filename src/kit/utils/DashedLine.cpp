/*
 * Splits lines and quadratic curves into dashes and gaps and sends the pieces to a clip's
 * graphics. lineTo() and curveTo() share three stages: finish the dash or gap left by the previous
 * call, lay down whole patterns, then spend the remainder and record what is still owed. That
 * carry-over lives in _isLine (dash or gap) and _overflow (px left of it, 0 when a fresh one
 * starts), with _pen as the current position. The style and fill methods pass through to the
 * graphics and leave this state alone.
 */
#include "kit/utils/DashedLine.h"

#include <cmath>

#include "runtime/display/Trace.h"

using rt::Point;

DashedLine::DashedLine(std::shared_ptr<rt::DisplayObject> clip, double onLength, double offLength)
    : _clip(std::move(clip)) {
  if (!_clip) rt::trace("DashedLine: no clip to draw on");
  setDash(onLength, offLength);
}

void DashedLine::setDash(double onLength, double offLength) {
  if (!std::isfinite(onLength) || !std::isfinite(offLength) || onLength < 0 || offLength < 0) {
    rt::trace("DashedLine: bad dash", onLength, offLength, "- drawing solid lines");
    // A dash of 1 with no gap joins up into a solid line while keeping _dashLength above zero.
    onLength = 1;
    offLength = 0;
  }
  _onLength = onLength;
  _offLength = offLength;
  // The length of one whole pattern. _overflow is not rescaled, so a dash with 7 px left still
  // runs 7 px even if the new dash length is 3.
  _dashLength = _onLength + _offLength;
}

rt::Graphics* DashedLine::target() { return _clip ? &_clip->graphics() : nullptr; }

void DashedLine::drawTo(const Point& p) {
  // Skips zero-length strokes, which arise when a dash ends exactly where the line does.
  if (p == _pen) return;
  if (auto* g = target()) g->lineTo(p.x, p.y);
  _pen = p;
}

void DashedLine::movePenTo(const Point& p) {
  if (auto* g = target()) g->moveTo(p.x, p.y);
  // Updated even without a clip, so position and pattern advance the same way whether or not
  // anything is drawn.
  _pen = p;
}

void DashedLine::moveTo(double x, double y) { movePenTo({x, y}); }

// With dash 10 and gap 5, a fresh line of 37 px draws 0-10, 15-25 and 30-37 and leaves _overflow
// at 3 in a dash. A following line of 20 px first draws those 3 px, then goes on with a gap.
void DashedLine::lineTo(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    rt::trace("DashedLine: ignoring lineTo a non-finite point");
    return;
  }
  Point end{x, y};
  double len = std::hypot(x - _pen.x, y - _pen.y);
  if (_dashLength <= 0) {
    // Nothing to dash with (both lengths 0): a solid line is the least surprising result.
    drawTo(end);
    return;
  }
  // A zero-length line gets a zero direction instead of a division by zero.
  Point u = len > 0 ? Point{(x - _pen.x) / len, (y - _pen.y) / len} : Point{0, 0};
  // Measured from the pen's present position, which every step moves, so distances are relative to
  // the last piece and not to the line's start.
  auto along = [&](double d) { return Point{_pen.x + u.x * d, _pen.y + u.y * d}; };
  auto step = [&](const Point& p, bool draw) { draw ? drawTo(p) : movePenTo(p); };

  if (_overflow > 0) {
    // The line ends inside the pending dash or gap: all of it is used up and the phase stays the
    // same.
    if (_overflow > len) {
      step(end, _isLine);
      _overflow -= len;
      return;
    }
    step(along(_overflow), _isLine);
    len -= _overflow;
    _overflow = 0;
    _isLine = !_isLine;
    // The line ended exactly with the pending piece; the phase is already flipped and the next
    // call starts it at full length.
    if (len == 0) return;
  }
  double n = std::floor(len / _dashLength);
  for (double i = 0; i < n; ++i) {
    // Each round covers one dash and one gap in either order, so the phase is the same after it
    // and _isLine need not change.
    if (_isLine) {
      drawTo(along(_onLength));
      movePenTo(along(_offLength));
    } else {
      movePenTo(along(_offLength));
      drawTo(along(_onLength));
    }
  }
  len -= n * _dashLength;
  if (_isLine) {
    if (len > _onLength) {
      drawTo(along(_onLength));
      movePenTo(end);
      // The line ends inside the gap: with dash 10, gap 5 and 12 px remaining, the dash takes 10,
      // the gap 2, and 3 px of gap are owed.
      _overflow = _offLength - (len - _onLength);
      _isLine = false;
    } else {
      drawTo(end);
      // An exact fit flips the phase, since an _overflow of 0 means that a new piece begins.
      if (len == _onLength) {
        _overflow = 0;
        _isLine = !_isLine;
      } else {
        _overflow = _onLength - len;
      }
    }
  } else {
    if (len > _offLength) {
      movePenTo(along(_offLength));
      drawTo(end);
      // The mirror case: with 8 px remaining, the gap takes 5, the dash 3, and 7 px of dash are
      // owed.
      _overflow = _onLength - (len - _offLength);
      _isLine = true;
    } else {
      movePenTo(end);
      if (len == _offLength) {
        _overflow = 0;
        _isLine = !_isLine;
      } else {
        _overflow = _offLength - len;
      }
    }
  }
}

Point DashedLine::curvePoint(const Curve& k, double t) {
  double s = 1 - t;
  return {s * s * k.p0.x + 2 * s * t * k.c.x + t * t * k.p2.x, s * s * k.p0.y + 2 * s * t * k.c.y + t * t * k.p2.y};
}

DashedLine::Curve DashedLine::piece(const Curve& k, double t1, double t2) {
  // de Casteljau: split at t2 and keep the first part, then split that at t1/t2 and keep the second.
  auto head = [](const Curve& q, double t) {
    Point a = q.p0 + (q.c - q.p0) * t, b = q.c + (q.p2 - q.c) * t;
    return Curve{q.p0, a, a + (b - a) * t};
  };
  auto tail = [](const Curve& q, double t) {
    Point a = q.p0 + (q.c - q.p0) * t, b = q.c + (q.p2 - q.c) * t;
    return Curve{a + (b - a) * t, b, q.p2};
  };
  Curve first = t2 >= 1 ? k : head(k, t2);
  if (t1 <= 0) return first;
  // t1 must be rescaled to the shortened curve: for the part from 0.25 to 0.5, the first split
  // keeps 0 to 0.5, in which 0.25 lies at 0.5.
  return tail(first, t2 >= 1 ? t1 : t1 / t2);
}

// The pen must already stand at the curve's point for t1, because curveTo on the graphics starts
// from its current position; callers ensure this with the preceding draw or move.
void DashedLine::drawPiece(const Curve& k, double t1, double t2) {
  if (t2 <= t1) return;
  Curve p = piece(k, t1, t2);
  if (p.c == _pen && p.p2 == _pen) return;
  if (auto* g = target()) g->curveTo(p.c.x, p.c.y, p.p2.x, p.p2.y);
  _pen = p.p2;
}

// At the end the stored end point is used instead of a computed one, so rounding cannot shift the
// start of the next segment.
void DashedLine::movePiece(const Curve& k, double t2) { movePenTo(t2 >= 1 ? k.p2 : curvePoint(k, t2)); }

void DashedLine::curveTo(double cx, double cy, double x, double y) {
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(x) || !std::isfinite(y)) {
    rt::trace("DashedLine: ignoring curveTo a non-finite point");
    return;
  }
  // Fixed at the starting pen position. Unlike in lineTo(), positions below are parameters on this
  // whole curve, although _pen moves along it.
  Curve k{_pen, {cx, cy}, {x, y}};
  double len = 0;
  Point prev = k.p0;
  for (int i = 1; i <= _curveaccuracy; ++i) {
    Point p = curvePoint(k, double(i) / _curveaccuracy);
    // The length is the sum of _curveaccuracy chords, so it is an approximation. Pixels are then
    // converted to t in proportion to it, which makes dash lengths on a curve approximate too.
    len += std::hypot(p.x - prev.x, p.y - prev.y);
    prev = p;
  }
  // A curve that goes nowhere leaves the pattern state untouched.
  if (len == 0) return;
  if (_dashLength <= 0) {
    drawPiece(k, 0, 1);
    return;
  }
  double t = 0;
  if (_overflow > 0) {
    if (_overflow > len) {
      if (_isLine)
        drawPiece(k, 0, 1);
      else
        movePiece(k, 1);
      _overflow -= len;
      return;
    }
    // With a length of 100 and 7 px of dash owed, t becomes 0.07. With dash 10 and gap 5, six
    // whole patterns of 0.15 then bring t to 0.97, leaving 3 px of a gap and 2 px owed.
    t = _overflow / len;
    if (_isLine)
      drawPiece(k, 0, t);
    else
      movePiece(k, t);
    _overflow = 0;
    _isLine = !_isLine;
    if (t >= 1) return;
  }
  double tOn = _onLength / len, tOff = _offLength / len;
  double n = std::floor(len * (1 - t) / _dashLength);
  for (double i = 0; i < n; ++i) {
    if (_isLine) {
      drawPiece(k, t, t + tOn);
      movePiece(k, t + tOn + tOff);
    } else {
      movePiece(k, t + tOff);
      drawPiece(k, t + tOff, t + tOff + tOn);
    }
    t += tOn + tOff;
  }
  // Back in pixels, so the carry-over has the same unit as in lineTo() and a path may mix lines
  // and curves.
  double rest = len * (1 - t);
  if (_isLine) {
    if (rest > _onLength) {
      drawPiece(k, t, t + tOn);
      movePiece(k, 1);
      _overflow = _offLength - (rest - _onLength);
      _isLine = false;
    } else {
      drawPiece(k, t, 1);
      if (rest == _onLength) {
        _overflow = 0;
        _isLine = !_isLine;
      } else {
        _overflow = _onLength - rest;
      }
    }
  } else {
    if (rest > _offLength) {
      movePiece(k, t + tOff);
      drawPiece(k, t + tOff, 1);
      _overflow = _onLength - (rest - _offLength);
      _isLine = true;
    } else {
      movePiece(k, 1);
      if (rest == _offLength) {
        _overflow = 0;
        _isLine = !_isLine;
      } else {
        _overflow = _offLength - rest;
      }
    }
  }
}

void DashedLine::clear() {
  // Wipes the drawing only; the pen and the pattern state keep their values.
  if (auto* g = target()) g->clear();
}

void DashedLine::lineStyle(double thickness, uint32_t colour, double alpha) {
  if (auto* g = target()) g->lineStyle(thickness, colour, alpha);
}

void DashedLine::beginFill(uint32_t colour, double alpha) {
  if (auto* g = target()) g->beginFill(colour, alpha);
}

void DashedLine::beginGradientFill(const std::string& type, const std::vector<uint32_t>& colours,
                                   const std::vector<double>& alphas, const std::vector<double>& ratios,
                                   const rt::Matrix& matrix) {
  auto* g = target();
  if (!g) return;
  // Every stop needs a colour, an alpha and a ratio, so on unequal or empty lists no fill is
  // begun.
  if (colours.empty() || colours.size() != alphas.size() || colours.size() != ratios.size()) {
    rt::trace("DashedLine: gradient needs as many alphas and ratios as colours; ignored");
    return;
  }
  // The gradient box of the timeline runtimes: 1638.4 px wide around the origin, then `matrix`.
  constexpr double HALF_BOX = 819.2;
  rt::Gradient grad;
  grad.type = type == "radial" ? rt::Gradient::Type::Radial : rt::Gradient::Type::Linear;
  if (type != "radial" && type != "linear") rt::trace("DashedLine: unknown gradient type", type, "- using linear");
  grad.p0 = {-HALF_BOX, 0};
  grad.p1 = {HALF_BOX, 0};
  grad.radius = HALF_BOX;
  grad.matrix = matrix;
  // Ratios are scaled to 0..1: 51 becomes 0.2 and 255 becomes 1.
  for (size_t i = 0; i < colours.size(); ++i) grad.stops.push_back({ratios[i] / 255.0, colours[i], alphas[i]});
  g->beginGradientFill(std::move(grad));
}

void DashedLine::endFill() {
  if (auto* g = target()) g->endFill();
}
