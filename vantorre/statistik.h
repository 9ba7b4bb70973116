// Frame statistics in periods of about a second of frame time: frames per
// period, time per frame up to the statistics, average memory in use.
#pragma once

#include <cstdint>

class TStatistik {
 public:
  static int Update();
  static int GetFPS();
  static int GetTPF();
  static int GetMemKB();

  static int32_t LastTime;  // FrameTime at which the current period began
  static int32_t Interval;  // length of a period, ms
  static int32_t TPF;       // ms from the top of a frame to the statistics
  static int32_t FPS;       // frames of the last completed period
  static int32_t Frames;    // frames so far in the current period
  // 64-bit: 61 samples of more than 35 MB would leave 32 bits.
  static int64_t MemLast;
  static int64_t MemSum;

  static void ResetClass();

 private:
  // The first Update opens a period whatever the clock reads.
  static bool started_;
};
