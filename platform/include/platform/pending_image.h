// Image loads started ahead on a thread of their own, so decoding can overlap
// other start-up work (opening the window).
#pragma once

#include <future>
#include <memory>
#include <string>

#include "platform/image.h"

namespace plat {

// A load's outcome before it is handed out: the image (no handles, no id yet)
// or null and the reason, naming the file.
struct BuiltImage {
  std::shared_ptr<TImage> image;
  std::string error;
};

class PendingImage {
 public:
  explicit PendingImage(std::future<BuiltImage> result) : result_(std::move(result)) {}
  PendingImage(PendingImage&&) = default;
  PendingImage& operator=(PendingImage&&) = default;
  // One never taken is waited for and dropped.
  ~PendingImage() = default;

  // Waits, then returns what the load function would return if called now:
  // handles from the current SetAutoCentreHandle, the next image id, and
  // LastImageError set just as it would. Once only; a second call fails.
  std::shared_ptr<TImage> Take();

 private:
  std::future<BuiltImage> result_;
};

// The work of LoadCellImage / LoadImageFile, started now.
PendingImage StartCellImageLoad(const std::string& path, int cellWidth, int cellHeight,
                                int firstCell, int cellCount, int flags = -1);
PendingImage StartImageFileLoad(const std::string& path, int flags = -1);

}  // namespace plat
