// The player's ship: keys, both guns, exhausts, hull and shield bars, death.
#pragma once

#include <memory>

#include "ntimer.h"
#include "ship.h"

class TPlayer : public TShip {
 public:
  void Draw() override;
  // One game frame: movement, guns, then drawing or death.
  virtual void Update();
  // Prepares a new game: enemies gone, wave timer restarted, Score 0.
  virtual void Reset();

  // Made once at start-up; already in TShip::list and reset.
  static std::shared_ptr<TPlayer> Create();

  static std::shared_ptr<TNTimer> FireTimerMain;  // 250 ms
  static std::shared_ptr<TNTimer> FireTimerSide;  // 500 ms

  static void ResetClass();

 private:
  friend class TShip;
  TPlayer() = default;
};
