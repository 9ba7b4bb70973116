// PNG files of every colour type, depth and interlacing, decoded to 0xAARRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat::png {

// Limits checked against the header before anything is allocated for pixels.
constexpr uint32_t kMaxSide = 16384;
constexpr uint64_t kMaxPixels = 64ull * 1024 * 1024;

struct Decoded {
  int width = 0;
  int height = 0;
  // The file brings its own transparency: an alpha channel or a tRNS chunk.
  bool hasAlpha = false;
  // width * height values, row by row; alpha 0xFF where the file has no
  // transparency. Not a vector: a header may claim far more than the data
  // holds, and memory is only touched as rows actually decode.
  std::unique_ptr<uint32_t[]> argb;
  size_t Count() const { return size_t(width) * size_t(height); }
};

// False on any failure, with `reason` saying what is wrong (without the path):
// missing, a directory or anything else not a regular file (never opened
// then: a pipe would block), empty, not a PNG, truncated, corrupt, too large.
bool DecodeFile(const std::string& path, Decoded& out, std::string& reason);

}  // namespace plat::png
