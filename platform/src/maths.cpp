#include <cmath>

#include "platform/platform.h"

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Which quarter turn a whole multiple of 90 degrees is (0 to 3), or -1 for
// any other angle. At those angles pi/180 is inexact, so sin(180) would be
// 1.2e-16 and a position of -80 less that times -185 would truncate to -79.
int QuarterTurn(double degrees) {
  // The division is exact for a true multiple; fmod rules out what only
  // rounds to one. Infinities and NaN fail the fmod test.
  const double q = degrees / 90.0;
  if (q != std::trunc(q) || std::fmod(degrees, 90.0) != 0.0) return -1;
  const int turn = static_cast<int>(std::fmod(degrees, 360.0) / 90.0);
  return (turn + 4) % 4;
}

}  // namespace

double SinDeg(double degrees) {
  constexpr double kSin[] = {0.0, 1.0, 0.0, -1.0};
  const int turn = degrees == 0.0 ? -1 : QuarterTurn(degrees);  // keeps sin(-0) = -0
  return turn < 0 ? std::sin(degrees * kDegToRad) : kSin[turn];
}

double CosDeg(double degrees) {
  constexpr double kCos[] = {1.0, 0.0, -1.0, 0.0};
  const int turn = QuarterTurn(degrees);
  return turn < 0 ? std::cos(degrees * kDegToRad) : kCos[turn];
}

// atan2 already gives 0 for (0, 0) and 180 for (0, b < 0) with a positive zero.
double ATan2Deg(double a, double b) {
  if (a == 0.0 && b == 0.0) return 0.0;
  if (a == 0.0 && b < 0.0) return 180.0;
  return std::atan2(a, b) / kDegToRad;
}

double FloatMod(double a, double b) { return std::fmod(a, b); }
