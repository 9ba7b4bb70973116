/*
 * Google Test cases for the shield flares of T_Partikel_Shield, placed on the player or on enemies
 * from ShipWorld. Flare sets the alpha, gradient preset 2 and layer that Create takes over, then
 * reads the new flare back from the list. The tests drive T_Partikel_Shield::Update for one layer
 * and check how long a flare lasts, its removal when the ship has no hull, that it follows the
 * ship, that it holds a destroyed ship and that layers are kept apart.
 */
#include "test_ship_kit.h"

namespace {

using shipkit::ShipWorld;
namespace hl = plat::headless;

class ShieldTest : public ShipWorld {
 protected:
  // A flare as the shot update makes it: preset 2, the given alpha and layer.
  static std::shared_ptr<T_Partikel_Shield> Flare(const std::shared_ptr<TShip>& ship,
                                                  int frame = 1, float alpha = 1.0f,
                                                  int layer = 1) {
    SetAlpha(alpha);
    CurGradient = 2;
    CurZO = layer;
    T_Partikel_Shield::Create(ship, frame);
    // The new flare is read back as the last of the list.
    return T_Partikel_Shield::list->Last();
  }
  static size_t FlareDraws() { return ImageDraws(T_Partikel_Shield::img).size(); }
};

TEST_F(ShieldTest, FlareOnAnIntactShipIsDrawnInExactly101Updates) {
  auto f = Flare(Player);
  int updates = 0;
  while (T_Partikel_Shield::list->Count() > 0 && updates < 500) {
    T_Partikel_Shield::Update(1);
    ++updates;
  }
  // Alpha falls by 0.01 per update. The flare is drawn on every update, including the 101st that
  // takes alpha below zero, and is removed after it.
  EXPECT_EQ(updates, 101);
  EXPECT_EQ(FlareDraws(), 101u);
  EXPECT_LT(f->colour->a, 0.0f);
  EXPECT_LT(ImageDraws(T_Partikel_Shield::img).back().state.alpha, 0.0f);
  EXPECT_EQ(ParticleCount, vtest::SumOfParticleLists());
}

// With the ship's HP at 0 the flare is drawn once and removed on that update, whatever its alpha,
// even 5.
TEST_F(ShieldTest, FlareOnAShipWithoutHullIsDrawnOnceAndRemoved) {
  auto e = AddEnemy(1, 1);
  e->HP = 0;
  Flare(e, 2, 5.0f);  // whatever its alpha
  T_Partikel_Shield::Update(1);
  EXPECT_EQ(FlareDraws(), 1u);
  EXPECT_EQ(T_Partikel_Shield::list->Count(), 0);
}

TEST_F(ShieldTest, FlareFollowsItsShipAndRunsGradientTwo) {
  auto e = AddEnemy(2, 3, 100, 100);
  Flare(e, 3, 0.5f);
  e->X = 150.5f;
  e->Y = 90.25f;
  e->w = 45;
  // The ship is moved and turned after the flare was made; the draw uses the ship's values at the
  // time of the update.
  T_Partikel_Shield::Update(1);
  auto draws = ImageDraws(T_Partikel_Shield::img);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].x, 150.5f);
  EXPECT_EQ(draws[0].y, 90.25f);
  EXPECT_EQ(draws[0].frame, 3);
  EXPECT_EQ(draws[0].state.rotation, 45.0f);
  EXPECT_EQ(draws[0].state.scaleX, static_cast<float>(e->Size * 1.2));
  EXPECT_EQ(draws[0].state.scaleY, static_cast<float>(e->Size * 1.2));
  EXPECT_EQ(draws[0].state.blend, ALPHABLEND);
  EXPECT_EQ(draws[0].state.r, 10);
  EXPECT_EQ(draws[0].state.b, 35);  // preset 2: blue rises first
  // One update's fade, 0.5 - 0.01, computed in double and stored as float.
  EXPECT_EQ(draws[0].state.alpha, static_cast<float>(0.5f - 0.01));
}

// The flare holds a shared_ptr to its ship, so after Destroy and reset the ship lives on. It is
// freed when the flare's update finds HP 0 and removes the flare.
TEST_F(ShieldTest, FlareKeepsADestroyedShipAliveUntilItEnds) {
  auto e = AddEnemy(1, 1);
  Flare(e);
  std::weak_ptr<TShip> ship = e;
  e->HP = 0;
  e->Destroy();
  e.reset();
  ASSERT_FALSE(ship.expired());  // only the flare holds it now
  T_Partikel_Shield::Update(1);
  EXPECT_EQ(FlareDraws(), 1u);
  EXPECT_EQ(T_Partikel_Shield::list->Count(), 0);
  EXPECT_TRUE(ship.expired());
}

TEST_F(ShieldTest, UpdateAndDeleteAllActOnTheirLayerOnly) {
  auto upper = Flare(Player, 0, 1.0f, 1);
  auto lower = Flare(Player, 0, 1.0f, 0);
  // Only the lower flare is updated: the upper keeps alpha 1 and only one flare draw is recorded.
  T_Partikel_Shield::Update(0);
  EXPECT_EQ(upper->colour->a, 1.0f);
  EXPECT_EQ(FlareDraws(), 1u);
  T_Partikel_Shield::DeleteAll(0);
  ASSERT_EQ(T_Partikel_Shield::list->Count(), 1);
  EXPECT_EQ(T_Partikel_Shield::list->First(), upper);
  T_Partikel_Shield::DeleteAll(-1);
  EXPECT_EQ(T_Partikel_Shield::list->Count(), 0);
  EXPECT_EQ(ParticleCount, vtest::SumOfParticleLists());
}

}  // namespace
