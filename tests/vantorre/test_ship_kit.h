// The world of the ship, shot and flare tests: the game's start-up with
// nothing on screen, small solid strips so hits can be placed by hand, and
// helpers to place enemies and to read the random numbers asked for.
#pragma once

#include <memory>
#include <vector>

#include "fixture.h"

namespace shipkit {

namespace hl = plat::headless;

class ShipWorld : public vtest::VantorreTest {
 protected:
  void SetUp() override {
    VantorreTest::SetUp();
    StartUpEmpty();
    // Ships 64 px, shots and debris 8 px, all texels solid.
    TShip::img = vtest::MakeStrip(64, 4);
    T_Partikel_Shield::img = vtest::MakeStrip(64, 4);
    T_Shot::img = vtest::MakeStrip(8, 4);
    T_Shot::imgDebris = vtest::MakeStrip(8, 16);
    SetFrameTime(1000000);
    Random().calls.clear();
    Rec().calls.clear();
  }

  static hl::PlannedRandom& Random() { return hl::TheRandom(); }

  // Values the next random calls give, after those already planned.
  static void Plan(std::initializer_list<double> values) {
    Random().planned.insert(Random().planned.end(), values);
  }

  // An enemy of type `frame` and Size 0.2 * sizeFactor at (x, y), made by
  // TEnemy::Create with planned random numbers (x0 300, speed 1, fire
  // interval 2000 ms).
  static std::shared_ptr<TEnemy> AddEnemy(int frame, int sizeFactor, float x = 300,
                                          float y = 200) {
    Random().planned.insert(Random().planned.begin(),
                            {300.0, 1.0, 2000.0, double(frame), double(sizeFactor)});
    TEnemy::Create();
    auto e = std::dynamic_pointer_cast<TEnemy>(TShip::list->Last());
    e->X = x;
    e->Y = y;
    return e;
  }

  static std::vector<hl::DrawCall> ImageDraws(const std::shared_ptr<TImage>& img) {
    return Of(Drawn(), hl::Prim::Image, img);
  }

  template <class K>
  static std::vector<std::shared_ptr<K>> All(const TList<K>& list) {
    std::vector<std::shared_ptr<K>> out;
    for (const auto& p : list) out.push_back(p);
    return out;
  }
};

}  // namespace shipkit
