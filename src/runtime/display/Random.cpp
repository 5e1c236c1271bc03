/*
 * Draws numbers from a seeded 64-bit Mersenne Twister; the static Random calls forward to
 * whichever runtime is current and throw when none is live.
 */
#include "runtime/display/Random.h"

#include <cmath>

#include "runtime/display/Runtime.h"

namespace rt {

void RandomSource::seed(uint64_t s) {
  _seed = s;
  _engine.seed(s);
}

double RandomSource::next() {
  // 53 random bits: exact in a double and never 1.
  return static_cast<double>(_engine() >> 11) * (1.0 / 9007199254740992.0);
}

size_t RandomSource::pick(size_t count) {
  // Returns without drawing, so an empty list leaves the sequence where it was.
  if (count == 0) return 0;
  // A draw of 0.99 with count 3 gives floor(2.97) = 2, the last index.
  return static_cast<size_t>(std::floor(next() * static_cast<double>(count)));
}

void Random::seed(uint64_t s) { Runtime::current().random().seed(s); }
double Random::next() { return Runtime::current().random().next(); }
size_t Random::pick(size_t count) { return Runtime::current().random().pick(count); }
uint64_t Random::currentSeed() { return Runtime::current().random().currentSeed(); }

}  // namespace rt
