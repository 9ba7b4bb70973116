/*
 * Checks what the recording backend stores for each draw call, frame by frame. The fixture opens a
 * 100 by 100 window and flips once, so each test starts on an empty frame. Frame() flips and
 * returns TheRecorder()->lastFrame, so it must come after the draws. Plots are gathered into
 * Points runs, each point truncated with TruncToInt and carrying clamped byte colour and alpha.
 * Rects and text keep the state exactly as set, and images are stored by id. The keepAll and
 * recordPoints switches change what is kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <tuple>
#include <vector>

#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "platform/testing/image_data.h"

namespace {

using namespace plat::headless;

class Recorder : public ::testing::Test {
 protected:
  void SetUp() override {
    Install();
    OpenGraphicsWindow(100, 100);
    Cls();
    // This Flip closes the frame holding the fixture's Cls, keeping it out of what Frame()
    // returns.
    Flip(-1);
  }
  const std::vector<DrawCall>& Frame() {
    Flip(-1);
    return TheRecorder()->lastFrame;
  }
};

TEST_F(Recorder, PlotsAreGatheredIntoRunsInDrawingOrder) {
  Plot(1, 1);
  SetColor(255, 0, 0);
  // Truncates to (2, 0).
  Plot(2.9f, -0.5f);  // truncated toward zero
  DrawRect(0, 0, 5, 5);
  Plot(3, 3);
  // The rect before this already split the runs, so four entries result: two points, the rect,
  // then one point in each blend mode.
  SetBlend(ALPHABLEND);  // a new blend mode ends the run
  Plot(4, 4);
  const auto& f = Frame();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].kind, Prim::Points);
  ASSERT_EQ(f[0].points.size(), 2u);
  EXPECT_EQ(f[0].points[1].x, 2);
  EXPECT_EQ(f[0].points[1].y, 0);
  // The first point keeps the default white and the second the red: a colour change does not start
  // a new run.
  EXPECT_EQ(f[0].points[0].g, 255);
  EXPECT_EQ(f[0].points[1].g, 0);
  EXPECT_EQ(f[1].kind, Prim::Rect);
  EXPECT_EQ(f[2].kind, Prim::Points);
  EXPECT_EQ(f[2].state.blend, MASKBLEND);
  EXPECT_EQ(f[3].kind, Prim::Points);
  EXPECT_EQ(f[3].state.blend, ALPHABLEND);
}

TEST_F(Recorder, PlotsCarryClampedColourAndAlpha) {
  // Clamped to 255, 0 and 128; alpha 1.5 becomes 255 and -0.004 becomes 0.
  SetColor(300, -20, 128);
  SetAlpha(1.5f);
  Plot(0, 0);
  SetAlpha(-0.004f);
  Plot(1, 0);
  const auto& p = Frame().at(0).points;
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].r, 255);
  EXPECT_EQ(p[0].g, 0);
  EXPECT_EQ(p[0].b, 128);
  EXPECT_EQ(p[0].a, 255);
  EXPECT_EQ(p[1].a, 0);
}

// A plot's pixel is TruncToInt of its position, at every edge a float has.
TEST_F(Recorder, PlotTruncatesAsTruncToIntEverywhere) {
  // Edges of float: the smallest denormal, 2^23 - 0.5, the largest float below 2^31, 2^31 itself,
  // the next float past -2^31, values beyond int, infinities and NaN.
  const float at[] = {0.99f, -0.99f, -1.5f, -0.0f, 1e-45f, 8388607.5f, 2147483520.0f,
                      2147483648.0f, -2147483648.0f, -2147483904.0f, 3e9f, -3e9f,
                      INFINITY, -INFINITY, NAN};
  for (float v : at) Plot(v, -v);
  const auto& p = Frame().at(0).points;
  ASSERT_EQ(p.size(), std::size(at));
  for (size_t i = 0; i < p.size(); ++i) {
    // Compared against TruncToInt of the widened value, so saturation and NaN to 0 must match it
    // exactly.
    EXPECT_EQ(p[i].x, TruncToInt(static_cast<double>(at[i]))) << at[i];
    EXPECT_EQ(p[i].y, TruncToInt(-static_cast<double>(at[i]))) << -at[i];
  }
}

// The colour a plot takes follows every change of colour and alpha, and a
// fresh platform plots in its default white, opaque.
TEST_F(Recorder, PlotColourFollowsTheStateAndStartsWhite) {
  SetColor(10, 20, 30);
  SetAlpha(0.5f);
  // Reinstalling after the state changes above must bring the first plot back to white and opaque.
  Install();
  OpenGraphicsWindow(100, 100);
  Plot(0, 0);
  SetColor(7, 8, 9);
  Plot(1, 0);
  SetAlpha(0.25f);
  Plot(2, 0);
  const auto& p = Frame().at(0).points;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(std::make_tuple(p[0].r, p[0].g, p[0].b, p[0].a), std::make_tuple(255, 255, 255, 255));
  EXPECT_EQ(std::make_tuple(p[1].r, p[1].g, p[1].b, p[1].a), std::make_tuple(7, 8, 9, 255));
  // 0.25 * 255 = 63.75, stored as 64.
  EXPECT_EQ(p[2].a, 64);
}

TEST_F(Recorder, PrimitivesCarryTheStateAsSet) {
  SetColor(1, 2, 3);
  SetAlpha(1.5f);
  SetDrawRotation(30);
  SetDrawScale(2, 0.5f);
  // Negative sizes and alpha 1.5 are stored unclamped here; only points clamp.
  DrawRect(10, 20, -5, -6);
  DrawTextAt("Hallo", 7.5f, 8);
  DrawTextAt("", 0, 0);  // nothing to draw
  const auto& f = Frame();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].kind, Prim::Rect);
  EXPECT_EQ(f[0].w, -5);
  EXPECT_EQ(f[0].h, -6);
  EXPECT_EQ(f[0].state.alpha, 1.5f);
  EXPECT_EQ(f[0].state.rotation, 30);
  EXPECT_EQ(f[1].kind, Prim::Text);
  EXPECT_EQ(f[1].text, "Hallo");
  EXPECT_EQ(f[1].x, 7.5f);
  EXPECT_EQ(f[1].state.scaleY, 0.5f);
}

TEST_F(Recorder, ImagesDrawByIdAndNullOrMissingFramesDrawNothing) {
  auto image = plat::NewImage();
  image->width = image->height = 2;
  image->frameCount = 2;
  image->data->pixels.assign(8, 0xFFFFFFFFu);
  image->data->id = 77;
  // A null image, frame 2 of a two-frame image and frame -1 record nothing; only the last draw is
  // kept.
  DrawImageAt(nullptr, 1, 1);
  DrawImageAt(image, 1, 1, 2);
  DrawImageAt(image, 1, 1, -1);
  DrawImageAt(image, 3.25f, 4, 1);
  const auto& f = Frame();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].imageId, 77u);
  EXPECT_EQ(f[0].frame, 1);
  EXPECT_EQ(f[0].x, 3.25f);
}

TEST_F(Recorder, KeepAllKeepsEveryFrameAndMarksPresents) {
  // Every call is appended to calls with a Present marker per Flip, so four here: rect, present,
  // rect, present; lastFrame holds only the latest frame.
  TheRecorder()->keepAll = true;
  DrawRect(0, 0, 1, 1);
  Flip(-1);
  DrawRect(0, 0, 2, 2);
  Flip(-1);
  const auto& calls = TheRecorder()->calls;
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].kind, Prim::Present);
  ASSERT_EQ(TheRecorder()->lastFrame.size(), 1u);
  EXPECT_EQ(TheRecorder()->lastFrame[0].w, 2);
}

TEST_F(Recorder, PointCountsOnlyWhenPointsAreNotRecorded) {
  // With points off, the run keeps no positions and its w counts the plots, 1000 here.
  TheRecorder()->recordPoints = false;
  for (int i = 0; i < 1000; ++i) Plot(static_cast<float>(i % 100), 1);
  const auto& f = Frame();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_TRUE(f[0].points.empty());
  EXPECT_EQ(f[0].w, 1000);
}

}  // namespace
