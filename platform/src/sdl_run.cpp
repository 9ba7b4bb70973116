// A real run: the SDL backends installed, the program's body, the end.
#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/testing/backend.h"
#include "platform/platform.h"
#include "sdl_backends.h"
#include "sdl_renderer.h"

namespace plat {

namespace {
// Only video drivers that show something on a screen, unless SDL_VIDEODRIVER
// names one: SDL would otherwise fall back to its offscreen driver when no
// display opens, and the program would run unseen.
void AskForDisplayDrivers() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked) return;
  // Wayland cannot connect without a runtime folder or a socket named
  // outright, and libwayland would print a complaint of its own.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool waylandReachable = (runtime && *runtime) || (wayland && *wayland == '/') ||
                                std::getenv("WAYLAND_SOCKET");
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !waylandReachable) continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The renderer and the window close at once. SDL_Quit is left out on
// purpose: at the process end it would only unload the GL driver and drop
// dbus state, whose leftovers the leak checker can then no longer name (and
// so not tell from ours); the process end frees all of it anyway.
void CloseWindow() { ActiveBackends().renderer.reset(); }

class SdlProcess : public Process {
 public:
  void Terminate(int exitCode) override {
    CloseWindow();  // this object goes with the other backends at exit
    std::fflush(nullptr);
    std::exit(exitCode);
  }
};

// The program's own folder, from /proc/self/exe (argv[0] as a fallback).
std::string OwnFolder(const char* argv0) {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0 ? argv0 : "");
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string(".") : exe.substr(0, slash ? slash : 1);
}
}  // namespace

int RunProgram(int argc, char** argv, void (*body)()) {
  const std::string folder = OwnFolder(argc > 0 ? argv[0] : nullptr);
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "cannot change to the program's folder %s\n", folder.c_str());
  }
  // Our pacing does the waiting, so no vsync; and batching must be asked for
  // whenever SDL_RENDER_DRIVER picks the driver.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // SIGINT and SIGTERM end the process at once, whatever it waits in (a
  // frame, a box, an X server that does not answer): no handler of ours, and
  // SDL must not make them a close request, which each program answers its
  // own way. One ignored from the start (nohup) stays ignored.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  AskForDisplayDrivers();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // No box: without a video driver there is nothing to show one on.
    const char* display = std::getenv("DISPLAY");
    const std::string where = !display   ? "DISPLAY is not set"
                              : !*display ? "DISPLAY is empty"
                                          : std::string("DISPLAY=") + display;
    std::fprintf(stderr, "cannot open a window: %s (%s)\n", SDL_GetError(), where.c_str());
    return 1;
  }
  Backends b;
  b.renderer = MakeWindowRenderer();
  b.events = MakeSdlEvents();
  b.clock = MakeSystemClock();
  b.dialogs = MakeSdlDialogs();
  b.random = MakeDefaultRandom();
  b.process = std::make_unique<SdlProcess>();
  InstallBackends(std::move(b));
  body();
  CloseWindow();
  return 0;
}

}  // namespace plat
