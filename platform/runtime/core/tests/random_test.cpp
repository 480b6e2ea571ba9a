// The seedable generator: repeatable, inside its bounds, every value reachable.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "runtime/core/random.h"

TEST(Random, ASeedRepeatsTheSequence) {
  rt::SeedRnd(77);
  EXPECT_EQ(rt::RndSeed(), 77u);
  std::vector<double> first;
  // Each element adds a Rand and a Rnd draw, so equal vectors show that both functions restart
  // from the seed.
  for (int i = 0; i < 20; ++i) first.push_back(rt::Rand(0, 1000) + rt::Rnd(0.0, 1.0));
  rt::SeedRnd(77);
  std::vector<double> again;
  for (int i = 0; i < 20; ++i) again.push_back(rt::Rand(0, 1000) + rt::Rnd(0.0, 1.0));
  EXPECT_EQ(first, again);
  rt::SeedRnd(78);
  EXPECT_NE(rt::Rand(0, 1000000), (rt::SeedRnd(77), rt::Rand(0, 1000000)));
}

TEST(Random, RandStaysInsideBothBoundsAndReachesThem) {
  rt::SeedRnd(1);
  // The bounds may come in either order, may be negative and may be equal; {7, 7} has one possible
  // value.
  const struct { int a, b; } ranges[] = {{5, 25}, {25, 5}, {-3, 3}, {7, 7}, {1, 128}};
  for (const auto& r : ranges) {
    const int lo = std::min(r.a, r.b);
    const int hi = std::max(r.a, r.b);
    std::set<int> seen;
    // The widest range here has 128 values. With even draws, 5000 rounds miss a given one with a
    // chance of about e^-39, so a short set means an unreachable value, not bad luck.
    for (int i = 0; i < 5000; ++i) {
      const int v = rt::Rand(r.a, r.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo + 1)) << r.a << ".." << r.b;
  }
  // The full 32-bit range neither overflows nor gets stuck, and reaches both signs.
  bool negative = false;
  bool positive = false;
  // With even draws, 64 results of one sign have a chance of about 2^-63.
  for (int i = 0; i < 64; ++i) {
    const int v = rt::Rand(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    negative = negative || v < 0;
    positive = positive || v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, RndIsUniformInItsRange) {
  rt::SeedRnd(2);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    const double v = rt::Rnd(0.9, 1.1);
    ASSERT_GE(v, 0.9);
    ASSERT_LT(v, 1.1);
    sum += v;
  }
  // One draw from a range 0.2 wide has a standard deviation of about 0.058, the mean of 20000
  // about 0.0004. The tolerance is some twelve times that.
  EXPECT_NEAR(sum / 20000, 1.0, 0.005);
  // The upper bound is normally excluded; with equal bounds the result is that bound.
  EXPECT_EQ(rt::Rnd(3.0, 3.0), 3.0);
}
