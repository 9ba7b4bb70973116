// The committed pictures hold what the programs expect of them: the strips cut
// into their cells with every sprite whole inside its cell, and the demo's
// picture large enough with a black motif of a sensible size.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/testing/headless.h"
#include "platform/platform.h"

namespace {

const std::string kAssets = JVQ_ASSETS_DIR;

struct Strip {
  const char* file;
  int cell;
  int count;
};

const Strip kStrips[] = {
    {"Menu4x256.png", 256, 4},    {"Ships4x256.png", 256, 4}, {"Schweif4x128.png", 128, 4},
    {"Stars4x128.png", 128, 4},   {"Schilde4x256.png", 256, 4}, {"Shots4x128.png", 128, 4},
    {"Debris16x64.png", 64, 16},
};

void PrintTo(const Strip& s, std::ostream* os) { *os << s.file; }

bool Solid(uint32_t argb) { return (argb >> 24) >= 128; }

class ArtTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::headless::Install(); }
};

class StripTest : public ArtTest, public ::testing::WithParamInterface<Strip> {};

TEST_P(StripTest, EveryCellHoldsAWholeSolidSprite) {
  const Strip& s = GetParam();
  const std::string path = kAssets + "/vantorre/Data/Bilder/" + s.file;
  auto image = LoadCellImage(path, s.cell, s.cell, 0, s.count, -1);
  ASSERT_NE(image, nullptr) << plat::LastImageError();
  ASSERT_EQ(image->frameCount, s.count);
  for (int f = 0; f < s.count; ++f) {
    TPixmap px = LockImageFrame(image, f, 1, 0);
    ASSERT_EQ(px.width, s.cell);
    ASSERT_EQ(px.height, s.cell);
    int solid = 0;
    int onBorder = 0;
    for (int y = 0; y < s.cell; ++y) {
      for (int x = 0; x < s.cell; ++x) {
        const bool texel = Solid(ReadPixel(px, x, y));
        solid += texel;
        const bool border = x == 0 || y == 0 || x == s.cell - 1 || y == s.cell - 1;
        onBorder += texel && border;
      }
    }
    UnlockImageFrame(image, f);
    EXPECT_GT(solid, 0) << s.file << " cell " << f << " has nothing solid to draw or hit";
    EXPECT_EQ(onBorder, 0) << s.file << " cell " << f << " is cut at its edge";
  }
}

INSTANTIATE_TEST_SUITE_P(Strips, StripTest, ::testing::ValuesIn(kStrips),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

// The demo scans 400 by 300 pixels and makes a particle for each that reads 0.
TEST_F(ArtTest, PictureHasAMotifOfSensibleSize) {
  auto image = LoadImageFile(kAssets + "/partikeldemo/bild.png", -1);
  ASSERT_NE(image, nullptr) << plat::LastImageError();
  ASSERT_GE(image->width, 400);
  ASSERT_GE(image->height, 300);
  TPixmap px = LockImageFrame(image, 0, 1, 1);
  auto selected = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < 400 && y < 300 && ReadPixel(px, x, y) == 0;
  };
  int zero = 0;
  int nearBlack = 0;
  int stray = 0;
  for (int x = 0; x < 400; ++x) {
    for (int y = 0; y < 300; ++y) {
      const uint32_t v = ReadPixel(px, x, y);
      if (v == 0) {
        ++zero;
        // a lone selected pixel would be a speck, not part of the motif
        stray += !selected(x - 1, y) && !selected(x + 1, y) && !selected(x, y - 1) &&
                 !selected(x, y + 1);
      } else {
        // every other pixel is opaque and well away from black, so the motif
        // is exactly the selected pixels
        const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        nearBlack += (v >> 24) != 0xFF || r + g + b < 60;
      }
    }
  }
  UnlockImageFrame(image, 0);
  EXPECT_GE(zero, 10000);
  EXPECT_LE(zero, 40000);
  EXPECT_EQ(nearBlack, 0);
  EXPECT_EQ(stray, 0);
}

}  // namespace
