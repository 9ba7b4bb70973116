// What an image holds beyond its cells and handle, and the one way images are
// put together; the platform's own, open to tests and benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image.h"

namespace plat {

struct ImageData {
  bool masked = false;
  bool filtered = false;
  // Frame f occupies pixels[f * width * height ... ), rows top to bottom,
  // 0xAARRGGBB, straight (not premultiplied) alpha.
  std::vector<uint32_t> pixels;
  // Per frame, one byte per texel: 1 where alpha >= 128 (the overlap test's mask).
  std::vector<std::vector<uint8_t>> solid;
  // Per frame, the smallest texel rectangle holding all its solid texels
  // (ends exclusive; empty when none is). Lets the overlap test reject early.
  struct SolidBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  std::vector<SolidBox> solidBox;
  // A process-unique id, so backends and recordings can tell images apart.
  uint64_t id = 0;
  // Owned by the active renderer backend (its texture); dropped with the image.
  std::shared_ptr<void> backendData;
};

// An image with empty data, for filling by hand.
inline std::shared_ptr<TImage> NewImage() {
  auto image = std::make_shared<TImage>();
  image->data = std::make_shared<ImageData>();
  return image;
}

inline const uint32_t* FramePixels(const TImage& image, int frame) {
  return image.data->pixels.data() + static_cast<size_t>(frame) *
                                         static_cast<size_t>(image.width) *
                                         static_cast<size_t>(image.height);
}

// Back to a freshly started platform: no auto-centred handles, no error.
void ResetImageState();

// An image of `frameCount` cells of width x height, `pixels` frame after frame
// (0xAARRGGBB). Fills the overlap masks and a new id. Null if the sizes do
// not match the pixel count.
std::shared_ptr<TImage> MakeImage(int width, int height, int frameCount,
                                  std::vector<uint32_t> pixels, float handleX = 0,
                                  float handleY = 0);

}  // namespace plat
