/*
 * Implements the demo tests' shared fixture: a small libpng writer for ARGB pictures, raw file
 * helpers, and DemoTest's set-up and tear-down. SetUp installs the headless platform with the
 * subclass's options, remembers the working folder and changes into a fresh temporary one. That
 * way, the bild.png written by UsePicture is the file the demo finds by its relative name.
 * TearDown changes back and deletes that folder.
 */
#include "demo_fixture.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace demotest {

void WritePng(const std::string& path, const Picture& picture, bool withAlpha) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // gtest's ASSERT and FAIL only return from WritePng, so the calling test keeps running after a
  // failed write and then fails at start-up.
  ASSERT_NE(f, nullptr) << path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // No error handler is given, so libpng long-jumps back here on an error. That frees the structs
  // and closes the file before the failure is reported.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    FAIL() << "libpng could not write " << path;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, picture.width, picture.height, 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int channels = withAlpha ? 4 : 3;
  std::vector<png_byte> row(size_t(picture.width) * channels);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t p = picture.pixels[size_t(y) * picture.width + x];
      png_byte* out = &row[size_t(x) * channels];
      // The bytes of an ARGB pixel are written as R, G, B and then A. Example: 0x80102030 gives
      // 0x10, 0x20, 0x30, 0x80.
      out[0] = png_byte(p >> 16);
      out[1] = png_byte(p >> 8);
      out[2] = png_byte(p);
      if (withAlpha) out[3] = png_byte(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Picture PictureSelecting(const std::vector<std::pair<int, int>>& selected, int w, int h) {
  // Every pixel starts opaque white, and only the listed ones become transparent black.
  Picture p(w, h, kOpaqueWhite);
  for (auto [x, y] : selected) p.Set(x, y, kClear);
  return p;
}

void DemoTest::SetUp() {
  plat::headless::Install(HeadlessOptions());
  // getcwd fails with a null result if the path does not fit the buffer, so the assertion stops
  // set-up instead of recording a cut-off folder.
  char buf[4096];
  ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
  oldCwd_ = buf;
  std::string templ = (std::filesystem::temp_directory_path() / "partikeldemo-XXXXXX").string();
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  dir_ = templ;
  ASSERT_EQ(chdir(dir_.c_str()), 0);
}

void DemoTest::TearDown() {
  // The empty checks cover a SetUp that stopped at an assertion before either member was filled
  // in.
  if (!oldCwd_.empty()) (void)chdir(oldCwd_.c_str());
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

void DemoTest::UsePicture(const Picture& picture, bool withAlpha) {
  WritePng("bild.png", picture, withAlpha);
}

}  // namespace demotest
