// Shield flares: the picture of a ship's shield that lights up over the ship
// when a shot hits a raised shield, follows the ship and fades out.
#pragma once

#include <memory>

#include "particle.h"
#include "platform/platform.h"

class TShip;

class T_Partikel_Shield : public ParticleOf<T_Partikel_Shield> {
 public:
  // The flare keeps its ship alive, also after the ship left TShip::list.
  std::shared_ptr<TShip> Parent;

  static int DeleteAll(int layer);
  static int Create(const std::shared_ptr<TShip>& parent, int frame);
  static int Update(int layer);

  static std::shared_ptr<TList<T_Partikel_Shield>> list;
  // "Data\Bilder\Schilde4x256.png": frame 0 full shield ... 3 nearly gone.
  static std::shared_ptr<TImage> img;

  static void ResetClass();

 private:
  friend class ParticleOf<T_Partikel_Shield>;
  T_Partikel_Shield() = default;
};
