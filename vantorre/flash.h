// Full-screen flashes: after one waiting update, the whole window in one
// colour, fading by `strange` thousandths of alpha per update.
#pragma once

#include <memory>

#include "ntimer.h"
#include "particle.h"

class T_Partikel_Flash : public ParticleOf<T_Partikel_Flash> {
 public:
  std::shared_ptr<TNTimer> timer;  // the delay; dropped once found due
  int strange = 0;                 // fade per update, thousandths of alpha

  static int Create(int delay, int strange);
  static int Update(int layer);

  static std::shared_ptr<TList<T_Partikel_Flash>> list;

  static void ResetClass();

 private:
  friend class ParticleOf<T_Partikel_Flash>;
  T_Partikel_Flash() = default;
};
