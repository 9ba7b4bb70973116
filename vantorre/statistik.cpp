/*
 * Counts frames and sums allocated bytes over periods of frame time. Update, once per frame,
 * closes a period when more than Interval ms have passed: it moves the counts into FPS and MemLast
 * and measures TPF. The getters read those results.
 */
#include "statistik.h"

#include "globals.h"
#include "platform/platform.h"

// Their start values are set by ResetClass, at start-up.
int32_t TStatistik::LastTime;
int32_t TStatistik::Interval;
int32_t TStatistik::TPF;
int32_t TStatistik::FPS;
int32_t TStatistik::Frames;
int64_t TStatistik::MemLast;
int64_t TStatistik::MemSum;
bool TStatistik::started_;

void TStatistik::ResetClass() {
  LastTime = 0;
  Interval = 1000;
  TPF = 0;
  FPS = 0;
  Frames = 0;
  MemLast = 0;
  MemSum = 0;
  started_ = false;
}

int TStatistik::Update() {
  // Unsigned 32-bit differences keep the period's length across 2^31 and
  // the wrap at 2^32.
  const uint32_t since = static_cast<uint32_t>(FrameTime) - static_cast<uint32_t>(LastTime);
  if (!started_ || since > static_cast<uint32_t>(Interval)) {
    started_ = true;
    LastTime = FrameTime;
    FPS = Frames;
    MemLast = MemSum;
    Frames = 0;
    MemSum = 0;
    TPF = static_cast<int32_t>(static_cast<uint32_t>(ElapsedMillis()) -
                               static_cast<uint32_t>(FrameTime));
  }
  // The frame that opens a period counts towards that period.
  Frames = Frames + 1;
  MemSum = MemSum + AllocatedBytes();
  return 0;
}

int TStatistik::GetFPS() { return FPS; }

// Negative values are reported as 0.
int TStatistik::GetTPF() { return TPF < 0 ? 0 : TPF; }

int TStatistik::GetMemKB() {
  // Avoids dividing by zero before the first full period.
  if (FPS == 0) return 0;
  // Average bytes per frame in KB: MemLast 61,440,000 over 60 frames gives 60,000 KB / 60 = 1000
  // KB.
  return static_cast<int>(MemLast / 1024 / FPS);
}
