#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/headless.h"
#include "platform/platform.h"

#include "../support/pixels.h"
#include "platform/testing/image_data.h"

namespace {

using namespace plat::headless;

constexpr int W = 64, H = 48;

class Offscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Install({Pixels::Offscreen});
    ASSERT_EQ(OpenGraphicsWindow(W, H), 1);
    SetClsColor(0, 0, 0);
    Cls();
  }

  // The back buffer against `expected`; see PixelsMatch.
  void ExpectPixels(const std::vector<uint32_t>& expected, int tolerance, int allowedOff = 0) {
    EXPECT_TRUE(testsupport::PixelsMatch(ReadBackBuffer(), expected, W, tolerance, allowedOff));
  }

  static std::vector<uint32_t> Filled(uint32_t background) {
    return std::vector<uint32_t>(W * H, background);
  }
  static void Fill(std::vector<uint32_t>& px, int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) px[y * W + x] = c;
    }
  }
};

TEST_F(Offscreen, RectWithNegativeSizeExtendsLeftAndUp) {
  SetColor(255, 0, 0);
  DrawRect(30, 20, -10, -8);
  auto expected = Filled(0xFF000000);
  Fill(expected, 20, 12, 30, 20, 0xFFFF0000);
  ExpectPixels(expected, 0);
}

TEST_F(Offscreen, RectIsScaledAboutItsCorner) {
  SetColor(0, 255, 0);
  SetDrawScale(2, 3);
  DrawRect(10, 5, 4, 2);
  auto expected = Filled(0xFF000000);
  Fill(expected, 10, 5, 18, 11, 0xFF00FF00);
  ExpectPixels(expected, 0);
}

TEST_F(Offscreen, RotatedRectTurnsClockwiseAboutItsCorner) {
  // 90 degrees: the rect 10 wide, 4 high hangs down from (40, 10), to its left.
  SetColor(0, 0, 255);
  SetDrawRotation(90);
  DrawRect(40, 10, 10, 4);
  auto expected = Filled(0xFF000000);
  Fill(expected, 36, 10, 40, 20, 0xFF0000FF);
  ExpectPixels(expected, 0, 8);  // edge pixels of the triangles may differ
}

TEST_F(Offscreen, PlotSetsOnePixelAndIgnoresRotationAndScale) {
  SetColor(255, 255, 0);
  SetDrawRotation(45);
  SetDrawScale(4, 4);
  Plot(5, 7);
  Plot(-1, 3);  // outside: nothing
  Plot(W, 0);
  auto expected = Filled(0xFF000000);
  expected[7 * W + 5] = 0xFFFFFF00;
  ExpectPixels(expected, 0);
}

TEST_F(Offscreen, AlphaAboveOneIsOpaqueAndBelowZeroInvisible) {
  SetBlend(ALPHABLEND);
  SetColor(255, 255, 255);
  SetAlpha(1.5f);
  DrawRect(0, 0, 10, 10);
  SetAlpha(-0.004f);
  DrawRect(20, 0, 10, 10);
  Plot(40, 5);
  SetAlpha(0.5f);
  DrawRect(0, 20, 10, 10);
  auto expected = Filled(0xFF000000);
  Fill(expected, 0, 0, 10, 10, 0xFFFFFFFF);
  Fill(expected, 0, 20, 10, 30, 0xFF808080);
  ExpectPixels(expected, 2);
}

TEST_F(Offscreen, MaskModeDrawsOpaque) {
  SetClsColor(0, 0, 255);
  Cls();
  SetColor(255, 0, 0);
  SetAlpha(0.75f);
  DrawRect(0, 0, 10, 10);
  Plot(20, 20);
  auto image = plat::NewImage();
  image->width = 4;
  image->height = 1;
  image->frameCount = 1;
  image->data->pixels = {0xFF00FF00, 0x8000FF00, 0x7F00FF00, 0x0000FF00};
  SetColor(255, 255, 255);  // untinted
  DrawImageAt(image, 30, 30);
  auto expected = Filled(0xFF0000FF);
  Fill(expected, 0, 0, 10, 10, 0xFFFF0000);
  expected[20 * W + 20] = 0xFFFF0000;
  expected[30 * W + 30] = expected[30 * W + 31] = 0xFF00FF00;  // alpha >= 128: opaque
  ExpectPixels(expected, 0);
}

// Plots land in drawing order among the other primitives, and plots of one
// gathering, opaque and translucent, composite as drawn one by one.
TEST_F(Offscreen, PlotsKeepTheirPlaceAmongOtherDraws) {
  SetColor(0, 0, 255);
  DrawRect(0, 0, 8, 8);
  SetColor(255, 0, 0);
  Plot(2, 2);  // mask mode, over the rect
  Plot(5, 5);
  SetColor(0, 255, 0);
  DrawRect(4, 4, 4, 4);  // over the plot at (5, 5)
  SetBlend(ALPHABLEND);
  SetColor(255, 255, 0);
  Plot(10, 2);  // alpha 1: opaque
  SetAlpha(0);
  Plot(11, 2);  // alpha 0: nothing
  SetAlpha(1);
  SetColor(0, 0, 255);
  DrawRect(12, 0, 4, 4);
  SetColor(255, 0, 255);
  Plot(12, 2);  // opaque over the rect drawn before it
  SetAlpha(0.5f);
  SetColor(255, 255, 255);
  Plot(10, 2);  // the same run: over the opaque yellow plot
  Plot(20, 2);  // over the black
  auto expected = Filled(0xFF000000);
  Fill(expected, 0, 0, 8, 8, 0xFF0000FF);
  Fill(expected, 4, 4, 8, 8, 0xFF00FF00);
  expected[2 * W + 2] = 0xFFFF0000;
  Fill(expected, 12, 0, 16, 4, 0xFF0000FF);
  expected[2 * W + 10] = 0xFFFFFF80;
  expected[2 * W + 12] = 0xFFFF00FF;
  expected[2 * W + 20] = 0xFF808080;
  ExpectPixels(expected, 2);  // SDL's blending rounds to within 2
}

// The pixel a plot leaves in each drawing state, over a rect drawn before it
// or a translucent plot of the same pixel; plots outside the window, however
// far, leave nothing.
TEST_F(Offscreen, PlotLeavesItsPixelInEachStateAndNothingOutside) {
  struct Case {
    const char* name;
    std::function<void()> state;  // may plot: those plots come first
    uint32_t at34;                // the pixel the plot covers, at (3, 4)
  };
  const std::vector<Case> cases = {
      {"opaque, mask mode", [] { SetColor(255, 128, 0); }, 0xFFFF8000},
      {"opaque, alpha blending", [] {
         SetBlend(ALPHABLEND);
         SetColor(0, 200, 255);
       },
       0xFF00C8FF},
      {"after a translucent plot on the same pixel", [] {
         SetBlend(ALPHABLEND);
         SetColor(255, 255, 255);
         SetAlpha(0.5f);
         Plot(3, 4);
         SetAlpha(1);
         SetColor(200, 0, 0);
       },
       0xFFC80000},
      {"mask mode below half alpha: nothing", [] {
         SetColor(255, 255, 255);
         SetAlpha(0.4f);
       },
       0xFF0000FF},
  };
  const std::vector<std::pair<float, float>> outside = {
      {-1, 2}, {W, 0}, {0, H}, {-0.5f - W, 1}, {3e9f, 1}, {1, -3e9f}, {16777217.0f, 1},
      {-2147483648.0f, 0}, {INFINITY, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install({Pixels::Offscreen});
    OpenGraphicsWindow(W, H);
    SetClsColor(10, 20, 30);
    Cls();
    SetColor(0, 0, 255);
    DrawRect(0, 0, 8, 8);  // under the plots
    c.state();
    Plot(3.9f, 4.9f);  // truncated to (3, 4)
    for (const auto& [x, y] : outside) Plot(x, y);
    auto expected = Filled(0xFF0A141E);
    Fill(expected, 0, 0, 8, 8, 0xFF0000FF);
    expected[4 * W + 3] = c.at34;
    ExpectPixels(expected, 0);
  }
}

TEST_F(Offscreen, TextAtScale2HasItsWidthAndHeightTimesTwo) {
  const std::string text = "HI";
  SetDrawScale(2, 2);
  DrawTextAt(text, 4, 6);
  const std::vector<uint32_t> got = ReadBackBuffer();
  int minX = W, minY = H, maxX = -1, maxY = -1;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      if ((got[y * W + x] & 0xFFFFFF) == 0) continue;
      EXPECT_EQ(got[y * W + x], 0xFFFFFFFFu);  // glyphs are solid, not smeared
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  ASSERT_GE(maxX, 0) << "nothing drawn";
  // Ink lies inside the 2 x (16 by 16) box from (4, 6), and fills most of it.
  EXPECT_GE(minX, 4);
  EXPECT_GE(minY, 6);
  EXPECT_LT(maxX, 4 + 2 * TextPixelWidth(text));
  EXPECT_LT(maxY, 6 + 2 * TextPixelHeight(text));
  EXPECT_GT(maxX - minX, TextPixelWidth(text));
  EXPECT_GT(maxY - minY, TextPixelHeight(text));
  EXPECT_EQ(TextPixelWidth(text), 16);
}

// Upright text is the font's bitmap, texel for pixel: no column doubled or lost.
TEST_F(Offscreen, UprightTextDrawsTheGlyphBitmapExactly) {
  // The rows of "R" in the built-in font.
  const uint8_t rows[16] = {0x00, 0x00, 0x7C, 0x42, 0x42, 0x42, 0x42, 0x7C,
                            0x50, 0x48, 0x44, 0x42, 0x00, 0x00, 0x00, 0x00};
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    Cls();
    SetDrawScale(float(scale), float(scale));
    DrawTextAt("R", 3, 5);
    std::vector<uint32_t> expected = Filled(0xFF000000);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (!(rows[y] & (0x80 >> x))) continue;
        Fill(expected, 3 + scale * x, 5 + scale * y, 3 + scale * (x + 1), 5 + scale * (y + 1),
             0xFFFFFFFF);
      }
    }
    ExpectPixels(expected, 0);
  }
}

// A 4x2 image: left half red, right half green; its handle at its centre.
std::shared_ptr<TImage> HalfAndHalf(bool filtered) {
  auto image = plat::NewImage();
  image->width = 4;
  image->height = 2;
  image->frameCount = 2;
  image->handleX = 2;
  image->handleY = 1;
  image->data->filtered = filtered;
  const uint32_t r = 0xFFFF0000, g = 0xFF00FF00, w = 0xFFFFFFFF;
  image->data->pixels = {r, r, g, g, r, r, g, g,  // frame 0
                   w, w, w, w, w, w, w, w};  // frame 1
  return image;
}

TEST_F(Offscreen, ImageIsPlacedScaledAndRotatedAboutItsHandle) {
  SetBlend(ALPHABLEND);
  const auto image = HalfAndHalf(false);
  SetDrawScale(2, 2);
  DrawImageAt(image, 10, 10);  // 8x4 centred on (10, 10)
  SetDrawRotation(90);         // the red half turns to the top
  DrawImageAt(image, 40, 20);
  auto expected = Filled(0xFF000000);
  Fill(expected, 6, 8, 10, 12, 0xFFFF0000);
  Fill(expected, 10, 8, 14, 12, 0xFF00FF00);
  Fill(expected, 38, 16, 42, 20, 0xFFFF0000);
  Fill(expected, 38, 20, 42, 24, 0xFF00FF00);
  ExpectPixels(expected, 0, 4);
}

TEST_F(Offscreen, ImageIsTintedAndBlendedWithClampedAlpha) {
  SetBlend(ALPHABLEND);
  SetClsColor(0, 0, 255);
  Cls();
  const auto image = HalfAndHalf(true);
  SetColor(255, 0, 0);
  SetAlpha(3.0f);
  DrawImageAt(image, 4, 4, 1);  // white frame, tinted red, opaque
  SetAlpha(0.5f);
  DrawImageAt(image, 20, 4, 1);
  SetAlpha(-1.0f);
  DrawImageAt(image, 30, 4, 1);
  auto expected = Filled(0xFF0000FF);
  Fill(expected, 2, 3, 6, 5, 0xFFFF0000);
  Fill(expected, 18, 3, 22, 5, 0xFF800080);
  ExpectPixels(expected, 2);
}

// More frames than fit across one texture wrap into further rows of it; each
// frame still draws its own pixels, in either blend mode.
TEST_F(Offscreen, FramesInEveryRowOfTheTextureDrawTheirOwnPixels) {
  auto image = plat::NewImage();
  image->width = 2;
  image->height = 1;
  image->frameCount = 6000;  // cells 4 wide: 4096 to a row of 16384, then 1904
  const auto colour = [](int f) {
    return 0xFF000000u | ((uint32_t(f) * 2654435761u) & 0xFFFFFFu);
  };
  for (int f = 0; f < image->frameCount; ++f)
    image->data->pixels.insert(image->data->pixels.end(), 2, colour(f));
  const int frames[] = {0, 4095, 4096, 5999};
  for (int blend : {ALPHABLEND, MASKBLEND}) {
    SCOPED_TRACE(blend);
    SetBlend(blend);
    Cls();
    auto expected = Filled(0xFF000000);
    for (int i = 0; i < 4; ++i) {
      DrawImageAt(image, 2.0f + 8 * i, 5, frames[i]);
      Fill(expected, 2 + 8 * i, 5, 4 + 8 * i, 6, colour(frames[i]));
    }
    ExpectPixels(expected, 0);
  }
}

TEST_F(Offscreen, ManyImageDrawsReuseOneTexture) {
  const auto image = HalfAndHalf(false);
  for (int i = 0; i < 50; ++i) DrawImageAt(image, 2.0f + i, 30, i % 2);
  const auto data = image->data->backendData;
  DrawImageAt(image, 0, 0);
  EXPECT_EQ(image->data->backendData, data);
  plat::headless::Install({Pixels::Offscreen});  // a new renderer: old texture is not used
  OpenGraphicsWindow(W, H);
  DrawImageAt(image, 10, 10);
  EXPECT_NE(image->data->backendData, data);
}

TEST_F(Offscreen, MalformedImageDrawsNothing) {
  auto image = HalfAndHalf(false);
  image->data->pixels.resize(5);  // fewer pixels than its frames need
  DrawImageAt(image, 10, 10);
  ExpectPixels(Filled(0xFF000000), 0);
}

TEST(OffscreenWindow, StartsOpaqueBlack) {
  Install({Pixels::Offscreen});
  OpenGraphicsWindow(8, 4);
  EXPECT_EQ(ReadBackBuffer(), std::vector<uint32_t>(32, 0xFF000000u));
}

TEST_F(Offscreen, PresentedFrameSurvivesTheNextCls) {
  SetColor(255, 0, 0);
  DrawRect(0, 0, W, H);
  Flip(-1);
  Cls();
  EXPECT_EQ(ReadPresentedFrame().at(0), 0xFFFF0000u);
  EXPECT_EQ(ReadBackBuffer().at(0), 0xFF000000u);
}

}  // namespace
