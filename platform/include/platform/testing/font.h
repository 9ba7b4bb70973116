// The built-in 8x16 bitmap font: one row byte per line, most significant bit left.
#pragma once

#include <cstdint>

namespace plat::font {

constexpr int kWidth = 8;
constexpr int kHeight = 16;

struct Glyph {
  uint32_t code;  // Unicode code point
  uint8_t rows[kHeight];
};

// Sorted by code point (font_glyphs.cpp, generated).
extern const Glyph kGlyphs[];
extern const int kGlyphCount;

// Index into kGlyphs; characters the font lacks get the replacement glyph.
int GlyphIndex(uint32_t code);

}  // namespace plat::font
