// The platform core's state, shared by its source files. One instance per
// process; InstallBackends puts it back to that of a freshly started platform.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/backend.h"

namespace plat::core {

constexpr int kKeyCount = 256;

struct KeyState {
  std::array<bool, kKeyCount> down{};
  std::array<int, kKeyCount> hits{};
  bool closePending = false;
  bool modalOpen = false;  // presses while a box is open are not hits
};

struct Pacing {
  bool started = false;
  uint32_t last = 0;  // the slot the last present stood on
  int slot = 0;       // index into the 16, 17, 17 cycle
};

// The frame's gathered plots: a growable array like std::vector, but room
// taken in bulk (Extend) is left unset, for the caller to fill.
class PlotBuffer {
 public:
  constexpr PlotBuffer() = default;
  PlotBuffer(const PlotBuffer&) = delete;
  PlotBuffer& operator=(const PlotBuffer&) = delete;
  PlotBuffer(PlotBuffer&& o) noexcept { Swap(o); }
  PlotBuffer& operator=(PlotBuffer&& o) noexcept {
    PlotBuffer gone(std::move(o));
    Swap(gone);
    return *this;
  }
  ~PlotBuffer();

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  const PlotPoint* data() const { return data_; }
  void clear() { size_ = 0; }  // the room is kept for the next frame
  // `n` more plots, not yet set; the pointer holds until the buffer next grows.
  PlotPoint* Extend(size_t n) {
    if (capacity_ - size_ < n) Grow(n);
    PlotPoint* at = data_ + size_;
    size_ += n;
    return at;
  }

 private:
  void Grow(size_t more);
  void Swap(PlotBuffer& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(capacity_, o.capacity_);
  }
  PlotPoint* data_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

// Clamps for drawing: the state itself is kept unclamped.
constexpr uint8_t ClampColour(int c) {
  return static_cast<uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c);
}
constexpr float ClampAlpha(float a) {
  if (!(a > 0.0f)) return 0.0f;  // NaN too
  return a > 1.0f ? 1.0f : a;
}

// What a plot in this drawing state is drawn in: the colour and alpha clamped.
struct PlotColour {
  uint8_t r, g, b, a;
};
constexpr PlotColour PlotColourOf(const DrawState& d) {
  return {ClampColour(d.r), ClampColour(d.g), ClampColour(d.b),
          static_cast<uint8_t>(ClampAlpha(d.alpha) * 255.0 + 0.5)};
}

struct State {
  DrawState draw;
  // draw's colour and alpha as a plot takes them, made again by the first
  // plot after they change (colours are set far more often than plotted in).
  PlotColour plotColour = PlotColourOf(draw);
  bool plotColourStale = false;
  int clsR = 0, clsG = 0, clsB = 0;
  std::string title;
  bool windowOpen = false;
  Pacing pacing;
  KeyState keys;
  PlotBuffer plots;  // gathered, not yet drawn
  int plotBlend = 1;
  int64_t flips = 0;
  std::function<void(int64_t)> afterFlip;
};

// The one State: made on first use, so it is there for a static initialiser
// that draws, and never destroyed, so it is still there for whatever runs at
// exit. S() inlines to a load and a test wherever it is used; a
// function-local static behind a function of its own cost a call each time.
extern constinit std::atomic<State*> g_state;
State& MakeState();
[[gnu::always_inline]] inline State& S() {
  State* s = g_state.load(std::memory_order_acquire);
  return s ? *s : MakeState();
}

// Draws the gathered plots; called before every other primitive.
void FlushPlots();

// Called at every Flip after the present and the event pump (headless frame hook).
void SetAfterFlipHook(std::function<void(int64_t)> hook);
int64_t FlipCount();


}  // namespace plat::core
