#pragma once
// The options of a portal logo, kept by the logo with the caller's record.
#include <optional>
#include <string>

struct LogoOptions {
  /// "button" or "ribbon"; anything else shows no artwork.
  std::optional<std::string> _type;
  /// The position in the parent; without `_x` the logo is neither moved nor scaled.
  std::optional<double> _x, _y;
  /// The box to scale the artwork into, keeping its proportions.
  std::optional<double> _width, _height;
  /// "left", "center" (default) or "right"; applied only with `_width` or `_height`.
  std::optional<std::string> _align;
  /// The placement's name ("pregame", "ingame", "gameover"); kept, never read.
  std::optional<std::string> _medium;
};
