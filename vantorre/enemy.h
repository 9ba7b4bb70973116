// Enemy ships: waves under the ship limit, curved paths through random
// control points, firing downwards, exhaust puffs.
#pragma once

#include <array>
#include <memory>

#include "ntimer.h"
#include "ship.h"

class TEnemy : public TShip {
 public:
  using Vec3 = std::array<float, 3>;

  std::shared_ptr<TNTimer> FireTimer;
  Vec3 CP1{};  // oldest control point
  Vec3 CP2{};  // control point of the current curve
  Vec3 CP3{};  // newest control point
  Vec3 WP1{};  // start of the current curve: midpoint of CP1 and CP2
  Vec3 WP2{};  // end of the current curve: midpoint of CP2 and CP3
  Vec3 VecWP1toCP2{};
  Vec3 VecCP2toWP2{};
  float percentonPath = 0;  // progress along the current curve, 0 to 100
  float Speed = 0;          // percent of a curve per frame

  void Draw() override;

  static void Create();
  // One game frame: perhaps a wave, then every enemy moves, fires, is drawn
  // and explodes once its hull is gone.
  static void Update();
  // Removes every ship but the player, silently.
  static void DeleteAll();

  static std::shared_ptr<TNTimer> SpawnTimer;  // 10000 ms between waves

  static void ResetClass();

 private:
  friend class TShip;
  TEnemy() = default;
  // One step along the path: set-up, position, progress, control-point shift.
  void Fly();
};
