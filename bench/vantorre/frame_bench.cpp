// The game's own cost per frame, everything but the present, in a busy
// scene: autofire, full enemy waves and an explosion every few frames,
// more than 5,000 live particles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "busy_scene.h"
#include "globals.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "player.h"
#include "screens.h"
#include "ship.h"
#include "shooter.h"
#include "shot.h"
#include "statistik.h"

namespace {

namespace hl = plat::headless;

using busy::kMinParticles;
using busy::Stoke;

void GameFrame() {
  FrameTime = ElapsedMillis();
  Game();
  TStatistik::Update();
}

void Present() {
  Flip(-1);
  Cls();
}

bool BuildScene(hl::Pixels pixels, int& frame) {
  hl::Options options;
  options.pixels = pixels;
  hl::Install(options);
  if (!ShooterStartup()) return false;
  AutoFire = 1;
  hl::TapKey(vk::Space);
  ShooterFrame();
  for (frame = 0; frame < 300 || (ParticleCount < kMinParticles && frame < 3000); ++frame) {
    Stoke(frame);
    GameFrame();
    Present();
  }
  return ParticleCount >= kMinParticles && GameState == 1;
}

void BM_GameFrame(benchmark::State& state, hl::Pixels pixels) {
  int frame = 0;
  if (!BuildScene(pixels, frame)) {
    state.SkipWithError("no busy scene: strips missing or too few particles");
    return;
  }
  int64_t particles = 0, minParticles = ParticleCount;
  for (auto _ : state) {
    GameFrame();
    state.PauseTiming();
    Present();
    Stoke(++frame);
    particles += ParticleCount;
    minParticles = std::min<int64_t>(minParticles, ParticleCount);
    state.ResumeTiming();
  }
  state.counters["particles"] =
      benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kAvgIterations);
  state.counters["min_particles"] = static_cast<double>(minParticles);
}

BENCHMARK_CAPTURE(BM_GameFrame, recording, hl::Pixels::Record)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_GameFrame, offscreen, hl::Pixels::Offscreen)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

constexpr int kShots = 200;
constexpr int kShipsBesidesPlayer = 10;  // 11 ships with the player

// 200 player shots standing still over the screen, against the player
// and ten enemies parked among them: one shot pass, each shot tested against
// every ship of another side. The shots are laid anew before each pass.
void BM_ShotUpdate(benchmark::State& state) {
  hl::Install();
  hl::TheRandom().record = false;
  if (!ShooterStartup()) {
    state.SkipWithError("strips missing");
    return;
  }
  for (int i = 0; i < kShipsBesidesPlayer; ++i) {
    TEnemy::Create();
    auto enemy = std::static_pointer_cast<TEnemy>(TShip::list->Last());
    enemy->X = static_cast<float>(60 + 50 * i);
    enemy->Y = static_cast<float>(100 + 30 * (i % 4));
  }
  int64_t hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    T_Shot::DeleteAll(-1);
    for (const auto& ship : *TShip::list) ship->HP = ship->HP_Max;
    SetDrawRotation(180);
    SetDrawScale(1, 1);
    CurZO = 1;
    for (int i = 0; i < kShots; ++i) T_Shot::Create(20 + (i % 20) * 28, 150 + (i / 20) * 40, 0, 0, 1);
    state.ResumeTiming();
    T_Shot::Update(1);
    state.PauseTiming();
    hits += kShots - T_Shot::list->Count();
    state.ResumeTiming();
  }
  state.counters["ships"] = TShip::list->Count();
  state.counters["hits_per_pass"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShotUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The strips are found beside the benchmark.
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::canonical("/proc/self/exe").parent_path(), ec);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
