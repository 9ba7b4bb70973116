// The frame loop: help line, the Space switch, the once-a-second colour
// decision on a 32-bit clock, and Escape.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "demo.h"
#include "demo_fixture.h"
#include "partikel.h"
#include "platform/platform.h"

namespace {

namespace hl = plat::headless;

// Every test here starts from a picture with two selected pixels, so each drawn frame holds
// exactly two points.
class Frame : public demotest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    UsePicture(demotest::PictureSelecting({{100, 100}, {300, 200}}));
  }
  void Start() {
    ASSERT_TRUE(DemoStart());
    // Clearing the recorded draws keeps the start-up's speed and colour draws out of the later
    // counts.
    hl::TheRandom().calls.clear();
  }
  // Runs one frame with the clock at `ms` when it begins.
  bool FrameAt(uint32_t ms) {
    hl::TheClock().Set(ms);
    return DemoFrame();
  }
  // The start-up draws doubles, so integer draws here come only from the once-a-second colour
  // decision, in groups of three.
  int ColourDraws() const {
    int n = 0;
    for (const auto& c : hl::TheRandom().calls) n += c.isInt;
    return n;
  }
};

TEST_F(Frame, DrawsClearHelpLineThenParticles) {
  Start();
  ASSERT_TRUE(DemoFrame());
  const auto& calls = hl::TheRecorder()->lastFrame;
  std::vector<hl::Prim> kinds;
  for (const auto& c : calls)
    if (kinds.empty() || kinds.back() != c.kind) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<hl::Prim>{hl::Prim::Clear, hl::Prim::Text, hl::Prim::Points}));
  for (const auto& c : calls) {
    if (c.kind == hl::Prim::Text) {
      EXPECT_EQ(c.text, "Random Color(Partikel): aus/an = Space");
      EXPECT_EQ(c.x, 0);
      EXPECT_EQ(c.y, 0);
      EXPECT_EQ((std::vector<int>{c.state.r, c.state.g, c.state.b}),
                (std::vector<int>{255, 255, 255}));
      EXPECT_EQ(c.state.blend, MASKBLEND);
    }
    if (c.kind == hl::Prim::Points) {
      EXPECT_EQ(c.points.size(), 2u);
      for (const auto& pt : c.points)
        EXPECT_EQ((std::vector<int>{pt.r, pt.g, pt.b}), (std::vector<int>{ColR, ColG, ColB}));
    }
  }
  EXPECT_EQ(hl::FlipCount(), 1);
}

TEST_F(Frame, SpaceSwitchesOncePerFrameHoweverOftenPressed) {
  Start();
  struct Step {
    int presses;
    int expected;
  };
  // RandomColor starts at 1. Two taps flip it once to -1, no tap keeps -1, three taps flip it to
  // 1, and then one tap each gives -1 and then 1.
  const std::vector<Step> steps = {{2, -1}, {0, -1}, {3, 1}, {1, -1}, {1, 1}, {0, 1}};
  for (size_t i = 0; i < steps.size(); ++i) {
    for (int k = 0; k < steps[i].presses; ++k) hl::TapKey(vk::Space);
    DemoFrame();
    EXPECT_EQ(RandomColor, steps[i].expected) << "frame " << i;
  }
}

TEST_F(Frame, HoldingSpaceDoesNotKeepSwitching) {
  Start();
  // A key that stays down still counts as one switch, so after five frames the value has flipped
  // once, from 1 to -1.
  hl::PressKey(vk::Space);
  for (int f = 0; f < 5; ++f) DemoFrame();
  EXPECT_EQ(RandomColor, -1);
}

TEST_F(Frame, ColourDecisionFallsDueExactlyAfter1000ms) {
  const uint32_t t0 = hl::TheClock().now;
  Start();
  ASSERT_EQ(LastColorChange, static_cast<int32_t>(t0));
  // At 999 ms the decision is not due yet: no draws, and LastColorChange is unchanged.
  FrameAt(t0 + 999);
  EXPECT_EQ(ColourDraws(), 0);
  EXPECT_EQ(LastColorChange, static_cast<int32_t>(t0));

  // The planned values are returned in order by the next draws, so they become ColR, ColG and
  // ColB.
  hl::TheRandom().planned = {50, 230, 140};
  FrameAt(t0 + 1000);
  EXPECT_EQ((std::vector<int>{ColR, ColG, ColB}), (std::vector<int>{50, 230, 140}));
  EXPECT_EQ(LastColorChange, static_cast<int32_t>(t0 + 1000));
  ASSERT_EQ(hl::TheRandom().calls.size(), 3u);
  for (const auto& c : hl::TheRandom().calls) {
    EXPECT_TRUE(c.isInt);
    EXPECT_EQ(c.lo, 50);
    EXPECT_EQ(c.hi, 230);
  }
  // Only 999 ms have passed since the decision at 1000, so the count stays at the three earlier
  // draws.
  FrameAt(t0 + 1999);
  EXPECT_EQ(ColourDraws(), 3);
}

// While off, the decision still comes due and moves LastColorChange on, so
// switching on brings the next colour at the next due decision, not at once.
TEST_F(Frame, ColourHeldWhileOffAndNextDueDecisionAfterSwitchingOn) {
  const uint32_t t0 = hl::TheClock().now;
  Start();
  hl::TapKey(vk::Space);
  FrameAt(t0 + 10);
  ASSERT_EQ(RandomColor, -1);
  const std::vector<int> held = {ColR, ColG, ColB};
  // The frames come every 17 ms for about five seconds while the switch is off.
  for (uint32_t t = t0 + 27; t < t0 + 5000; t += 17) FrameAt(t);
  EXPECT_EQ((std::vector<int>{ColR, ColG, ColB}), held);
  EXPECT_EQ(ColourDraws(), 0);
  const int32_t last = LastColorChange;
  // The decision keeps coming due while off: LastColorChange has moved past t0 + 4000 without any
  // draws.
  EXPECT_GT(static_cast<uint32_t>(last), t0 + 4000);

  hl::TapKey(vk::Space);
  // 500 ms after the last decision, switching on draws nothing; the draws come only at the next
  // due decision.
  FrameAt(static_cast<uint32_t>(last) + 500);
  EXPECT_EQ(RandomColor, 1);
  EXPECT_EQ(ColourDraws(), 0);
  FrameAt(static_cast<uint32_t>(last) + 1000);
  EXPECT_EQ(ColourDraws(), 3);
}

// The clock is read as a signed 32-bit value: the decision must keep its
// once-a-second rhythm when it turns negative at 2^31 and when it wraps.
TEST_F(Frame, DecisionsKeepTheirRhythmAcrossTheClockLimits) {
  // The first limit is where the signed reading turns negative (2^31), and the second is where the
  // unsigned clock wraps to zero.
  for (uint32_t limit : {0x80000000u, 0u}) {
    SCOPED_TRACE(limit);
    hl::Install(hl::Options{.startMs = limit - 2500u});
    UsePicture(demotest::PictureSelecting({{100, 100}}));
    Start();
    std::vector<uint32_t> decisions;
    int32_t last = LastColorChange;
    // The loop uses != rather than <, because t itself wraps past zero in the second case.
    for (uint32_t t = limit - 2500u + 16; t != limit + 5000u; ++t) {
      if ((t & 15) != 0) continue;  // a frame every 16 ms
      FrameAt(t);
      if (LastColorChange != last) {
        last = LastColorChange;
        decisions.push_back(static_cast<uint32_t>(last));
      }
    }
    // With 7.5 s covered and a frame every 16 ms, there are seven decisions. Each one comes at
    // least 1000 ms after the previous one, and less than one frame later than that.
    ASSERT_EQ(decisions.size(), 7u);
    uint32_t prev = limit - 2500u;
    for (uint32_t d : decisions) {
      EXPECT_GE(d - prev, 1000u);
      EXPECT_LT(d - prev, 1016u);
      prev = d;
    }
    EXPECT_EQ(ColourDraws(), 3 * 7);
  }
}

TEST_F(Frame, EscapeHeldEndsTheLoopAfterThePresentedFrame) {
  // Escape is already held when the loop starts, so one frame is drawn and shown, and the loop
  // then ends without a terminate call.
  hl::PressKey(vk::Escape);
  DemoMain();
  EXPECT_EQ(hl::FlipCount(), 1);
  EXPECT_FALSE(hl::TerminateCalled());
}

TEST_F(Frame, LoopRunsUntilEscapeAndIgnoresTheCloseButton) {
  // The close request at flip 3 is ignored, and only Escape at flip 10 ends the loop, after that
  // tenth flip.
  hl::SetFrameHook([](int64_t flip) {
    if (flip == 3) hl::RequestClose();
    if (flip == 10) hl::PressKey(vk::Escape);
  });
  DemoMain();
  EXPECT_EQ(hl::FlipCount(), 10);
}

TEST_F(Frame, FailedStartDrawsNoFrame) {
  // Without a picture, start-up fails with one fatal error, and no frame is shown.
  std::filesystem::remove("bild.png");
  DemoMain();
  EXPECT_EQ(hl::FlipCount(), 0);
  EXPECT_EQ(hl::FatalErrors().size(), 1u);
}

}  // namespace
