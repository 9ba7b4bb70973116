/*
 * Checks the platform's random functions on a freshly installed headless platform per test.
 * RandomInt is inclusive at both ends, even over the whole int range or with swapped bounds, and
 * gives even counts. RandomDouble is half-open, and equal bounds return that bound. SeedRandom
 * makes sequences repeatable, and one sequence is pinned for seed 42. TheRandom can queue planned
 * results that are returned ahead of the generator, and it logs every call and seed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/testing/headless.h"
#include "platform/platform.h"

namespace {

using plat::headless::TheRandom;

TEST(Random, IntStaysInItsInclusiveBoundsAndReachesBoth) {
  plat::headless::Install();
  struct Case {
    int lo, hi;
  };
  // The last case spans 2^32 values, more than an int holds, so the range mapping must not
  // overflow.
  const Case cases[] = {{0, 3}, {-10, 10}, {5, 5}, {1200, 3000}, {-2147483647 - 1, 2147483647}};
  for (const Case& c : cases) {
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 20000; ++i) {
      const int v = RandomInt(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      sawLo |= v == c.lo;
      sawHi |= v == c.hi;
    }
    // Widened to int64_t since hi - lo overflows int for the full range; only ranges under 100
    // must show both ends within 20000 draws.
    if (static_cast<int64_t>(c.hi) - c.lo < 100) {
      EXPECT_TRUE(sawLo && sawHi) << c.lo << ".." << c.hi;
    }
  }
}

TEST(Random, IntWithSwappedBoundsUsesTheSameRange) {
  plat::headless::Install();
  for (int i = 0; i < 1000; ++i) {
    // Bounds given high first act as the range -3 to 3.
    const int v = RandomInt(3, -3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
  }
}

TEST(Random, IntIsUnbiased) {
  plat::headless::Install();
  std::array<int, 3> counts{};
  const int n = 300000;
  for (int i = 0; i < n; ++i) ++counts[RandomInt(0, 2)];
  // Each of the three values must come within n / 100 = 3000 of n / 3 = 100000.
  for (int c : counts) EXPECT_NEAR(c, n / 3, n / 100);
}

TEST(Random, DoubleIsHalfOpen) {
  plat::headless::Install();
  struct Case {
    double lo, hi;
  };
  // In the last case hi is the next double above 1.0, so 1.0 is the only value allowed.
  const Case cases[] = {{0.1, 0.4}, {-0.5, 0.5}, {1, 4}, {1.0, std::nextafter(1.0, 2.0)}};
  for (const Case& c : cases) {
    for (int i = 0; i < 20000; ++i) {
      const double v = RandomDouble(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
    }
  }
  // Equal bounds return the bound itself, although the range is otherwise half-open.
  EXPECT_EQ(RandomDouble(2.5, 2.5), 2.5);
}

TEST(Random, SameSeedSameSequence) {
  auto draw = [](int32_t seed) {
    plat::headless::Install();
    SeedRandom(seed);
    std::vector<double> v;
    // Alternating int and double draws makes the comparison cover both functions after one seed.
    for (int i = 0; i < 50; ++i) v.push_back(i % 2 ? RandomInt(0, 359) : RandomDouble(0, 1));
    return v;
  };
  EXPECT_EQ(draw(123456), draw(123456));
  EXPECT_NE(draw(123456), draw(123457));
  // A negative seed must not give the same sequence as zero.
  EXPECT_NE(draw(-1), draw(0));
}

TEST(Random, KnownSequenceForASeed) {
  // Pinned so a change of generator or range mapping shows up as a failure:
  // replays depend on every platform giving these numbers.
  plat::headless::Install();
  SeedRandom(42);
  std::vector<int> v;
  for (int i = 0; i < 8; ++i) v.push_back(RandomInt(0, 99));
  EXPECT_EQ(v, (std::vector<int>{42, 2, 9, 93, 76, 84, 54, 7}));
}

TEST(Random, PlannedValuesComeFirstAndEveryCallIsRecorded) {
  plat::headless::Install();
  // Planned values are taken front to back, whatever the call's kind and bounds; SeedRandom does
  // not clear them.
  TheRandom().planned = {7, 0.25};
  SeedRandom(5);
  EXPECT_EQ(RandomInt(0, 3), 7);  // planned values are not range-checked
  EXPECT_EQ(RandomDouble(0.1, 0.4), 0.25);
  // With the plan used up, calls fall back to the seeded generator.
  const int fallback = RandomInt(10, 20);
  EXPECT_GE(fallback, 10);
  EXPECT_LE(fallback, 20);
  // Every call is logged, planned or drawn, with its kind, bounds and result; each seed is logged
  // as well.
  const auto& calls = TheRandom().calls;
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].isInt);
  EXPECT_EQ(calls[0].lo, 0);
  EXPECT_EQ(calls[0].hi, 3);
  EXPECT_FALSE(calls[1].isInt);
  EXPECT_EQ(calls[1].lo, 0.1);
  EXPECT_EQ(calls[2].result, fallback);
  EXPECT_EQ(TheRandom().seeds, (std::vector<int32_t>{5}));
}

}  // namespace
