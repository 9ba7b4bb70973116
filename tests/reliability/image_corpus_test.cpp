// Replays the image fuzz target's seeds and every input it ever found
// harmful, in the ordinary build: each must load or fail in order.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "image_harness.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file; a path that cannot be opened yields an empty vector.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ImageCorpus : public ::testing::Test {
 protected:
  // Each test gets its own fresh directory, because the harness writes its input.png into it and
  // removes that file after every replay.
  void SetUp() override {
    plat::headless::Install();
    char pattern[] = "/tmp/jvq-corpus-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns how many of the harness's loads succeeded for this file; 0 means every load failed.
  int Replay(const fs::path& file) {
    const auto bytes = ReadBytes(file);
    return fuzzing::ExerciseImageBytes(bytes.data(), bytes.size(), dir_);
  }

  std::string dir_;
};

TEST_F(ImageCorpus, SeedsLoadWhenValidAndFailNamingTheFileWhenBroken) {
  // seed -> whether any load of it succeeds
  const struct {
    const char* name;
    bool loads;
  } cases[] = {
      {"grey1x1.png", true},         {"palette4.png", true},
      {"rgba16bit.png", true},       {"greyalpha16_interlaced.png", true},
      {"strip130x70.png", true},     {"empty.png", false},
      {"text.png", false},           {"signature_only.png", false},
      {"truncated.png", false},      {"huge_header.png", false},
      {"large_header_no_data.png", false}, {"zero_width.png", false},
      {"bad_crc.png", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int loaded = Replay(fs::path(JVQ_FUZZ_SEEDS) / c.name);
    if (c.loads) {
      EXPECT_GT(loaded, 0);
    } else {
      EXPECT_EQ(loaded, 0);
      // The message must name the file the harness wrote, input.png, and it is printed when the
      // check fails.
      EXPECT_NE(plat::LastImageError().find("input.png"), std::string::npos)
          << plat::LastImageError();
    }
  }
}

TEST_F(ImageCorpus, EveryRegressionInputIsHandledInOrder) {
  int replayed = 0;
  // directory_iterator gives no fixed order, and README.md is skipped. Passing means every input
  // returned normally: no crash, and no report in the sanitizer build.
  for (const auto& entry : fs::directory_iterator(JVQ_FUZZ_REGRESSIONS)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
    SCOPED_TRACE(entry.path().filename().string());
    Replay(entry.path());
    ++replayed;
  }
  RecordProperty("replayed", replayed);
}

// The reading is taken after SetUp, so only replays count; after all seeds, at most 4096 bytes may
// stay allocated.
TEST_F(ImageCorpus, MemoryComesBackAfterEveryInput) {
  const int64_t before = AllocatedBytes();
  for (const auto& entry : fs::directory_iterator(JVQ_FUZZ_SEEDS)) Replay(entry.path());
  EXPECT_LE(AllocatedBytes(), before + 4096);
}

}  // namespace
