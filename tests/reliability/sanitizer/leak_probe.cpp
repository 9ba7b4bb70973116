// Leaks on purpose (sanitizer build only), so that leak_check.py can prove
// LeakSanitizer still reports leaks of ours, by our function's name, with the
// suppressions of lsan.supp in force.
//   leak_probe plain    one block, no SDL
//   leak_probe window   a real window drawn as the programs draw; one block
//                       leaked from our code while it is open and one from
//                       inside an SDL callback (SDL's frames in its stack);
//                       ends as the programs end (TerminateProgram)
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/testing/backend.h"
#include "platform/platform.h"
#include "platform/testing/sdl_renderers.h"

namespace {

// Sizes leak_check.py looks for.
constexpr size_t kOurBlock = 4321, kCallbackBlock = 2345;

__attribute__((noinline)) void LeakFromOurCode(size_t bytes) {
  char* block = new char[bytes];
  std::memset(block, 0x5A, bytes);
  asm volatile("" : : "r"(block) : "memory");  // kept, then its only pointer dies here
}

// A value of the block's pointer left in a dead frame could still count as a
// reference; overwrite the stack the leaks ran on.
__attribute__((noinline)) void ScrubStack() {
  volatile char area[16384];
  for (volatile char& c : area) c = 0;
}

Uint32 g_probeEvent = 0;

int LeakFromSdlCallback(void*, SDL_Event* event) {
  if (event->type == g_probeEvent) LeakFromOurCode(kCallbackBlock);
  return 1;
}

void Window() {
  SetApplicationTitle("Leckprobe");
  OpenGraphicsWindow(160, 120, 0, 60, 0);
  // Plots, a rect and text: the driver paths the programs' frames take.
  for (int frame = 0; frame < 3; ++frame) {
    Cls();
    SetColor(255, 128, 0);
    for (int i = 0; i < 100; ++i) Plot(static_cast<float>(i), static_cast<float>(i % 60));
    DrawRect(20, 20, 40, 30);
    DrawTextAt("Leckprobe", 4, 100);
    Flip(-1);
  }
  SDL_Renderer* sdl = plat::SdlRendererOf(plat::ActiveBackends().renderer.get());
  SDL_RendererInfo info{};
  std::printf("window renderer: %s\n", sdl && SDL_GetRendererInfo(sdl, &info) == 0 ? info.name : "?");

  LeakFromOurCode(kOurBlock);
  g_probeEvent = SDL_RegisterEvents(1);
  SDL_AddEventWatch(LeakFromSdlCallback, nullptr);
  SDL_Event event{};
  event.type = g_probeEvent;
  SDL_PushEvent(&event);  // calls the watch at once
  SDL_DelEventWatch(LeakFromSdlCallback, nullptr);
  ScrubStack();
  std::fflush(stdout);
  TerminateProgram();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "plain") {
    LeakFromOurCode(kOurBlock);
    ScrubStack();
    return 0;
  }
  if (mode == "window") return plat::RunProgram(argc, argv, Window);
  std::fprintf(stderr, "usage: leak_probe plain|window\n");
  return 2;
}
