/*
 * Tests TStatistik: frames counted per one-second period, the time per frame sampled at each
 * roll-over, and memory averaged over the period in kilobytes. Everything is keyed on FrameTime,
 * an unsigned 32-bit millisecond clock, so runs are repeated near 2^31 and 2^32. ResetClass starts
 * each run from a clean state.
 */
#include "fixture.h"

namespace vtest {
namespace {

class StatistikTest : public VantorreTest {
 protected:
  void SetUp() override {
    VantorreTest::SetUp();
    TStatistik::ResetClass();
  }
  // Frames from..to of a run whose frames are exactly 1000/60 ms apart.
  void RunFrames(uint32_t start, int from, int to) {
    for (int i = from; i <= to; ++i) {
      // Integer division puts frame 60 at exactly +1000 ms and frame 61 at +1016.
      SetFrameTime(start + static_cast<uint32_t>(i * 1000 / 60));
      TStatistik::Update();
    }
  }
};

TEST_F(StatistikTest, ExactSixtiethsGiveSixtyOneFramesPerPeriod) {
  for (uint32_t start : {100000u, 0x7FFFFC00u, 0xFFFFFC00u}) {
    SCOPED_TRACE(start);
    TStatistik::ResetClass();
    RunFrames(start, 0, 60);
    EXPECT_EQ(TStatistik::GetFPS(), 0) << "the frame at exactly +1000 ms does not roll over";
    // Frame 61 rolls over and stores the 61 frames 0..60. Each later block of 61 frames spans one
    // period and gives 61 again.
    RunFrames(start, 61, 61);
    EXPECT_EQ(TStatistik::GetFPS(), 61);
    for (int period = 1; period <= 4; ++period) {
      RunFrames(start, 61 * period + 1, 61 * (period + 1));
      EXPECT_EQ(TStatistik::GetFPS(), 61) << "period " << period;
    }
  }
}

TEST_F(StatistikTest, FirstUpdateRollsOverAtOnceWhateverTheClock) {
  // Whether the clock reads 500 or has its top bit set, the first update rolls over at once. It
  // sets LastTime to FrameTime and counts itself as frame 1.
  for (uint32_t t : {100000u, 500u, 0x80000000u}) {
    TStatistik::ResetClass();
    SetFrameTime(t);
    TStatistik::Update();
    EXPECT_EQ(TStatistik::LastTime, FrameTime);
    EXPECT_EQ(TStatistik::Frames, 1);
    EXPECT_EQ(TStatistik::GetFPS(), 0);
    EXPECT_EQ(TStatistik::GetMemKB(), 0);
  }
}

TEST_F(StatistikTest, TimePerFrameIsSampledAtTheRollOver) {
  SetFrameTime(100000);
  // TPF is the clock's advance past FrameTime at the roll-over: 7 ms. A stored negative value
  // reads as 0.
  hl::TheClock().Advance(7);  // the frame's own work so far
  TStatistik::Update();
  EXPECT_EQ(TStatistik::GetTPF(), 7);
  TStatistik::TPF = -3;
  EXPECT_EQ(TStatistik::GetTPF(), 0);
}

TEST_F(StatistikTest, MemoryIsTheAverageOfThePeriodInKilobytes) {
  struct Case {
    int64_t memLast;
    int fps;
    int kb;
  };
  // MemLast / FPS / 1024: 61 MiB over 61 frames gives 1024 KB, and one byte short of 61 KB gives
  // 0. The 200 MiB case needs 64 bits. An FPS of 0 gives 0 rather than dividing.
  const Case cases[] = {
      {61 * int64_t{1048576}, 61, 1024},
      {1024 * 61 - 1, 61, 0},
      {61 * int64_t{200} * 1048576, 61, 204800},  // far beyond 32 bits
      {5000, 0, 0},
  };
  for (const Case& c : cases) {
    TStatistik::MemLast = c.memLast;
    TStatistik::FPS = c.fps;
    EXPECT_EQ(TStatistik::GetMemKB(), c.kb) << c.memLast << " / " << c.fps;
  }
}

TEST_F(StatistikTest, RollOverSavesTheSumsAndCountsTheNewFrame) {
  // The roll-over at frame 61 saves 61 frames and the memory sum, then starts again with Frames 1
  // for the frame that rolled over. The new sum holds one frame, so it is below MemLast.
  RunFrames(100000, 0, 61);
  EXPECT_EQ(TStatistik::FPS, 61);
  EXPECT_EQ(TStatistik::Frames, 1);
  EXPECT_GT(TStatistik::MemLast, 0);
  EXPECT_GT(TStatistik::MemSum, 0);
  EXPECT_LT(TStatistik::MemSum, TStatistik::MemLast);
}

}  // namespace
}  // namespace vtest
