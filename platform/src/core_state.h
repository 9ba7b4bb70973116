// The platform core's state, shared by its source files. One instance per
// process; InstallBackends puts it back to that of a freshly started platform.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

struct State {
  DrawState draw;
  int clsR = 0, clsG = 0, clsB = 0;
  std::string title;
  bool windowOpen = false;
  Pacing pacing;
  KeyState keys;
  std::vector<PlotPoint> plots;  // gathered, not yet drawn
  int plotBlend = 1;
  int64_t flips = 0;
  std::function<void(int64_t)> afterFlip;
};

State& S();

// Draws the gathered plots; called before every other primitive.
void FlushPlots();

// Called at every Flip after the present and the event pump (headless frame hook).
void SetAfterFlipHook(std::function<void(int64_t)> hook);
int64_t FlipCount();

// Clamps for drawing: the state itself is kept unclamped.
uint8_t ClampColour(int c);
float ClampAlpha(float a);

}  // namespace plat::core
