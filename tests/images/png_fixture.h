// Writes small PNG files of any colour type, depth and interlacing, so the
// loader tests need no binary fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

struct Rgb {
  uint8_t r, g, b;
};

struct PngPicture {
  int width = 1;
  int height = 1;
  int colourType = 0;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  // Raw samples row by row, channel by channel (palette: the index), each in
  // the range of bitDepth. Packing and byte order are the writer's job.
  std::vector<uint16_t> samples;
  std::vector<Rgb> palette;
  std::vector<uint8_t> paletteAlpha;   // tRNS of a palette image
  std::vector<uint16_t> keyColour;     // tRNS of grey (1 value) or RGB (3 values)
};

PngPicture MakePicture(int width, int height, int colourType, int bitDepth,
                 std::vector<uint16_t> samples = {});
int Channels(int colourType);
std::vector<uint8_t> EncodePng(const PngPicture& pic);

// An 8-bit RGBA file of the given 0xAARRGGBB pixels.
std::vector<uint8_t> EncodeArgb(int width, int height, const std::vector<uint32_t>& argb);
// An 8-bit RGB file (no transparency) of the given 0xRRGGBB pixels.
std::vector<uint8_t> EncodeRgb(int width, int height, const std::vector<uint32_t>& rgb);

// A fresh folder for this test process, removed by the caller's fixture.
std::string MakeTempDir();
void RemoveTree(const std::string& dir);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Chunk surgery on an encoded file: the offset of a chunk's length field, and
// a recomputed CRC after its data was changed on purpose.
size_t FindChunk(const std::vector<uint8_t>& png, const char type[4]);
void FixCrc(std::vector<uint8_t>& png, size_t chunkOffset);

}  // namespace fixture
