#pragma once
// A short burst of confetti and twinkling sparkles over an area of its parent: the pieces
// fly up, tumble and fall for a number of ticks, fade at the end, and the burst takes itself
// off its parent. Its randomness is its own (seeded), so it never moves the program's random
// source, and it is never a pointer target.
#include <cstdint>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geom.h"

namespace rt {

struct Event;

class ConfettiBurst : public Shape {
 public:
  ConfettiBurst(Rect area, int ticks, uint32_t seed);
  int ticksLeft() const { return _ticksLeft; }

 private:
  struct Piece {
    double x, y, vx, vy, angle, spin, size;
    uint32_t colour;
    bool sparkle;
  };
  void onTick(Event& e);
  void redraw();
  double next();
  std::vector<Piece> _pieces;
  Rect _area;
  int _ticks, _ticksLeft;
  uint32_t _state;
};

}  // namespace rt
