#include <cmath>

#include "platform/platform.h"

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

double SinDeg(double degrees) { return std::sin(degrees * kDegToRad); }
double CosDeg(double degrees) { return std::cos(degrees * kDegToRad); }

// atan2 already gives 0 for (0, 0) and 180 for (0, b < 0) with a positive zero.
double ATan2Deg(double a, double b) {
  if (a == 0.0 && b == 0.0) return 0.0;
  if (a == 0.0 && b < 0.0) return 180.0;
  return std::atan2(a, b) / kDegToRad;
}

double FloatMod(double a, double b) { return std::fmod(a, b); }
