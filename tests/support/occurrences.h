// How often a text holds a piece: a message must name each file once.
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

inline size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace testsupport
