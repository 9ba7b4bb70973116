// Image loads started ahead on a thread of their own, so decoding can overlap
// other start-up work (opening the window).
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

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
  explicit PendingImage(std::future<BuiltImage> result, std::shared_ptr<void> worker = nullptr)
      : result_(std::move(result)), worker_(std::move(worker)) {}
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
  std::shared_ptr<void> worker_;  // a batch's thread, waited for by the last of its loads
};

// The work of LoadCellImage / LoadImageFile, started now.
PendingImage StartCellImageLoad(const std::string& path, int cellWidth, int cellHeight,
                                int firstCell, int cellCount, int flags = -1);
PendingImage StartImageFileLoad(const std::string& path, int flags = -1);

// Several LoadCellImage loads, one after another on one thread of their own:
// one thread to start instead of one each, and less for the rest of start-up
// to compete with.
struct CellLoad {
  std::string path;
  int cellWidth, cellHeight, firstCell, cellCount, flags;
};
std::vector<PendingImage> StartCellImageLoads(const std::vector<CellLoad>& loads);

}  // namespace plat
