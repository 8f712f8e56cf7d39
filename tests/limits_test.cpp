// Where a double from a script or a document becomes a time, a layer, a
// count or a seed: huge and odd values are clamped, never cast out of range;
// and the generator's draws stay within their bounds however wide.
#include "battlefx/refhost/limits.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "refhost/random.h"

namespace bfx::ref {
namespace {

// NaN fails every ordered comparison, so a plain test against a lower and an upper bound lets it
// through; the tables below expect 0 for it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Limits, TimesAreWholeMillisecondsWithinAMaximum) {
  struct Case {
    double ms;
    Time ceil;
  };
  const Case cases[] = {
      {0, 0},
      {0.5, 1},
      {-1, -1},
      {-1.5, -1},
      {1999.2, 2000},
      {1e15, 1000000000000000},
      {1e300, 1000000000000000},
      {-1e300, -1000000000000000},
      {std::numeric_limits<double>::max(), 1000000000000000},
      {nan, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(time_ceil(c.ms), c.ceil) << c.ms;
  EXPECT_EQ(time_add(1000000000000000, 1000000000000000), 1000000000000000);
  EXPECT_EQ(time_add(std::numeric_limits<Time>::max(), 5), 1000000000000000);
  EXPECT_EQ(time_add(-1000000000000000, 3), -999999999999997);
}

TEST(Limits, PlaysTimesPlayTimeIsClampedRatherThanOverflowing) {
  struct Case {
    std::int64_t plays;
    Time play_ms, total;
  };
  // The limit has to act before a 64-bit product is formed: 2147483647 x 1000000 is about 2.1e15
  // and merely too long, but 2147483647 x 1000000000000000 is about 2.1e24 and fits no 64-bit
  // integer. A negative number of plays counts as none.
  const Case cases[] = {
      {3, 500, 1500},
      {0, 500, 0},
      {2147483647, 1000000, 1000000000000000},
      {2147483647, 1000000000000000, 1000000000000000},
      {1, std::numeric_limits<Time>::max(), 1000000000000000},
      {-1, 500, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(plays_time(c.plays, c.play_ms), c.total) << c.plays << " x " << c.play_ms;
}

TEST(Limits, LayersAndCountsKeepTheirOrderWithinInt) {
  struct Case {
    double v;
    int out;
  };
  // Fractions are cut toward zero, and 2147483648.0, one above the largest int, already clamps.
  // Larger inputs never come out below smaller ones, so clamped layers cannot change places.
  const Case cases[] = {
      {3, 3}, {4.9, 4}, {-0.5, 0}, {-3, -3}, {1e300, 2147483647}, {-1e15, -2147483648}, {2147483648.0, 2147483647}, {nan, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(int_from(c.v), c.out) << c.v;
    EXPECT_EQ(layer_from(c.v), c.out) << c.v;
  }
}

TEST(Limits, ASeedIsTheWholePartAsA64BitWord) {
  struct Case {
    double v;
    std::uint64_t seed;
  };
  // Negative values become their two's complement word, so -1 has all 64 bits set. The range is
  // that of int64 below zero and of uint64 above it, which makes -1e300 and 2^63 share one seed.
  const Case cases[] = {
      {42, 42},
      {42.9, 42},
      {-1, 18446744073709551615ull},
      {1700000000, 1700000000},
      {9223372036854775808.0, 9223372036854775808ull},  // 2^63
      {1e300, 18446744073709551615ull},
      {-1e300, 9223372036854775808ull},  // -2^63 as a word
      {nan, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(seed_from(c.v), c.seed) << c.v;
}

TEST(Limits, DrawsStayWithinTheirBoundsHoweverWide) {
  struct Case {
    double low, high;
    bool whole;  // answers whole numbers
  };
  // The spans are chosen to break simple arithmetic: 1.7e308 - (-1.7e308) is infinite as a double,
  // and 9e18 - (-9e18) is beyond int64. Equal bounds must give back that one value. Where `whole`
  // is false, wholeness is just not checked.
  const Case cases[] = {
      {1, 3, true},
      {-9e18, 9e18, false},
      {1e300, 2e300, false},
      {-1.7e308, 1.7e308, false},
      {-9007199254740992.0, 9007199254740992.0, true},
      {5, 5, true},
      {0.5, 0.5, false},
  };
  Random r(7);
  for (const Case& c : cases) {
    for (int i = 0; i < 200; ++i) {
      const double v = r.between(c.low, c.high);
      ASSERT_TRUE(v >= c.low && v <= c.high) << c.low << ".." << c.high << ": " << v;
      if (c.whole) {
        ASSERT_EQ(v, std::floor(v)) << c.low << ".." << c.high;
      }
    }
  }
  // The whole 64-bit range and a span wider than int64 draw without overflow.
  for (int i = 0; i < 200; ++i) {
    const std::int64_t v = r.whole(-9000000000000000000, 9000000000000000000);
    ASSERT_TRUE(v >= -9000000000000000000 && v <= 9000000000000000000) << v;
  }
  // With both bounds at the largest int64, computing high + 1 would overflow.
  EXPECT_EQ(r.whole(std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()),
            std::numeric_limits<std::int64_t>::max());
}

TEST(Limits, SmallWholeBoundsDrawAsTheGeneratorDid) {
  // between() on whole bounds is whole() on the same generator state.
  Random a(11);
  Random b(11);
  // Both generators start from seed 11 and advance once per turn, so a between() that used up more
  // or fewer raw draws than whole() would soon put the pairs out of step.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.between(1, 1000000), static_cast<double>(b.whole(1, 1000000)));
}

}  // namespace
}  // namespace bfx::ref
