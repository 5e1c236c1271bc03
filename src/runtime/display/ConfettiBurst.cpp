/*
 * Builds all pieces once in the constructor, then moves and redraws them on each frame event until
 * the tick count runs out. The listener is added at construction, so ticks count down from then,
 * whether or not the burst is shown yet. Positions and angles carry over between ticks, while the
 * drawing is rebuilt from them each time.
 */
#include "runtime/display/ConfettiBurst.h"

#include <cmath>
#include <numbers>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Event.h"
#include "runtime/display/Graphics.h"

namespace rt {

namespace {
constexpr int PIECES = 90;
constexpr int FADE_TICKS = 15;
constexpr double GRAVITY = 0.35;
constexpr uint32_t COLOURS[] = {0xFF8FB8, 0xFFE08A, 0x8FD3FF, 0xC9A7F2, 0x9ED9C8, 0xFF7A7A, 0xFFFFFF};
constexpr uint32_t SPARKLE = 0xFFF6C2;
}  // namespace

// A zero seed becomes 1, because xorshift never leaves a zero state.
ConfettiBurst::ConfettiBurst(Rect area, int ticks, uint32_t seed)
    : _area(area), _ticks(ticks), _ticksLeft(ticks), _state(seed ? seed : 1) {
  setClassName("ConfettiBurst");
  setMouseEnabled(false);
  for (int i = 0; i < PIECES; ++i) {
    Piece p{};
    // Every fifth piece sparkles: 18 of 90, leaving 36 strips for each side.
    p.sparkle = i % 5 == 0;
    // Confetti bursts from two points low at the sides; sparkles twinkle anywhere on the area.
    const bool left = i % 2 == 0;
    if (p.sparkle) {
      p.x = _area.x + next() * _area.width;
      p.y = _area.y + next() * _area.height * 0.8;
    } else {
      p.x = _area.x + _area.width * (left ? 0.15 : 0.85);
      p.y = _area.y + _area.height * 0.7;
      // Strips start towards the middle and upwards, since y grows downwards. At GRAVITY per tick,
      // a start of -8 turns to falling on tick 23 and one of -16 on tick 46.
      p.vx = (left ? 1 : -1) * (2 + next() * 7);
      p.vy = -(8 + next() * 8);
    }
    p.angle = next() * std::numbers::pi * 2;
    p.spin = (next() - 0.5) * 0.6;
    p.size = p.sparkle ? 6 + next() * 8 : 4 + next() * 4;
    p.colour = p.sparkle ? SPARKLE : COLOURS[i % std::size(COLOURS)];
    _pieces.push_back(p);
  }
  addEventListener(EventType::ENTER_FRAME, this, &ConfettiBurst::onTick);
  redraw();
}

double ConfettiBurst::next() {
  // xorshift32: enough for confetti, and independent of every other random source.
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  // The low 24 bits over 2^24 give a value from 0 up to but not including 1.
  return (_state & 0xFFFFFF) / double(0x1000000);
}

void ConfettiBurst::onTick(Event&) {
  // The last tick only removes the burst, so a count of 1 or less shows just the constructor's
  // drawing.
  if (--_ticksLeft <= 0) {
    removeEventListener(EventType::ENTER_FRAME, this, &ConfettiBurst::onTick);
    if (auto p = parent()) p->removeChild(this);
    return;
  }
  for (auto& p : _pieces) {
    if (!p.sparkle) {
      p.vy += GRAVITY;
      p.vx *= 0.98;
      p.x += p.vx + std::sin(p.angle) * 0.8;
      p.y += p.vy;
    }
    p.angle += p.spin;
  }
  // Alpha steps from 14/15 down to 1/15.
  if (_ticksLeft < FADE_TICKS) setAlpha(double(_ticksLeft) / FADE_TICKS);
  redraw();
}

void ConfettiBurst::redraw() {
  Graphics& g = graphics();
  g.clear();
  const int age = _ticks - _ticksLeft;
  for (const auto& p : _pieces) {
    if (p.sparkle) {
      // A four-pointed star that swells and shrinks, each at its own phase.
      const double s = p.size * (0.5 + 0.5 * std::sin(age * 0.35 + p.angle * 3));
      if (s < 1) continue;
      g.beginFill(p.colour, 0.95);
      // Eight points 45 degrees apart alternate between the full radius and 0.3 of it, which puts
      // the tips on the axes.
      for (int k = 0; k < 8; ++k) {
        const double r = k % 2 ? s * 0.3 : s;
        const double a = k * std::numbers::pi / 4;
        const double x = p.x + r * std::cos(a), y = p.y + r * std::sin(a);
        k ? g.lineTo(x, y) : g.moveTo(x, y);
      }
      g.endFill();
      continue;
    }
    // A paper strip seen turning: its width follows the cosine of its tumble.
    const double w = p.size * 1.6 * std::abs(std::cos(p.angle)) + 1, h = p.size;
    // The strip also turns in the plane, at 0.7 of its tumble angle. The 1 added to its width
    // keeps it visible edge on: size 4 runs from 1 to 7.4 wide.
    const double c = std::cos(p.angle * 0.7), s = std::sin(p.angle * 0.7);
    const double dx[] = {-w / 2, w / 2, w / 2, -w / 2}, dy[] = {-h / 2, -h / 2, h / 2, h / 2};
    g.beginFill(p.colour, 1);
    for (int k = 0; k < 4; ++k) {
      const double x = p.x + dx[k] * c - dy[k] * s, y = p.y + dx[k] * s + dy[k] * c;
      k ? g.lineTo(x, y) : g.moveTo(x, y);
    }
    g.endFill();
  }
}

}  // namespace rt
