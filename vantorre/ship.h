// The common base of the player's ship and the enemies: what every ship has,
// the one list of live ships, drawing and the explosion of an enemy.
#pragma once

#include <memory>
#include <vector>

#include "colour.h"
#include "platform/platform.h"

class TShip {
 public:
  virtual ~TShip() = default;
  TShip(const TShip&) = delete;
  TShip& operator=(const TShip&) = delete;

  float X = 0;
  float Y = 0;
  float Size = 0;
  float w = 0;
  int HP = 0;
  int HP_Max = 0;
  int Shield = 0;
  int Shield_Max = 0;
  int Frame = 0;
  std::shared_ptr<TColour> Colour;
  int Fraktion = 0;
  std::vector<float> ThrusterPoints;  // x, y pairs from the centre
  std::vector<float> WeaponPoints;    // x, y pairs from the centre

  // Leaves TShip::list; nothing else (no effect, no score).
  virtual void Del();
  virtual void Draw();
  // An enemy's explosion: points, text, flash, smoke, debris, then Del.
  // Does nothing for the player.
  virtual void Destroy();

  // Every live ship, the player included, in order of creation.
  static std::shared_ptr<TList<TShip>> list;
  // "Data\Bilder\Ships4x256.png": cell 0 the player, 1 to 3 the enemy types.
  static std::shared_ptr<TImage> img;

  // Fresh, empty class-level state (start-up; tests).
  static void ResetClass();

 protected:
  TShip() = default;

  // Construction as the game means it: make the ship and append it to list.
  template <class T>
  static std::shared_ptr<T> New() {
    std::shared_ptr<T> ship(new T());
    ship->link_ = list->AddLast(ship);
    return ship;
  }

 private:
  TList<TShip>::Link link_;  // kept so Del needs no search
};
