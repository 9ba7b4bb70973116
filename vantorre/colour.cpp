#include "colour.h"

#include "globals.h"
#include "platform/platform.h"

namespace {

// One phase of a run: the step on each channel, then a strict test of one
// channel after the step, and the phase that follows when it holds.
struct Phase {
  int dr, dg, db;
  char channel;  // 'r', 'g' or 'b'
  bool below;    // test channel < limit, else channel > limit
  int limit;
  int next;
};

// A preset: its start colour and the phases of its run, from phase 0 on.
struct Preset {
  int r, g, b;
  int phases;
  Phase phase[4];
};

constexpr Preset kPresets[5] = {
    {255, 255, 0, 3,
     {{0, -5, 0, 'g', true, 20, 1}, {-5, 0, 5, 'r', true, 20, 2}, {0, 0, -5, 'b', true, 15, -1}}},
    {10, 10, 30, 3,
     {{0, 0, 5, 'b', false, 245, 1}, {5, 0, -5, 'r', false, 245, 2},
      {0, 5, 0, 'g', false, 245, -1}}},
    {255, 0, 255, 2, {{-3, 0, 0, 'r', true, 20, 1}, {0, 3, -5, 'b', true, 130, -1}}},
    {125, 255, 0, 4,
     {{0, 0, 4, 'b', false, 125, 1}, {-5, 0, 0, 'r', true, 15, 2}, {0, -4, 0, 'g', true, 60, 3},
      {2, 0, 0, 'r', false, 205, -1}}},
    {255, 128, 0, 2, {{-4, -3, 0, 'r', true, 128, 1}, {4, 0, 0, 'r', false, 250, -1}}},
};

}  // namespace

int TColour::USE() {
  SetColor(r, g, b);
  SetAlpha(a);
  return 0;
}

int TColour::SetGradient(int typ) {
  if (typ >= 1 && typ <= 5) {
    r = kPresets[typ - 1].r;
    g = kPresets[typ - 1].g;
    b = kPresets[typ - 1].b;
  }
  Gradient_Typ = typ;
  return 0;
}

int TColour::StepGradient() {
  const Preset& preset = kPresets[Gradient_Typ - 1];
  if (Gradient >= preset.phases) return 0;
  const Phase& p = preset.phase[Gradient];
  r += p.dr;
  g += p.dg;
  b += p.db;
  const int v = p.channel == 'r' ? r : p.channel == 'g' ? g : b;
  if (p.below ? v < p.limit : v > p.limit) Gradient = p.next;
  return 0;
}

std::shared_ptr<TColour> TColour::Create() {
  auto c = std::make_shared<TColour>();
  if (CurGradient != 0) {
    c->SetGradient(CurGradient);
  } else {
    GetCurrentColor(c->r, c->g, c->b);
  }
  c->a = GetCurrentAlpha();
  return c;
}
