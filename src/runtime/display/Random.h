#pragma once
// The one source of random draws: every random choice of the game comes from here, so a
// seed replays a session exactly. Each runtime owns its own source.
#include <cstddef>
#include <cstdint>
#include <random>

namespace rt {

/// A seedable source of uniform reals in [0, 1).
class RandomSource {
 public:
  static constexpr uint64_t DEFAULT_SEED = 20261222;
  /// A source seeded with `seed`.
  explicit RandomSource(uint64_t seed = DEFAULT_SEED) : _seed(seed), _engine(seed) {}
  /// Starts the sequence of `s` again.
  void seed(uint64_t s);
  /// A uniform real in [0, 1).
  double next();
  /// floor(next() × count), the pick from a list of `count` entries (0 when count is 0).
  size_t pick(size_t count);
  /// The seed last given.
  uint64_t currentSeed() const { return _seed; }

 private:
  uint64_t _seed;
  std::mt19937_64 _engine;
};

/// The current runtime's random source (Runtime::current().random()), as the game calls it.
class Random {
 public:
  /// Seeds the current runtime's source.
  static void seed(uint64_t s);
  /// A uniform real in [0, 1) from the current runtime's source.
  static double next();
  /// floor(next() × count) from the current runtime's source (0 when count is 0).
  static size_t pick(size_t count);
  /// The seed last given to the current runtime's source.
  static uint64_t currentSeed();
};

}  // namespace rt
