// UTF-8 decoding for the text functions: every code point, or every byte of
// a broken sequence, is one character of the 8x16 font.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace plat::text {

constexpr uint32_t kReplacement = 0xFFFD;

std::vector<uint32_t> DecodeUtf8(std::string_view utf8);
int CountCharacters(std::string_view utf8);

}  // namespace plat::text
