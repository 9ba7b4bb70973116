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
#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "png_fixture.h"

#include "../support/digest.h"

namespace {

namespace hl = plat::headless;

constexpr int kFrames = JVQ_DEMO_FRAMES;  // 3,000 frames, 50 s of demo (fewer under ASan)

struct DemoRun {
  testsupport::Digest digest;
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
    for (const auto& p : *ParticleList) r.digest.Add(p->x), r.digest.Add(p->y);
    r.digest.Add(ColR), r.digest.Add(ColG), r.digest.Add(ColB), r.digest.Add(RandomColor);
    return r;
  }

  std::string dir_;
};

TEST_F(DemoReplay, RandomSpacePressesOverThousandsOfFramesKeepTheFieldAndRepeat) {
  const DemoRun first = Run(26);
  const DemoRun second = Run(26);
  EXPECT_EQ(first.digest.h, second.digest.h);
  EXPECT_EQ(first.colourChanges, second.colourChanges);
  EXPECT_GE(first.toggles, kFrames / 200);
  EXPECT_GT(first.colourChanges, 0);
  const DemoRun other = Run(27);
  EXPECT_NE(other.digest.h, first.digest.h);
}

}  // namespace
