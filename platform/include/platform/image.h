// Image strips as loaded: equal cells of 32-bit ARGB pixels after masking.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct TImage {
  int width = 0;   // one cell
  int height = 0;  // one cell
  int frameCount = 0;
  float handleX = 0;  // drawing and the overlap test place this point at (x, y)
  float handleY = 0;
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
  mutable std::shared_ptr<void> backendData;

  const uint32_t* FramePixels(int frame) const {
    return pixels.data() + static_cast<size_t>(frame) * static_cast<size_t>(width) *
                               static_cast<size_t>(height);
  }
};

// What LockImageFrame hands out: a view of one frame's pixels.
struct TPixmap {
  int width = 0;
  int height = 0;
  int pitch = 0;  // in pixels
  const uint32_t* pixels = nullptr;
};
