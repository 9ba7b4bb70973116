// Overlap tests as the shooter makes them: a 256-pixel ship cell at scale 0.8
// against a 128-pixel shot cell at scale 0.2.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/testing/image_data.h"
#include "platform/platform.h"

namespace {

// A disc filling most of the cell, like a ship or shot sprite.
std::shared_ptr<TImage> Sprite(int size, double radiusShare) {
  std::vector<uint32_t> pixels;
  const double c = size / 2.0, r = size * radiusShare;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      pixels.push_back(dx * dx + dy * dy <= r * r ? 0xFFFFFFFFu : 0u);
    }
  return plat::MakeImage(size, size, 1, std::move(pixels), float(c), float(c));
}

// Shot placed at (300 + dx, 400 + dy) against the ship at (300, 400).
void Run(benchmark::State& state, float dx, float dy, int expected) {
  auto ship = Sprite(256, 0.45);
  auto shot = Sprite(128, 0.3);
  if (ImagesOverlapTransformed(ship, 300, 400, 0, 37, 0.8f, 0.8f, shot, 300 + dx, 400 + dy, 0,
                               12, 0.2f, 0.2f) != expected)
    state.SkipWithError("unexpected overlap result");
  for (auto _ : state) {
    benchmark::DoNotOptimize(ImagesOverlapTransformed(ship, 300, 400, 0, 37, 0.8f, 0.8f, shot,
                                                      300 + dx, 400 + dy, 0, 12, 0.2f, 0.2f));
  }
  state.SetItemsProcessed(state.iterations());
}

// Shot over the ship's centre: found at the first common pixel.
void BM_OverlapHit(benchmark::State& s) { Run(s, 0, 0, 1); }
// Shot inside the ship's cell box but off its disc: every common pixel is tested.
void BM_OverlapNearMiss(benchmark::State& s) { Run(s, 88, 88, 0); }
// Shot far from the ship: rejected by the boxes.
void BM_OverlapBoxMiss(benchmark::State& s) { Run(s, 0, 300, 0); }

BENCHMARK(BM_OverlapHit);
BENCHMARK(BM_OverlapNearMiss);
BENCHMARK(BM_OverlapBoxMiss);

}  // namespace

BENCHMARK_MAIN();
