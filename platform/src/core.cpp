#include <utility>

#include "core_state.h"
#include "platform/testing/image_data.h"
#include "platform/platform.h"

namespace plat {

namespace {
Backends& Active() {
  static Backends backends;
  return backends;
}
}  // namespace

namespace core {
void FlushPlots() {
  State& s = S();
  if (s.plots.empty()) return;
  if (Renderer* r = Active().renderer.get()) r->DrawPoints(s.plots.data(), s.plots.size(), s.draw);
  s.plots.clear();
}

void SetAfterFlipHook(std::function<void(int64_t)> hook) { S().afterFlip = std::move(hook); }
int64_t FlipCount() { return S().flips; }
}  // namespace core

void InstallBackends(Backends backends) {
  // The old renderer goes first: image textures it made must not outlive it.
  Active() = Backends{};
  Active() = std::move(backends);
  if (!Active().random) Active().random = MakeDefaultRandom();
  core::S() = core::State{};
  ResetImageState();
}

Backends& ActiveBackends() { return Active(); }

}  // namespace plat

using plat::core::S;

namespace {
constexpr uint32_t kSlots[3] = {16, 17, 17};

plat::Renderer* R() { return plat::ActiveBackends().renderer.get(); }

// A primitive other than a plot: the plots gathered so far go first.
plat::Renderer* RendererForPrimitive() {
  plat::core::FlushPlots();
  return R();
}

// Waits for the frame's slot; a late frame restarts the pacing from now.
void WaitForSlot(plat::Clock& clock) {
  plat::core::Pacing& p = S().pacing;
  uint32_t now = clock.Now();
  if (!p.started) {
    p = {true, now, 0};
    return;
  }
  const uint32_t slot = kSlots[p.slot];
  // Unsigned differences keep this right across the clock's 2^32 wrap; a
  // clock that went backwards looks far late and restarts the pacing.
  if (now - p.last > slot) {
    p.last = now;
    p.slot = 0;
    return;
  }
  // A clock whose Sleep never advances would hang us: give up after a while.
  for (int tries = 0; now - p.last < slot && tries < 1000; ++tries) {
    clock.Sleep(slot - (now - p.last));
    now = clock.Now();
  }
  p.last += slot;
  p.slot = (p.slot + 1) % 3;
}
}  // namespace

void SetApplicationTitle(const std::string& title) {
  S().title = title;
  if (S().windowOpen && R()) R()->SetTitle(title);
}
const std::string& ApplicationTitle() { return S().title; }

int OpenGraphicsWindow(int width, int height, int, int, int) {
  plat::Renderer* r = R();
  if (!r || width <= 0 || height <= 0 || !r->Open(S().title, width, height)) {
    plat::FatalError("Cannot open the graphics window (" + std::to_string(width) + "x" +
                     std::to_string(height) + ")");
    return 0;
  }
  S().windowOpen = true;
  // Pacing counts from the window's opening, so the first Flip waits a slot.
  if (plat::Clock* c = plat::ActiveBackends().clock.get()) S().pacing = {true, c->Now(), 0};
  return 1;
}

int CurrentGraphicsWidth() { return R() ? R()->Width() : 0; }
int CurrentGraphicsHeight() { return R() ? R()->Height() : 0; }

void Flip(int) {
  plat::Backends& b = plat::ActiveBackends();
  plat::core::FlushPlots();
  if (b.clock) WaitForSlot(*b.clock);
  if (b.renderer) b.renderer->Present();
  const int64_t index = ++S().flips;
  if (b.events) b.events->Pump();
  if (S().afterFlip) S().afterFlip(index);
}

void Cls() {
  if (plat::Renderer* r = RendererForPrimitive()) r->Clear(S().clsR, S().clsG, S().clsB);
}

void SetClsColor(int r, int g, int b) {
  S().clsR = r;
  S().clsG = g;
  S().clsB = b;
}

void SetColor(int r, int g, int b) {
  plat::core::State& s = S();
  s.draw.r = r;
  s.draw.g = g;
  s.draw.b = b;
}
void GetCurrentColor(int& r, int& g, int& b) {
  r = S().draw.r;
  g = S().draw.g;
  b = S().draw.b;
}
void SetAlpha(float alpha) { S().draw.alpha = alpha; }
float GetCurrentAlpha() { return S().draw.alpha; }

void SetBlend(int mode) {
  // The gathered plots are drawn in the mode they were plotted in.
  if (mode != S().draw.blend) plat::core::FlushPlots();
  S().draw.blend = mode;
}
int GetBlend() { return S().draw.blend; }
void SetDrawRotation(float degrees) { S().draw.rotation = degrees; }
float GetDrawRotation() { return S().draw.rotation; }
void SetDrawScale(float sx, float sy) {
  S().draw.scaleX = sx;
  S().draw.scaleY = sy;
}
void GetDrawScale(float& sx, float& sy) {
  sx = S().draw.scaleX;
  sy = S().draw.scaleY;
}

void DrawImageAt(const std::shared_ptr<TImage>& image, float x, float y, int frame) {
  // A missing image or a frame it does not have draws nothing.
  if (!image || !image->data || frame < 0 || frame >= image->frameCount) return;
  if (plat::Renderer* r = RendererForPrimitive()) r->DrawImage(*image, frame, x, y, S().draw);
}

void DrawRect(float x, float y, float width, float height) {
  if (plat::Renderer* r = RendererForPrimitive()) r->DrawRect(x, y, width, height, S().draw);
}

// Gathered for the next flush, in the drawing state of the moment: the
// colour and alpha clamped, the blend mode that of the whole gathering.
void Plot(float x, float y) {
  plat::core::State& s = S();
  const plat::DrawState& d = s.draw;
  using plat::core::ClampColour;
  s.plots.push_back({TruncToInt(x), TruncToInt(y), ClampColour(d.r), ClampColour(d.g),
                     ClampColour(d.b),
                     static_cast<uint8_t>(plat::core::ClampAlpha(d.alpha) * 255.0 + 0.5)});
}

void DrawTextAt(const std::string& text, float x, float y) {
  if (text.empty()) return;
  if (plat::Renderer* r = RendererForPrimitive()) r->DrawText(text, x, y, S().draw);
}
