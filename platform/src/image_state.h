// The image loader's own state and the one way images are put together.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image.h"

namespace plat {

// Back to a freshly started platform: no auto-centred handles, no error.
void ResetImageState();

// An image of `frameCount` cells of width x height, `pixels` frame after frame
// (0xAARRGGBB). Fills the overlap masks and a new id. Null if the sizes do
// not match the pixel count.
std::shared_ptr<TImage> MakeImage(int width, int height, int frameCount,
                                  std::vector<uint32_t> pixels, float handleX = 0,
                                  float handleY = 0);

}  // namespace plat
