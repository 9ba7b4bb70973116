// What the shooter's tests and benchmarks share: the scripted player of the
// replays, and the count that ParticleCount must always equal.
#pragma once

#include "flash.h"
#include "globals.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "schweif.h"
#include "shield.h"
#include "shot.h"
#include "star.h"
#include "text.h"

namespace testsupport {

// Holds Left for `sweep` frames, then Right as long, and so on.
inline void SweepKeys(int frame, int sweep) {
  const bool left = (frame / sweep) % 2 == 0;
  plat::headless::ReleaseKey(left ? vk::Right : vk::Left);
  plat::headless::PressKey(left ? vk::Left : vk::Right);
}

// Keys before frame `frame`: Space whenever the menu shows (a new game each
// time the last one ended), automatic fire from the second frame, sweeps of 90.
inline void ShooterReplayKeys(int frame) {
  if (GameState == 0) plat::headless::TapKey(vk::Space);
  if (frame == 1) plat::headless::TapKey(vk::Return);
  SweepKeys(frame, 90);
}

// The live particles of all six kinds.
inline int SumOfParticleLists() {
  return T_Partikel_Schweif::list->Count() + T_Partikel_Star::list->Count() +
         T_Partikel_Shield::list->Count() + T_Shot::list->Count() +
         T_Partikel_Text::list->Count() + T_Partikel_Flash::list->Count();
}

}  // namespace testsupport
