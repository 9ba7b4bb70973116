// Bulk plotting for a program's hot loop. Not one of the public operations:
// an internal entry point of the platform core for loops that plot many
// points in one drawing state, possibly from several threads. A run reserved
// here leaves the frame's plots exactly as the same number of Plot calls, in
// slot order and in the drawing state at the reservation, would leave them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "platform/plot_point.h"

namespace plat {

class PlotRun {
 public:
  // Appends `count` plots to the frame's plots, in the current colour, alpha
  // and blend mode. Every slot must be set with Put before the next platform
  // call (any other call may draw or move the frame's plots).
  explicit PlotRun(size_t count);
  PlotRun(const PlotRun&) = delete;
  PlotRun& operator=(const PlotRun&) = delete;

  size_t size() const { return count_; }
  // Slot i as Plot(x, y) makes it. Distinct slots may be set from different threads.
  void Put(size_t i, float x, float y) const {
    if (direct_.pixels) {
      Write(TruncToInt(x), TruncToInt(y));
      return;
    }
    out_[i] = PlotPoint{TruncToInt(x), TruncToInt(y), r_, g_, b_, a_};
  }
  // The same for a whole-pixel position: as Plot(static_cast<float>(x),
  // static_cast<float>(y)), without the round trip where a float holds x exactly.
  void Put(size_t i, int x, int y) const {
    if (direct_.pixels) {
      // Rounding through a float moves only values beyond 2^24, which stay
      // outside any target.
      Write(x, y);
      return;
    }
    out_[i] = PlotPoint{ThroughFloat(x), ThroughFloat(y), r_, g_, b_, a_};
  }

 private:
  // Straight into the target: every plot of the run leaves the same opaque
  // pixel, so their order does not matter, and threads that hit one pixel
  // store the same value.
  void Write(int x, int y) const {
    if (static_cast<unsigned>(x) >= direct_.width || static_cast<unsigned>(y) >= direct_.height)
      return;
    const size_t at = static_cast<size_t>(y) * direct_.stride + static_cast<unsigned>(x);
    std::atomic_ref<uint32_t>(direct_.pixels[at]).store(direct_.value, std::memory_order_relaxed);
  }
  static int ThroughFloat(int v) {
    constexpr int kExact = 1 << 24;  // every int up to here is a float
    return v >= -kExact && v <= kExact ? v : TruncToInt(static_cast<float>(v));
  }

  PlotPoint* out_ = nullptr;
  size_t count_ = 0;
  uint8_t r_ = 0, g_ = 0, b_ = 0, a_ = 0;
  PixelTarget direct_;  // the target's pixels, when the run goes there
};

}  // namespace plat
