// libFuzzer entry: any bytes as a PNG file through the image loader.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "image_harness.h"
#include "platform/testing/headless.h"

namespace {

// Pictures over one mega-pixel are left out here (the replay test loads them
// all), so no honest allocation passes 4 MB and setup.sh's malloc limit can
// sit at 8 MB: anything larger is a claim believed, not a picture.
constexpr uint64_t kMaxPixels = 1u << 20;

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The loader takes its size from IHDR, which it requires as the first chunk.
bool TooLarge(const uint8_t* data, size_t size) {
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  return uint64_t{BigEndian32(data + 16)} * BigEndian32(data + 20) > kMaxPixels;
}

const std::string& Dir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/jvq-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("mkdtemp");
      std::abort();
    }
    plat::headless::Install();
    static std::string made = pattern;
    std::atexit([] { rmdir(made.c_str()); });
    return made;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (TooLarge(data, size)) return -1;  // not added to the corpus
  fuzzing::ExerciseImageBytes(data, size, Dir());
  return 0;
}
