// A busy game, the same on every run: fixed seed, Space to start, automatic
// fire, full enemy waves placed on screen and one of them blown up every few
// frames, so several explosions burn at once and thousands of particles live.
#pragma once

#include "enemy.h"
#include "globals.h"
#include "platform/platform.h"
#include "player.h"
#include "ship.h"

namespace busy {

constexpr int kEnemies = 12;      // ships besides the player
constexpr int kExplodeEvery = 3;  // frames between explosions
constexpr int kMinParticles = 5000;

// Keeps the scene busy and the game running: the player never dies, the
// ship list stays full of enemies on screen, and every few frames one of
// them loses its hull.
inline void Stoke(int frame, bool explode = true) {
  Player->HP = Player->HP_Max;
  while (explode && TShip::list->Count() < kEnemies + 1) {
    TEnemy::Create();
    auto enemy = std::static_pointer_cast<TEnemy>(TShip::list->Last());
    const float x = static_cast<float>(RandomInt(100, 500));
    const float y = static_cast<float>(RandomInt(100, 400));
    enemy->CP1 = enemy->CP2 = enemy->CP3 = {x, y, 0};
  }
  if (!explode || frame % kExplodeEvery != 0) return;
  for (const auto& ship : *TShip::list) {
    if (ship->Fraktion != 1 && ship->Y > 100) {
      ship->HP = 0;
      break;
    }
  }
}

}  // namespace busy
