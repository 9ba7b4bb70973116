/*
 * Checks how Flip(-1) paces frames, using the headless platform's settable clock. Each test
 * installs the recording backend with a start reading and opens a window, and each Flip then
 * advances TheClock to the next present slot. Slots repeat 16, 17, 17 ms from the opening, 50 ms
 * per three frames. A late frame presents at once and restarts that cycle, and a clock set
 * backwards also restarts it. Other tests cover ElapsedMillis as a signed 32-bit reading and the
 * frame hook's call order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/headless.h"
#include "platform/platform.h"

namespace {

using plat::headless::TheClock;

// The clock readings just after each of `frames` Flips, each frame taking `work` ms.
std::vector<uint32_t> PresentTimes(uint32_t start, int frames, uint32_t work = 0) {
  // Install comes before OpenGraphicsWindow so that the window opens at `start`, which the slots
  // count from.
  plat::headless::Install({plat::headless::Pixels::Record, start});
  OpenGraphicsWindow(60, 80);
  std::vector<uint32_t> times;
  for (int i = 0; i < frames; ++i) {
    // Work shorter than a slot does not shift the schedule: with 3 ms, Flip still waits until the
    // next slot.
    TheClock().Advance(work);
    Flip(-1);
    times.push_back(TheClock().Now());
  }
  return times;
}

std::vector<uint32_t> Gaps(uint32_t start, const std::vector<uint32_t>& times) {
  std::vector<uint32_t> gaps;
  for (uint32_t t : times) {
    // With start 0xFFFFFFF0 the first present reads 0, and 0 - 0xFFFFFFF0 in uint32_t is 16.
    gaps.push_back(t - start);  // unsigned: right across the wrap
    start = t;
  }
  return gaps;
}

TEST(FlipPacing, SlotsAre16And17And17FromTheWindowsOpening) {
  // The second start crosses into the sign bit within the first slot; the third wraps through 0.
  const uint32_t starts[] = {100000, 0x7FFFFFF0u, 0xFFFFFFF0u};  // plain, 2^31, 2^32 wrap
  for (uint32_t start : starts) {
    SCOPED_TRACE(start);
    const auto times = PresentTimes(start, 6, 3);
    EXPECT_EQ(Gaps(start, times), (std::vector<uint32_t>{16, 17, 17, 16, 17, 17}));
  }
}

TEST(FlipPacing, ElapsedMillisIsSignedAcrossTheLimits) {
  plat::headless::Install({plat::headless::Pixels::Record, 0x7FFFFFFFu});
  // The raw reading reinterpreted as int32: 0x7FFFFFFF is INT_MAX, one more reads INT_MIN, and
  // 0xFFFFFFFF + 2 wraps to 1.
  EXPECT_EQ(ElapsedMillis(), 2147483647);
  TheClock().Advance(1);
  EXPECT_EQ(ElapsedMillis(), -2147483647 - 1);
  TheClock().Set(0xFFFFFFFFu);
  TheClock().Advance(2);
  EXPECT_EQ(ElapsedMillis(), 1);
}

TEST(FlipPacing, LateFrameRestartsFromItsPresentWithoutCatchingUp) {
  const uint32_t starts[] = {100000, 0x7FFFFFF0u, 0xFFFFFFF0u};
  for (uint32_t start : starts) {
    SCOPED_TRACE(start);
    plat::headless::Install({plat::headless::Pixels::Record, start});
    OpenGraphicsWindow(60, 80);
    Flip(-1);  // 16
    // The clock is now start + 56, past the next slot at start + 33.
    TheClock().Advance(40);  // late: 17 was due
    const uint32_t late = TheClock().Now();
    Flip(-1);
    EXPECT_EQ(TheClock().Now(), late) << "a late frame is presented at once";
    std::vector<uint32_t> after;
    for (int i = 0; i < 3; ++i) {
      Flip(-1);
      after.push_back(TheClock().Now());
    }
    // The cycle begins anew at the late present: no short frames to make up time.
    EXPECT_EQ(Gaps(late, after), (std::vector<uint32_t>{16, 17, 17}));
  }
}

TEST(FlipPacing, FrameExactlyOnItsSlotIsNotLate) {
  const auto times = PresentTimes(5000, 3, 16);
  EXPECT_EQ(Gaps(5000, times), (std::vector<uint32_t>{16, 17, 17}));
}

TEST(FlipPacing, ClockGoingBackwardsDoesNotHang) {
  plat::headless::Install({plat::headless::Pixels::Record, 5000});
  OpenGraphicsWindow(60, 80);
  // Set below the opening reading: the first Flip presents at 1000 without waiting, and the next
  // comes 16 later, a fresh cycle from there.
  TheClock().Set(1000);
  Flip(-1);
  EXPECT_EQ(TheClock().Now(), 1000u);
  Flip(-1);
  EXPECT_EQ(TheClock().Now(), 1016u);
}

TEST(FlipPacing, FrameHookRunsAfterEachPresentWithTheFlipCount) {
  plat::headless::Install();
  OpenGraphicsWindow(60, 80);
  std::vector<int64_t> seen;
  // The hook's count equals the recorder's presents when it runs, so it runs after the present is
  // counted.
  plat::headless::SetFrameHook([&](int64_t n) {
    EXPECT_EQ(plat::headless::TheRecorder()->presents, n);
    seen.push_back(n);
  });
  Flip(-1);
  Flip(-1);
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(plat::headless::FlipCount(), 2);
}

}  // namespace
