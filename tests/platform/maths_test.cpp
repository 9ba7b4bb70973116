#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/platform.h"

namespace {

TEST(Maths, ATan2DegEdgeValuesAndQuadrants) {
  struct Case {
    double a, b, degrees;
  };
  const Case cases[] = {
      {0, 0, 0},    {-0.0, 0, 0},   {0, -1, 180}, {-0.0, -5, 180}, {0, 3, 0},
      {1, 0, 90},   {-1, 0, -90},   {1, 1, 45},   {1, -1, 135},    {-1, -1, -135},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ATan2Deg(c.a, c.b), c.degrees) << c.a << ", " << c.b;
  }
}

TEST(Maths, SinAndCosTakeDegrees) {
  EXPECT_NEAR(SinDeg(90), 1.0, 1e-15);
  EXPECT_NEAR(CosDeg(180), -1.0, 1e-15);
  EXPECT_NEAR(SinDeg(-30), -0.5, 1e-15);
}

TEST(Maths, FloatModKeepsTheSignOfTheDividend) {
  EXPECT_DOUBLE_EQ(FloatMod(370, 360), 10);
  EXPECT_DOUBLE_EQ(FloatMod(-370, 360), -10);
  EXPECT_DOUBLE_EQ(FloatMod(370, -360), 10);
  EXPECT_DOUBLE_EQ(FloatMod(5.5, 2), 1.5);
}

TEST(Maths, TruncToIntTruncatesTowardZeroAndSaturates) {
  EXPECT_EQ(TruncToInt(1.9), 1);
  EXPECT_EQ(TruncToInt(-1.5), -1);
  EXPECT_EQ(TruncToInt(-0.5), 0);
  EXPECT_EQ(TruncToInt(1e20), 2147483647);
  EXPECT_EQ(TruncToInt(-1e20), -2147483647 - 1);
  EXPECT_EQ(TruncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
