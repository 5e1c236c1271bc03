#include "runtime/display/Random.h"

#include <cmath>

namespace rt {

uint64_t Random::_seed = 20261222;

std::mt19937_64& Random::engine() {
  static std::mt19937_64 e(_seed);
  return e;
}

void Random::seed(uint64_t s) {
  _seed = s;
  engine().seed(s);
}

double Random::next() {
  // 53 random bits: exact in a double and never 1.
  return static_cast<double>(engine()() >> 11) * (1.0 / 9007199254740992.0);
}

size_t Random::pick(size_t count) {
  if (count == 0) return 0;
  return static_cast<size_t>(std::floor(next() * static_cast<double>(count)));
}

uint64_t Random::currentSeed() { return _seed; }

}  // namespace rt
