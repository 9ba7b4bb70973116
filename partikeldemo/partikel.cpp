#include "partikel.h"

#include <array>

#include "demo.h"
#include "platform/platform.h"

std::shared_ptr<TList<partikel>> ParticleList;
std::shared_ptr<partikel> Part;

namespace {

struct Direction {
  float winkel;
  double sin, cos;
};

Direction DirectionOf(int dx, int dy) {
  const float winkel = static_cast<float>(ATan2Deg(dx, dy));
  return {winkel, SinDeg(winkel), CosDeg(winkel)};
}

// A particle that has arrived swings within a few pixels of its target, so a
// settled frame asks for the same few directions 120,000 times: looked up,
// they cost a settled frame a fraction of the maths, with the very same values.
constexpr int kNear = 15;
constexpr int kSide = 2 * kNear + 1;

Direction NearOrComputed(int dx, int dy) {
  static const std::array<Direction, kSide * kSide> near = [] {
    std::array<Direction, kSide * kSide> t{};
    for (int y = -kNear; y <= kNear; ++y)
      for (int x = -kNear; x <= kNear; ++x) t[(y + kNear) * kSide + x + kNear] = DirectionOf(x, y);
    return t;
  }();
  if (dx < -kNear || dx > kNear || dy < -kNear || dy > kNear) return DirectionOf(dx, dy);
  return near[(dy + kNear) * kSide + dx + kNear];
}

}  // namespace

void SteerParticle(partikel& p) {
  const Direction d = NearOrComputed(p.zx - p.x, p.zy - p.y);
  p.winkel = d.winkel;
  // Formed in double from the int position and the float angle and speed,
  // then cut toward zero: a step up or left therefore grows to the next whole pixel.
  p.x = TruncToInt(p.x + d.sin * p.speed);
  p.y = TruncToInt(p.y + d.cos * p.speed);
}

void UpdateParticles() {
  for (auto e = ParticleList->ObjectEnumerator(); e.HasNext();) {
    Part = e.NextObject();
    SetColor(ColR, ColG, ColB);
    SteerParticle(*Part);
    Plot(static_cast<float>(Part->x), static_cast<float>(Part->y));
  }
}
