/*
 * Checks the degree-based maths helpers of the platform on their edge values; no platform is
 * installed, since these are plain functions. ATan2Deg is tested across its quadrants and signed
 * zeros. SinDeg and CosDeg are tested two ways: they must be exact at every whole quarter turn,
 * and bit-identical to the radian formula at every other angle. FloatMod must keep the dividend's
 * sign, and TruncToInt must truncate toward zero, saturate and map NaN to 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/platform.h"

namespace {

TEST(Maths, ATan2DegEdgeValuesAndQuadrants) {
  struct Case {
    double a, b, degrees;
  };
  // The first argument acts as y and the second as x: (1, 0) gives 90 and (-1, 0) gives -90. A
  // negative-zero first argument with a negative second gives +180, where std::atan2(-0.0, -5)
  // gives -180.
  const Case cases[] = {
      {0, 0, 0},    {-0.0, 0, 0},   {0, -1, 180}, {-0.0, -5, 180}, {0, 3, 0},
      {1, 0, 90},   {-1, 0, -90},   {1, 1, 45},   {1, -1, 135},    {-1, -1, -135},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ATan2Deg(c.a, c.b), c.degrees) << c.a << ", " << c.b;
  }
}

// Whole quarter turns are exact, of either sign and any number of turns:
// sin(180) must be 0, not 1.2e-16, or a position truncates a pixel off.
TEST(Maths, SinAndCosAreExactAtWholeQuarterTurns) {
  const double sine[] = {0, 1, 0, -1};
  // The largest count puts degrees near 3.6e8, still exact in a double, where the radian formula
  // would land visibly off 0 or 1; EXPECT_EQ demands the exact value.
  for (int turns : {0, 1, -1, 2, -3, 11, -40, 1000003}) {
    for (int quarter = 0; quarter < 4; ++quarter) {
      const double degrees = 360.0 * turns + 90.0 * quarter;
      EXPECT_EQ(SinDeg(degrees), sine[quarter]) << degrees;
      // Cosine is the sine table shifted by one quarter, wrapping with % 4: quarter 3 (270) reads
      // sine[0], so 0.
      EXPECT_EQ(CosDeg(degrees), sine[(quarter + 1) % 4]) << degrees;
    }
  }
}

// Every other angle keeps the bits of the plain formula, so nothing else moves.
TEST(Maths, SinAndCosOfOtherAnglesKeepThePlainFormula) {
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  const double next90 = std::nextafter(90.0, 100.0), before180 = std::nextafter(180.0, 0.0);
  // next90 and before180 sit one ulp from quarter turns, so the exact path must take only exact
  // multiples of 90; the large values are not multiples of 90.
  const double angles[] = {-0.0, 0.5,   -30,     45,    89.999, next90,     before180, 179.5f,
                           -7,   123.4, -269.75, 1e-300, 1e15 + 0.5, 3.0e9 + 45};
  for (double a : angles) {
    // Checked apart because EXPECT_EQ treats -0.0 and 0.0 as equal: SinDeg(-0.0) must stay -0.0.
    EXPECT_EQ(std::signbit(SinDeg(a)), std::signbit(std::sin(a * kRad))) << a;
    EXPECT_EQ(SinDeg(a), std::sin(a * kRad)) << a;
    EXPECT_EQ(CosDeg(a), std::cos(a * kRad)) << a;
  }
  for (double a : {std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_TRUE(std::isnan(SinDeg(a)) && std::isnan(CosDeg(a))) << a;
  }
}

TEST(Maths, FloatModKeepsTheSignOfTheDividend) {
  EXPECT_DOUBLE_EQ(FloatMod(370, 360), 10);
  EXPECT_DOUBLE_EQ(FloatMod(-370, 360), -10);
  // The divisor's sign is ignored: 370 over -360 still gives 10.
  EXPECT_DOUBLE_EQ(FloatMod(370, -360), 10);
  EXPECT_DOUBLE_EQ(FloatMod(5.5, 2), 1.5);
}

TEST(Maths, TruncToIntTruncatesTowardZeroAndSaturates) {
  EXPECT_EQ(TruncToInt(1.9), 1);
  EXPECT_EQ(TruncToInt(-1.5), -1);
  EXPECT_EQ(TruncToInt(-0.5), 0);
  EXPECT_EQ(TruncToInt(1e20), 2147483647);
  // Written as -2147483647 - 1 because 2147483648 is not an int literal; large values clamp to the
  // int limits.
  EXPECT_EQ(TruncToInt(-1e20), -2147483647 - 1);
  EXPECT_EQ(TruncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
