// One frame of the demo's particle field at its full size: 120,000 particles
// (an all-black picture), steered and plotted, then presented, on one thread.
#include <benchmark/benchmark.h>

#include <string>

#include "demo.h"
#include "partikel.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "../../tests/support/demo_field.h"

namespace {

namespace hl = plat::headless;

enum class Phase { Burst, Settled };

void BuildField(hl::Pixels pixels) {
  hl::Install(hl::Options{.pixels = pixels});
  if (auto* rec = hl::TheRecorder()) rec->recordPoints = false;
  hl::TheRandom().record = false;
  OpenGraphicsWindow(kDemoWidth, kDemoHeight);
  SeedRandom(1);
  ScanBlackField();
}

void ResetToCentre() {
  for (auto e = ParticleList->ObjectEnumerator(); e.HasNext();) {
    auto p = e.NextObject();
    p->x = kDemoWidth / 2;
    p->y = kDemoHeight / 2;
  }
}

// Burst: the first frame, every particle far from its target. Settled: after
// the picture has assembled, every particle swinging around its pixel.
void BM_Frame(benchmark::State& state, hl::Pixels pixels, Phase phase) {
  BuildField(pixels);
  // Each frame's plots are drawn as they come: left to gather, 200 frames
  // would hand the first timed frame 24 million of them.
  if (phase == Phase::Settled)
    for (int f = 0; f < 200; ++f) {
      UpdateParticles();
      Flip(-1);
    }
  for (auto _ : state) {
    if (phase == Phase::Burst) {
      state.PauseTiming();
      ResetToCentre();
      state.ResumeTiming();
    }
    UpdateParticles();
    Flip(-1);
  }
  state.counters["particles"] = ParticleList->Count();
  state.SetLabel(pixels == hl::Pixels::Record ? "recording" : "offscreen");
}

// Steering alone over the same list walk, without plotting, to separate the two costs.
void SteerAll() {
  for (const auto& p : *ParticleList) SteerParticle(*p);
}

void BM_SteerOnly(benchmark::State& state, Phase phase) {
  BuildField(hl::Pixels::Record);
  if (phase == Phase::Settled)
    for (int f = 0; f < 200; ++f) SteerAll();
  for (auto _ : state) {
    if (phase == Phase::Burst) {
      state.PauseTiming();
      ResetToCentre();
      state.ResumeTiming();
    }
    SteerAll();
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(BM_Frame, burst_recording, hl::Pixels::Record, Phase::Burst)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, settled_recording, hl::Pixels::Record, Phase::Settled)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, burst_offscreen, hl::Pixels::Offscreen, Phase::Burst)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, settled_offscreen, hl::Pixels::Offscreen, Phase::Settled)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SteerOnly, burst, Phase::Burst)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SteerOnly, settled, Phase::Settled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
