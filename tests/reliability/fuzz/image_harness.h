// One input of the image loader's fuzz target, shared with the test that
// replays the seed and regression corpora in the normal build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Writes `data` as a PNG file into `dir`, loads it as strips of several cell
// sizes and as a single image, reads every pixel handed back and runs one
// overlap test. Returns how many loads succeeded.
int ExerciseImageBytes(const uint8_t* data, size_t size, const std::string& dir);

}  // namespace fuzzing
