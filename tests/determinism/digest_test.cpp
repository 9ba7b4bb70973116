// Replays of both programs with fixed seeds and keys, reduced to digests of
// everything they draw and of the pixels the software renderer makes of it.
// The expected values were taken from a known-good build: a change that is
// meant to be invisible (an optimisation) must leave every one of them as it is.
// JVQ_PRINT_DIGESTS=1 prints the current values (see tests/README.md).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo.h"
#include "globals.h"
#include "partikel.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "shooter.h"

#include "../support/digest.h"
#include "../support/shooter_kit.h"
#include "../support/demo_field.h"

namespace {

namespace hl = plat::headless;

using testsupport::Digest;

void AddState(Digest& d, const plat::DrawState& s) {
  d.Add(s.r), d.Add(s.g), d.Add(s.b), d.Add(s.alpha), d.Add(s.blend);
  d.Add(s.rotation), d.Add(s.scaleX), d.Add(s.scaleY);
}

// Plots count point by point, wherever a run happens to be split.
void AddFrame(Digest& d, const std::vector<hl::DrawCall>& calls) {
  for (const hl::DrawCall& c : calls) {
    if (c.kind == hl::Prim::Points) {
      for (const plat::PlotPoint& p : c.points) d.Add(p.x), d.Add(p.y), d.Add(p.r), d.Add(p.g),
                                                d.Add(p.b), d.Add(p.a);
      continue;
    }
    d.Add(static_cast<int>(c.kind));
    AddState(d, c.state);
    d.Add(c.x), d.Add(c.y), d.Add(c.w), d.Add(c.h), d.Add(c.text), d.Add(c.frame);
    d.Add(c.clearR), d.Add(c.clearG), d.Add(c.clearB);
    if (c.image) d.Add(c.image->width), d.Add(c.image->height), d.Add(c.image->frameCount);
  }
}

void AddPixels(Digest& d) {
  for (uint32_t p : hl::ReadPresentedFrame()) d.Add(p);
}

std::string ShooterRun(hl::Pixels pixels, int frames, int pixelEvery) {
  hl::Install(hl::Options{.pixels = pixels});
  hl::TheRandom().record = false;
  if (!ShooterStartup()) return "start-up failed";
  SeedRandom(26);
  Digest d;
  for (int frame = 0; frame < frames; ++frame) {
    testsupport::ShooterReplayKeys(frame);
    ShooterFrame();
    d.Add(GameState), d.Add(Score), d.Add(ParticleCount);
    if (auto* rec = hl::TheRecorder()) AddFrame(d, rec->lastFrame);
    if (pixelEvery && frame % pixelEvery == 0) AddPixels(d);
  }
  return d.Hex();
}

// The demo's field at full size (an all-black picture), from the burst until
// it shimmers, with the colour switched off and on again.
std::string DemoRun(hl::Pixels pixels, int frames, int pixelEvery) {
  hl::Install(hl::Options{.pixels = pixels});
  hl::TheRandom().record = false;
  OpenGraphicsWindow(kDemoWidth, kDemoHeight);
  SeedRandom(7);
  ScanBlackField();
  SetClsColor(20, 40, 60);
  LastColorChange = ElapsedMillis();
  Digest d;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame == 100 || frame == 140) hl::TapKey(vk::Space);
    DemoFrame();
    d.Add(ColR), d.Add(ColG), d.Add(ColB);
    if (auto* rec = hl::TheRecorder()) AddFrame(d, rec->lastFrame);
    if (pixelEvery && frame % pixelEvery == 0) AddPixels(d);
  }
  return d.Hex();
}

class Determinism : public ::testing::Test {
 protected:
  void SetUp() override {
    // The strips are found beside the test binary.
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::canonical("/proc/self/exe").parent_path(), ec);
  }
};

TEST_F(Determinism, ShooterReplayDrawsTheSameFrames) {
  testsupport::ExpectDigest(ShooterRun(hl::Pixels::Record, 4000, 0), "93abac0385097de1");
}

TEST_F(Determinism, ShooterReplayMakesTheSamePixels) {
  testsupport::ExpectDigest(ShooterRun(hl::Pixels::Offscreen, 400, 20), "53b23f365f319c98");
}

TEST_F(Determinism, DemoFieldDrawsTheSameFrames) {
  testsupport::ExpectDigest(DemoRun(hl::Pixels::Record, 200, 0), "ca952a828e383e5d");
}

TEST_F(Determinism, DemoFieldMakesTheSamePixels) {
  testsupport::ExpectDigest(DemoRun(hl::Pixels::Offscreen, 200, 10), "827e1cc2de7524ea");
}

}  // namespace
