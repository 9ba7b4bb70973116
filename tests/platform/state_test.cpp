/*
 * Checks the drawing state on a freshly installed headless platform. A fresh state is white, alpha
 * 1, MASKBLEND, unrotated and unscaled. Setters read back exactly as given, and Install resets
 * state, title, keys and the close request. The tests also cover the window's title and size, the
 * Clear entries Cls records, a failing window reported through FatalErrors, and NativePath's slash
 * conversion.
 */
#include <gtest/gtest.h>

#include "platform/testing/headless.h"
#include "platform/platform.h"

namespace {

class DrawingState : public ::testing::Test {
 protected:
  void SetUp() override { plat::headless::Install(); }
};

// Shared by the start-up test and the reinstall test, so both expect the same defaults.
void ExpectInitialState() {
  int r, g, b;
  GetCurrentColor(r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(GetCurrentAlpha(), 1.0f);
  EXPECT_EQ(GetBlend(), MASKBLEND);
  EXPECT_EQ(GetDrawRotation(), 0.0f);
  float sx, sy;
  GetDrawScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
}

TEST_F(DrawingState, StartsWhiteOpaqueMaskUnrotatedUnscaled) { ExpectInitialState(); }

TEST_F(DrawingState, ReadsBackExactlyAsSetWithoutClamping) {
  struct Case {
    int r, g, b;
    float alpha, rotation, sx, sy;
  };
  // Out-of-range values (colour 300 and -5, alpha 1.5 and -0.004, rotation 370.25, scale -2) must
  // come back unchanged.
  const Case cases[] = {
      {0, 0, 0, 0.0f, 0.0f, 1.0f, 1.0f},
      {300, -5, 128, 1.5f, 370.25f, -2.0f, 0.2f},
      {128, 128, 128, -0.004f, -45.0f, 0.1f, 0.1f},
  };
  for (const Case& c : cases) {
    SetColor(c.r, c.g, c.b);
    SetAlpha(c.alpha);
    SetDrawRotation(c.rotation);
    SetDrawScale(c.sx, c.sy);
    int r, g, b;
    float sx, sy;
    GetCurrentColor(r, g, b);
    GetDrawScale(sx, sy);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(GetCurrentAlpha(), c.alpha);
    EXPECT_EQ(GetDrawRotation(), c.rotation);
    EXPECT_EQ(sx, c.sx);
    EXPECT_EQ(sy, c.sy);
  }
  SetBlend(ALPHABLEND);
  EXPECT_EQ(GetBlend(), ALPHABLEND);
}

TEST_F(DrawingState, InstallStartsAFreshPlatform) {
  SetColor(1, 2, 3);
  SetAlpha(0.5f);
  SetBlend(ALPHABLEND);
  SetDrawRotation(90);
  SetDrawScale(2, 3);
  SetApplicationTitle("old");
  plat::headless::PressKey(vk::Space);
  plat::headless::RequestClose();
  // Resets key hits, held keys and the close request, besides drawing state and title.
  plat::headless::Install();
  ExpectInitialState();
  EXPECT_EQ(ApplicationTitle(), "");
  EXPECT_EQ(KeyHitCount(vk::Space), 0);
  EXPECT_EQ(IsKeyDown(vk::Space), 0);
  EXPECT_EQ(TerminateRequested(), 0);
}

TEST_F(DrawingState, WindowTakesTitleAndSize) {
  SetApplicationTitle("Morvi - JVQ#26 - Vantorre");
  EXPECT_EQ(OpenGraphicsWindow(600, 800, 0, 60, 0), 1);
  EXPECT_EQ(CurrentGraphicsWidth(), 600);
  EXPECT_EQ(CurrentGraphicsHeight(), 800);
  EXPECT_EQ(plat::headless::TheRecorder()->title, "Morvi - JVQ#26 - Vantorre");
  EXPECT_EQ(ApplicationTitle(), "Morvi - JVQ#26 - Vantorre");
  // A title set after opening is passed on to the open window.
  SetApplicationTitle("later");  // an open window follows
  EXPECT_EQ(plat::headless::TheRecorder()->title, "later");
}

TEST_F(DrawingState, ClsClearsToTheClearColourBlackAtFirst) {
  OpenGraphicsWindow(40, 30);
  // This Cls comes before any SetClsColor, so it clears to black; both clears are recorded in
  // order.
  Cls();
  SetClsColor(10, 20, 30);
  Cls();
  Flip(-1);
  const auto& frame = plat::headless::TheRecorder()->lastFrame;
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame[0].kind, plat::headless::Prim::Clear);
  EXPECT_EQ(frame[0].clearR + frame[0].clearG + frame[0].clearB, 0);
  EXPECT_EQ(frame[1].clearR, 10);
  EXPECT_EQ(frame[1].clearG, 20);
  EXPECT_EQ(frame[1].clearB, 30);
}

TEST_F(DrawingState, FailingWindowIsAFatalErrorNotACrash) {
  // A zero width returns 0 and records one fatal error whose message holds the size as "0x800".
  EXPECT_EQ(OpenGraphicsWindow(0, 800), 0);
  ASSERT_EQ(plat::headless::FatalErrors().size(), 1u);
  EXPECT_NE(plat::headless::FatalErrors()[0].find("0x800"), std::string::npos);
}

}  // namespace

namespace {

TEST(NativePath, BackslashesBecomeSlashes) {
  // Backslashes become forward slashes; a plain name and the empty string pass through unchanged.
  EXPECT_EQ(plat::NativePath("Data\\Bilder\\Ships4x256.png"), "Data/Bilder/Ships4x256.png");
  EXPECT_EQ(plat::NativePath("bild.png"), "bild.png");
  EXPECT_EQ(plat::NativePath(""), "");
}

}  // namespace
