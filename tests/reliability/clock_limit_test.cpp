// Both programs across the millisecond clock's limits: the 32-bit reading
// passing 2^31 (24.8 days of uptime, the signed value turning negative) and
// wrapping at 2^32 (49.7 days). Timers, waves, stars and colour changes must
// go on as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demo.h"
#include "globals.h"
#include "partikel.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "player.h"
#include "png_fixture.h"
#include "ship.h"
#include "shooter.h"
#include "shot.h"
#include "star.h"
#include "statistik.h"

namespace {

namespace hl = plat::headless;

struct Limit {
  const char* name;
  uint64_t at;
};
constexpr Limit kLimits[] = {{"2^31", 1ull << 31}, {"2^32", 1ull << 32}};
constexpr uint32_t kLeadMs = 3000;

uint32_t StartBefore(const Limit& limit) { return static_cast<uint32_t>(limit.at - kLeadMs); }
// Milliseconds since the clock passed the limit (negative before).
int64_t SinceLimit(uint32_t start) {
  return int64_t(uint32_t(hl::TheClock().now - start)) - int64_t(kLeadMs);
}

// The game seeds itself from the clock: here every seed is the same, so runs
// from different clock readings can be compared draw for draw.
class OneSeedRandom : public plat::RandomSource {
 public:
  void Seed(int32_t) override { inner_->Seed(7); }
  int Int(int lo, int hi) override { return inner_->Int(lo, hi); }
  double Double(double lo, double hi) override { return inner_->Double(lo, hi); }

 private:
  std::unique_ptr<plat::RandomSource> inner_ = plat::MakeDefaultRandom();
};

struct ShooterRun {
  int waves = 0, stars = 0, shots = 0, fps = 0, score = 0;
  uint64_t digest = 1469598103934665603ull;
};

// 35 s of game time past the limit, automatic fire on, a new game whenever
// one ends. Only differences of clock readings may matter, so the run must
// be the same wherever the clock starts.
ShooterRun RunShooterFrom(uint32_t start) {
  ShooterRun r;
  hl::Install({hl::Pixels::Record, start});
  hl::TheRecorder()->recordPoints = false;
  plat::ActiveBackends().random = std::make_unique<OneSeedRandom>();
  EXPECT_TRUE(ShooterStartup());
  hl::TapKey(vk::Return);
  hl::TapKey(vk::Space);
  std::shared_ptr<T_Partikel_Star> lastStar;
  std::shared_ptr<T_Shot> lastShot;
  auto mix = [&r](int64_t v) { r.digest = (r.digest ^ uint64_t(v)) * 1099511628211ull; };
  while (SinceLimit(start) < 35000) {
    const int ships = TShip::list->Count();
    ShooterFrame();
    if (GameState == 0) hl::TapKey(vk::Space);
    if (SinceLimit(start) > 0) {
      if (TShip::list->Count() >= ships + 2) ++r.waves;
      if (T_Partikel_Star::list->Last() != lastStar) ++r.stars;
      if (T_Shot::list->Last() != lastShot) ++r.shots;
    }
    lastStar = T_Partikel_Star::list->Last();
    lastShot = T_Shot::list->Last();
    mix(ParticleCount);
    mix(TShip::list->Count());
  }
  for (const auto& ship : *TShip::list) mix(int64_t(ship->X * 16) << 32 | int64_t(ship->Y * 16));
  r.fps = TStatistik::GetFPS();
  r.score = Score;
  return r;
}

TEST(ClockLimit, ShooterKeepsFiringWavesStarsAndStatistics) {
  ASSERT_EQ(chdir(JVQ_VANTORRE_ASSETS), 0);
  const ShooterRun control = RunShooterFrom(10000000 - kLeadMs);
  // A wave every 10 s unless eight ships are in play, a star every 750 ms,
  // new shots in more than one frame a second, about 60 frames a second.
  EXPECT_GE(control.waves, 2);
  EXPECT_GE(control.stars, 35000 / 750 - 2);
  EXPECT_GE(control.shots, 35000 / 1000);
  EXPECT_GE(control.fps, 55);
  EXPECT_LE(control.fps, 65);
  for (const Limit& limit : kLimits) {
    SCOPED_TRACE(limit.name);
    const ShooterRun r = RunShooterFrom(StartBefore(limit));
    EXPECT_EQ(r.waves, control.waves);
    EXPECT_EQ(r.stars, control.stars);
    EXPECT_EQ(r.shots, control.shots);
    EXPECT_EQ(r.fps, control.fps);
    EXPECT_EQ(r.score, control.score);
    EXPECT_EQ(r.digest, control.digest);
  }
}

TEST(ClockLimit, DemoKeepsChangingColourOncePerSecond) {
  const std::string dir = fixture::MakeTempDir();
  // White but for a short row of black pixels: a small field, fast frames.
  std::vector<uint32_t> rgb(400 * 300, 0xFFFFFF);
  for (int x = 0; x < 40; ++x) rgb[150 * 400 + 180 + x] = 0;
  fixture::WriteFile(dir + "/bild.png", fixture::EncodeRgb(400, 300, rgb));
  ASSERT_EQ(chdir(dir.c_str()), 0);
  for (const Limit& limit : kLimits) {
    SCOPED_TRACE(limit.name);
    const uint32_t start = StartBefore(limit);
    hl::Install({hl::Pixels::Record, start});
    hl::TheRandom().record = false;
    ASSERT_TRUE(DemoStart());
    int changes = 0;
    while (SinceLimit(start) < 10000) {
      const int32_t last = LastColorChange;
      ASSERT_TRUE(DemoFrame());
      if (SinceLimit(start) <= 0) continue;
      if (LastColorChange != last) ++changes;
    }
    // One decision a second, each restarting the second from its frame.
    EXPECT_GE(changes, 9);
    EXPECT_LE(changes, 11);
  }
  fixture::RemoveTree(dir);
}

}  // namespace
