// Shots of both sides and the debris of explosions: they fly, hit ships of
// another side pixel-exactly, and take shield and hull points.
#pragma once

#include <memory>

#include "particle.h"
#include "platform/platform.h"

class T_Shot : public ParticleOf<T_Shot> {
 public:
  int DMG = 0;         // from the shield while it is up, else from the hull
  int Direct_DMG = 0;  // always from the hull
  std::shared_ptr<TImage> Image;
  int Fraktion = 0;    // 0 debris, 1 player, 2 enemies

  static int DeleteAll(int layer);
  // The caller sets rotation (the flight direction), colour, alpha, scale,
  // CurZO and CurGradient first.
  static int Create(int x, int y, float speed, int typ, int fraktion);
  // count + 1 pieces at one point, each in its own random direction.
  static int CreateDebris(int x, int y, float speed, int count);
  static int Update(int layer);

  static std::shared_ptr<TList<T_Shot>> list;
  static std::shared_ptr<TImage> img;        // "Data\Bilder\Shots4x128.png", cell = type
  static std::shared_ptr<TImage> imgDebris;  // "Data\Bilder\Debris16x64.png"

  static void ResetClass();

 private:
  friend class ParticleOf<T_Shot>;
  T_Shot() = default;
};
