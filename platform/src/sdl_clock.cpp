// The system's millisecond clock, and sleeping on it.
#include <SDL.h>
#include <time.h>

#include <cstdint>
#include <memory>

#include "sdl_backends.h"

namespace plat {

namespace {
class SystemClock : public Clock {
 public:
  // Milliseconds since the system started, suspend included, cut to 32 bits.
  uint32_t Now() override {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u +
                        static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
  }
  void Sleep(uint32_t ms) override { SDL_Delay(ms); }
};
}  // namespace

std::unique_ptr<Clock> MakeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace plat
