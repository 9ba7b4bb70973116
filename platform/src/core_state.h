// The platform core's state, shared by its source files. One instance per
// process; InstallBackends puts it back to that of a freshly started platform.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/backend.h"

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

// Clamps for drawing: the state itself is kept unclamped.
constexpr uint8_t ClampColour(int c) {
  return static_cast<uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c);
}
constexpr float ClampAlpha(float a) {
  if (!(a > 0.0f)) return 0.0f;  // NaN too
  return a > 1.0f ? 1.0f : a;
}

struct State {
  DrawState draw;
  int clsR = 0, clsG = 0, clsB = 0;
  std::string title;
  bool windowOpen = false;
  Pacing pacing;
  KeyState keys;
  // Gathered, not yet drawn; all in draw.blend (a change of blend mode draws them).
  std::vector<PlotPoint> plots;
  int64_t flips = 0;
  std::function<void(int64_t)> afterFlip;
};

// The one State: made on first use, so it is there for a static initialiser
// that draws, and never destroyed, so it is still there for whatever runs at exit.
inline State& S() {
  static State* const state = new State();
  return *state;
}

// Draws the gathered plots; called before every other primitive.
void FlushPlots();

// Called at every Flip after the present and the event pump (headless frame hook).
void SetAfterFlipHook(std::function<void(int64_t)> hook);
int64_t FlipCount();
}  // namespace plat::core
