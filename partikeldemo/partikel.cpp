#include "partikel.h"

#include <array>
#include <cstdint>

#include "chunks.h"
#include "demo.h"
#include "platform/platform.h"
#include "platform/plot_run.h"

std::shared_ptr<TList<partikel>> ParticleList;
std::shared_ptr<partikel> Part;

namespace {

// Once a particle has arrived it swings within a few pixels of its target, so
// nearly every frame asks for the same few directions. They are remembered
// here, computed by the very same calls, so the results stay bit-identical.
constexpr int kNear = 15;
constexpr int kSide = 2 * kNear + 1;

// Every frame steers and plots all particles on several threads, in pieces
// of about kPiece particles: small enough that a thread the machine keeps
// waiting holds up little, large enough that claiming one costs nothing
// beside its work. A piece ends where the targets cross into another strip of
// kStrip columns (a scan goes column by column), so two threads seldom write
// pixels of one cache line: sharing lines cost several times the work.
constexpr size_t kPiece = 4096;
constexpr int kStrip = 16;  // 32-bit pixels in a 64-byte line
constexpr size_t kMinForThreads = 16384;

struct Direction {
  double sin, cos;
  float winkel;
};
using NearTable = std::array<Direction, kSide * kSide>;

// Far from the target only during the burst: kept out of the hot loop.
[[gnu::noinline]] Direction ComputeDirection(int dx, int dy) {
  Direction d;
  d.winkel = static_cast<float>(ATan2Deg(dx, dy));
  d.sin = SinDeg(d.winkel);
  d.cos = CosDeg(d.winkel);
  return d;
}

const NearTable& NearDirections() {
  static const auto table = [] {
    NearTable t{};
    for (int dy = -kNear; dy <= kNear; ++dy)
      for (int dx = -kNear; dx <= kNear; ++dx)
        t[(dy + kNear) * kSide + (dx + kNear)] = ComputeDirection(dx, dy);
    return t;
  }();
  return table;
}

[[gnu::always_inline]] inline void Steer(partikel& p, const NearTable& near) {
  const int dx = p.zx - p.x, dy = p.zy - p.y;
  Direction far;
  const Direction* d;
  if (static_cast<unsigned>(dx + kNear) < unsigned(kSide) &&
      static_cast<unsigned>(dy + kNear) < unsigned(kSide)) {
    d = &near[(dy + kNear) * kSide + (dx + kNear)];
  } else {
    far = ComputeDirection(dx, dy);
    d = &far;
  }
  p.winkel = d->winkel;
  // Formed in double from the int position and the float speed, then cut
  // toward zero: a step up or left therefore grows to the next whole pixel.
  const double speed = p.speed;
  p.x = TruncToInt(p.x + d->sin * speed);
  p.y = TruncToInt(p.y + d->cos * speed);
}

// Steers particles [begin, end) and sets each one's plot in its slot of the
// run: particle k is the k-th plot of the frame, whichever thread steers it.
template <class At>
void SteerRange(At at, size_t begin, size_t end, const plat::PlotRun& plots) {
  const NearTable& near = NearDirections();
  for (size_t k = begin; k < end; ++k) {
    partikel& p = at(k);
    Steer(p, near);
    plots.Put(k, p.x, p.y);  // as Plot(float(p.x), float(p.y))
  }
}

// The frame's hot loop walks the elements through this array, made again
// every frame so that it holds exactly what the list holds.
struct Snapshot {
  std::vector<partikel*> items;
  // Set when items[k] is block + k for every k (a scan's particles in list
  // order): then the walk reads the particles alone, front to back.
  partikel* block = nullptr;
  std::vector<size_t> cuts;  // piece i is [cuts[i], cuts[i + 1])
};

const Snapshot& Particles() {
  static Snapshot snap;
  snap.items.clear();
  if (ParticleList)
    for (auto e = ParticleList->ObjectEnumerator(); e.HasNext();)
      snap.items.push_back(e.NextObject().get());
  snap.block = snap.items.empty() ? nullptr : snap.items.front();
  for (size_t k = 0; k < snap.items.size() && snap.block; ++k)
    if (snap.items[k] != snap.block + k) snap.block = nullptr;
  snap.cuts.assign(1, 0);
  for (size_t k = 1; k < snap.items.size(); ++k) {
    const size_t length = k - snap.cuts.back();
    const bool newStrip = snap.items[k]->zx / kStrip != snap.items[k - 1]->zx / kStrip;
    if ((length >= kPiece && newStrip) || length >= 2 * kPiece) snap.cuts.push_back(k);
  }
  snap.cuts.push_back(snap.items.size());
  return snap;
}

}  // namespace

void SteerParticle(partikel& p) { Steer(p, NearDirections()); }

void UpdateParticles() {
  const Snapshot& snap = Particles();
  const std::vector<partikel*>& items = snap.items;
  if (items.empty()) return;
  // Every particle steered and plotted in list order, as ever: each step
  // depends only on its own particle, and its plot goes to its own slot, so
  // splitting the work changes no result. One colour for the whole run is
  // what setting it before every plot came to.
  SetColor(ColR, ColG, ColB);
  const plat::PlotRun plots(items.size());
  // Counted in pieces, one to a block; a field too small for threads is one
  // block on this thread.
  const size_t pieces = snap.cuts.size() - 1;
  ForEachBlock(pieces, 1, items.size() < kMinForThreads ? pieces + 1 : 0,
               [&](size_t first, size_t last) {
                 const size_t begin = snap.cuts[first], end = snap.cuts[last];
                 if (partikel* const block = snap.block)
                   SteerRange([block](size_t k) -> partikel& { return block[k]; }, begin, end,
                              plots);
                 else
                   SteerRange([at = items.data()](size_t k) -> partikel& { return *at[k]; },
                              begin, end, plots);
               });
  Part = ParticleList->Last();
}
