// An interval timer on the frame clock FrameTime: asked once per frame, it
// answers 1 once per interval and restarts from the frame that asked.
#pragma once

#include <cstdint>
#include <memory>

class TNTimer {
 public:
  int32_t Zeit = 0;   // FrameTime at which the current interval began
  int32_t Dauer = 0;  // length of the interval, ms

  // 1 when the interval has passed (the timer has then restarted), else 0.
  int Check();
  // Restarts the interval at the current FrameTime. Always 0.
  int Reset();

  // startNow 1 starts the first interval now; any other value makes the
  // timer due at its first check.
  static std::shared_ptr<TNTimer> Create(int dauer, int startNow);

 private:
  // Due at the first check whatever the clock reads: Zeit 0 alone would not
  // be due on a clock that has just wrapped.
  bool dueAtOnce_ = false;
};
