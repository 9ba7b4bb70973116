/*
 * Tests TNTimer against the frame clock. Check returns 1 only once the interval has strictly
 * passed, and then restarts it at FrameTime. Create's startNow decides whether the first check is
 * due at once, and Reset restarts the interval without firing.
 */
#include "fixture.h"

namespace vtest {
namespace {

class TimerTest : public VantorreTest {};

// Frame times around the ends of the 32-bit clock, as the platform reads it.
const uint32_t kStarts[] = {100000u, 0x7FFFFE00u, 0x7FFFFFFFu, 0xFFFFFE00u, 0xFFFFFFFFu, 5u};

TEST_F(TimerTest, NewTimerIsDueAtItsFirstCheckAndThenWaitsStrictly) {
  // Any startNow but 1 (here 0, 2 and -1) leaves Zeit at 0, so the first check is due. From
  // 0xFFFFFFFF, the checks at t + 750 and t + 751 wrap round to 749 and 750, so the strict wait
  // must hold across the wrap.
  for (int startNow : {0, 2, -1}) {
    for (uint32_t t : kStarts) {
      SCOPED_TRACE("startNow " + std::to_string(startNow) + " at " + std::to_string(t));
      SetFrameTime(t);
      auto timer = TNTimer::Create(750, startNow);
      EXPECT_EQ(timer->Zeit, 0);
      EXPECT_EQ(timer->Check(), 1);
      EXPECT_EQ(timer->Zeit, FrameTime);
      EXPECT_EQ(timer->Check(), 0) << "a second check in the same frame";
      SetFrameTime(t + 750);
      EXPECT_EQ(timer->Check(), 0);
      SetFrameTime(t + 751);
      EXPECT_EQ(timer->Check(), 1);
    }
  }
}

TEST_F(TimerTest, StartNowStartsTheFirstIntervalAtTheFrameTime) {
  for (uint32_t t : kStarts) {
    SCOPED_TRACE(t);
    SetFrameTime(t);
    auto timer = TNTimer::Create(750, 1);
    EXPECT_EQ(timer->Zeit, FrameTime);
    EXPECT_EQ(timer->Check(), 0);
    SetFrameTime(t + 750);
    EXPECT_EQ(timer->Check(), 0);
    SetFrameTime(t + 751);
    EXPECT_EQ(timer->Check(), 1);
  }
}

TEST_F(TimerTest, MissedIntervalsAreDroppedNotCaughtUp) {
  for (uint32_t t : kStarts) {
    SCOPED_TRACE(t);
    SetFrameTime(t);
    auto timer = TNTimer::Create(750, 0);
    ASSERT_EQ(timer->Check(), 1);
    SetFrameTime(t + 5000);
    // After a long gap only one check is due, and the next interval runs from that check, not from
    // the old start.
    EXPECT_EQ(timer->Check(), 1);
    EXPECT_EQ(timer->Check(), 0);
    SetFrameTime(t + 5750);
    EXPECT_EQ(timer->Check(), 0);
    SetFrameTime(t + 5751);
    EXPECT_EQ(timer->Check(), 1);
  }
}

TEST_F(TimerTest, ResetRestartsTheIntervalAtTheFrameTime) {
  SetFrameTime(0xFFFFFF00u);
  auto timer = TNTimer::Create(10000, 0);
  EXPECT_EQ(timer->Reset(), 0);
  EXPECT_EQ(timer->Check(), 0) << "a reset timer is no longer due at once";
  SetFrameTime(0xFFFFFF00u + 10000);
  EXPECT_EQ(timer->Check(), 0);
  SetFrameTime(0xFFFFFF00u + 10001);
  EXPECT_EQ(timer->Check(), 1);
}

}  // namespace
}  // namespace vtest
