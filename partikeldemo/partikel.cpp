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

// Every frame steers and plots all particles on several threads, in blocks:
// small enough that a thread the machine keeps waiting holds up little, large
// enough that claiming one costs nothing beside its work (under 15 ns a
// particle near the target, several times that far from it).
constexpr size_t kBlock = 2048;
constexpr size_t kMinForThreads = 16384;

struct Direction {
  float winkel;
  double sin, cos;
};

Direction ComputeDirection(int dx, int dy) {
  Direction d;
  d.winkel = static_cast<float>(ATan2Deg(dx, dy));
  d.sin = SinDeg(d.winkel);
  d.cos = CosDeg(d.winkel);
  return d;
}

const std::array<Direction, kSide * kSide>& NearDirections() {
  static const auto table = [] {
    std::array<Direction, kSide * kSide> t{};
    for (int dy = -kNear; dy <= kNear; ++dy)
      for (int dx = -kNear; dx <= kNear; ++dx)
        t[(dy + kNear) * kSide + (dx + kNear)] = ComputeDirection(dx, dy);
    return t;
  }();
  return table;
}

bool IsNear(int dx, int dy) { return dx >= -kNear && dx <= kNear && dy >= -kNear && dy <= kNear; }

Direction DirectionTo(int dx, int dy) {
  if (IsNear(dx, dy)) return NearDirections()[(dy + kNear) * kSide + (dx + kNear)];
  return ComputeDirection(dx, dy);
}

// Steers items[begin, end) and sets each one's plot in its slot of the run:
// particle k is the k-th plot of the frame, whichever thread steers it.
void SteerRange(const std::vector<partikel*>& items, size_t begin, size_t end,
                const plat::PlotRun& plots) {
  partikel* const* const at = items.data();
  for (size_t k = begin; k < end; ++k) {
    partikel& p = *at[k];
    SteerParticle(p);
    plots.Put(k, p.x, p.y);  // as Plot(float(p.x), float(p.y))
  }
}

// The frame's hot loop walks the elements through this array, so it does no
// reference counting. It is made again after any change of the list: an
// element removed from it may be gone, and one added must be steered.
struct Snapshot {
  std::shared_ptr<TList<partikel>> list;  // held, so its address is not reused
  uint64_t changes = 0;
  std::vector<partikel*> items;

  bool Matches(const std::shared_ptr<TList<partikel>>& l) const {
    return l == list && (!l || l->Changes() == changes);
  }
};

const std::vector<partikel*>& Particles() {
  static Snapshot snap;
  if (!snap.Matches(ParticleList)) {
    snap.items.clear();
    snap.list = ParticleList;
    snap.changes = snap.list ? snap.list->Changes() : 0;
    if (snap.list)
      for (auto e = snap.list->ObjectEnumerator(); e.HasNext();)
        snap.items.push_back(e.NextObject().get());
  }
  return snap.items;
}

}  // namespace

void SteerParticle(partikel& p) {
  const Direction d = DirectionTo(p.zx - p.x, p.zy - p.y);
  p.winkel = d.winkel;
  // Formed in double from the int position and the float speed, then cut
  // toward zero: a step up or left therefore grows to the next whole pixel.
  p.x = TruncToInt(p.x + d.sin * static_cast<double>(p.speed));
  p.y = TruncToInt(p.y + d.cos * static_cast<double>(p.speed));
}

void UpdateParticles() {
  const std::vector<partikel*>& items = Particles();
  if (items.empty()) return;
  // Every particle steered and plotted in list order, as ever: each step
  // depends only on its own particle, and its plot goes to its own slot, so
  // splitting the work changes no result. One colour for the whole run is
  // what setting it before every plot came to.
  SetColor(ColR, ColG, ColB);
  const plat::PlotRun plots(items.size());
  ForEachBlock(items.size(), kBlock, kMinForThreads,
               [&](size_t begin, size_t end) { SteerRange(items, begin, end, plots); });
  Part = ParticleList->Last();
}
