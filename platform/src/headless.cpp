/*
 * Gives tests a platform with no window, no real input and no real time. Install puts in a
 * recording or offscreen renderer, an event source that reports nothing, a clock the test sets,
 * dialogs with planned answers, a random source with planned values and a process that records
 * termination instead of exiting. The accessors reach these parts through the installed backends
 * and abort when another backend is in place, so Install must come first. Key and close helpers
 * feed the same input functions that real events reach, and the recording renderer keeps each
 * frame's draw calls for inspection after Present.
 */
#include "platform/testing/headless.h"

#include <cstdio>
#include <cstdlib>

#include "core_state.h"
#include "sdl_renderer.h"
#include "platform/testing/image_data.h"

namespace plat::headless {

namespace {
// Pump reports nothing, so key state changes only through the press, release and close helpers
// below.
class NoEvents : public EventSource {
 public:
  void Pump() override {}
};

// Terminate and Fatal record what they were given and return, so the test goes on running and can
// check them afterwards.
class RecordingProcess : public Process {
 public:
  void Terminate(int exitCode) override {
    terminated = true;
    exitCodeSeen = exitCode;
  }
  // The second argument is ignored; messages are kept in order of arrival.
  void Fatal(const std::string& message, int) override { fatal.push_back(message); }
  bool terminated = false;
  int exitCodeSeen = 0;
  std::vector<std::string> fatal;
};

// A test that asks for a headless part it did not install has a bug of its own.
template <class T, class B>
T& Expect(const std::unique_ptr<B>& p, const char* what) {
  // The cast fails when no backend or a backend of another type was installed, and either case
  // aborts with the part's name.
  T* t = dynamic_cast<T*>(p.get());
  if (!t) {
    std::fprintf(stderr, "headless: %s is not installed (call plat::headless::Install)\n", what);
    std::abort();
  }
  return *t;
}

RecordingProcess& TheProcess() {
  return Expect<RecordingProcess>(ActiveBackends().process, "the recording process");
}

DrawCall Call(Prim kind, const DrawState& st) {
  DrawCall c;
  c.kind = kind;
  c.state = st;
  return c;
}
}  // namespace

// Replaces every backend at once; InstallBackends also resets the core, so state from an earlier
// test does not carry over.
void Install(const Options& options) {
  Backends b;
  if (options.pixels == Pixels::Offscreen) {
    b.renderer = MakeOffscreenRenderer();
  } else {
    b.renderer = std::make_unique<RecordingRenderer>();
  }
  b.events = std::make_unique<NoEvents>();
  auto clock = std::make_unique<ManualClock>();
  // The clock starts at options.startMs and moves only when the test changes now.
  clock->now = options.startMs;
  b.clock = std::move(clock);
  b.dialogs = std::make_unique<ScriptedDialogs>();
  b.random = std::make_unique<PlannedRandom>();
  b.process = std::make_unique<RecordingProcess>();
  InstallBackends(std::move(b));
}

ManualClock& TheClock() { return Expect<ManualClock>(ActiveBackends().clock, "the manual clock"); }

// Sent as a first press, not a repeat, so it counts as a hit unless the key is already down or a
// box is open.
void PressKey(int vk) { input::KeyDown(vk, false); }
void ReleaseKey(int vk) { input::KeyUp(vk); }
// Press and release in one go: IsKeyDown is 0 afterwards, but KeyHitCount still sees the hit.
void TapKey(int vk) {
  PressKey(vk);
  ReleaseKey(vk);
}
void RequestClose() { input::CloseRequested(); }
void SetFrameHook(std::function<void(int64_t)> hook) { core::SetAfterFlipHook(std::move(hook)); }
int64_t FlipCount() { return core::FlipCount(); }

int ScriptedDialogs::Show(const std::string& title, const std::string& text, bool confirm,
                          bool serious) {
  // The answer starts at 1, so onShow sees 1, and an information box or a box with no planned
  // answers left returns 1.
  DialogRecord rec{title, text, confirm, serious, 1};
  if (onShow) onShow(rec);
  // Only OK/Cancel boxes take planned answers; an information box has one button.
  if (confirm && !answers.empty()) {
    rec.answer = answers.front();
    answers.pop_front();
  }
  shown.push_back(rec);
  return rec.answer;
}
ScriptedDialogs& TheDialogs() {
  return Expect<ScriptedDialogs>(ActiveBackends().dialogs, "the scripted dialogs");
}

// Each seed is logged and passed on, so unplanned values still follow the seed.
void PlannedRandom::Seed(int32_t seed) {
  seeds.push_back(seed);
  fallback_->Seed(seed);
}
int PlannedRandom::Int(int lo, int hi) {
  int v;
  // Int and Double share one queue, taken in call order. A planned value is truncated here, so 2.9
  // gives 2, and lo and hi do not bound it.
  if (!planned.empty()) {
    v = static_cast<int>(planned.front());
    planned.pop_front();
  } else {
    v = fallback_->Int(lo, hi);
  }
  // Logged only when record is set; the first field marks an Int call.
  if (record) calls.push_back({true, static_cast<double>(lo), static_cast<double>(hi), double(v)});
  return v;
}
double PlannedRandom::Double(double lo, double hi) {
  double v;
  if (!planned.empty()) {
    v = planned.front();
    planned.pop_front();
  } else {
    v = fallback_->Double(lo, hi);
  }
  if (record) calls.push_back({false, lo, hi, v});
  return v;
}
PlannedRandom& TheRandom() {
  return Expect<PlannedRandom>(ActiveBackends().random, "the planned random source");
}

// Only notes the title and size, and always reports success.
bool RecordingRenderer::Open(const std::string& t, int w, int h) {
  title = t;
  width = w;
  height = h;
  return true;
}
void RecordingRenderer::Clear(int r, int g, int b) {
  // Recorded with a default DrawState, so a Clear call's state says nothing about the current one.
  DrawCall c = Call(Prim::Clear, DrawState{});
  c.clearR = r;
  c.clearG = g;
  c.clearB = b;
  calls.push_back(std::move(c));
}
void RecordingRenderer::DrawRect(float x, float y, float w, float h, const DrawState& st) {
  DrawCall c = Call(Prim::Rect, st);
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  calls.push_back(std::move(c));
}
void RecordingRenderer::DrawPoints(const PlotPoint* points, size_t count, const DrawState& st) {
  DrawCall c = Call(Prim::Points, st);
  // Without recordPoints only the count is kept, in w: 500 plots give w = 500.
  if (recordPoints) {
    c.points.assign(points, points + count);
  } else {
    c.w = static_cast<float>(count);
  }
  calls.push_back(std::move(c));
}
void RecordingRenderer::DrawText(const std::string& utf8, float x, float y, const DrawState& st) {
  DrawCall c = Call(Prim::Text, st);
  c.text = utf8;
  c.x = x;
  c.y = y;
  calls.push_back(std::move(c));
}
void RecordingRenderer::DrawImage(const TImage& image, int frame, float x, float y,
                                  const DrawState& st) {
  DrawCall c = Call(Prim::Image, st);
  c.image = &image;
  c.imageId = image.data->id;
  c.frame = frame;
  c.x = x;
  c.y = y;
  // w and h are one cell's size, as set when the image was made.
  c.w = static_cast<float>(image.width);
  c.h = static_cast<float>(image.height);
  calls.push_back(std::move(c));
}
void RecordingRenderer::Present() {
  ++presents;
  if (frameStart_ > calls.size()) frameStart_ = 0;  // the test emptied calls itself
  if (!keepAll && frameStart_ == 0) {
    // The frame's calls move over whole: a copy would cost more than the frame.
    lastFrame.swap(calls);
    calls.clear();
    return;
  }
  // Only the calls after the last Present marker belong to this frame. With keepAll, 3 calls then
  // Present put a marker at index 3 and set frameStart_ to 4; 2 more calls make the next lastFrame
  // calls 4 and 5.
  lastFrame.assign(calls.begin() + static_cast<std::ptrdiff_t>(frameStart_), calls.end());
  if (keepAll) {
    calls.push_back(Call(Prim::Present, DrawState{}));
    frameStart_ = calls.size();
  } else {
    // Reached when keepAll was turned off after frames were kept: those frames are dropped and
    // counting starts over.
    calls.clear();
    frameStart_ = 0;
  }
}

// Gives null rather than aborting when the offscreen renderer is installed, so a test can check
// which renderer it has.
RecordingRenderer* TheRecorder() {
  return dynamic_cast<RecordingRenderer*>(ActiveBackends().renderer.get());
}

// Discards the gathered plots without drawing them.
void DropPlots() { core::S().plots.clear(); }

std::vector<uint32_t> ReadBackBuffer() {
  core::FlushPlots();  // what was plotted so far is part of the picture
  std::vector<uint32_t> out;
  if (Renderer* r = ActiveBackends().renderer.get()) {
    // A failed read gives an empty vector, the same as having no renderer.
    if (!r->ReadPixels(out)) out.clear();
  }
  return out;
}

std::vector<uint32_t> ReadPresentedFrame() {
  auto* r = dynamic_cast<OffscreenRenderer*>(ActiveBackends().renderer.get());
  // Only the offscreen renderer keeps a presented frame; with any other renderer the result is
  // empty.
  return r ? r->presented : std::vector<uint32_t>{};
}

// These abort through TheProcess unless Install put the recording process in.
bool TerminateCalled() { return TheProcess().terminated; }
int TerminateExitCode() { return TheProcess().exitCodeSeen; }
const std::vector<std::string>& FatalErrors() { return TheProcess().fatal; }

}  // namespace plat::headless
