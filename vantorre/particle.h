// The particle framework: the moving object, the particle, and what every
// particle kind shares (its list, counting, the per-layer walk).
#pragma once

#include <bit>
#include <cstdint>
#include <memory>

#include "colour.h"
#include "globals.h"
#include "platform/platform.h"

// A moving object.
class T_MOB {
 public:
  virtual ~T_MOB() = default;

  float X = 0;
  float Y = 0;
  float Speed = 0;         // pixels per update along w, times the kind's factor
  float Acceleration = 0;  // added to Speed by smoke; never set, so 0
  float Rotate = 0;        // drawn rotation (stars, shots, debris)
  float Rotate_Speed = 0;
  float w = 0;             // direction of flight: 0 up, 90 right, 180 down
  std::shared_ptr<TColour> colour;
};

// A particle. Only the six kinds are ever made.
class T_Partikel_Main : public T_MOB {
 public:
  int Frame = 0;
  float ScaleX = 0;
  float ScaleY = 0;
  int ZO = 0;       // layer: 0 below the ships, 1 above them
  uint8_t die = 0;  // 1: removed at the end of its current update

  // SinDeg(w) and CosDeg(w), worked out again only when w changes: flight
  // directions are set once, and the maths calls were much of a step.
  struct Heading {
    double sin, cos;
  };
  const Heading& HeadingOfW() {
    const uint32_t key = std::bit_cast<uint32_t>(w);
    if (!headingKnown_ || key != headingKey_) {
      heading_ = {SinDeg(w), CosDeg(w)};
      headingKey_ = key;
      headingKnown_ = true;
    }
    return heading_;
  }

  // Update of the six kinds for one layer, in drawing order.
  static int UpdateAll(int layer);
  // Clears smoke, shield flares, shots and texts of a layer (-1: both).
  static int DeleteAll(int layer);

 private:
  bool headingKnown_ = false;
  uint32_t headingKey_ = 0;  // the bits of w the heading was made for
  Heading heading_{};
};

// The common part of a particle kind K: construction joins K::list and is
// counted in ParticleCount, Del leaves it through the kept link (no search).
template <class K>
class ParticleOf : public T_Partikel_Main {
 public:
  void Del() {
    // A second Del, or one after the list was replaced, must not uncount.
    if (!link_ || link_->owner != K::list.get()) return;
    K::list->RemoveLink(link_);
    link_.reset();
    --ParticleCount;
  }

 protected:
  static std::shared_ptr<K> New() {
    std::shared_ptr<K> p(new K());
    p->ZO = CurZO;
    p->link_ = K::list->AddLast(p);
    ++ParticleCount;
    return p;
  }

 private:
  typename TList<K>::Link link_;
};

// The common pass of a kind's Update: every particle of the layer runs
// `step`; one whose die flag it set is removed right after, having been drawn.
template <class K, class Step>
void UpdateLayer(TList<K>& list, int layer, Step&& step) {
  for (auto e = list.ObjectEnumerator(); e.HasNext();) {
    K& p = *e.NextObject();  // the open walk keeps it alive through its Del
    if (p.ZO != layer) continue;
    step(p);
    if (p.die == 1) p.Del();
  }
}

// A kind's DeleteAll: Del on every particle of the layer, or all for -1.
template <class K>
void DeleteLayer(TList<K>& list, int layer) {
  for (auto e = list.ObjectEnumerator(); e.HasNext();) {
    K& p = *e.NextObject();
    if (layer == -1 || p.ZO == layer) p.Del();
  }
}
