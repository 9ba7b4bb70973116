// Whole frames of both programs, one configuration per child process so each
// reports its own peak memory. Without arguments every configuration runs and
// a table is printed; `--short` runs fewer frames (CI only checks it runs).
//
//   frame_harness [--short]                 all configurations
//   frame_harness RUN TARGET FRAMES         one: RUN is vantorre-busy,
//       vantorre-play, demo, startup-vantorre, startup-demo, their floors
//       startup-raw-vantorre, startup-raw-demo, or raw replays of their first
//       frames startup-replay-vantorre, startup-replay-demo; TARGET is
//       recording, software (offscreen), window, window-software (SDL's
//       software renderer in a window) or null (draws nothing: the program's
//       own cost)
//   frame_harness startup TARGET ROUNDS     start-up against the floor and
//       the replay, in ROUNDS rounds of one process each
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
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "busy_scene.h"
#include "demo.h"
#include "partikel.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "platform/testing/sdl_renderers.h"
#include "shooter.h"
#include "../../tests/support/demo_field.h"
#include "../../tests/support/shooter_kit.h"

extern char** environ;

namespace {

namespace hl = plat::headless;
using Steady = std::chrono::steady_clock;

const Steady::time_point g_processStart = Steady::now();

double MsSince(Steady::time_point t) {
  return std::chrono::duration<double, std::milli>(Steady::now() - t).count();
}

enum class Target { Recording, Software, Window, Null };

// Draws nothing and keeps nothing: a frame on it is the program's own cost
// alone, so the recording renderer's share shows beside it.
class NullRenderer : public plat::Renderer {
 public:
  bool Open(const std::string&, int width, int height) override {
    w_ = width;
    h_ = height;
    return true;
  }
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void Clear(int, int, int) override {}
  void DrawRect(float, float, float, float, const plat::DrawState&) override {}
  void DrawPoints(const plat::PlotPoint*, size_t, const plat::DrawState&) override {}
  void DrawText(const std::string&, float, float, const plat::DrawState&) override {}
  void DrawImage(const TImage&, int, float, float, const plat::DrawState&) override {}
  void Present() override {}

 private:
  int w_ = 0, h_ = 0;
};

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
  SDL_Renderer* r = plat::SdlRendererOf(plat::ActiveBackends().renderer.get());
  SDL_RendererInfo info{};
  if (!r) return dynamic_cast<NullRenderer*>(plat::ActiveBackends().renderer.get()) ? "null"
                                                                                : "recording";
  return SDL_GetRendererInfo(r, &info) == 0 ? info.name : "?";
}

// Headless backends with the chosen renderer; a real clock when paced.
WallClock* Install(Target target, bool paced) {
  hl::Install(hl::Options{.pixels = target == Target::Software ? hl::Pixels::Offscreen
                                                               : hl::Pixels::Record});
  hl::TheRandom().record = false;
  if (auto* rec = hl::TheRecorder()) rec->recordPoints = false;
  if (target == Target::Null) plat::ActiveBackends().renderer = std::make_unique<NullRenderer>();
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
    testsupport::SweepKeys(i, 90);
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

// The demo's settled frame as a plain raw SDL program would make it on the
// same renderer, on one thread: the same particles in an array of its own,
// steered by the same formula with the same maths calls, written over the
// background into one streaming texture, copied and presented.
class RawDemo {
 public:
  explicit RawDemo(SDL_Renderer* r) : r_(r) {
    texture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kDemoWidth, kDemoHeight);
  }
  ~RawDemo() {
    if (texture_) SDL_DestroyTexture(texture_);
  }
  // Takes over the demo's particles where they stand.
  void Take() {
    particles_.clear();
    for (const auto& p : *ParticleList) particles_.push_back(*p);
  }
  double Frame() {
    const auto t = Steady::now();
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture_ || SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return 0;
    const uint32_t bg = Argb(BgR, BgG, BgB), fg = Argb(ColR, ColG, ColB);
    auto* row0 = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < kDemoHeight; ++y)
      std::fill_n(reinterpret_cast<uint32_t*>(row0 + static_cast<ptrdiff_t>(y) * pitch), kDemoWidth,
                  bg);
    for (partikel& p : particles_) {
      p.winkel = static_cast<float>(ATan2Deg(p.zx - p.x, p.zy - p.y));
      p.x = TruncToInt(p.x + SinDeg(p.winkel) * p.speed);
      p.y = TruncToInt(p.y + CosDeg(p.winkel) * p.speed);
      if (p.x < 0 || p.x >= kDemoWidth || p.y < 0 || p.y >= kDemoHeight) continue;
      reinterpret_cast<uint32_t*>(row0 + static_cast<ptrdiff_t>(p.y) * pitch)[p.x] = fg;
    }
    SDL_UnlockTexture(texture_);
    SDL_RenderCopy(r_, texture_, nullptr, nullptr);
    SDL_RenderPresent(r_);
    return MsSince(t);
  }
  // The demo's own update alone: steering and plotting every particle, the
  // plots gathered and then dropped.
  static double UpdateOnly() {
    const auto t = Steady::now();
    UpdateParticles();
    hl::DropPlots();
    return MsSince(t);
  }

 private:
  static uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
  }
  SDL_Renderer* r_;
  SDL_Texture* texture_ = nullptr;
  std::vector<partikel> particles_;
};

// The demo's field at full size (an all-black picture: 120,000 particles),
// from the burst at the centre until it has settled, frame by frame; then,
// settled, its frames side by side with the raw program above.
int Demo(Target target, int frames) {
  Install(target, false);
  OpenGraphicsWindow(kDemoWidth, kDemoHeight);
  SetClsColor(20, 40, 60);
  BgR = 20, BgG = 40, BgB = 60;
  // A window's first frame readies the driver (textures, llvmpipe's shaders):
  // start-up's cost, measured by startup-demo. Drawn before the field, so the
  // burst is timed as any later frame.
  Cls();
  DrawTextAt(kHelpLine, 0, 0);
  Plot(0, 0);
  Flip(-1);
  SeedRandom(1);
  ScanBlackField();
  Samples s;
  double burst = 0;
  for (int i = 0; i < frames; ++i) {
    const auto t = Steady::now();
    DemoFrame();
    s.Add(MsSince(t), ParticleList->Count());
    if (i == 0) burst = s.ms.back();
  }
  char first[64];
  std::snprintf(first, sizeof first, " burst_ms=%.3f", burst);
  Report("demo-120k", s, first);

  // Settled (200 frames from the burst, as partikeldemo_bench takes it):
  // blocks of ours, of our update alone and of the raw program in turn, so a
  // change in the machine's load falls on all of them alike.
  for (int i = frames; i < 200 && frames >= 200; ++i) DemoFrame();
  SDL_Renderer* sdl = plat::SdlRendererOf(plat::ActiveBackends().renderer.get());
  std::unique_ptr<RawDemo> raw;
  if (sdl) raw = std::make_unique<RawDemo>(sdl);
  Samples ours, update, rawFrames;
  constexpr int kBlock = 10;
  for (int round = 0; round < std::max(1, frames / kBlock / 2); ++round) {
    for (int i = 0; i < kBlock; ++i) {
      const auto t = Steady::now();
      DemoFrame();
      ours.Add(MsSince(t), ParticleList->Count());
    }
    if (!raw) continue;
    for (int i = 0; i < kBlock; ++i) update.Add(RawDemo::UpdateOnly(), 0);
    raw->Take();
    for (int i = 0; i < kBlock; ++i) rawFrames.Add(raw->Frame(), 0);
  }
  char buf[256] = "";
  if (raw) {
    const double r = std::max(1e-9, rawFrames.Quantile(0.5));
    std::snprintf(buf, sizeof buf,
                  " update_only_median_ms=%.3f raw_median_ms=%.3f raw_p99_ms=%.3f vs_raw=%.2f",
                  update.Quantile(0.5), r, rawFrames.Quantile(0.99), ours.Quantile(0.5) / r);
  }
  Report("demo-settled", ours, buf);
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

// A texture a program's first frame makes, and how often that frame draws
// from it (read off the calls the platform makes to SDL).
struct FirstFrameTexture {
  Uint32 format;
  SDL_TextureAccess access;
  int w, h;
  SDL_ScaleMode scale;
  int draws;
};
// vantorre: the stars' and the menu's atlases (four cells each, a texel of
// gutter around every cell); the demo: its font atlas and its plot layer.
constexpr FirstFrameTexture kVantorreFirstFrame[] = {
    {SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 520, 130, SDL_ScaleModeLinear, 26},
    {SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1032, 258, SDL_ScaleModeLinear, 4},
};
constexpr FirstFrameTexture kDemoFirstFrame[] = {
    {SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 160, 594, SDL_ScaleModeNearest, 34},
    {SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 400, 300, SDL_ScaleModeNearest, 1},
};

// Raw SDL doing what the program's first frame asks of the renderer: its
// textures made and filled, its blended draws from them, each texture's
// first draw sent at once as the platform sends it. The quads are smaller
// than the program's, so if anything the replay comes out fast.
bool ReplayFirstFrame(SDL_Renderer* r, bool vantorre) {
  std::vector<SDL_Texture*> made;
  bool ok = true;
  for (const FirstFrameTexture& t : vantorre ? std::span(kVantorreFirstFrame)
                                             : std::span(kDemoFirstFrame)) {
    SDL_Texture* tex = SDL_CreateTexture(r, t.format, t.access, t.w, t.h);
    if (!tex) {
      ok = false;
      break;
    }
    made.push_back(tex);
    const std::vector<Uint32> pixels(size_t(t.w) * size_t(t.h), 0x80FFC040u);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), t.w * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, t.scale);
    for (int i = 0; i < t.draws; ++i) {
      const SDL_Rect from{0, 0, std::min(t.w, 128), std::min(t.h, 128)};
      const SDL_FRect to{float(i * 17 % 500), float(i * 29 % 700), 40.5f, 40.5f};
      SDL_RenderCopyF(r, tex, &from, &to);
      if (i == 0) SDL_RenderFlush(r);
    }
  }
  if (ok) SDL_RenderPresent(r);
  for (SDL_Texture* tex : made) SDL_DestroyTexture(tex);
  return ok;
}

// The floor under a program's start-up, in a process of its own as the
// programs' are: SDL (started in RunOne for a window), a window of the
// program's size opened as the platform opens it, the same renderer, one
// cleared frame presented. No images, no pacing. With `replay` the cleared
// frame is followed by a raw replay of the program's first frame instead:
// what any program drawing that frame on this renderer pays.
int StartupRaw(bool vantorre, Target target, bool replay) {
  const int w = vantorre ? 600 : kDemoWidth, h = vantorre ? 800 : kDemoHeight;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* r = nullptr;
  if (target == Target::Window) {
    window = SDL_CreateWindow("startup-raw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_HIDDEN);
    if (window) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (window && !r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) r = SDL_CreateSoftwareRenderer(surface);
  }
  if (!r) {
    std::fprintf(stderr, "startup-raw: %s\n", SDL_GetError());
    return 1;
  }
  if (window) SDL_ShowWindow(window);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  bool ok = true;
  if (replay)
    ok = ReplayFirstFrame(r, vantorre);
  else
    SDL_RenderPresent(r);
  Samples s;
  s.Add(MsSince(g_processStart), 0);
  SDL_RendererInfo info{};
  const std::string name = std::string(replay ? "startup-replay-" : "startup-raw-") +
                           (vantorre ? "vantorre" : "demo");
  if (ok)
    std::printf("RESULT %s renderer=%s threads=%u frames=1 median_ms=%.3f peak_rss_kb=%ld\n",
                name.c_str(), SDL_GetRendererInfo(r, &info) == 0 ? info.name : "?",
                std::thread::hardware_concurrency(), s.Quantile(0.5), PeakRssKb());
  else
    std::fprintf(stderr, "%s: %s\n", name.c_str(), SDL_GetError());
  SDL_DestroyRenderer(r);
  if (window) SDL_DestroyWindow(window);
  if (surface) SDL_FreeSurface(surface);
  return ok ? 0 : 1;
}

// Runs one configuration in a child process; its output passes through and
// is kept in `out`. False when it failed (a run without a display is skipped).
bool Spawn(const std::string& run, const char* target, int frames, std::string* out = nullptr) {
  const std::string exe = "/proc/self/exe", n = std::to_string(frames);
  std::vector<char*> argv = {const_cast<char*>(exe.c_str()), const_cast<char*>(run.c_str()),
                             const_cast<char*>(target), const_cast<char*>(n.c_str()), nullptr};
  std::fflush(stdout);
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;) {
    text.append(buf, static_cast<size_t>(got));
    std::fwrite(buf, 1, static_cast<size_t>(got), stdout);
  }
  close(fds[0]);
  if (out) *out = text;
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
    std::printf("SKIPPED %s %s: no display\n", run.c_str(), target);
    if (out) out->clear();
    return true;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  std::printf("FAILED %s %s (status %d)\n", run.c_str(), target, status);
  return false;
}

// A key's value in a RESULT line, or a negative number when there is none.
double Value(const std::string& text, const std::string& key) {
  const size_t at = text.find(" " + key + "=");
  return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + key.size() + 2);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Each program's start-up against its floor (startup-raw-*) and against a
// raw replay of its first frame (startup-replay-*), in rounds of one process
// each, in turn, so load that comes and goes falls on all alike.
bool StartupRounds(const char* target, int rounds) {
  bool ok = true;
  const char* const programs[2] = {"vantorre", "demo"};
  std::vector<double> ms[2], floor[2], replay[2], ratio[2];
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < 2; ++k) {
      std::string raw, replayed, ours;
      // The replay after the program: whatever the program leaves warm (the
      // driver's pages in the page cache) then favours the replay, not us.
      ok &= Spawn(std::string("startup-raw-") + programs[k], target, 1, &raw);
      ok &= Spawn(std::string("startup-") + programs[k], target, 1, &ours);
      ok &= Spawn(std::string("startup-replay-") + programs[k], target, 1, &replayed);
      const double f = Value(raw, "median_ms"), p = Value(replayed, "median_ms");
      const double t = Value(ours, "median_ms");
      if (f <= 0 || p <= 0 || t <= 0) continue;
      floor[k].push_back(f);
      replay[k].push_back(p);
      ms[k].push_back(t);
      ratio[k].push_back(t / f);
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (ms[k].empty()) continue;
    const auto [lo, hi] = std::minmax_element(ratio[k].begin(), ratio[k].end());
    const double m = Median(ms[k]), f = Median(floor[k]), p = Median(replay[k]);
    std::printf("STARTUP %s target=%s rounds=%zu median_ms=%.1f floor_median_ms=%.1f "
                "vs_floor=%.2f (of medians) round_ratio_median=%.2f min=%.2f max=%.2f "
                "replay_median_ms=%.1f replay_vs_floor=%.2f vs_replay=%.2f\n",
                programs[k], target, ms[k].size(), m, f, m / f, Median(ratio[k]), *lo, *hi, p,
                p / f, m / p);
  }
  return ok;
}

int RunOne(const std::string& run, const std::string& targetName, int frames) {
  if (run == "startup") return StartupRounds(targetName.c_str(), std::max(1, frames)) ? 0 : 1;
  const bool window = targetName == "window" || targetName == "window-software";
  const Target target = window                     ? Target::Window
                        : targetName == "software" ? Target::Software
                        : targetName == "null"     ? Target::Null
                                                   : Target::Recording;
  // The software renderer in a real window, as SDL_RENDER_DRIVER=software picks it.
  if (targetName == "window-software") SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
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
  if (run == "startup-raw-vantorre") rc = StartupRaw(true, target, false);
  if (run == "startup-raw-demo") rc = StartupRaw(false, target, false);
  if (run == "startup-replay-vantorre") rc = StartupRaw(true, target, true);
  if (run == "startup-replay-demo") rc = StartupRaw(false, target, true);
  plat::InstallBackends({});
  SDL_Quit();
  return rc;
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
  if (display) {
    targets.push_back("window");
    targets.push_back("window-software");
  }
  const int demoFrames = brief ? 30 : 240;
  bool ok = true;
  // The busy scene takes hundreds of frames to build up; on the pixel
  // renderers each costs far more than its slot, so the short run leaves them out.
  ok &= Spawn("vantorre-busy", "recording", brief ? 60 : 600);
  if (!brief)
    for (size_t i = 1; i < targets.size() && i < 3; ++i)  // not window-software: same as software
      ok &= Spawn("vantorre-busy", targets[i], 120);
  for (const char* t : targets) ok &= Spawn("demo", t, demoFrames);
  if (display) ok &= Spawn("vantorre-play", "window", brief ? 120 : 1800);
  ok &= StartupRounds(display ? "window" : "software", brief ? 1 : 9);
  return ok ? 0 : 1;
}
