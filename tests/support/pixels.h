// A drawn picture against the one expected, per channel within a tolerance.
// On a mismatch both pictures are written beside the test as PPM files named
// after it, so the fault can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// An expected pixel for which any answer is right (a rasteriser may sample
// a rotated texel boundary either way).
constexpr uint32_t kAnyPixel = 0x00ABCDEF;

inline int ChannelDiff(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    worst = std::max(worst, std::abs(d));
  }
  return worst;
}

inline void WritePpm(const std::string& path, const std::vector<uint32_t>& px, int width) {
  std::ofstream f(path, std::ios::binary);
  f << "P6\n" << width << " " << px.size() / width << "\n255\n";
  for (uint32_t p : px) {
    const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
    f.write(rgb, 3);
  }
}

// At most `allowedOff` pixels further than `tolerance` from what is expected.
inline ::testing::AssertionResult PixelsMatch(const std::vector<uint32_t>& got,
                                              const std::vector<uint32_t>& expected, int width,
                                              int tolerance = 0, int allowedOff = 0) {
  if (got.size() != expected.size())
    return ::testing::AssertionFailure()
           << "got " << got.size() << " pixels, expected " << expected.size();
  int off = 0;
  std::string firstOff;
  for (size_t i = 0; i < got.size(); ++i) {
    if (expected[i] == kAnyPixel || ChannelDiff(got[i], expected[i]) <= tolerance) continue;
    if (++off <= 5) {
      char line[64];
      std::snprintf(line, sizeof line, "(%zu, %zu): got %08X, expected %08X\n", i % width,
                    i / width, got[i], expected[i]);
      firstOff += line;
    }
  }
  if (off <= allowedOff) return ::testing::AssertionSuccess();
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  WritePpm(name + ".got.ppm", got, width);
  WritePpm(name + ".expected.ppm", expected, width);
  return ::testing::AssertionFailure() << off << " pixels differ; see " << name
                                       << ".got.ppm / .expected.ppm\n"
                                       << firstOff;
}

}  // namespace testsupport
