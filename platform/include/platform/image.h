// Image strips as the programs see them: equal cells with a handle.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {
struct ImageData;
}

struct TImage {
  int width = 0;   // one cell
  int height = 0;  // one cell
  int frameCount = 0;
  float handleX = 0;  // drawing and the overlap test place this point at (x, y)
  float handleY = 0;
  // The pixels, the overlap masks and the renderer's texture: the platform's
  // own (platform/testing/image_data.h).
  std::shared_ptr<plat::ImageData> data;
};

// What LockImageFrame hands out: a view of one frame's pixels.
struct TPixmap {
  int width = 0;
  int height = 0;
  int pitch = 0;  // in pixels
  const uint32_t* pixels = nullptr;
};
