// The demo left running on its largest field: the all-black picture gives
// 120,000 particles. Space at random frames; nothing may grow, and the same
// seed and presses must end in the same state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "demo.h"
#include "partikel.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "png_fixture.h"

namespace {

namespace hl = plat::headless;

constexpr int kFrames = JVQ_DEMO_FRAMES;  // 3,000 frames, 50 s of demo (fewer under ASan)

struct DemoRun {
  uint64_t digest = 1469598103934665603ull;
  int toggles = 0;
  int colourChanges = 0;
};

class DemoReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fixture::MakeTempDir();
    fixture::WriteFile(dir_ + "/bild.png",
                       fixture::EncodeRgb(400, 300, std::vector<uint32_t>(400 * 300, 0)));
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override { fixture::RemoveTree(dir_); }

  DemoRun Run(uint32_t pressSeed) {
    hl::Install();
    hl::TheRecorder()->recordPoints = false;
    hl::TheRandom().record = false;
    EXPECT_TRUE(DemoStart());
    EXPECT_EQ(ParticleList->Count(), 120000);
    std::mt19937 presses(pressSeed);
    DemoRun r;
    int64_t settled = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      // About one frame in fifty, sometimes twice in one frame.
      if (presses() % 50 == 0) {
        hl::TapKey(vk::Space);
        if (presses() % 4 == 0) hl::TapKey(vk::Space);
        ++r.toggles;
      }
      const int colour = ColR << 16 | ColG << 8 | ColB;
      EXPECT_TRUE(DemoFrame());
      if ((ColR << 16 | ColG << 8 | ColB) != colour) ++r.colourChanges;
      // The recorder reaches its busiest frame within the first frames.
      if (frame == 10) settled = AllocatedBytes();
      if (frame > 10 && AllocatedBytes() > settled + 4096) {
        ADD_FAILURE() << "frame " << frame << ": memory grew from " << settled << " to "
                      << AllocatedBytes();
        return r;
      }
    }
    EXPECT_EQ(ParticleList->Count(), 120000);
    auto mix = [&r](int64_t v) { r.digest = (r.digest ^ uint64_t(v)) * 1099511628211ull; };
    for (const auto& p : *ParticleList) mix(int64_t(p->x) << 32 | uint32_t(p->y));
    mix(ColR << 16 | ColG << 8 | ColB);
    mix(RandomColor);
    return r;
  }

  std::string dir_;
};

TEST_F(DemoReplay, RandomSpacePressesOverThousandsOfFramesKeepTheFieldAndRepeat) {
  const DemoRun first = Run(26);
  const DemoRun second = Run(26);
  EXPECT_EQ(first.digest, second.digest);
  EXPECT_EQ(first.colourChanges, second.colourChanges);
  EXPECT_GE(first.toggles, kFrames / 200);
  EXPECT_GT(first.colourChanges, 0);
  const DemoRun other = Run(27);
  EXPECT_NE(other.digest, first.digest);
}

}  // namespace
