// libFuzzer entry: any bytes as a PNG file through the image loader.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "image_harness.h"
#include "platform/headless.h"

namespace {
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
  fuzzing::ExerciseImageBytes(data, size, Dir());
  return 0;
}
