/*
 * Tests TEnemy: what Create draws and where each value goes, when Update sends a wave, and how an
 * enemy follows its curved path, fires, leaves exhaust and dies. It also checks what DeleteAll
 * removes. Random draws are planned ahead with Plan and read back from Random(), so each test
 * checks both the bounds asked for and where the values end up. The player sits first in
 * TShip::list.
 */
#include <cmath>
#include <string>

#include "test_ship_kit.h"

namespace {

using shipkit::ShipWorld;
namespace hl = plat::headless;

class EnemyTest : public ShipWorld {
 protected:
  void SetUp() override {
    ShipWorld::SetUp();
    // A reset spawn timer is not due at once, so no wave comes unless a test calls MakeWaveDue.
    TEnemy::SpawnTimer->Reset();  // no wave unless a test makes one due
  }
  // Puts the spawn timer's start 10001 ms before the frame time, so the next TEnemy::Update finds
  // a wave due.
  static void MakeWaveDue() { TEnemy::SpawnTimer->Zeit = FrameTime - 10001; }
  static int Enemies() { return TShip::list->Count() - 1; }
  // An enemy that neither fires nor turns onto a new stretch in its next update.
  static std::shared_ptr<TEnemy> QuietEnemy(float x, float y) {
    auto e = AddEnemy(1, 1, x, y);
    e->FireTimer->Reset();
    // With every path point on the ship and progress at 50, the next update keeps it at (x, y)
    // without reaching a stretch's end.
    e->CP1 = e->CP2 = e->CP3 = e->WP1 = e->WP2 = {x, y, 0};
    e->percentonPath = 50;
    return e;
  }
};

// Each row gives the drawn frame and size factor, and the size, hull and shield they must give.
// Size is 0.2 per factor, and hull and shield grow with the factor: frame 1 gives 80 and 30 per
// factor, so factor 4 gives 320 and 120.
struct TypeCase {
  int frame, sizeFactor;
  float size;
  int hull, shield;
};
const TypeCase kTypes[] = {
    {1, 1, 0.2f, 80, 30},   {1, 4, 0.8f, 320, 120}, {2, 2, 0.4f, 120, 140},
    {2, 3, 0.6f, 180, 210}, {3, 1, 0.2f, 160, 80},  {3, 4, 0.8f, 640, 320},
};

TEST_F(EnemyTest, CreateDrawsStartTypeAndSizeInOrder) {
  for (const TypeCase& c : kTypes) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + " size " + std::to_string(c.size));
    Random().calls.clear();
    // The draws are planned in Create's order: start x, speed, fire interval, frame, size factor;
    // 568 is the top of x's range.
    Plan({568, 0.4, 1200, double(c.frame), double(c.sizeFactor)});
    TEnemy::Create();
    auto e = std::dynamic_pointer_cast<TEnemy>(TShip::list->Last());
    ASSERT_TRUE(e);
    const auto& calls = Random().calls;
    ASSERT_EQ(calls.size(), 5u);
    const double bounds[5][2] = {{32, 568}, {0.4, 1.2}, {1200, 3000}, {1, 3}, {1, 4}};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(calls[i].lo, bounds[i][0]);
      EXPECT_EQ(calls[i].hi, bounds[i][1]);
    }
    EXPECT_FALSE(calls[1].isInt);
    EXPECT_EQ(e->Size, c.size);
    EXPECT_EQ(e->Frame, c.frame);
    EXPECT_EQ(e->HP_Max, c.hull);
    EXPECT_EQ(e->HP, c.hull);
    EXPECT_EQ(e->Shield_Max, c.shield);
    EXPECT_EQ(e->Shield, c.shield);
    EXPECT_EQ(e->Speed, 0.4f);
    EXPECT_EQ(e->FireTimer->Dauer, 1200);
    // Progress of 100, with all control points on the start (568, -80), makes the first update
    // begin a fresh stretch from there.
    EXPECT_EQ(e->percentonPath, 100.0f);
    EXPECT_EQ(e->CP1, (TEnemy::Vec3{568, -80, 0}));
    EXPECT_EQ(e->CP2, e->CP1);
    EXPECT_EQ(e->CP3, e->CP1);
    EXPECT_EQ(e->w, 180.0f);
    EXPECT_EQ(e->Fraktion, 2);
    EXPECT_EQ(e->Colour->r, 255);
    EXPECT_EQ(e->Colour->a, 1.0f);
    EXPECT_EQ(e->Colour->Gradient_Typ, 0);
    EXPECT_EQ(e->ThrusterPoints, (std::vector<float>{0, -185}));
    Random().planned.clear();
  }
}

TEST_F(EnemyTest, WaveComesOnlyWhileFewerThanEightShipsAreInPlay) {
  // A wave adds the draw plus one enemy: 0 with 1 gives 2, and 6 with 3 gives 10. With 7 enemies
  // the player makes eight ships, so no wave comes, and none comes with 9 either.
  struct Case {
    int before;
    int draw;  // RandomInt(1, 3)
    int after;
  } cases[] = {{0, 1, 2}, {0, 3, 4}, {6, 3, 10}, {7, 1, 7}, {9, 2, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE("enemies " + std::to_string(c.before) + " draw " + std::to_string(c.draw));
    TEnemy::DeleteAll();
    vtest::ClearParticles();
    for (int i = 0; i < c.before; ++i) QuietEnemy(100, 100);
    MakeWaveDue();
    Random().calls.clear();
    Plan({double(c.draw)});
    TEnemy::Update();
    EXPECT_EQ(Enemies(), c.after);
    EXPECT_EQ(TEnemy::SpawnTimer->Zeit, FrameTime);  // restarted, wave or not
    const bool wave = c.after > c.before;
    ASSERT_EQ(T_Partikel_Text::list->Count(), wave ? 1 : 0);
    if (wave) {
      EXPECT_EQ(Random().calls[0].lo, 1);
      EXPECT_EQ(Random().calls[0].hi, 3);
      auto t = T_Partikel_Text::list->Last();
      EXPECT_EQ(t->txt, "! Vantorre !");
      EXPECT_EQ(t->X, 300.0f);
      EXPECT_EQ(t->Y, 400.0f);
      EXPECT_EQ(t->ScaleX, 5.0f);
      EXPECT_EQ(t->colour->r, 255);
      EXPECT_EQ(t->colour->g, 0);
      EXPECT_EQ(t->ZO, 1);
    }
    Random().planned.clear();
  }
}

TEST_F(EnemyTest, NewEnemiesAreHandledInTheirWaveFrameAndFireAtOnce) {
  MakeWaveDue();
  Plan({1, 100, 0.5, 2000, 1, 1});  // one draw for the wave, then the first enemy
  TEnemy::Update();
  // The draw of 1 made two enemies, both updated and drawn in the same call.
  ASSERT_EQ(Enemies(), 2);
  auto first = std::dynamic_pointer_cast<TEnemy>(All(*TShip::list)[1]);
  EXPECT_EQ(first->X, 100.0f);
  EXPECT_EQ(first->Y, -80.0f);
  EXPECT_EQ(ImageDraws(TShip::img).size(), 2u);
  // Each one's exhaust starts at its own position, on the row above the window.
  const auto puffs = All(*T_Partikel_Schweif::list);
  ASSERT_EQ(puffs.size(), 2u);
  EXPECT_EQ(puffs[0]->X, 100.0f);
  for (const auto& puff : puffs) EXPECT_EQ(puff->Y, -80.0f);
  // Each fired once from above the window; such a shot goes in its first update.
  ASSERT_EQ(T_Shot::list->Count(), 2);
  EXPECT_EQ(T_Shot::list->First()->Y, -80.0f);
  T_Shot::Update(1);
  EXPECT_EQ(T_Shot::list->Count(), 0);
}

TEST_F(EnemyTest, PathStartsStraightThenCurvesThroughMidpoints) {
  Plan({100, 0.5, 2000, 1, 1});
  TEnemy::Create();
  auto e = std::dynamic_pointer_cast<TEnemy>(TShip::list->Last());
  e->FireTimer->Reset();

  // First walk: at the start point, then straight onto the first stretch.
  Random().calls.clear();
  Plan({500, 300});
  TEnemy::Update();
  EXPECT_EQ(e->X, 100.0f);
  EXPECT_EQ(e->Y, -80.0f);
  ASSERT_GE(Random().calls.size(), 2u);
  EXPECT_EQ(Random().calls[0].lo, 32);
  EXPECT_EQ(Random().calls[0].hi, 568);
  EXPECT_EQ(Random().calls[1].lo, 0);
  EXPECT_EQ(Random().calls[1].hi, 480);
  EXPECT_EQ(e->CP1, (TEnemy::Vec3{100, -80, 0}));
  EXPECT_EQ(e->CP2, (TEnemy::Vec3{100, -80, 0}));
  EXPECT_EQ(e->CP3, (TEnemy::Vec3{500, 300, 0}));
  EXPECT_EQ(e->percentonPath, 0.0f);

  // The first stretch runs on the line to the midpoint (300, 110), progress squared.
  for (int k = 0; k <= 200; ++k) {
    e->FireTimer->Reset();
    TEnemy::Update();
    const double t = k * 0.5 / 100;
    ASSERT_NEAR(e->X, 100 + 200 * t * t, 1e-3) << k;
    ASSERT_NEAR(e->Y, -80 + 190 * t * t, 1e-3) << k;
    if (k < 200) {
      // Progress rises after the position is worked out, so after update k it reads (k+1)·0.5.
      ASSERT_EQ(e->percentonPath, static_cast<float>((k + 1) * 0.5)) << k;
    }
  }
  // 100 itself is not past the end: the shift came one update later.
  EXPECT_EQ(e->X, 300.0f);
  EXPECT_EQ(e->Y, 110.0f);
  // The shift moves CP2 to CP1 and CP3 to CP2, draws a new CP3 and sets progress back to 0.
  EXPECT_EQ(e->CP1, (TEnemy::Vec3{100, -80, 0}));
  EXPECT_EQ(e->CP2, (TEnemy::Vec3{500, 300, 0}));
  EXPECT_EQ(e->percentonPath, 0.0f);

  // The next stretch is a true curve from (300, 110) over (500, 300) to the
  // midpoint of (500, 300) and the new point.
  const TEnemy::Vec3 next = e->CP3;
  const double ex = (500 + next[0]) / 2, ey = (300 + next[1]) / 2;
  for (int k = 0; k <= 100; ++k) {
    e->FireTimer->Reset();
    TEnemy::Update();
    const double t = k * 0.5 / 100;
    const double bx = (1 - t) * (1 - t) * 300 + 2 * (1 - t) * t * 500 + t * t * ex;
    const double by = (1 - t) * (1 - t) * 110 + 2 * (1 - t) * t * 300 + t * t * ey;
    ASSERT_NEAR(e->X, bx, 1e-3) << k;
    ASSERT_NEAR(e->Y, by, 1e-3) << k;
  }
}

TEST_F(EnemyTest, EnemyFiresDownwardsOnItsOwnInterval) {
  auto e = QuietEnemy(250.75f, 150.5f);
  e->FireTimer = TNTimer::Create(1500, 0);
  Random().calls.clear();
  // 170 is the angle from [160, 200], and 3, from [2, 3], becomes the shot's frame; the shot
  // starts at the ship's position cut to whole numbers.
  Plan({170, 3});
  TEnemy::Update();
  ASSERT_EQ(T_Shot::list->Count(), 1);
  EXPECT_EQ(Random().calls[0].lo, 160);
  EXPECT_EQ(Random().calls[0].hi, 200);
  EXPECT_EQ(Random().calls[1].lo, 2);
  EXPECT_EQ(Random().calls[1].hi, 3);
  auto s = T_Shot::list->Last();
  EXPECT_EQ(s->X, 250.0f);
  EXPECT_EQ(s->Y, 150.0f);
  EXPECT_EQ(s->w, 170.0f);
  EXPECT_EQ(s->Speed, 3.5f);
  EXPECT_EQ(s->Frame, 3);
  EXPECT_EQ(s->Fraktion, 2);
  EXPECT_EQ(s->ScaleX, 0.2f);
  EXPECT_EQ(s->ZO, 1);
  EXPECT_EQ(s->colour->Gradient_Typ, 3);
  EXPECT_EQ(s->colour->r, 255);
  EXPECT_EQ(s->colour->b, 255);

  // The interval is strict: 1500 ms on, the timer is not due, and one millisecond more makes it
  // fire.
  SetFrameTime(FrameTime + 1500);
  TEnemy::Update();
  EXPECT_EQ(T_Shot::list->Count(), 1);
  SetFrameTime(FrameTime + 1);
  TEnemy::Update();
  EXPECT_EQ(T_Shot::list->Count(), 2);
}

TEST_F(EnemyTest, ExhaustPuffIsGreenAtHalfScaleFromTheShipsPosition) {
  auto e = QuietEnemy(200.5f, 300.75f);
  e->Size = 0.6f;
  Random().calls.clear();
  // The draws come in this order: angle −7, green 200, speed 3.25, then the frame. The puff's
  // scale of 0.3 is half the ship's Size of 0.6.
  Plan({-7, 200, 3.25, 0});
  TEnemy::Update();
  ASSERT_EQ(Random().calls.size(), 4u);  // the last is the puff's frame
  EXPECT_EQ(Random().calls[0].lo, -20);
  EXPECT_EQ(Random().calls[0].hi, 20);
  EXPECT_EQ(Random().calls[1].lo, 128);
  EXPECT_EQ(Random().calls[1].hi, 255);
  EXPECT_EQ(Random().calls[2].lo, 3);
  EXPECT_EQ(Random().calls[2].hi, 4);
  auto puff = T_Partikel_Schweif::list->Last();
  EXPECT_EQ(puff->X, float(TruncToInt(e->X)));
  EXPECT_EQ(puff->Y, float(TruncToInt(e->Y)));
  EXPECT_EQ(puff->w, -7.0f);
  EXPECT_EQ(puff->colour->g, 200);
  EXPECT_EQ(puff->colour->r, 0);
  EXPECT_EQ(puff->Speed, 3.25f);
  EXPECT_EQ(puff->ScaleX, 0.3f);
  EXPECT_EQ(puff->ZO, 0);
  auto ship = ImageDraws(TShip::img);
  ASSERT_EQ(ship.size(), 1u);
  EXPECT_EQ(ship[0].state.rotation, 180.0f);
}

TEST_F(EnemyTest, EnemyWithoutHullIsDrawnOnceMoreThenExplodesAndTheWalkGoesOn) {
  auto a = QuietEnemy(100, 100);
  auto b = QuietEnemy(200, 100);
  auto c = QuietEnemy(300, 100);
  // b, at zero hull, is drawn and then removed without stopping the walk, so c is still reached;
  // only b's death scores.
  b->HP = 0;
  c->HP = 1;  // hull 1 stays
  Score = 0;
  TEnemy::Update();
  EXPECT_EQ(ImageDraws(TShip::img).size(), 3u);
  auto ships = All(*TShip::list);
  ASSERT_EQ(ships.size(), 3u);
  EXPECT_EQ(ships[1], a);
  EXPECT_EQ(ships[2], c);
  EXPECT_EQ(Score, 40);
  EXPECT_EQ(T_Partikel_Text::list->Last()->txt, "+40");
}

TEST_F(EnemyTest, DeleteAllRemovesEnemiesSilentlyAndNeverThePlayer) {
  TEnemy::DeleteAll();
  EXPECT_EQ(TShip::list->Count(), 1);
  auto e = QuietEnemy(100, 100);
  e->HP = 0;
  QuietEnemy(200, 100);
  Score = 9;
  // DeleteAll gives no score and makes no particles, even for an enemy already at zero hull.
  const int particles = ParticleCount;
  TEnemy::DeleteAll();
  ASSERT_EQ(TShip::list->Count(), 1);
  EXPECT_EQ(TShip::list->First(), Player);
  EXPECT_EQ(Score, 9);
  EXPECT_EQ(ParticleCount, particles);
}

}  // namespace
