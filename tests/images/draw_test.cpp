// DrawImageAt on the offscreen renderer: where the handle lands, which way
// rotation turns, how scale, tint and texel alpha in either blend mode show,
// and that the overlap test sees the frame where it is drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/testing/image_data.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"

#include "../support/pixels.h"

namespace {

constexpr int W = 48, H = 40;
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
// Either answer is right: SDL's software rasteriser samples rotated texels
// up to one texel off at their boundaries (GPUs sample the pixel centre).
constexpr uint32_t kEither = testsupport::kAnyPixel;

// Rows of characters, one per pixel: '.' background, '?' either, others from
// the legend.
std::vector<uint32_t> Picture(std::initializer_list<std::pair<char, uint32_t>> legend, int left,
                              int top, std::initializer_list<const char*> rows) {
  std::vector<uint32_t> px(size_t(W) * H, kBlack);
  int y = top;
  for (const char* row : rows) {
    for (int x = left; row[x - left]; ++x) {
      for (const auto& [c, colour] : legend)
        if (row[x - left] == c) px[size_t(y) * W + x] = colour;
      if (row[x - left] == '?') px[size_t(y) * W + x] = kEither;
    }
    ++y;
  }
  return px;
}

class DrawImage : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::Install({plat::headless::Pixels::Offscreen});
    OpenGraphicsWindow(W, H);
    Cls();
  }

  void ExpectPicture(const std::vector<uint32_t>& expected, int tolerance = 0) {
    EXPECT_TRUE(testsupport::PixelsMatch(plat::headless::ReadBackBuffer(), expected, W, tolerance));
  }
};

std::shared_ptr<TImage> Filled(int w, int h, uint32_t argb, float hx, float hy) {
  return plat::MakeImage(w, h, 1, std::vector<uint32_t>(size_t(w) * h, argb), hx, hy);
}

// Left half red, right half blue: shows which way a rotation turned it.
std::shared_ptr<TImage> RedBlue(float hx, float hy) {
  return plat::MakeImage(4, 2, 1, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}, hx, hy);
}

TEST_F(DrawImage, HandleLandsOnThePosition) {
  SetBlend(ALPHABLEND);
  DrawImageAt(Filled(4, 4, kWhite, 2, 2), 10, 10);
  DrawImageAt(Filled(3, 2, kWhite, 0, 0), 20, 10);
  ExpectPicture(Picture({{'#', kWhite}}, 8, 8,
                        {"####", "####", "####........###", "####........###"}));
}

TEST_F(DrawImage, PositiveRotationTurnsClockwiseAboutTheHandle) {
  SetBlend(ALPHABLEND);
  SetDrawRotation(90);
  DrawImageAt(RedBlue(0, 0), 20, 20);  // local +x turns to screen +y
  SetDrawRotation(180);
  DrawImageAt(RedBlue(2, 1), 36, 10);  // upside down about its centre
  ExpectPicture(Picture({{'r', kRed}, {'b', kBlue}}, 18, 9,
                        {"................bbrr", "................bbrr", "", "", "", "", "", "", "", "", "",
                         "rr", "rr", "??", "bb"}));
}

TEST_F(DrawImage, ScaleStretchesAboutTheHandle) {
  SetBlend(ALPHABLEND);
  SetDrawScale(2, 3);
  DrawImageAt(RedBlue(2, 1), 20, 20);
  SetDrawScale(0.5f, 0.5f);
  DrawImageAt(Filled(4, 4, kWhite, 2, 2), 40, 10);
  ExpectPicture(Picture({{'r', kRed}, {'b', kBlue}, {'#', kWhite}}, 16, 9,
                        {".......................##", ".......................##", "", "", "", "",
                         "", "", "rrrrbbbb", "rrrrbbbb", "rrrrbbbb", "rrrrbbbb", "rrrrbbbb",
                         "rrrrbbbb"}));
}

TEST_F(DrawImage, TintMultipliesTheTexels) {
  SetBlend(ALPHABLEND);
  SetColor(255, 128, 0);
  DrawImageAt(Filled(2, 2, kWhite, 0, 0), 4, 4);
  SetColor(300, -20, 255);  // clamped to 255, 0, 255
  DrawImageAt(Filled(2, 2, 0xFF808080, 0, 0), 10, 4);
  ExpectPicture(Picture({{'o', 0xFFFF8000}, {'m', 0xFF800080}}, 4, 4, {"oo....mm", "oo....mm"}), 1);
}

TEST_F(DrawImage, TexelAlphaBlendsInAlphaModeAndThresholdsInMaskMode) {
  const auto texels = plat::MakeImage(3, 1, 1, {0xC8FFFFFF, 0x80FFFFFF, 0x64FFFFFF}, 0, 0);
  SetBlend(ALPHABLEND);
  DrawImageAt(texels, 4, 4);
  SetBlend(MASKBLEND);
  DrawImageAt(texels, 4, 8);
  ExpectPicture(Picture({{'a', 0xFFC8C8C8}, {'b', 0xFF808080}, {'c', 0xFF646464}, {'#', kWhite}}, 4, 4,
                        {"abc", "", "", "", "##."}),
                1);
}

// Whether any pixel within two of (x, y) is set in `map`.
bool Near(const std::vector<bool>& map, int x, int y) {
  for (int ny = std::max(0, y - 2); ny <= std::min(H - 1, y + 2); ++ny)
    for (int nx = std::max(0, x - 2); nx <= std::min(W - 1, x + 2); ++nx)
      if (map[size_t(ny) * W + nx]) return true;
  return false;
}

// What the overlap test takes for covered is what drawing shows: exactly when
// unrotated (copied texel for texel), within two pixels when rotated, because
// the software rasteriser may shift a texel boundary by one (scaled) texel.
TEST_F(DrawImage, OverlapSeesTheFrameWhereItIsDrawn) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) pixels.push_back((x < 3 || y > 8 || std::abs(x - y) <= 1) ? kWhite : 0);
  const auto shape = plat::MakeImage(16, 12, 1, pixels, 8, 6);
  const auto dot = Filled(1, 1, kWhite, 0, 0);
  const struct {
    float rotation, sx, sy;
  } cases[] = {{0, 1, 1}, {0, 2, 0.5f}, {90, 1, 1}, {-90, 2, 1}, {180, 2, 2}, {30, 1, 1},
               {-135, 1.3f, 0.8f}};
  for (const auto& c : cases) {
    Cls();
    SetBlend(MASKBLEND);
    SetDrawRotation(c.rotation);
    SetDrawScale(c.sx, c.sy);
    DrawImageAt(shape, 24, 20);
    const std::vector<uint32_t> drawn = plat::headless::ReadBackBuffer();
    std::vector<bool> shown(drawn.size()), hit(drawn.size());
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        shown[size_t(y) * W + x] = drawn[size_t(y) * W + x] == kWhite;
        hit[size_t(y) * W + x] =
            ImagesOverlapTransformed(shape, 24, 20, 0, c.rotation, c.sx, c.sy, dot, x, y, 0, 0, 1, 1);
      }
    int both = 0, differ = 0, far = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const size_t i = size_t(y) * W + x;
        both += shown[i] && hit[i];
        differ += shown[i] != hit[i];
        const bool isFar = (shown[i] && !Near(hit, x, y)) || (hit[i] && !Near(shown, x, y));
        far += isFar;
      }
    EXPECT_GT(both, 30) << "rotation " << c.rotation;
    EXPECT_EQ(c.rotation == 0 ? differ : far, 0) << "rotation " << c.rotation;
  }
}

}  // namespace
