// Smoke, trail and exhaust puffs: fly straight at the direction and scale
// in force at creation, fade, and vanish when spent or off the window.
#pragma once

#include <memory>

#include "particle.h"

class T_Partikel_Schweif : public ParticleOf<T_Partikel_Schweif> {
 public:
  static int DeleteAll(int layer);
  // Direction, scale, colour and alpha from the drawing state; layer and
  // gradient from CurZO and CurGradient.
  static std::shared_ptr<T_Partikel_Schweif> Create(int x, int y, float speed);
  static int Update(int layer);

  static std::shared_ptr<TList<T_Partikel_Schweif>> list;
  static std::shared_ptr<TImage> img;  // "Data\Bilder\Schweif4x128.png"

  static void ResetClass();

 private:
  friend class ParticleOf<T_Partikel_Schweif>;
  T_Partikel_Schweif() = default;
};
