// Whole frames of both programs, one configuration per child process so each
// reports its own peak memory. Without arguments every configuration runs and
// a table is printed; `--short` runs fewer frames (CI only checks it runs).
//
//   frame_harness [--short]                 all configurations
//   frame_harness RUN TARGET FRAMES         one: RUN is vantorre-busy,
//       vantorre-play, demo, startup-vantorre or startup-demo; TARGET is
//       recording, software or window
#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "busy_scene.h"
#include "demo.h"
#include "partikel.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "sdl_renderer.h"
#include "shooter.h"
#include "../../tests/support/demo_field.h"

extern char** environ;

namespace {

namespace hl = plat::headless;
using Steady = std::chrono::steady_clock;

const Steady::time_point g_processStart = Steady::now();

double MsSince(Steady::time_point t) {
  return std::chrono::duration<double, std::milli>(Steady::now() - t).count();
}

enum class Target { Recording, Software, Window };

// Real time for paced runs; the time spent waiting for the slot is counted
// apart, so a frame's cost can be told from its interval.
class WallClock : public plat::Clock {
 public:
  uint32_t Now() override { return static_cast<uint32_t>(MsSince(start_)) + 100000u; }
  void Sleep(uint32_t ms) override {
    const auto t = Steady::now();
    SDL_Delay(ms);
    slept += MsSince(t);
  }
  double slept = 0;

 private:
  Steady::time_point start_ = Steady::now();
};

const char* DriverName() {
  auto* r = dynamic_cast<plat::SdlRenderer*>(plat::ActiveBackends().renderer.get());
  SDL_RendererInfo info{};
  if (!r) return "recording";
  return r->Sdl() && SDL_GetRendererInfo(r->Sdl(), &info) == 0 ? info.name : "?";
}

// Headless backends with the chosen renderer; a real clock when paced.
WallClock* Install(Target target, bool paced) {
  hl::Install(hl::Options{.pixels = target == Target::Software ? hl::Pixels::Offscreen
                                                               : hl::Pixels::Record});
  hl::TheRandom().record = false;
  if (auto* rec = hl::TheRecorder()) rec->recordPoints = false;
  if (target == Target::Window) {
    plat::ActiveBackends().renderer = plat::MakeWindowRenderer();
    // The window's events are taken as the real program takes them, once a frame.
    hl::SetFrameHook([](int64_t) { SDL_PumpEvents(); });
  }
  if (!paced) return nullptr;
  auto clock = std::make_unique<WallClock>();
  WallClock* raw = clock.get();
  plat::ActiveBackends().clock = std::move(clock);
  return raw;
}

struct Samples {
  std::vector<double> ms;
  int peakParticles = 0;
  double sumParticles = 0;
  void Add(double t, int particles) {
    ms.push_back(t);
    peakParticles = std::max(peakParticles, particles);
    sumParticles += particles;
  }
  double Quantile(double q) const {
    if (ms.empty()) return 0;
    std::vector<double> v = ms;
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
  }
};

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// One result line, read back by the parent: label, then key=value pairs.
void Report(const char* what, const Samples& s, const std::string& extra = "") {
  std::printf("RESULT %s renderer=%s threads=%u frames=%zu median_ms=%.3f p99_ms=%.3f "
              "max_ms=%.3f particles_peak=%d particles_mean=%.0f peak_rss_kb=%ld%s\n",
              what, DriverName(), std::thread::hardware_concurrency(), s.ms.size(),
              s.Quantile(0.5), s.Quantile(0.99), s.Quantile(1.0), s.peakParticles,
              s.ms.empty() ? 0.0 : s.sumParticles / static_cast<double>(s.ms.size()), PeakRssKb(),
              extra.c_str());
}

void StartGame() {
  AutoFire = 1;
  hl::TapKey(vk::Space);
  ShooterFrame();
}

// The busy replay, timed frame by frame (the whole frame, present included)
// on the manual clock; stoking happens between frames, outside the timing.
int VantorreBusy(Target target, int frames) {
  Install(target, false);
  if (!ShooterStartup()) return 1;
  StartGame();
  int frame = 0;
  for (; frame < 3000 && ParticleCount < busy::kMinParticles; ++frame) {
    busy::Stoke(frame);
    ShooterFrame();
  }
  Samples s;
  for (int i = 0; i < frames; ++i, ++frame) {
    busy::Stoke(frame);
    const auto t = Steady::now();
    ShooterFrame();
    s.Add(MsSince(t), ParticleCount);
  }
  Report("vantorre-busy", s);
  return GameState == 1 ? 0 : 1;
}

// Ordinary play on the real clock, paced as the program paces itself: the
// player sweeps left and right under automatic fire; only its hull is kept
// up so the replay stays in the game. Reports the frame interval, and the
// frame cost (the interval less the wait) at its busiest.
int VantorrePlay(Target target, int frames) {
  WallClock* clock = Install(target, true);
  if (!ShooterStartup()) return 1;
  StartGame();
  Samples interval, cost;
  auto last = Steady::now();
  for (int i = 0; i < frames; ++i) {
    busy::Stoke(i, false);
    const bool left = (i / 90) % 2 == 0;
    plat::input::KeyDown(left ? vk::Left : vk::Right, false);
    plat::input::KeyUp(left ? vk::Right : vk::Left);
    clock->slept = 0;
    const auto t = Steady::now();
    ShooterFrame();
    const auto now = Steady::now();
    interval.Add(std::chrono::duration<double, std::milli>(now - last).count(), ParticleCount);
    cost.Add(MsSince(t) - clock->slept, ParticleCount);
    last = now;
  }
  char extra[128];
  std::snprintf(extra, sizeof extra, " cost_median_ms=%.3f cost_p99_ms=%.3f cost_max_ms=%.3f",
                cost.Quantile(0.5), cost.Quantile(0.99), cost.Quantile(1.0));
  Report("vantorre-play-interval", interval, extra);
  return GameState == 1 ? 0 : 1;
}

// The demo's field at full size (an all-black picture: 120,000 particles),
// from the burst at the centre until it has settled, frame by frame; then,
// on the same renderer, the same points drawn with one SDL call each.
int Demo(Target target, int frames) {
  Install(target, false);
  OpenGraphicsWindow(kDemoWidth, kDemoHeight);
  SeedRandom(1);
  ScanBlackField();
  SetClsColor(20, 40, 60);
  Samples s;
  for (int i = 0; i < frames; ++i) {
    const auto t = Steady::now();
    DemoFrame();
    s.Add(MsSince(t), ParticleList->Count());
  }
  std::string extra;
  auto* sdl = dynamic_cast<plat::SdlRenderer*>(plat::ActiveBackends().renderer.get());
  if (sdl) {
    SDL_Renderer* r = sdl->Sdl();
    // One SDL_RenderDrawPoint per particle. Batched: as this harness asks for
    // batching, SDL queues the points and draws them at the present.
    // Unbatched: SDL flushes after every call when batching is off, which is
    // what a program gets that picks its driver through SDL_HINT_RENDER_DRIVER
    // without asking for batching; SDL_RenderFlush after every point does
    // just that on this same renderer.
    const auto pointEach = [&](bool flushEach) {
      Samples each;
      for (int i = 0; i < std::max(3, frames / 20); ++i) {
        const auto t = Steady::now();
        SDL_SetRenderDrawColor(r, 20, 40, 60, 255);
        SDL_RenderClear(r);
        if (flushEach) SDL_RenderFlush(r);
        SDL_SetRenderDrawColor(r, 200, 120, 60, 255);
        for (auto e = ParticleList->ObjectEnumerator(); e.HasNext();) {
          const auto p = e.NextObject();
          SDL_RenderDrawPoint(r, p->x, p->y);
          if (flushEach) SDL_RenderFlush(r);
        }
        SDL_RenderPresent(r);
        each.Add(MsSince(t), ParticleList->Count());
      }
      return each.Quantile(0.5);
    };
    const double ours = std::max(1e-9, s.Quantile(0.5));
    const double batched = pointEach(false), unbatched = pointEach(true);
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  " sdl_point_each_median_ms=%.3f speedup=%.1f"
                  " sdl_point_each_unbatched_median_ms=%.3f speedup_unbatched=%.1f",
                  batched, batched / ours, unbatched, unbatched / ours);
    extra = buf;
  }
  Report("demo-120k", s, extra);
  return ParticleList->Count() == kDemoWidth * kDemoHeight ? 0 : 1;
}

// From the process's first moment to the first presented frame, through the
// programs' own start-up (window, images, first objects) on the real clock.
int Startup(bool vantorre, Target target) {
  Install(target, true);
  const bool ok = vantorre ? ShooterStartup() : DemoStart();
  if (!ok) return 1;
  if (vantorre)
    ShooterFrame();
  else
    DemoFrame();
  Samples s;
  s.Add(MsSince(g_processStart), 0);
  Report(vantorre ? "startup-vantorre" : "startup-demo", s);
  return 0;
}

int RunOne(const std::string& run, const std::string& targetName, int frames) {
  const Target target = targetName == "window"     ? Target::Window
                        : targetName == "software" ? Target::Software
                                                   : Target::Recording;
  if (target == Target::Window && SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no window: %s\n", SDL_GetError());
    return 77;
  }
  int rc = 2;
  if (run == "vantorre-busy") rc = VantorreBusy(target, frames);
  if (run == "vantorre-play") rc = VantorrePlay(target, frames);
  if (run == "demo") rc = Demo(target, frames);
  if (run == "startup-vantorre") rc = Startup(true, target);
  if (run == "startup-demo") rc = Startup(false, target);
  plat::InstallBackends({});
  SDL_Quit();
  return rc;
}

// Runs one configuration in a child process; its output passes through.
bool Spawn(const std::string& run, const char* target, int frames) {
  const std::string exe = "/proc/self/exe", n = std::to_string(frames);
  std::vector<char*> argv = {const_cast<char*>(exe.c_str()), const_cast<char*>(run.c_str()),
                             const_cast<char*>(target), const_cast<char*>(n.c_str()), nullptr};
  std::fflush(stdout);
  pid_t pid;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
    std::printf("SKIPPED %s %s: no display\n", run.c_str(), target);
    return true;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  std::printf("FAILED %s %s (status %d)\n", run.c_str(), target, status);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The strips and the picture are found beside the harness.
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::canonical("/proc/self/exe").parent_path(), ec);
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (argc == 4) return RunOne(argv[1], argv[2], std::atoi(argv[3]));
  const bool brief = argc == 2 && std::strcmp(argv[1], "--short") == 0;
  if (argc != 1 && !brief) {
    std::fprintf(stderr, "usage: %s [--short] | RUN TARGET FRAMES\n", argv[0]);
    return 2;
  }
  const bool display = std::getenv("DISPLAY") != nullptr;
  std::printf("frame harness: %u hardware threads, window runs %s\n",
              std::thread::hardware_concurrency(),
              display ? std::getenv("DISPLAY") : "skipped (no DISPLAY)");
  std::vector<const char*> targets = {"recording", "software"};
  if (display) targets.push_back("window");
  const int demoFrames = brief ? 30 : 240;
  bool ok = true;
  // The busy scene takes hundreds of frames to build up; on the pixel
  // renderers each costs far more than its slot, so the short run leaves them out.
  ok &= Spawn("vantorre-busy", "recording", brief ? 60 : 600);
  if (!brief)
    for (size_t i = 1; i < targets.size(); ++i) ok &= Spawn("vantorre-busy", targets[i], 120);
  for (const char* t : targets) ok &= Spawn("demo", t, demoFrames);
  if (display) ok &= Spawn("vantorre-play", "window", brief ? 120 : 1800);
  for (const char* run : {"startup-vantorre", "startup-demo"})
    ok &= Spawn(run, display ? "window" : "software", 1);
  return ok ? 0 : 1;
}
