// Loading strips: decode, mask, cut into cells, build the overlap masks.
//
// Flag bits honoured: 1 masked (black becomes transparent in files without
// their own transparency), 2 filtered. -1 sets every bit, so both; other bits
// are ignored.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <string>
#include <system_error>
#include <utility>

#include "image_state.h"
#include "platform/platform.h"
#include "png_decode.h"

namespace {

constexpr int kMaskedFlag = 1;
constexpr int kFilteredFlag = 2;

std::atomic<bool> autoCentre{false};
// Per thread, so loads on worker threads cannot mix up their reasons.
thread_local std::string lastError;
std::atomic<uint64_t> nextId{1};

// Only files without transparency of their own are masked: an alpha channel
// or tRNS already says what is transparent, so its opaque black stays.
void MaskBlack(plat::png::Decoded& image) {
  if (image.hasAlpha) return;
  uint32_t* p = image.argb.get();
  for (size_t i = 0; i < image.Count(); ++i)
    if ((p[i] & 0x00FFFFFFu) == 0) p[i] = 0;
}

// An image without its handles and id, or null and why (naming the file).
// Touches no shared state, so it may run on any thread.
plat::BuiltImage Build(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                       int cellCount, int flags, bool wholeImage) {
  plat::BuiltImage out;
  // Opened and named by the same absolute path, so a message says where the
  // file was looked for whatever folder the program was started from.
  const std::string file = plat::ResolvePath(path);
  const auto fail = [&](const std::string& reason) {
    out.error = file + ": " + reason;
    return std::move(out);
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
  out.image = plat::AssembleImage(cellWidth, cellHeight, cellCount, std::move(pixels));
  out.image->masked = (flags & kMaskedFlag) != 0;
  out.image->filtered = (flags & kFilteredFlag) != 0;
  return out;
}

}  // namespace

namespace plat {

std::shared_ptr<TImage> FinishImage(BuiltImage built) {
  if (!built.image) {
    lastError = std::move(built.error);
    return nullptr;
  }
  TImage& image = *built.image;
  // Odd cells centre between two texels (7 wide: 3.5), as drawing expects.
  if (autoCentre.load(std::memory_order_relaxed)) {
    image.handleX = static_cast<float>(image.width / 2.0);
    image.handleY = static_cast<float>(image.height / 2.0);
  }
  image.id = nextId.fetch_add(1);
  lastError.clear();
  return std::move(built.image);
}

void ResetImageState() {
  autoCentre = false;
  lastError.clear();
}

std::shared_ptr<TImage> AssembleImage(int width, int height, int frameCount,
                                      std::vector<uint32_t> pixels) {
  if (width <= 0 || height <= 0 || frameCount <= 0) return nullptr;
  const size_t cellPixels = size_t(width) * size_t(height);
  if (pixels.size() != cellPixels * size_t(frameCount)) return nullptr;
  auto image = std::make_shared<TImage>();
  image->width = width;
  image->height = height;
  image->frameCount = frameCount;
  image->pixels = std::move(pixels);
  image->solid.resize(size_t(frameCount));
  image->solidBox.resize(size_t(frameCount));
  for (int f = 0; f < frameCount; ++f) {
    const uint32_t* frame = image->FramePixels(f);
    auto& solid = image->solid[size_t(f)];
    TImage::SolidBox box{width, height, 0, 0};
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
    image->solidBox[size_t(f)] = box.x0 < box.x1 ? box : TImage::SolidBox{};
  }
  return image;
}

std::shared_ptr<TImage> MakeImage(int width, int height, int frameCount,
                                  std::vector<uint32_t> pixels, float handleX, float handleY) {
  auto image = AssembleImage(width, height, frameCount, std::move(pixels));
  if (!image) return nullptr;
  image->handleX = handleX;
  image->handleY = handleY;
  image->id = nextId.fetch_add(1);
  return image;
}

const std::string& LastImageError() { return lastError; }

}  // namespace plat

void SetAutoCentreHandle(int enable) { autoCentre = enable != 0; }

std::shared_ptr<TImage> LoadCellImage(const std::string& path, int cellWidth, int cellHeight,
                                      int firstCell, int cellCount, int flags) {
  return plat::FinishImage(Build(path, cellWidth, cellHeight, firstCell, cellCount, flags, false));
}

std::shared_ptr<TImage> LoadImageFile(const std::string& path, int flags) {
  return plat::FinishImage(Build(path, 0, 0, 0, 1, flags, true));
}

namespace plat {
namespace {
template <class Work>
PendingImage Start(Work work) {
  try {
    return PendingImage(std::async(std::launch::async, std::move(work)));
  } catch (const std::system_error&) {
    // No thread to be had: the load runs when it is taken.
    return PendingImage(std::async(std::launch::deferred, std::move(work)));
  }
}
}  // namespace

std::shared_ptr<TImage> PendingImage::Take() {
  if (!result_.valid()) return FinishImage({nullptr, "image load taken twice"});
  return FinishImage(result_.get());
}

std::vector<PendingImage> StartCellImageLoads(const std::vector<CellLoad>& loads) {
  auto promises = std::make_shared<std::vector<std::promise<BuiltImage>>>(loads.size());
  std::vector<std::future<BuiltImage>> results;
  for (auto& p : *promises) results.push_back(p.get_future());
  auto work = [loads, promises] {
    size_t i = 0;
    try {
      for (; i < loads.size(); ++i) {
        const CellLoad& l = loads[i];
        (*promises)[i].set_value(
            Build(l.path, l.cellWidth, l.cellHeight, l.firstCell, l.cellCount, l.flags, false));
      }
    } catch (...) {
      for (; i < loads.size(); ++i) (*promises)[i].set_exception(std::current_exception());
    }
  };
  std::shared_ptr<void> worker;
  try {
    worker = std::make_shared<std::future<void>>(std::async(std::launch::async, work));
  } catch (const std::system_error&) {
    work();  // no thread to be had: loaded here and now
  }
  std::vector<PendingImage> pending;
  for (auto& r : results) pending.emplace_back(std::move(r), worker);
  return pending;
}

PendingImage StartCellImageLoad(const std::string& path, int cellWidth, int cellHeight,
                                int firstCell, int cellCount, int flags) {
  return Start([=] { return Build(path, cellWidth, cellHeight, firstCell, cellCount, flags, false); });
}

PendingImage StartImageFileLoad(const std::string& path, int flags) {
  return Start([=] { return Build(path, 0, 0, 0, 1, flags, true); });
}
}  // namespace plat

TPixmap LockImageFrame(const std::shared_ptr<TImage>& image, int frame, int, int) {
  if (!image || frame < 0 || frame >= image->frameCount) return {};
  return TPixmap{image->width, image->height, image->width, image->FramePixels(frame)};
}

// Pixmaps are views of pixels the image keeps: nothing to write back.
void UnlockImageFrame(const std::shared_ptr<TImage>&, int) {}
