// Our drawing primitives against SDL's own calls on the same renderer.
// Offscreen (software) always; a real window too when DISPLAY is set, on the
// driver SDL picks or the one SDL_RENDER_DRIVER names.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "platform/testing/sdl_renderers.h"
#include "platform/testing/image_data.h"

namespace {

// kPoints is exactly kW * kH, so the index walk used below, x = i % kW and y = i / kW % kH, visits
// every pixel once. For example, i = 401 lands at (1, 1), and the last index, 119,999, lands at
// (399, 299).
constexpr int kW = 400, kH = 300, kPoints = 120000;

enum class Target { Offscreen, Window };

// Fresh backends with a clock that never sleeps, so Flip costs only its present.
void InstallTarget(Target target) {
  // Each benchmark builds and installs its own backends, so it starts from a fresh renderer rather
  // than one the previous benchmark left behind.
  plat::Backends b;
  b.renderer = target == Target::Window ? plat::MakeWindowRenderer() : plat::MakeOffscreenRenderer();
  b.clock = std::make_unique<plat::headless::ManualClock>();
  plat::InstallBackends(std::move(b));
  SetApplicationTitle("platform_bench");
  OpenGraphicsWindow(kW, kH);
}

// This is the SDL renderer under whichever backend InstallTarget installed last. The raw SDL
// benchmarks draw on it directly, so both sides of every comparison share one renderer.
SDL_Renderer* Raw() {
  return plat::SdlRendererOf(plat::ActiveBackends().renderer.get());
}

const char* DriverName() {
  SDL_RendererInfo info{};
  // SDL_GetRendererInfo returns 0 on success; on any failure the label becomes "?".
  return SDL_GetRendererInfo(Raw(), &info) == 0 ? info.name : "?";
}

// Every benchmark names the SDL driver it ran on.
void Install(benchmark::State& state, Target target) {
  InstallTarget(target);
  // The label is set after the install so that it names the driver just created.
  state.SetLabel(DriverName());
}

// The whole frame is presented, so the renderer really did the work.
void Present() {
  // The raw benchmarks present directly here, where ours go through Flip(-1). With the manual
  // clock, Flip adds no wait either.
  SDL_RenderPresent(Raw());
  SDL_Delay(0);
}

void PlotOurs(benchmark::State& state, Target target) {
  Install(state, target);
  for (auto _ : state) {
    Cls();
    // One Plot call per pixel of the 400x300 field, matching the SDL side's one
    // SDL_RenderDrawPoint per point.
    for (int i = 0; i < kPoints; ++i) Plot(static_cast<float>(i % kW), static_cast<float>(i / kW % kH));
    Flip(-1);
  }
}

void PlotSdlOneCallEach(benchmark::State& state, Target target) {
  Install(state, target);
  SDL_Renderer* r = Raw();
  for (auto _ : state) {
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    for (int i = 0; i < kPoints; ++i) SDL_RenderDrawPoint(r, i % kW, i / kW % kH);
    Present();
  }
}

void PlotSdlBatched(benchmark::State& state, Target target) {
  Install(state, target);
  SDL_Renderer* r = Raw();
  // The point array is filled once before the timing loop, so only the single batched draw call
  // below is measured.
  std::vector<SDL_Point> points(kPoints);
  for (int i = 0; i < kPoints; ++i) points[i] = {i % kW, i / kW % kH};
  for (auto _ : state) {
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderDrawPoints(r, points.data(), kPoints);
    Present();
  }
}

constexpr int kRects = 2000;

void RectOurs(benchmark::State& state, Target target) {
  Install(state, target);
  // Half alpha with alpha blending, matched on the SDL side by blend mode BLEND and alpha 128.
  SetBlend(ALPHABLEND);
  SetAlpha(0.5f);
  for (auto _ : state) {
    Cls();
    // Offsets of i % 380 and i % 280 keep each 20x20 rectangle inside the 400x300 target, since
    // 379 + 20 = 399. For example, i = 390 draws at (10, 110).
    for (int i = 0; i < kRects; ++i) DrawRect(float(i % 380), float(i % 280), 20, 20);
    Flip(-1);
  }
}

void RectSdl(benchmark::State& state, Target target) {
  Install(state, target);
  SDL_Renderer* r = Raw();
  // Blend mode is renderer state, so setting it once before the loop covers every fill.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (auto _ : state) {
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 128);
    for (int i = 0; i < kRects; ++i) {
      const SDL_FRect rect{float(i % 380), float(i % 280), 20, 20};
      SDL_RenderFillRectF(r, &rect);
    }
    Present();
  }
}

constexpr int kTexts = 200;

void TextOurs(benchmark::State& state, Target target) {
  Install(state, target);
  SetBlend(ALPHABLEND);
  for (auto _ : state) {
    Cls();
    // Because i < 200 < 280, line i is drawn at y = i: 200 distinct rows of the same text.
    for (int i = 0; i < kTexts; ++i) DrawTextAt("Letztes Ergebnis: 1234 Punkte", 0, float(i % 280));
    Flip(-1);
  }
}

// SDL has no text of its own: the nearest raw equivalent is one copy per glyph.
void TextSdlGlyphCopies(benchmark::State& state, Target target) {
  Install(state, target);
  SDL_Renderer* r = Raw();
  // A solid white 8x16 glyph. The pitch of 32 bytes passed below is 8 pixels times 4 bytes.
  std::vector<uint32_t> px(8 * 16, 0xFFFFFFFFu);
  SDL_Texture* glyph = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 16);
  SDL_UpdateTexture(glyph, nullptr, px.data(), 32);
  SDL_SetTextureBlendMode(glyph, SDL_BLENDMODE_BLEND);
  // The glyph count comes from our own width for the line, taken in 8-pixel cells, so the raw side
  // copies as many glyphs as the line is wide.
  const int len = TextPixelWidth("Letztes Ergebnis: 1234 Punkte") / 8;
  for (auto _ : state) {
    SDL_RenderClear(r);
    for (int i = 0; i < kTexts; ++i) {
      for (int c = 0; c < len; ++c) {
        const SDL_Rect dst{c * 8, i % 280, 8, 16};
        SDL_RenderCopy(r, glyph, nullptr, &dst);
      }
    }
    Present();
  }
  SDL_DestroyTexture(glyph);
}

constexpr int kImages = 2000;

// A 32x32 sprite strip of four frames with soft alpha, its handle at the centre.
std::shared_ptr<TImage> Sprite() {
  // The strip is sized to match ImageSdlCopyEx: four 32x32 frames, 32 * 32 * 4 pixels in all,
  // uploaded there as one 32x128 texture with frame k at rows 32k to 32k + 31.
  auto image = plat::NewImage();
  image->width = image->height = 32;
  image->frameCount = 4;
  image->handleX = image->handleY = 16;
  image->data->filtered = true;
  image->data->pixels.resize(32 * 32 * 4);
  for (size_t i = 0; i < image->data->pixels.size(); ++i) {
    // The multiplication scatters the colours across pixels. The OR sets bit 30, which lies in the
    // alpha byte of ARGB, so every pixel has some opacity.
    image->data->pixels[i] = static_cast<uint32_t>(i * 2654435761u) | 0x40000000u;
  }
  return image;
}

void ImageOurs(benchmark::State& state, Target target) {
  Install(state, target);
  const auto image = Sprite();
  SetBlend(ALPHABLEND);
  for (auto _ : state) {
    Cls();
    for (int i = 0; i < kImages; ++i) {
      // Per-image rotation of i % 360 degrees, the same angle the raw side passes to
      // SDL_RenderCopyExF.
      SetDrawRotation(float(i % 360));
      DrawImageAt(image, float(i % 400), float(i % 300), i % 4);
    }
    Flip(-1);
  }
}

void ImageSdlCopyEx(benchmark::State& state, Target target) {
  Install(state, target);
  SDL_Renderer* r = Raw();
  const auto image = Sprite();
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 128);
  SDL_UpdateTexture(t, nullptr, image->data->pixels.data(), 32 * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // filtered, as the sprite is
  for (auto _ : state) {
    SDL_RenderClear(r);
    for (int i = 0; i < kImages; ++i) {
      // The source rectangle selects frame i % 4 in the strip. The destination is shifted by 16 so
      // the sprite centres on (x, y), as the 16,16 handle does on our side.
      const SDL_Rect src{0, 32 * (i % 4), 32, 32};
      const SDL_FRect dst{float(i % 400) - 16, float(i % 300) - 16, 32, 32};
      SDL_RenderCopyExF(r, t, &src, &dst, i % 360, nullptr, SDL_FLIP_NONE);
    }
    Present();
  }
  SDL_DestroyTexture(t);
}

void Register(const char* target, Target t) {
  // Names take the form group/method/target, for example "Plot120k/ours/offscreen". RatioReporter
  // splits them at the first and last '/'.
  const std::string p = std::string("/") + target;
  benchmark::RegisterBenchmark(("Plot120k/ours" + p).c_str(), PlotOurs, t);
  benchmark::RegisterBenchmark(("Plot120k/sdl_point_each" + p).c_str(), PlotSdlOneCallEach, t);
  benchmark::RegisterBenchmark(("Plot120k/sdl_points_batched" + p).c_str(), PlotSdlBatched, t);
  benchmark::RegisterBenchmark(("Rect2000/ours" + p).c_str(), RectOurs, t);
  benchmark::RegisterBenchmark(("Rect2000/sdl" + p).c_str(), RectSdl, t);
  benchmark::RegisterBenchmark(("Text200/ours" + p).c_str(), TextOurs, t);
  benchmark::RegisterBenchmark(("Text200/sdl_glyph_copies" + p).c_str(), TextSdlGlyphCopies, t);
  benchmark::RegisterBenchmark(("Image2000/ours" + p).c_str(), ImageOurs, t);
  benchmark::RegisterBenchmark(("Image2000/sdl_copy_ex" + p).c_str(), ImageSdlCopyEx, t);
}

// Prints, after the usual table, ours / raw for every primitive and target
// (against the best raw method where there are several), from this one run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions, only their median counts.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.str();
      // For "Plot120k/sdl_points_batched/window", a = 8 and b = 27, giving the key
      // "Plot120k/window". Any name with fewer than two slashes is skipped.
      const size_t a = name.find('/'), b = name.rfind('/');
      if (a == std::string::npos || a == b) continue;
      Entry& e = table_[name.substr(0, a) + name.substr(b)];
      const double t = run.GetAdjustedRealTime();
      // The middle segment decides the role. "ours" fills e.ours; any other method competes for
      // e.raw, which keeps the fastest raw time and that method's name.
      if (name.compare(a + 1, b - a - 1, "ours") == 0) e.ours = t;
      else if (e.raw <= 0 || t < e.raw) e.raw = t, e.rawName = name.substr(a + 1, b - a - 1);
    }
  }
  // Rows print in key order, and only where both sides were measured.
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nours / raw, same run and renderer:\n");
    for (const auto& [key, e] : table_)
      if (e.ours > 0 && e.raw > 0)
        std::printf("  %-28s %6.2f  (against %s)\n", key.c_str(), e.ours / e.raw, e.rawName.c_str());
  }

 private:
  struct Entry {
    double ours = 0, raw = 0;
    std::string rawName;
  };
  std::map<std::string, Entry> table_;
};

}  // namespace

int main(int argc, char** argv) {
  // Hints are read when a renderer is created, so they must be set before any benchmark installs
  // one.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  Register("offscreen", Target::Offscreen);
  // Window benchmarks are registered only when DISPLAY is set and SDL's video subsystem starts.
  if (std::getenv("DISPLAY") && SDL_Init(SDL_INIT_VIDEO) == 0) {
    Register("window", Target::Window);
  } else {
    std::fprintf(stderr, "no display: window benchmarks skipped\n");
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Empty backends replace the last benchmark's before SDL is shut down.
  plat::InstallBackends({});
  SDL_Quit();
  return 0;
}
