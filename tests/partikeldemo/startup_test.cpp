// Start-up: the window, the scan of bild.png, the random draws in their order,
// and an orderly stop for pictures the scan cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "../support/occurrences.h"
#include "demo.h"
#include "demo_fixture.h"
#include "partikel.h"
#include "platform/platform.h"

namespace {

using demotest::DemoTest;
using demotest::Picture;
using demotest::PictureSelecting;
namespace hl = plat::headless;

// Collects each particle's target (zx, zy) in list order, which is the order of creation.
std::vector<std::tuple<int, int>> Targets() {
  std::vector<std::tuple<int, int>> t;
  for (auto e = ParticleList->ObjectEnumerator(); e.HasNext();) {
    auto p = e.NextObject();
    t.emplace_back(p->zx, p->zy);
  }
  return t;
}

using Startup = DemoTest;

TEST_F(Startup, OpensTheTitledWindowAndSeedsFromTheClock) {
  UsePicture(PictureSelecting({}));
  hl::TheClock().Set(123456);
  ASSERT_TRUE(DemoStart());
  EXPECT_EQ(ApplicationTitle(), "Jvq26# - Partikel Pellar");
  EXPECT_EQ(CurrentGraphicsWidth(), 400);
  EXPECT_EQ(CurrentGraphicsHeight(), 300);
  EXPECT_EQ(hl::TheRandom().seeds, std::vector<int32_t>{123456});
  EXPECT_EQ(LastColorChange, 123456);
  EXPECT_EQ(RandomColor, 1);
  EXPECT_TRUE(hl::FatalErrors().empty());
}

TEST_F(Startup, SelectsZeroPixelsColumnByColumnWithOneSpeedEach) {
  // Deliberately out of scan order; the last one lies outside the scanned area.
  UsePicture(PictureSelecting({{5, 7}, {399, 0}, {5, 3}, {0, 299}, {200, 150}, {405, 10}},
                              410, 310));
  auto& random = hl::TheRandom();
  // The five speed draws take these values in the order the particles are created.
  random.planned = {4.0, 4.25, 4.5, 5.0, 5.75};
  ASSERT_TRUE(DemoStart());

  // The scan goes column by column (x, then y) over 400x300. (405, 10) lies beyond x = 399, so it
  // gets no particle even though the picture is larger.
  const std::vector<std::tuple<int, int>> order = {{0, 299}, {5, 3}, {5, 7}, {200, 150}, {399, 0}};
  EXPECT_EQ(Targets(), order);
  const std::vector<float> speeds = {4.0f, 4.25f, 4.5f, 5.0f, 5.75f};
  int k = 0;
  for (auto e = ParticleList->ObjectEnumerator(); e.HasNext(); ++k) {
    auto p = e.NextObject();
    // Every particle starts at the centre, 200,150, whatever its target.
    EXPECT_EQ(p->x, 200);
    EXPECT_EQ(p->y, 150);
    EXPECT_EQ(p->speed, speeds[k]);
    // The angle comes from the target's offset from the centre, with x passed to ATan2Deg first.
    EXPECT_EQ(p->winkel, static_cast<float>(ATan2Deg(p->zx - 200, p->zy - 150)));
  }
  // Part is left pointing at the last particle created.
  EXPECT_EQ(Part, ParticleList->Last());

  // One draw per particle, then the six colour channels.
  ASSERT_EQ(random.calls.size(), 5u + 6u);
  for (size_t i = 0; i < random.calls.size(); ++i) {
    const auto& c = random.calls[i];
    EXPECT_FALSE(c.isInt);
    // The first five draws are speeds from 4 to 6, and the next six are colours from 50 to 230.
    // All of them are double draws.
    EXPECT_EQ(c.lo, i < 5 ? 4.0 : 50.0) << i;
    EXPECT_EQ(c.hi, i < 5 ? 6.0 : 230.0) << i;
  }
}

TEST_F(Startup, ParticleOnItsOwnTargetMovesDownByTheWholeSpeed) {
  // A particle on its own target has angle 0 and moves straight down by its speed, with the
  // position cut rather than rounded: 150 + 4.75 gives 154, and 150 + 5.25 gives 155.
  for (double speed : {4.75, 5.25}) {
    SCOPED_TRACE(speed);
    // Installing the platform again resets the clock, the random source and the recorder for each
    // speed.
    hl::Install();
    UsePicture(PictureSelecting({{200, 150}}));
    hl::TheRandom().planned = {speed};
    ASSERT_TRUE(DemoStart());
    EXPECT_EQ(ParticleList->First()->winkel, 0.0f);
    UpdateParticles();
    EXPECT_EQ(ParticleList->First()->x, 200);
    EXPECT_EQ(ParticleList->First()->y, speed < 5 ? 154 : 155);
  }
}

TEST_F(Startup, BlackPixelsOfAPictureWithoutAlphaAreSelected) {
  Picture p(400, 300, 0xFF808080u);
  p.Set(10, 20, 0xFF000000u);
  p.Set(30, 40, 0xFF000000u);
  // The picture is written without alpha, and only its black pixels are expected as targets; the
  // grey ones are not.
  UsePicture(p, /*withAlpha=*/false);
  ASSERT_TRUE(DemoStart());
  EXPECT_EQ(Targets(), (std::vector<std::tuple<int, int>>{{10, 20}, {30, 40}}));
}

TEST_F(Startup, PictureWithoutZeroPixelsGivesAnEmptyField) {
  UsePicture(PictureSelecting({}));
  ASSERT_TRUE(DemoStart());
  EXPECT_EQ(ParticleList->Count(), 0);
  // With no particles, the only draws are the six colour channels.
  EXPECT_EQ(hl::TheRandom().calls.size(), 6u);  // only the colours
  ASSERT_TRUE(DemoFrame());
  for (const auto& c : hl::TheRecorder()->lastFrame) EXPECT_NE(c.kind, hl::Prim::Points);
}

TEST_F(Startup, AllZeroPictureGivesEveryPixelAParticleAtTheCentre) {
  UsePicture(Picture(400, 300, demotest::kClear));
  ASSERT_TRUE(DemoStart());
  // Every pixel of 400x300 is selected, which gives 400 * 300 = 120000 particles.
  ASSERT_EQ(ParticleList->Count(), 120000);
  int k = 0;
  for (auto e = ParticleList->ObjectEnumerator(); e.HasNext(); ++k) {
    auto p = e.NextObject();
    // Column-by-column order means particle k targets x = k / 300, y = k % 300. For example, k =
    // 301 targets (1, 1).
    ASSERT_EQ(p->zx, k / 300);
    ASSERT_EQ(p->zy, k % 300);
    ASSERT_EQ(p->x, 200);
    ASSERT_EQ(p->y, 150);
    ASSERT_GE(p->speed, 4.0f);
    ASSERT_LT(p->speed, 6.0f);
  }
  // That is one speed draw per particle, plus the six colour draws.
  EXPECT_EQ(hl::TheRandom().calls.size(), 120000u + 6u);
}

// The six start colours: RandomDouble(50, 230) cut toward zero, in the order
// ColR, ColG, ColB, BgR, BgG, BgB; the background becomes the clear colour.
TEST_F(Startup, StartColoursAreTruncatedDrawsFrom50To229) {
  UsePicture(PictureSelecting({}));
  // Each draw is cut toward zero: 229.999 gives 229 and 51.9 gives 51. BgR, BgG and BgB become the
  // clear colour.
  hl::TheRandom().planned = {50.0, 229.999, 100.5, 51.9, 130.0, 228.01};
  ASSERT_TRUE(DemoStart());
  EXPECT_EQ((std::vector<int>{ColR, ColG, ColB, BgR, BgG, BgB}),
            (std::vector<int>{50, 229, 100, 51, 130, 228}));
  DemoFrame();  // the first frame also holds the window's opening clear
  DemoFrame();
  const auto& frame = hl::TheRecorder()->lastFrame;
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(frame.front().kind, hl::Prim::Clear);
  EXPECT_EQ((std::vector<int>{frame.front().clearR, frame.front().clearG, frame.front().clearB}),
            (std::vector<int>{51, 130, 228}));
}

// Each case names a way to spoil bild.png and the words the stop message must contain besides the
// file name.
struct BadPicture {
  const char* name;
  std::function<void()> make;
  std::vector<std::string> mentions;  // besides the file name
};

// Every unusable picture stops start-up before the first frame, with one
// message that names the file (and, for a small one, both sizes).
TEST_F(Startup, UnusablePictureStopsWithAMessageNamingTheFile) {
  const std::vector<BadPicture> cases = {
      {"missing", [] {}, {}},
      {"empty", [] { demotest::WriteBytes("bild.png", ""); }, {}},
      {"not a PNG", [] { demotest::WriteBytes("bild.png", "GIF89a this is no PNG"); }, {}},
      {"truncated",
       [] {
         // The file is cut to half of a valid 400x300 PNG, so the header reads fine but the image
         // data ends early.
         demotest::WritePng("full.png", Picture(400, 300, demotest::kClear));
         const std::string bytes = demotest::ReadBytes("full.png");
         demotest::WriteBytes("bild.png", bytes.substr(0, bytes.size() / 2));
       },
       {}},
      {"too narrow", [] { demotest::WritePng("bild.png", Picture(399, 300, 0)); }, {"399x300", "400x300"}},
      {"too low", [] { demotest::WritePng("bild.png", Picture(400, 299, 0)); }, {"400x299", "400x300"}},
      {"tiny", [] { demotest::WritePng("bild.png", Picture(1, 1, 0)); }, {"1x1", "400x300"}},
  };
  for (const BadPicture& c : cases) {
    SCOPED_TRACE(c.name);
    hl::Install();
    // The previous case's file is removed, so the missing case really has no file and every other
    // case starts fresh.
    std::filesystem::remove("bild.png");
    c.make();
    EXPECT_FALSE(DemoStart());
    ASSERT_EQ(hl::FatalErrors().size(), 1u);
    // The message must start with the absolute path followed by ": ", and must name the file only
    // that once.
    const std::string& message = hl::FatalErrors().front();
    // Once, as the absolute path that was tried.
    EXPECT_EQ(message.rfind((std::filesystem::current_path() / "bild.png").string() + ": ", 0), 0u)
        << message;
    EXPECT_EQ(testsupport::Occurrences(message, "bild.png"), 1u) << message;
    for (const std::string& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << message;
    // No random draws and no frames happen when start-up stops for a bad picture.
    EXPECT_TRUE(hl::TheRandom().calls.empty());
    EXPECT_EQ(hl::FlipCount(), 0);
  }
}

TEST_F(Startup, PictureOfExactlyTheScannedSizeIsEnough) {
  // A picture of exactly 400x300 is accepted, and its last corner pixel, 399,299, is inside the
  // scan.
  UsePicture(PictureSelecting({{399, 299}}));
  ASSERT_TRUE(DemoStart());
  EXPECT_EQ(Targets(), (std::vector<std::tuple<int, int>>{{399, 299}}));
}

}  // namespace
