// Every colour type and depth decodes to the ARGB values the file means, and
// masking turns black transparent only where the file has no alpha of its own.
#include <png.h>

#include <cstdio>

#include "image_test_base.h"
#include "platform/platform.h"

namespace {

using fixture::PngPicture;
using fixture::Rgb;

// One PNG encoding to test: colour type, bit depth and which transparency chunk the file carries.
struct Format {
  const char* name;
  int colourType;
  int bitDepth;
  bool paletteAlpha = false;  // tRNS for some (not all) palette entries
  bool keyColour = false;     // tRNS colour for grey / RGB
};

void PrintTo(const Format& c, std::ostream* os) { *os << c.name; }

constexpr int kW = 9, kH = 7;  // odd, so bit packing and Adam7 passes end mid-byte

// The largest sample value at a depth: 1 at depth 1, 15 at depth 4, 65535 at depth 16.
int MaxSample(int depth) { return depth == 16 ? 65535 : (1 << depth) - 1; }

// 16-bit samples are v * 257, so they narrow to v exactly.
uint8_t To8(uint16_t raw, int depth) {
  if (depth == 16) return uint8_t(raw / 257);
  // Low depths scale up to 0..255 by truncating division. For example, depth 2 value 2 gives 2 *
  // 255 / 3 = 170.
  return uint8_t(raw * 255 / MaxSample(depth));
}

// A sample chosen only from pixel n and channel k, so channels differ and rebuilding gives the
// same picture.
uint16_t Sample(int n, int k, int depth) {
  // At 16 bits a byte value times 257 is used, so To8 recovers it with no rounding to disagree
  // over.
  if (depth == 16) return uint16_t(((n * 37 + k * 91 + 5) % 256) * 257);
  // Below 16 bits the value wraps within the depth's range. For example, depth 1 gives (n * 5 + k
  // * 3 + 1) % 2.
  return uint16_t((n * 5 + k * 3 + 1) % (MaxSample(depth) + 1));
}

const std::vector<Rgb> kPalette = {{0, 0, 0},       {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                   {255, 255, 255}, {17, 34, 51},  {200, 100, 50}, {1, 2, 3},
                                   {9, 8, 7},       {60, 70, 80},  {90, 91, 92},  {10, 0, 10},
                                   {128, 128, 0},   {0, 128, 128}, {5, 250, 5},   {33, 66, 99}};
// Only the first five palette entries get tRNS alpha, and every later entry keeps alpha 255.
const std::vector<uint8_t> kPaletteAlpha = {0, 128, 127, 255, 64};  // the rest stay opaque

// The picture to encode, and the ARGB each pixel should read back as, in row order.
struct Fixture {
  PngPicture pic;
  std::vector<uint32_t> expected;
};

Fixture Build(const Format& f, bool interlaced) {
  Fixture fx{fixture::MakePicture(kW, kH, f.colourType, f.bitDepth), {}};
  PngPicture& s = fx.pic;
  s.interlaced = interlaced;
  const int channels = fixture::Channels(f.colourType);
  const bool palette = f.colourType == PNG_COLOR_TYPE_PALETTE;
  // A palette can hold no more entries than the depth can index: depth 1 gives 2, depth 2 gives 4,
  // and depths 4 and 8 take all 16.
  const int entries = palette ? std::min<int>(int(kPalette.size()), 1 << f.bitDepth) : 0;
  if (palette) s.palette.assign(kPalette.begin(), kPalette.begin() + entries);
  if (f.paletteAlpha) s.paletteAlpha = kPaletteAlpha;
  for (int n = 0; n < kW * kH; ++n) {
    std::vector<uint16_t> px;
    for (int k = 0; k < channels; ++k)
      px.push_back(palette ? uint16_t(n % entries) : Sample(n, k, f.bitDepth));
    s.samples.insert(s.samples.end(), px.begin(), px.end());
  }
  // Every pixel with exactly these raw samples reads back with alpha 0, pixel 0 included.
  if (f.keyColour) {  // pixel 0's colour becomes the transparent one
    s.keyColour.assign(s.samples.begin(), s.samples.begin() + channels);
  }
  for (int n = 0; n < kW * kH; ++n) {
    const uint16_t* px = s.samples.data() + size_t(n) * channels;
    uint32_t a = 255, r, g, b;
    if (palette) {
      const Rgb c = kPalette[px[0]];
      r = c.r, g = c.g, b = c.b;
      // Entries past the tRNS list keep the default alpha of 255.
      if (px[0] < s.paletteAlpha.size()) a = s.paletteAlpha[px[0]];
    } else if (channels <= 2) {
      // Grey spreads one narrowed sample over red, green and blue.
      r = g = b = To8(px[0], f.bitDepth);
      if (channels == 2) a = To8(px[1], f.bitDepth);
    } else {
      r = To8(px[0], f.bitDepth), g = To8(px[1], f.bitDepth), b = To8(px[2], f.bitDepth);
      if (channels == 4) a = To8(px[3], f.bitDepth);
    }
    // The key is compared on raw samples before narrowing, as the file stores them.
    if (f.keyColour && std::equal(px, px + channels, s.keyColour.begin())) a = 0;
    // Packed as ARGB, alpha in the top byte.
    fx.expected.push_back(a << 24 | r << 16 | g << 8 | b);
  }
  return fx;
}

// Every colour type at its allowed depths, with key-colour and partial-tRNS variants.
const Format kFormats[] = {
    {"grey1", PNG_COLOR_TYPE_GRAY, 1},
    {"grey2", PNG_COLOR_TYPE_GRAY, 2},
    {"grey4", PNG_COLOR_TYPE_GRAY, 4},
    {"grey8", PNG_COLOR_TYPE_GRAY, 8},
    {"grey16", PNG_COLOR_TYPE_GRAY, 16},
    {"grey8_key", PNG_COLOR_TYPE_GRAY, 8, false, true},
    {"grey16_key", PNG_COLOR_TYPE_GRAY, 16, false, true},
    {"greyalpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
    {"greyalpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
    {"rgb8", PNG_COLOR_TYPE_RGB, 8},
    {"rgb16", PNG_COLOR_TYPE_RGB, 16},
    {"rgb8_key", PNG_COLOR_TYPE_RGB, 8, false, true},
    {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
    {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
    {"palette1", PNG_COLOR_TYPE_PALETTE, 1},
    {"palette2", PNG_COLOR_TYPE_PALETTE, 2},
    {"palette4", PNG_COLOR_TYPE_PALETTE, 4},
    {"palette8", PNG_COLOR_TYPE_PALETTE, 8},
    {"palette4_trns", PNG_COLOR_TYPE_PALETTE, 4, true},
    {"palette8_trns", PNG_COLOR_TYPE_PALETTE, 8, true},
};

class DecodeTest : public ImageFileTest,
                   public ::testing::WithParamInterface<std::tuple<Format, bool>> {};

TEST_P(DecodeTest, ReadsBackTheArgbTheFileMeans) {
  // Each format is paired with interlaced and non-interlaced encoding.
  const auto& [format, interlaced] = GetParam();
  const Fixture fx = Build(format, interlaced);
  const std::string path = Write("f.png", fixture::EncodePng(fx.pic));
  // Flags 0 turn masking off, so black stays opaque and the expected ARGB needs no masking step.
  auto image = LoadImageFile(path, 0);
  ASSERT_TRUE(image) << plat::LastImageError();
  ASSERT_EQ(image->width, kW);
  ASSERT_EQ(image->height, kH);
  ASSERT_EQ(image->frameCount, 1);
  // Frame 0 is locked to read its texels and unlocked once every one has been compared.
  const TPixmap pixmap = LockImageFrame(image, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(ReadPixel(pixmap, x, y), fx.expected[size_t(y) * kW + x])
          << std::hex << "at " << std::dec << x << "," << y;
  UnlockImageFrame(image, 0);
}

// Each format is run both plain and interlaced.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeTest, ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::Bool()),
    [](const auto& info) {
      // The test name is the format name, with "_interlaced" added for the Adam7 variant.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_interlaced" : "");
    });

// ---- masking with black ----

struct MaskCase {
  const char* name;
  PngPicture pic;
  int flags;
  std::vector<uint32_t> expected;
};

// A one-row picture of the given width, so each case is a short list of texels.
PngPicture Pic(int colourType, int depth, int width, std::vector<uint16_t> samples) {
  return fixture::MakePicture(width, 1, colourType, depth, std::move(samples));
}

// An empty alpha list means the file gets no tRNS chunk.
PngPicture WithPalette(PngPicture s, std::vector<Rgb> palette, std::vector<uint8_t> alpha = {}) {
  s.palette = std::move(palette);
  s.paletteAlpha = std::move(alpha);
  return s;
}

// Sets the tRNS key colour of a grey or RGB picture.
PngPicture WithKey(PngPicture s, std::vector<uint16_t> key) {
  s.keyColour = std::move(key);
  return s;
}

// Four RGB texels: pure black, two near-blacks and white. Only pure black may be masked.
const std::vector<uint16_t> kRgbSamples = {0, 0, 0, 1, 0, 0, 0, 0, 1, 255, 255, 255};
// A masked black texel loses its colour as well, becoming 0x00000000.
const std::vector<uint32_t> kRgbMasked = {0x00000000, 0xFF010000, 0xFF000001, 0xFFFFFFFF};
const std::vector<uint32_t> kRgbOpaque = {0xFF000000, 0xFF010000, 0xFF000001, 0xFFFFFFFF};

// Flags -1 and 1 mask, while 0 and 2 do not. At 16 bits, 257 narrows to 1, so that texel is not
// black. Grey depth 1 maps 1 to white. Once a file has alpha, tRNS or a key, masking leaves it
// alone: opaque black stays, a transparent texel keeps its colour, and palette entry 2, past the
// tRNS list, stays opaque black.
const MaskCase kMaskCases[] = {
    {"rgb_default_flags", Pic(PNG_COLOR_TYPE_RGB, 8, 4, kRgbSamples), -1, kRgbMasked},
    {"rgb_mask_bit", Pic(PNG_COLOR_TYPE_RGB, 8, 4, kRgbSamples), 1, kRgbMasked},
    {"rgb_no_flags", Pic(PNG_COLOR_TYPE_RGB, 8, 4, kRgbSamples), 0, kRgbOpaque},
    {"rgb_filter_bit_only", Pic(PNG_COLOR_TYPE_RGB, 8, 4, kRgbSamples), 2, kRgbOpaque},
    {"rgb16", Pic(PNG_COLOR_TYPE_RGB, 16, 2, {0, 0, 0, 257, 0, 0}), -1, {0, 0xFF010000}},
    {"grey1", Pic(PNG_COLOR_TYPE_GRAY, 1, 3, {0, 1, 0}), -1, {0, 0xFFFFFFFF, 0}},
    {"palette",
     WithPalette(Pic(PNG_COLOR_TYPE_PALETTE, 8, 3, {0, 1, 2}), {{0, 0, 0}, {255, 0, 0}, {0, 0, 1}}),
     -1, {0, 0xFFFF0000, 0xFF000001}},
    // Files with their own transparency keep it: opaque black stays, and a
    // transparent texel keeps its colour.
    {"rgba",
     Pic(PNG_COLOR_TYPE_RGB_ALPHA, 8, 4, {0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128}),
     -1, {0xFF000000, 0x00FF0000, 0x00000000, 0x80000000}},
    {"grey_alpha", Pic(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, {0, 255, 0, 0}), -1,
     {0xFF000000, 0x00000000}},
    {"palette_trns",
     WithPalette(Pic(PNG_COLOR_TYPE_PALETTE, 8, 3, {0, 1, 2}), {{0, 0, 0}, {0, 0, 255}, {0, 0, 0}},
                 {255, 0}),
     -1, {0xFF000000, 0x000000FF, 0xFF000000}},
    {"grey_key", WithKey(Pic(PNG_COLOR_TYPE_GRAY, 8, 2, {0, 255}), {255}), -1,
     {0xFF000000, 0x00FFFFFF}},
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class MaskTest : public ImageFileTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, BlackBecomesTransparentOnlyWithoutOwnAlpha) {
  const MaskCase& c = GetParam();
  auto image = LoadImageFile(Write("m.png", fixture::EncodePng(c.pic)), c.flags);
  ASSERT_TRUE(image) << plat::LastImageError();
  const TPixmap pixmap = LockImageFrame(image, 0);
  std::vector<uint32_t> got;
  // Every case is one row high, so reading row 0 covers the whole frame.
  for (int x = 0; x < pixmap.width; ++x) got.push_back(ReadPixel(pixmap, x, 0));
  EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskTest, ::testing::ValuesIn(kMaskCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
