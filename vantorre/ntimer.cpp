#include "ntimer.h"

#include "globals.h"

// Unsigned 32-bit differences: the clock may pass 2^31 and wrap at 2^32, and
// an interval must still last its length across either.
int TNTimer::Check() {
  const uint32_t since = static_cast<uint32_t>(FrameTime) - static_cast<uint32_t>(Zeit);
  if (dueAtOnce_ || since > static_cast<uint32_t>(Dauer)) {
    Reset();
    return 1;
  }
  return 0;
}

int TNTimer::Reset() {
  Zeit = FrameTime;
  dueAtOnce_ = false;
  return 0;
}

std::shared_ptr<TNTimer> TNTimer::Create(int dauer, int startNow) {
  auto timer = std::make_shared<TNTimer>();
  if (startNow == 1) {
    timer->Zeit = FrameTime;
  } else {
    timer->Zeit = 0;
    timer->dueAtOnce_ = true;
  }
  timer->Dauer = dauer;
  return timer;
}
