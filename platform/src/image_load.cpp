// Loading strips: decode, mask, cut into cells, build the overlap masks.
//
// Flag bits honoured: 1 masked (black becomes transparent in files without
// their own transparency), 2 filtered. -1 sets every bit, so both; other bits
// are ignored.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/testing/image_data.h"
#include "platform/platform.h"
#include "png_decode.h"

namespace {

constexpr int kMaskedFlag = 1;
constexpr int kFilteredFlag = 2;

bool autoCentre = false;
std::string lastError;
uint64_t nextId = 1;

// Only files without transparency of their own are masked: an alpha channel
// or tRNS already says what is transparent, so its opaque black stays.
void MaskBlack(plat::png::Decoded& image) {
  if (image.hasAlpha) return;
  uint32_t* p = image.argb.get();
  for (size_t i = 0; i < image.Count(); ++i)
    if ((p[i] & 0x00FFFFFFu) == 0) p[i] = 0;
}

// The image, or null with lastError saying why (naming the file).
std::shared_ptr<TImage> Load(const std::string& path, int cellWidth, int cellHeight,
                             int firstCell, int cellCount, int flags, bool wholeImage) {
  // Opened and named by the same absolute path, so a message says where the
  // file was looked for whatever folder the program was started from.
  const std::string file = plat::ResolvePath(path);
  const auto fail = [&](const std::string& reason) {
    lastError = file + ": " + reason;
    return nullptr;
  };
  if (!wholeImage) {
    char buffer[160];
    if (cellWidth <= 0 || cellHeight <= 0) {
      std::snprintf(buffer, sizeof buffer, "invalid cell size %dx%d", cellWidth, cellHeight);
      return fail(buffer);
    }
    if (firstCell < 0 || cellCount <= 0) {
      std::snprintf(buffer, sizeof buffer, "invalid cells: first %d, count %d", firstCell,
                    cellCount);
      return fail(buffer);
    }
  }
  plat::png::Decoded decoded;
  std::string reason;
  if (!plat::png::DecodeFile(file, decoded, reason)) return fail(reason);
  if (wholeImage) {
    cellWidth = decoded.width;
    cellHeight = decoded.height;
    firstCell = 0;
    cellCount = 1;
  }
  const int64_t perRow = decoded.width / cellWidth;
  const int64_t held = perRow * (decoded.height / cellHeight);
  const int64_t needed = int64_t{firstCell} + cellCount;
  if (held < needed) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "%dx%d holds %lld cells of %dx%d, %lld needed",
                  decoded.width, decoded.height, static_cast<long long>(held), cellWidth,
                  cellHeight, static_cast<long long>(needed));
    return fail(buffer);
  }
  if (flags & kMaskedFlag) MaskBlack(decoded);

  std::vector<uint32_t> pixels;
  if (decoded.width == cellWidth && firstCell == 0 &&
      decoded.height == int64_t{cellHeight} * cellCount) {
    // Cells stacked one under the other are already frame after frame.
    pixels.assign(decoded.argb.get(), decoded.argb.get() + decoded.Count());
  } else {
    const size_t cellPixels = size_t(cellWidth) * size_t(cellHeight);
    pixels.resize(cellPixels * size_t(cellCount));
    uint32_t* to = pixels.data();
    for (int64_t cell = firstCell; cell < needed; ++cell) {
      const int64_t left = (cell % perRow) * cellWidth;
      const int64_t top = (cell / perRow) * cellHeight;
      for (int y = 0; y < cellHeight; ++y) {
        const uint32_t* from = decoded.argb.get() + (top + y) * decoded.width + left;
        to = std::copy(from, from + cellWidth, to);
      }
    }
  }
  // Odd cells centre between two texels (7 wide: 3.5), as drawing expects.
  const float handleX = autoCentre ? static_cast<float>(cellWidth / 2.0) : 0.0f;
  const float handleY = autoCentre ? static_cast<float>(cellHeight / 2.0) : 0.0f;
  auto image = plat::MakeImage(cellWidth, cellHeight, cellCount, std::move(pixels), handleX,
                               handleY);
  image->data->masked = (flags & kMaskedFlag) != 0;
  image->data->filtered = (flags & kFilteredFlag) != 0;
  lastError.clear();
  return image;
}

}  // namespace

namespace plat {

void ResetImageState() {
  autoCentre = false;
  lastError.clear();
}

std::shared_ptr<TImage> MakeImage(int width, int height, int frameCount,
                                  std::vector<uint32_t> pixels, float handleX, float handleY) {
  if (width <= 0 || height <= 0 || frameCount <= 0) return nullptr;
  const size_t cellPixels = size_t(width) * size_t(height);
  if (pixels.size() != cellPixels * size_t(frameCount)) return nullptr;
  auto image = plat::NewImage();
  image->width = width;
  image->height = height;
  image->frameCount = frameCount;
  image->handleX = handleX;
  image->handleY = handleY;
  image->data->pixels = std::move(pixels);
  image->data->solid.resize(size_t(frameCount));
  image->data->solidBox.resize(size_t(frameCount));
  for (int f = 0; f < frameCount; ++f) {
    const uint32_t* frame = plat::FramePixels(*image, f);
    auto& solid = image->data->solid[size_t(f)];
    plat::ImageData::SolidBox box{width, height, 0, 0};
    solid.resize(cellPixels);
    for (int y = 0; y < height; ++y) {
      const uint32_t* from = frame + size_t(y) * size_t(width);
      uint8_t* to = solid.data() + size_t(y) * size_t(width);
      int first = width, last = -1;
      for (int x = 0; x < width; ++x) {
        const uint8_t on = (from[x] >> 24) >= 128;
        to[x] = on;
        if (on) {
          first = std::min(first, x);
          last = x;
        }
      }
      if (last < 0) continue;
      box.x0 = std::min(box.x0, first);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, last + 1);
      box.y1 = y + 1;
    }
    image->data->solidBox[size_t(f)] = box.x0 < box.x1 ? box : plat::ImageData::SolidBox{};
  }
  image->data->id = nextId++;
  return image;
}

const std::string& LastImageError() { return lastError; }

}  // namespace plat

void SetAutoCentreHandle(int enable) { autoCentre = enable != 0; }

std::shared_ptr<TImage> LoadCellImage(const std::string& path, int cellWidth, int cellHeight,
                                      int firstCell, int cellCount, int flags) {
  return Load(path, cellWidth, cellHeight, firstCell, cellCount, flags, false);
}

std::shared_ptr<TImage> LoadImageFile(const std::string& path, int flags) {
  return Load(path, 0, 0, 0, 1, flags, true);
}

TPixmap LockImageFrame(const std::shared_ptr<TImage>& image, int frame, int, int) {
  if (!image || !image->data || frame < 0 || frame >= image->frameCount) return {};
  return TPixmap{image->width, image->height, image->width, plat::FramePixels(*image, frame)};
}

// Pixmaps are views of pixels the image keeps: nothing to write back.
void UnlockImageFrame(const std::shared_ptr<TImage>&, int) {}
