#include <gtest/gtest.h>

#include "platform/testing/font.h"
#include "platform/platform.h"

namespace {

TEST(Text, WidthCountsCharactersNotBytes) {
  struct Case {
    const char* text;
    int width;
  };
  const Case cases[] = {
      {"", 0},
      {"Score", 40},
      {"Men\xC3\xBC", 32},            // ü is two bytes, one character
      {"\xE2\x82\xAC" "5", 16},       // € (three bytes)
      {"\xF0\x9F\x98\x80", 8},        // outside the font: one replacement glyph
      {"a\xFF" "b", 24},              // a stray byte counts as one character
      {"\xE2\x82", 16},               // a cut sequence: each byte one
      {"\xC0\xAF", 16},               // an overlong form is not a character
  };
  for (const Case& c : cases) EXPECT_EQ(TextPixelWidth(c.text), c.width) << c.text;
}

TEST(Text, HeightIsTheFontsForEveryText) {
  EXPECT_EQ(TextPixelHeight("x"), 16);
  EXPECT_EQ(TextPixelHeight(""), 16);
}

TEST(Text, FontCoversLatin1AndReplacesTheRest) {
  const int replacement = plat::font::GlyphIndex(0xFFFD);
  for (uint32_t c = 0x20; c < 0x100; ++c) {
    if (c >= 0x7F && c < 0xA0) continue;
    EXPECT_NE(plat::font::GlyphIndex(c), replacement) << c;
    EXPECT_EQ(plat::font::kGlyphs[plat::font::GlyphIndex(c)].code, c);
  }
  EXPECT_EQ(plat::font::GlyphIndex(0x1F600), replacement);
  EXPECT_EQ(plat::font::GlyphIndex(0x07), replacement);
}

}  // namespace
