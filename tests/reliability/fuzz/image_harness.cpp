#include "image_harness.h"

#include <cstdio>
#include <memory>

#include "platform/platform.h"

namespace fuzzing {
namespace {

struct Cells {
  int width, height, first, count, flags;
};

// Square and odd cells, a first cell past 0, masked and unmasked: the ways
// the programs and a damaged file can meet the cutter.
constexpr Cells kCells[] = {
    {1, 1, 0, 1, -1}, {16, 16, 0, 4, -1}, {7, 3, 2, 3, 0}, {64, 64, 1, 2, -1}, {5, 9, 0, 1, 1},
};

uint64_t ReadAll(const std::shared_ptr<TImage>& image) {
  uint64_t sum = 0;
  for (int f = 0; f < image->frameCount; ++f) {
    const TPixmap pixmap = LockImageFrame(image, f, 1, 0);
    for (int y = 0; y < pixmap.height; ++y)
      for (int x = 0; x < pixmap.width; ++x) sum += ReadPixel(pixmap, x, y);
    UnlockImageFrame(image, f);
  }
  return sum;
}

}  // namespace

int ExerciseImageBytes(const uint8_t* data, size_t size, const std::string& dir) {
  const std::string path = dir + "/input.png";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
  } else {
    return 0;
  }
  int loaded = 0;
  volatile uint64_t sink = 0;
  std::shared_ptr<TImage> strip;
  for (const Cells& c : kCells) {
    SetAutoCentreHandle(c.width % 2);
    auto image = LoadCellImage(path, c.width, c.height, c.first, c.count, c.flags);
    if (!image) continue;
    ++loaded;
    sink = sink + ReadAll(image);
    strip = image;
  }
  auto whole = LoadImageFile(path, -1);
  if (whole) {
    ++loaded;
    sink = sink + ReadAll(whole);
    // Rotated and scaled both ways, so the transformed walk leaves the frames.
    sink = sink + ImagesOverlapTransformed(whole, 3.5f, -2.0f, 0, 33.0f, 1.5f, -0.75f,
                                           strip ? strip : whole, 1.0f, 2.0f,
                                           strip ? strip->frameCount - 1 : 0, -71.0f, 0.5f,
                                           2.25f);
  }
  std::remove(path.c_str());
  return loaded;
}

}  // namespace fuzzing
