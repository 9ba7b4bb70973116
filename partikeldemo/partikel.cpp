#include "partikel.h"

#include "demo.h"
#include "platform/platform.h"

std::shared_ptr<TList<partikel>> ParticleList;
std::shared_ptr<partikel> Part;

void SteerParticle(partikel& p) {
  p.winkel = static_cast<float>(ATan2Deg(p.zx - p.x, p.zy - p.y));
  // Formed in double from the int position and the float angle and speed,
  // then cut toward zero: a step up or left therefore grows to the next whole pixel.
  p.x = TruncToInt(p.x + SinDeg(p.winkel) * p.speed);
  p.y = TruncToInt(p.y + CosDeg(p.winkel) * p.speed);
}

void UpdateParticles() {
  for (auto e = ParticleList->ObjectEnumerator(); e.HasNext();) {
    Part = e.NextObject();
    SetColor(ColR, ColG, ColB);
    SteerParticle(*Part);
    Plot(static_cast<float>(Part->x), static_cast<float>(Part->y));
  }
}
