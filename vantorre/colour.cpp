#include "colour.h"

#include "globals.h"
#include "platform/platform.h"

namespace {

struct Rgb {
  int r, g, b;
};

// Start colours of presets 1-5.
constexpr Rgb kStart[5] = {
    {255, 255, 0}, {10, 10, 30}, {255, 0, 255}, {125, 255, 0}, {255, 128, 0}};

// One phase of a run: the step on each channel, then a strict test of one
// channel after the step, and the phase that follows when it holds.
struct Phase {
  int preset, phase;
  int dr, dg, db;
  char channel;  // 'r', 'g' or 'b'
  bool below;    // test channel < limit, else channel > limit
  int limit;
  int next;
};

constexpr Phase kPhases[] = {
    {1, 0, 0, -5, 0, 'g', true, 20, 1},    {1, 1, -5, 0, 5, 'r', true, 20, 2},
    {1, 2, 0, 0, -5, 'b', true, 15, -1},   {2, 0, 0, 0, 5, 'b', false, 245, 1},
    {2, 1, 5, 0, -5, 'r', false, 245, 2},  {2, 2, 0, 5, 0, 'g', false, 245, -1},
    {3, 0, -3, 0, 0, 'r', true, 20, 1},    {3, 1, 0, 3, -5, 'b', true, 130, -1},
    {4, 0, 0, 0, 4, 'b', false, 125, 1},   {4, 1, -5, 0, 0, 'r', true, 15, 2},
    {4, 2, 0, -4, 0, 'g', true, 60, 3},    {4, 3, 2, 0, 0, 'r', false, 205, -1},
    {5, 0, -4, -3, 0, 'r', true, 128, 1},  {5, 1, 4, 0, 0, 'r', false, 250, -1},
};

}  // namespace

int TColour::USE() {
  SetColor(r, g, b);
  SetAlpha(a);
  return 0;
}

int TColour::SetGradient(int typ) {
  if (typ >= 1 && typ <= 5) {
    r = kStart[typ - 1].r;
    g = kStart[typ - 1].g;
    b = kStart[typ - 1].b;
  }
  Gradient_Typ = typ;
  return 0;
}

int TColour::AplyGradient() {
  for (const Phase& p : kPhases) {
    if (p.preset != Gradient_Typ || p.phase != Gradient) continue;
    r += p.dr;
    g += p.dg;
    b += p.db;
    const int v = p.channel == 'r' ? r : p.channel == 'g' ? g : b;
    if (p.below ? v < p.limit : v > p.limit) Gradient = p.next;
    return 0;  // one step a call: a new phase steps first at the next
  }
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
