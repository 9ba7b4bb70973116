// One plotted pixel, as the platform core hands runs of them to a renderer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Colour and alpha already clamped.
struct PlotPoint {
  int x, y;
  uint8_t r, g, b, a;
};

// A target's pixels that a run of plots of one opaque colour is written into
// directly, `value` the pixel each plot leaves; null pixels when there is none.
struct PixelTarget {
  uint32_t* pixels = nullptr;
  size_t stride = 0;  // pixels from one row to the next
  unsigned width = 0, height = 0;
  uint32_t value = 0;
};

}  // namespace plat
