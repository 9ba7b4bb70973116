#include "particle.h"

#include "flash.h"
#include "schweif.h"
#include "shield.h"
#include "shot.h"
#include "star.h"
#include "text.h"

// Within a layer a later kind is drawn over an earlier one.
int T_Partikel_Main::UpdateAll(int layer) {
  T_Partikel_Schweif::Update(layer);
  T_Partikel_Star::Update(layer);
  T_Partikel_Shield::Update(layer);
  T_Shot::Update(layer);
  T_Partikel_Text::Update(layer);
  T_Partikel_Flash::Update(layer);
  return 0;
}

// Stars and flashes are never cleared: they end by themselves.
int T_Partikel_Main::DeleteAll(int layer) {
  T_Partikel_Schweif::DeleteAll(layer);
  T_Partikel_Shield::DeleteAll(layer);
  T_Shot::DeleteAll(layer);
  T_Partikel_Text::DeleteAll(layer);
  return 0;
}
