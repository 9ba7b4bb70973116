// Plots on the window's renderers (OpenGL under Xvfb, and SDL's software
// renderer in a window) come out as on the offscreen software renderer: the
// same scene is drawn on each and read back. Each driver takes the plot
// layer's 0xAARRGGBB pixels its own way, and the software renderer in a
// window batches its draws: a red and blue mixed up, or plots drawn out of
// order among the other draws, shows here.
// Exits 0 when every pixel matches (within 2 per channel where points were
// alpha blended: the two rasterisers round blending differently).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "platform/testing/sdl_renderers.h"

namespace {

constexpr int kW = 64, kH = 32;

void Scene() {
  SetClsColor(20, 40, 60);
  Cls();
  SetColor(250, 10, 90);
  for (int i = 0; i < kW; ++i) Plot(static_cast<float>(i), static_cast<float>(i % kH));
  Plot(-1, 3);
  Plot(kW, 3);
  Plot(5, kH);
  SetColor(30, 220, 140);
  Plot(0, 0);  // the later plot of a pixel wins
  for (int k = 0; k < kH; ++k) Plot(40.0f, static_cast<float>(k));
  SetColor(255, 255, 255);
  DrawRect(50, 20, 6, 6);
  SetColor(200, 100, 0);
  Plot(52, 22);  // over the rect
  SetBlend(ALPHABLEND);
  SetAlpha(0.5f);
  SetColor(10, 200, 250);
  for (int x = 8; x < 24; ++x) Plot(static_cast<float>(x), 10);
  SetColor(240, 30, 20);
  for (int x = 16; x < 32; ++x) Plot(static_cast<float>(x), 10);  // composited over the run
  SetAlpha(0.25f);
  Plot(40, 5);  // over the opaque plot beneath (an earlier run)
  SetAlpha(1);
  SetColor(255, 255, 255);
  DrawRect(0, 26, 8, 4);
  SetColor(90, 60, 200);
  for (int x = 2; x < 12; ++x) Plot(static_cast<float>(x), 28);  // opaque, alpha blending on
}

// `renderer`: null for the offscreen one, else the driver a window asks for
// ("" for the one SDL picks).
std::vector<uint32_t> Draw(const char* renderer, const char** driver) {
  const bool window = renderer != nullptr;
  plat::headless::Install(plat::headless::Options{
      .pixels = window ? plat::headless::Pixels::Record : plat::headless::Pixels::Offscreen});
  if (window) plat::ActiveBackends().renderer = plat::MakeWindowRenderer();
  if (window && *renderer) SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer);
  const bool open = OpenGraphicsWindow(kW, kH);
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  if (!open) return {};
  Scene();
  SDL_Renderer* sdl = plat::SdlRendererOf(plat::ActiveBackends().renderer.get());
  SDL_RendererInfo info{};
  *driver = sdl && SDL_GetRendererInfo(sdl, &info) == 0 ? info.name : "?";
  return plat::headless::ReadBackBuffer();
}

// Every pixel as offscreen (within 2 per channel where points were alpha
// blended: the rasterisers round blending differently).
bool Compare(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& drawn) {
  if (expected.size() != size_t(kW) * kH || drawn.size() != expected.size()) {
    std::printf("no pixels read back (%zu and %zu)\n", expected.size(), drawn.size());
    return false;
  }
  int bad = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const uint32_t e = expected[size_t(y) * kW + x], d = drawn[size_t(y) * kW + x];
      const bool blended = (y == 10 && x >= 8 && x < 32) || (x == 40 && y == 5);
      int worst = 0;
      for (int shift : {16, 8, 0})
        worst = std::max(worst, std::abs(int(e >> shift & 0xFF) - int(d >> shift & 0xFF)));
      if (worst > (blended ? 2 : 0) && bad++ < 20)
        std::printf("pixel (%d, %d): window %06X, offscreen %06X\n", x, y, d & 0xFFFFFF,
                    e & 0xFFFFFF);
    }
  }
  std::printf("%d of %d pixels differ\n", bad, kW * kH);
  return bad == 0;
}

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no window: %s\n", SDL_GetError());
    return 2;
  }
  const char* want = "";
  const std::vector<uint32_t> expected = Draw(nullptr, &want);
  int failed = 0;
  for (const char* renderer : {"", "software"}) {
    const char* got = "";
    const std::vector<uint32_t> drawn = Draw(renderer, &got);
    std::printf("window renderer: %s; offscreen: %s\n", got, want);
    failed += Compare(expected, drawn) ? 0 : 1;
  }
  plat::InstallBackends({});
  // No SDL_Quit, as in the programs: it unloads Mesa's driver, and the code
  // heap that driver keeps for the whole process then shows as a leak from a
  // library no longer there, misnamed as the UBSan runtime.
  return failed == 0 ? 0 : 1;
}
