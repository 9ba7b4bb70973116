// A whole scripted game on the real strips: autofire, sweeping left and
// right, a new game whenever the last one ended. Checked every frame for
// what must hold however the game goes.
#include <string>

#include "test_ship_kit.h"

#include "../support/shooter_kit.h"

namespace {

namespace hl = plat::headless;

class ReplayTest : public vtest::VantorreTest {};

TEST_F(ReplayTest, ScriptedGamesKeepTheirInvariantsEveryFrame) {
  StartUp();
  SeedRandom(26);
  hl::TheRandom().record = false;
  int kills = 0, games = 0, pointsTexts = 0;
  for (int frame = 0; frame < 6000; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    testsupport::ShooterReplayKeys(frame);
    const int state = GameState;
    const int score = Score;
    const int texts = T_Partikel_Text::list->Count();
    Frame();
    if (state == 0 && GameState == 1) ++games;
    if (state == 1 && Score > score) {
      ++kills;
      ASSERT_GT(T_Partikel_Text::list->Count(), texts);
      EXPECT_EQ(T_Partikel_Text::list->Last()->txt.substr(0, 1), "+");
      ++pointsTexts;
    }

    ASSERT_EQ(ParticleCount, testsupport::SumOfParticleLists());
    ASSERT_EQ(TShip::list->First(), Player);
    ASSERT_LE(TShip::list->Count(), 11);  // 7 ships and a wave of 4
    for (const auto& ship : *TShip::list) {
      if (ship->Fraktion == 1) continue;
      ASSERT_GE(ship->X, 32 - 0.01f);
      ASSERT_LE(ship->X, 568 + 0.01f);
      ASSERT_GE(ship->Y, -80 - 0.01f);
      ASSERT_LE(ship->Y, 480 + 0.01f);
    }
    if (GameState == 1) {
      ASSERT_GE(Player->X, 0.0f);
      ASSERT_LE(Player->X, 600.0f);
      ASSERT_GE(Player->Y, 400.0f);
      ASSERT_LE(Player->Y, 800.0f);
    }
  }
  // The script is aimless, yet in 100 s it destroys enemies and is destroyed.
  EXPECT_GE(kills, 5);
  EXPECT_EQ(pointsTexts, kills);
  EXPECT_GE(games, 2);
}

}  // namespace
