/*
 * Google Test cases for TShip and TEnemy, on the ShipWorld fixture, where AddEnemy makes enemies
 * through TEnemy::Create with planned random numbers. Most tests cover Destroy on an enemy. It
 * adds points to Score, a "+points" text, a flash, 26 smoke puffs and debris shots, then leaves
 * TShip::list. The random numbers for the puffs and the debris are asked in a fixed order, and
 * Plan must supply them in that order. Other tests check that Destroy on the player does nothing,
 * the order of the ship list with Del, and the base draw.
 */
#include <string>

#include "test_ship_kit.h"

namespace {

using plat::headless::RandomCall;
using shipkit::ShipWorld;
namespace hl = plat::headless;

class ShipTest : public ShipWorld {};

// One row per enemy type and size: the points won, the flash's strange value, and the debris count
// when the debris draw is 5 and when it is 25.
struct ExplosionCase {
  int frame, sizeFactor;
  int points, fade, debrisLo, debrisHi;
};

// Size is the float 0.2 * k: the fades are 39/19/13/9, not 40/20/13/10.
const ExplosionCase kExplosions[] = {
    {1, 1, 40, 39, 1, 5},    {2, 1, 60, 39, 1, 5},   {3, 1, 80, 39, 1, 5},
    {1, 2, 80, 19, 2, 10},   {2, 3, 180, 13, 3, 15}, {3, 3, 240, 13, 3, 15},
    {1, 4, 160, 9, 4, 20},   {3, 4, 320, 9, 4, 20},
};

// The table's points fit (frame + 1) × 20 × sizeFactor; for example, frame 2 at size 3 gives 3 ×
// 20 × 3 = 180.
TEST_F(ShipTest, DestroyAwardsPointsAndMakesTextFlashSmokeAndDebris) {
  for (const ExplosionCase& c : kExplosions) {
    for (int debrisDraw : {5, 25}) {
      SCOPED_TRACE("frame " + std::to_string(c.frame) + " size " +
                   std::to_string(c.sizeFactor) + " debris draw " + std::to_string(debrisDraw));
      vtest::ClearParticles();
      auto e = AddEnemy(c.frame, c.sizeFactor, 123.5f, 456.25f);
      const int score = Score = 1000;
      const int smoke = T_Partikel_Schweif::list->Count();
      const int flashes = T_Partikel_Flash::list->Count();
      const int ships = TShip::list->Count();
      // Per puff: direction, speed, then the puff's own frame.
      for (int i = 0; i < 26; ++i) Plan({0.0, 1.0, 0.0});
      // The debris count draw, 5 or 25, then the debris speed 3.
      Plan({double(debrisDraw), 3.0});

      e->Destroy();

      EXPECT_EQ(Score, score + c.points);
      ASSERT_EQ(T_Partikel_Text::list->Count(), 1);
      auto text = T_Partikel_Text::list->Last();
      EXPECT_EQ(text->txt, "+" + std::to_string(c.points));
      EXPECT_EQ(text->X, 123.5f);
      EXPECT_EQ(text->Y, 456.25f);
      EXPECT_EQ(text->ZO, 1);
      EXPECT_EQ(text->ScaleX, 2.0f);
      ASSERT_EQ(T_Partikel_Flash::list->Count(), flashes + 1);
      EXPECT_EQ(T_Partikel_Flash::list->Last()->strange, c.fade);
      EXPECT_EQ(T_Partikel_Schweif::list->Count(), smoke + 26);
      const int debris = debrisDraw == 5 ? c.debrisLo : c.debrisHi;
      // Debris count is the draw times Size, truncated: 5 × 0.2 gives 1 and 25 × 0.2 gives 5. The
      // shot list gains one piece more than that count.
      EXPECT_EQ(T_Shot::list->Count(), debris + 1);
      EXPECT_EQ(TShip::list->Count(), ships - 1);
      EXPECT_EQ(ParticleCount, vtest::SumOfParticleLists());
      // Planned values left unused would feed the next case, so they are dropped.
      Random().planned.clear();
    }
  }
}

TEST_F(ShipTest, DestroyDrawsRandomNumbersInOrderAndStylesEachEffect) {
  auto e = AddEnemy(2, 2, 50.75f, 60.5f);
  Random().calls.clear();
  for (int i = 0; i < 26; ++i) Plan({double(i * 10), 0.5 + i * 0.05, 2});
  // 10 × Size 0.4f gives 4, so 4 + 1 = 5 debris pieces, moving at speed 4.5.
  Plan({10.0, 4.5});

  e->Destroy();

  const auto& calls = Random().calls;
  // Per puff the direction, the speed, then the frame the puff itself draws.
  ASSERT_GE(calls.size(), 80u);
  for (int i = 0; i < 26; ++i) {
    const RandomCall* c = &calls[3 * i];
    EXPECT_TRUE(c[0].isInt);
    EXPECT_EQ(c[0].lo, 0);
    EXPECT_EQ(c[0].hi, 359);
    EXPECT_FALSE(c[1].isInt);
    // The lower bound is the float 0.1f widened to double, not the double 0.1.
    EXPECT_EQ(c[1].lo, static_cast<double>(0.1f));
    EXPECT_EQ(c[1].hi, 2.0);
    EXPECT_EQ(c[2].lo, 0);
    EXPECT_EQ(c[2].hi, 3);
  }
  EXPECT_TRUE(calls[78].isInt);
  // After the 78 puff calls come the debris count, an int in 5..25, and the debris speed, a float
  // in 2.5..5.0.
  EXPECT_EQ(calls[78].lo, 5);
  EXPECT_EQ(calls[78].hi, 25);
  EXPECT_FALSE(calls[79].isInt);
  EXPECT_EQ(calls[79].lo, 2.5);
  EXPECT_EQ(calls[79].hi, 5.0);

  // Grey puffs at the ship's scale in the lower layer, each in its drawn direction.
  int i = 0;
  for (const auto& p : *T_Partikel_Schweif::list) {
    // The puffs sit at 50 because Create takes int coordinates and 50.75 is truncated.
    EXPECT_EQ(p->X, 50.0f);
    EXPECT_EQ(p->w, float(i * 10));
    EXPECT_EQ(p->Speed, static_cast<float>(0.5 + i * 0.05));
    EXPECT_EQ(p->ZO, 0);
    EXPECT_EQ(p->ScaleX, e->Size);
    EXPECT_EQ(p->colour->r, 128);
    EXPECT_EQ(p->colour->g, 128);
    EXPECT_EQ(p->colour->b, 128);
    EXPECT_EQ(p->colour->a, 1.0f);
    ++i;
  }
  EXPECT_EQ(i, 26);

  // Debris: count 10 * 0.4f is 4, so five white pieces, upper layer, ship's scale.
  ASSERT_EQ(T_Shot::list->Count(), 5);
  for (const auto& s : *T_Shot::list) {
    EXPECT_EQ(s->X, 50.0f);
    EXPECT_EQ(s->Y, 60.0f);
    EXPECT_EQ(s->Speed, 4.5f);
    EXPECT_EQ(s->ZO, 1);
    EXPECT_EQ(s->ScaleX, e->Size);
    EXPECT_EQ(s->colour->r, 255);
    EXPECT_EQ(s->colour->Gradient_Typ, 0);
    EXPECT_EQ(s->Fraktion, 0);
  }
  auto flash = T_Partikel_Flash::list->Last();
  EXPECT_EQ(flash->ZO, 1);
  EXPECT_EQ(flash->colour->r, 255);
  EXPECT_EQ(flash->colour->a, 1.0f);
}

// The text keeps the float position, while the puffs and debris get positions truncated toward
// zero: -10.7 becomes -10 and 33.9 becomes 33.
TEST_F(ShipTest, EnemyAboveTheWindowPutsTextAtFloatAndSmokeAtTruncatedPosition) {
  auto e = AddEnemy(1, 1, 33.9f, -10.7f);
  e->Destroy();
  EXPECT_EQ(T_Partikel_Text::list->Last()->Y, -10.7f);
  EXPECT_EQ(T_Partikel_Schweif::list->Last()->Y, -10.0f);
  EXPECT_EQ(T_Partikel_Schweif::list->Last()->X, 33.0f);
  EXPECT_EQ(T_Shot::list->Last()->Y, -10.0f);
}

// Destroy on the player changes nothing, even with negative HP: the score, the particles and the
// list stay the same, and no random number is asked.
TEST_F(ShipTest, DestroyOnThePlayerChangesNothing) {
  Score = 77;
  const int particles = ParticleCount;
  const int ships = TShip::list->Count();
  Player->HP = -5;
  Player->Destroy();
  EXPECT_EQ(Score, 77);
  EXPECT_EQ(ParticleCount, particles);
  EXPECT_EQ(TShip::list->Count(), ships);
  EXPECT_EQ(TShip::list->First(), Player);
  EXPECT_TRUE(Random().calls.empty());
}

TEST_F(ShipTest, ShipsJoinTheListInOrderAndDelRemovesExactlyOne) {
  const int particles = ParticleCount;
  auto a = AddEnemy(1, 1);
  auto b = AddEnemy(2, 1);
  auto c = AddEnemy(3, 1);
  // Ships are not counted in ParticleCount, so adding and removing them leaves it unchanged.
  EXPECT_EQ(ParticleCount, particles);
  b->Del();
  b->Del();  // a second Del finds nothing to remove
  std::vector<std::shared_ptr<TShip>> left;
  for (const auto& s : *TShip::list) left.push_back(s);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0], Player);
  EXPECT_EQ(left[1], a);
  EXPECT_EQ(left[2], c);
  EXPECT_EQ(ParticleCount, particles);
}

TEST_F(ShipTest, DrawUsesTheShipsColourScaleRotationAndFrame) {
  auto e = AddEnemy(3, 2, 100.5f, 200.25f);
  e->Colour->r = 10;
  e->Colour->a = 0.25f;
  Rec().calls.clear();
  // The qualified call runs TShip's own Draw, whatever TEnemy overrides. Rotation 180 is what an
  // enemy made by Create is drawn with.
  e->TShip::Draw();
  auto draws = ImageDraws(TShip::img);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].x, 100.5f);
  EXPECT_EQ(draws[0].y, 200.25f);
  EXPECT_EQ(draws[0].frame, 3);
  EXPECT_EQ(draws[0].state.r, 10);
  EXPECT_EQ(draws[0].state.alpha, 0.25f);
  EXPECT_EQ(draws[0].state.rotation, 180.0f);
  EXPECT_EQ(draws[0].state.scaleX, e->Size);
  EXPECT_EQ(draws[0].state.scaleY, e->Size);
}

}  // namespace
