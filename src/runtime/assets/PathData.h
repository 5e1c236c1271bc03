#pragma once
// SVG path data and the basic shapes as runtime path commands (absolute coordinates; H/V
// become lines, S/T are given their reflected control points, arcs become cubic curves).
#include <string_view>
#include <vector>

#include "runtime/display/Geom.h"
#include "runtime/display/Graphics.h"

namespace rt {

/// Parses a path's "d" attribute; throws SvgSyntaxError naming the character position.
std::vector<PathCmd> parsePathData(std::string_view d);

/// Appends the cubic curves of the SVG arc from `from` to `to` (endpoint parameters, degrees).
void appendArc(std::vector<PathCmd>& out, Point from, double rx, double ry, double xAxisRotation, bool largeArc,
               bool sweep, Point to);

/// A rectangle with optional rounded corners (rx, ry already clamped by the caller or not).
std::vector<PathCmd> rectPath(double x, double y, double w, double h, double rx, double ry);
std::vector<PathCmd> ellipsePath(double cx, double cy, double rx, double ry);

/// The commands with every point mapped through `m`.
void transformPath(std::vector<PathCmd>& cmds, const Matrix& m);

}  // namespace rt
