// The star field: stars fall at their own speed times their size, turn
// slowly and leave below the window; a new one comes every 750 ms.
#pragma once

#include <memory>

#include "ntimer.h"
#include "particle.h"

class T_Partikel_Star : public ParticleOf<T_Partikel_Star> {
 public:
  static std::shared_ptr<T_Partikel_Star> Create(int x, int y, float speed, float rotationSpeed);
  static int Update(int layer);
  // The 26 stars of the first screen.
  static int CreateFirnament();
  // Once per frame: CurGradient and CurZO back to 0, perhaps a new star.
  static int Firnament();

  static std::shared_ptr<TList<T_Partikel_Star>> list;
  static std::shared_ptr<TImage> img;  // "Data\Bilder\Stars4x128.png"
  static std::shared_ptr<TNTimer> timer;  // 750 ms between new stars

  static void ResetClass();

 private:
  friend class ParticleOf<T_Partikel_Star>;
  T_Partikel_Star() = default;
};
