// The seedable random source and the in-memory debug log.
#include <gtest/gtest.h>

#include <array>

#include "CoreTestUtil.h"
#include "runtime/display/Random.h"

namespace {

// Checks the seeded random source by its draws: equal seeds repeat a sequence, values stay in [0,
// 1) and picks spread evenly. The source is reached through static calls and shared, so each
// Random test seeds it before drawing. The Trace case checks that values are joined into lines
// that can be searched and cleared.
std::vector<double> draws(int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(rt::Random::next());
  return out;
}

TEST(Random, SameSeedSameSequence) {
  rt::Random::seed(42);
  auto a = draws(20);
  rt::Random::seed(42);
  auto b = draws(20);
  rt::Random::seed(43);
  auto c = draws(20);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(rt::Random::currentSeed(), 43u);
}

TEST(Random, NextStaysInTheHalfOpenUnitRange) {
  rt::Random::seed(7);
  for (double v : draws(100000)) {
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

TEST(Random, PickIsUniformOverTheEntries) {
  rt::Random::seed(2024);
  std::array<int, 3> counts{};
  const int n = 30000;
  for (int i = 0; i < n; ++i) {
    size_t k = rt::Random::pick(3);
    ASSERT_LT(k, 3u);
    ++counts[k];
  }
  // About 82 is one standard deviation; five of them leaves no room for a biased pick.
  for (int c : counts) EXPECT_NEAR(c, n / 3, 410);
  // With no entries the result is 0 as well, so a caller must check for an empty list before using
  // it as an index.
  EXPECT_EQ(rt::Random::pick(0), 0u);
  EXPECT_EQ(rt::Random::pick(1), 0u);
}

TEST(Trace, LinesReachTheSink) {
  coretest::QuietTrace quiet;
  rt::trace("HairEngine", 3, "strands", 2.5);
  rt::trace("second line");
  ASSERT_EQ(rt::traceLog().size(), 2u);
  EXPECT_EQ(rt::traceLog()[0], "HairEngine 3 strands 2.5");
  EXPECT_TRUE(rt::traceContains("3 strands"));
  EXPECT_TRUE(rt::traceContains("second"));
  EXPECT_FALSE(rt::traceContains("third"));
  rt::clearTraceLog();
  EXPECT_TRUE(rt::traceLog().empty());
  EXPECT_FALSE(rt::traceContains("second"));
}

}  // namespace
