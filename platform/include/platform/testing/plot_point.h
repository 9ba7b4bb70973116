// One plotted pixel, as the platform core hands the frame's plots to a renderer.
#pragma once

#include <cstdint>

namespace plat {

// Colour and alpha already clamped.
struct PlotPoint {
  int x, y;
  uint8_t r, g, b, a;
};

}  // namespace plat
