/*
 * Turns UTF-8 text into code points and pixel sizes for the fixed-width font. DecodeUtf8 and
 * CountCharacters step through the text with the same SequenceAt rule, so the count always equals
 * the decoded length. Each broken byte becomes one kReplacement. GlyphIndex binary-searches
 * kGlyphs, which must be sorted by code, and falls back to the replacement glyph.
 */
#include "platform/testing/utf8.h"

#include <algorithm>

#include "platform/testing/font.h"
#include "platform/platform.h"

namespace plat::text {

namespace {
// Length of the well-formed sequence at s[i], or 0 when it is broken
// (overlong forms, surrogates and values above U+10FFFF count as broken).
int SequenceAt(std::string_view s, size_t i, uint32_t& code) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = byte(i);
  int len;
  uint32_t min;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    len = 2, min = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3, min = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4, min = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as broken, before any continuation byte is
  // read.
  if (i + len > s.size()) return 0;
  for (int k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i + k) & 0x3F);
  }
  // Overlong forms fail here: C0 80 decodes to 0, below the minimum of 0x80.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return len;
}
}  // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view utf8) {
  std::vector<uint32_t> out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    uint32_t code = 0;
    const int len = SequenceAt(utf8, i, code);
    out.push_back(len ? code : kReplacement);
    // Advancing one byte makes each bad byte its own replacement: E2 82 gives two.
    i += len ? len : 1;
  }
  return out;
}

int CountCharacters(std::string_view utf8) {
  int n = 0;
  for (size_t i = 0; i < utf8.size(); ++n) {
    uint32_t code = 0;
    const int len = SequenceAt(utf8, i, code);
    i += len ? len : 1;
  }
  return n;
}

}  // namespace plat::text

namespace plat::font {
int GlyphIndex(uint32_t code) {
  const Glyph* end = kGlyphs + kGlyphCount;
  const Glyph* g = std::lower_bound(kGlyphs, end, code,
                                    [](const Glyph& a, uint32_t c) { return a.code < c; });
  if (g != end && g->code == code) return static_cast<int>(g - kGlyphs);
  // The replacement's index is looked up once, on the first missing code.
  static const int replacement = GlyphIndex(text::kReplacement);
  return replacement;
}
}  // namespace plat::font

int TextPixelWidth(const std::string& text) {
  // Width counts characters, not bytes: "é" is two bytes but one kWidth.
  return plat::text::CountCharacters(text) * plat::font::kWidth;
}

// The font has one height; an empty text is as high as any other.
int TextPixelHeight(const std::string&) { return plat::font::kHeight; }
