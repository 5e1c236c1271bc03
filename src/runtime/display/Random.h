#pragma once
// The one source of random draws: every random choice of the game comes from here, so a
// seed replays a session exactly.
#include <cstdint>
#include <random>

namespace rt {

class Random {
 public:
  static void seed(uint64_t s);
  /// A uniform real in [0, 1).
  static double next();
  /// floor(next() × count), the pick from a list of `count` entries (0 when count is 0).
  static size_t pick(size_t count);
  static uint64_t currentSeed();

 private:
  static std::mt19937_64& engine();
  static uint64_t _seed;
};

}  // namespace rt
