// Shared by the demo's tests: a headless platform, a private working folder
// to put a generated bild.png into, and a tiny PNG writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/headless.h"

namespace demotest {

// ARGB pixels, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  Picture(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  void Set(int x, int y, uint32_t argb) { pixels[size_t(y) * width + x] = argb; }
};

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kClear = 0x00000000u;  // transparent black: the selected pixels

// Writes RGBA when withAlpha, else RGB (the alpha byte is dropped).
void WritePng(const std::string& path, const Picture& picture, bool withAlpha = true);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// A white picture of the demo's size with the given pixels selected.
Picture PictureSelecting(const std::vector<std::pair<int, int>>& selected, int w = 400,
                         int h = 300);

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual plat::headless::Options HeadlessOptions() const { return {}; }
  // Writes bild.png into the working folder.
  void UsePicture(const Picture& picture, bool withAlpha = true);

  std::string dir_;
  std::string oldCwd_;
};

}  // namespace demotest
