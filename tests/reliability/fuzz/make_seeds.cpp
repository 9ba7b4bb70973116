// Writes the fuzz target's seed corpus: small valid PNGs of every colour type
// and a few broken ones (empty, not a PNG, cut short, bad CRC, huge header).
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "png_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fills the samples row by row with (i * 37 + i / 5) mod 2^bitDepth, so every value fits the depth
// and neighbours differ; for bitDepth 4 and i = 5 that is (185 + 1) % 16 = 10. The count is width
// × height × channels of the colour type.
fixture::PngPicture Ramp(int width, int height, int colourType, int bitDepth) {
  fixture::PngPicture pic = fixture::MakePicture(width, height, colourType, bitDepth);
  const int top = (1 << bitDepth) - 1;
  const size_t n = size_t(width) * height * fixture::Channels(colourType);
  for (size_t i = 0; i < n; ++i) pic.samples.push_back(uint16_t((i * 37 + i / 5) % (top + 1)));
  return pic;
}

// Overwrites the big-endian width and height that sit 8 bytes past the offset FindChunk returns
// for IHDR. FixCrc is called afterwards, so the edited header fails on its size alone, not on its
// checksum.
Bytes WithHeaderSize(Bytes png, uint32_t width, uint32_t height) {
  const size_t at = fixture::FindChunk(png, "IHDR");
  const uint32_t v[2] = {width, height};
  for (int k = 0; k < 2; ++k)
    for (int b = 0; b < 4; ++b) png[at + 8 + k * 4 + b] = uint8_t(v[k] >> (24 - 8 * b));
  fixture::FixCrc(png, at);
  return png;
}

}  // namespace

// Needs exactly one argument, the folder to write into; otherwise it prints usage and exits with
// 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<std::pair<std::string, Bytes>> seeds;

  // With a 4-bit depth, samples run 0..15, and these 16 palette entries cover them all;
  // paletteAlpha gives transparency to the first four entries only.
  fixture::PngPicture palette = Ramp(64, 32, PNG_COLOR_TYPE_PALETTE, 4);
  for (int i = 0; i < 16; ++i) palette.palette.push_back({uint8_t(i * 16), uint8_t(255 - i), 0});
  palette.paletteAlpha = {0, 64, 128, 255};
  fixture::PngPicture interlaced = Ramp(32, 32, PNG_COLOR_TYPE_GRAY_ALPHA, 16);
  interlaced.interlaced = true;
  fixture::PngPicture keyed = Ramp(17, 9, PNG_COLOR_TYPE_RGB, 8);
  keyed.keyColour = {0, 0, 0};

  // Kept as bytes because the signature-only, truncated, resized and bad-CRC seeds below are all
  // cut or edited from this one valid file.
  const Bytes strip = fixture::EncodePng(Ramp(130, 70, PNG_COLOR_TYPE_RGB, 8));
  seeds = {
      {"grey1x1.png", fixture::EncodePng(Ramp(1, 1, PNG_COLOR_TYPE_GRAY, 8))},
      {"rgba16.png", fixture::EncodePng(Ramp(16, 16, PNG_COLOR_TYPE_RGB_ALPHA, 8))},
      {"rgba16bit.png", fixture::EncodePng(Ramp(8, 8, PNG_COLOR_TYPE_RGB_ALPHA, 16))},
      {"palette4.png", fixture::EncodePng(palette)},
      {"greyalpha16_interlaced.png", fixture::EncodePng(interlaced)},
      {"grey1bit.png", fixture::EncodePng(Ramp(16, 64, PNG_COLOR_TYPE_GRAY, 1))},
      {"rgb_keyed.png", fixture::EncodePng(keyed)},
      {"strip130x70.png", strip},
      {"empty.png", {}},
      {"text.png", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G', '\n'}},
      {"signature_only.png", Bytes(strip.begin(), strip.begin() + 8)},
      {"truncated.png", Bytes(strip.begin(), strip.begin() + strip.size() / 2)},
      {"huge_header.png", WithHeaderSize(strip, 100000, 100000)},
      {"large_header_no_data.png", WithHeaderSize(strip, 16384, 4096)},
      {"zero_width.png", WithHeaderSize(strip, 0, 70)},
  };
  // Flips one byte 9 past IDAT's offset, inside the chunk's data, without touching its stored CRC,
  // so the checksum no longer matches.
  Bytes badCrc = strip;
  badCrc[fixture::FindChunk(badCrc, "IDAT") + 9] ^= 0x5A;
  seeds.push_back({"bad_crc.png", badCrc});

  for (const auto& [name, bytes] : seeds) fixture::WriteFile(dir + "/" + name, bytes);
  return 0;
}
