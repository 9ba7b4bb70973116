/*
 * Builds PNG byte streams in memory for the image tests, along with the file and chunk helpers the
 * tests use around them. EncodePng checks the sample count and packs each row from 16-bit samples
 * down to the picture's bit depth. It sets the optional palette and tRNS transparency, and libpng
 * appends every written byte to a vector through the Append callback. EncodeArgb and EncodeRgb
 * split packed pixels into 8-bit samples and then call EncodePng. FindChunk and FixCrc walk the
 * encoded chunk list, so a test can change a chunk's data and still give the loader a matching
 * checksum.
 */
#include "png_fixture.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace fixture {
namespace {

// The fixtures are always valid, so a libpng complaint is a broken test.
void OnError(png_structp, png_const_charp message) {
  // libpng needs an error handler that does not return, so the process stops here with libpng's
  // message instead of going on with a half-written stream.
  std::fprintf(stderr, "fixture PNG writer: %s\n", message);
  std::abort();
}
void OnWarning(png_structp, png_const_charp) {}

// The io pointer is the vector that EncodePng passes to png_set_write_fn, so each block libpng
// writes is appended in order.
void Append(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// There is nothing to flush, because the bytes are already in the vector.
void Flush(png_structp) {}

// 16-bit samples go out high byte first and 8-bit samples byte for byte. Smaller depths are packed
// from the most significant bit down.
std::vector<uint8_t> PackRow(const PngPicture& pic, int y) {
  const int perRow = pic.width * Channels(pic.colourType);
  const uint16_t* s = pic.samples.data() + size_t(y) * perRow;
  std::vector<uint8_t> row;
  if (pic.bitDepth == 16) {
    for (int i = 0; i < perRow; ++i) {
      row.push_back(uint8_t(s[i] >> 8));
      row.push_back(uint8_t(s[i]));
    }
  } else if (pic.bitDepth == 8) {
    for (int i = 0; i < perRow; ++i) row.push_back(uint8_t(s[i]));
  } else {
    // Example at depth 2 with 5 samples: 10 bits round up to 2 bytes, and sample 4 (bit 8) lands
    // in byte 1, shifted left by 8-2-0 = 6, in the top two bits.
    row.assign((size_t(perRow) * pic.bitDepth + 7) / 8, 0);
    for (int i = 0; i < perRow; ++i) {
      const int bit = i * pic.bitDepth;
      row[bit / 8] |= uint8_t(s[i] << (8 - pic.bitDepth - bit % 8));
    }
  }
  return row;
}

// PNG stores chunk lengths and CRCs big-endian.
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

PngPicture MakePicture(int width, int height, int colourType, int bitDepth,
                 std::vector<uint16_t> samples) {
  PngPicture pic;
  pic.width = width;
  pic.height = height;
  pic.colourType = colourType;
  pic.bitDepth = bitDepth;
  pic.samples = std::move(samples);
  return pic;
}

int Channels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    // Grey and palette pictures both carry one sample per pixel; for a palette picture that sample
    // is the index.
    default: return 1;  // grey, palette
  }
}

std::vector<uint8_t> EncodePng(const PngPicture& pic) {
  // The samples must fill width times height times channels exactly, because PackRow reads whole
  // rows without checking bounds.
  if (pic.samples.size() != size_t(pic.width) * pic.height * Channels(pic.colourType))
    throw std::invalid_argument("fixture: sample count does not match the size");
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, Flush);
  png_set_IHDR(png, info, pic.width, pic.height, pic.bitDepth, pic.colourType,
               pic.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette entries and palette alpha are written only when given, so a picture without them gets
  // no PLTE or tRNS chunk from here.
  std::vector<png_color> palette;
  for (const Rgb& c : pic.palette) palette.push_back({c.r, c.g, c.b});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  if (!pic.paletteAlpha.empty())
    png_set_tRNS(png, info, pic.paletteAlpha.data(), int(pic.paletteAlpha.size()), nullptr);
  if (!pic.keyColour.empty()) {
    png_color_16 key{};
    // A key colour of one value is a grey key. Otherwise the first three values are red, green and
    // blue.
    if (pic.keyColour.size() == 1) {
      key.gray = pic.keyColour[0];
    } else {
      key.red = pic.keyColour[0];
      key.green = pic.keyColour[1];
      key.blue = pic.keyColour[2];
    }
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  // The row buffers must outlive png_write_image, since the pointers point into them.
  // png_write_image takes whole rows and handles Adam7 passes itself when interlaced is set.
  std::vector<std::vector<uint8_t>> rows;
  std::vector<png_bytep> pointers;
  for (int y = 0; y < pic.height; ++y) rows.push_back(PackRow(pic, y));
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> EncodeArgb(int width, int height, const std::vector<uint32_t>& argb) {
  // Example: 0x80FF0000 becomes the samples 255, 0, 0, 128, with alpha moved from the top byte to
  // the last channel.
  PngPicture pic = MakePicture(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8);
  for (uint32_t p : argb)
    pic.samples.insert(pic.samples.end(), {uint16_t((p >> 16) & 0xFF), uint16_t((p >> 8) & 0xFF),
                                             uint16_t(p & 0xFF), uint16_t(p >> 24)});
  return EncodePng(pic);
}

std::vector<uint8_t> EncodeRgb(int width, int height, const std::vector<uint32_t>& rgb) {
  // The top byte of each pixel is ignored.
  PngPicture pic = MakePicture(width, height, PNG_COLOR_TYPE_RGB, 8);
  for (uint32_t p : rgb)
    pic.samples.insert(pic.samples.end(),
                        {uint16_t((p >> 16) & 0xFF), uint16_t((p >> 8) & 0xFF), uint16_t(p & 0xFF)});
  return EncodePng(pic);
}

std::string MakeTempDir() {
  // mkdtemp overwrites the XXXXXX in place, which works because string::data() is writable.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "jvq-images-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("fixture: mkdtemp failed");
  return pattern;
}

void RemoveTree(const std::string& dir) {
  // The error_code overload keeps a missing or half-removed folder from throwing during cleanup.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The stream state is checked once after the write, and it also catches a failed open.
  if (!out) throw std::runtime_error("fixture: cannot write " + path);
}

// Scanning starts at 8, just past the signature. Each chunk holds length, type, data and CRC, so
// the next chunk starts at at + 12 + length. Example: IHDR at 8 with length 13 puts the next chunk
// at 33.
size_t FindChunk(const std::vector<uint8_t>& png, const char type[4]) {
  for (size_t at = 8; at + 8 <= png.size();) {
    if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
    at += 12 + BigEndian32(&png[at]);
  }
  throw std::runtime_error(std::string("fixture: no chunk ") + std::string(type, 4));
}

void FixCrc(std::vector<uint8_t>& png, size_t chunkOffset) {
  const uint32_t length = BigEndian32(&png[chunkOffset]);
  // The CRC covers the type and the data but not the length field. It is stored big-endian right
  // after the data.
  const uint32_t crc = uint32_t(crc32(0, &png[chunkOffset + 4], length + 4));
  uint8_t* p = &png[chunkOffset + 8 + length];
  p[0] = uint8_t(crc >> 24);
  p[1] = uint8_t(crc >> 16);
  p[2] = uint8_t(crc >> 8);
  p[3] = uint8_t(crc);
}

}  // namespace fixture
