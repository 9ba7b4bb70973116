/*
 * Google Test cases for the player ship, run in the ShipWorld fixture, which starts the game
 * empty, uses solid image strips and hands out planned random numbers. Each test holds keys
 * through the headless platform, sets the frame clock with SetFrameTime and calls
 * Player->Update(). It then checks the ship's position, the shots fired, the exhaust puffs, the
 * two bars of the display and what happens when the ship dies. Random values given to Plan are
 * used in the order the code asks for them.
 */
#include <string>

#include "test_ship_kit.h"

namespace {

using shipkit::ShipWorld;
namespace hl = plat::headless;

class PlayerTest : public ShipWorld {
 protected:
  // Releases every key any test here presses, so a key still held after a failed assertion does
  // not carry into the next test.
  void TearDown() override {
    for (int k : {vk::Left, vk::Right, vk::Up, vk::Down, vk::LControl, vk::LMenu}) {
      hl::ReleaseKey(k);
    }
  }
  // Frame on a shot is its type here: the expectations below use 0 for the main gun and 1 for the
  // side guns. The result keeps the list's order.
  static std::vector<std::shared_ptr<T_Shot>> ShotsOfType(int typ) {
    std::vector<std::shared_ptr<T_Shot>> out;
    for (const auto& s : *T_Shot::list) {
      if (s->Frame == typ) out.push_back(s);
    }
    return out;
  }
  // Only rectangles are taken from the recorded draws, which are the hull and shield bars; tests
  // clear Rec() first so only one update counts.
  static std::vector<hl::DrawCall> Rects() { return Of(Drawn(), hl::Prim::Rect); }
};

TEST_F(PlayerTest, CreateAndResetPrepareTheShipForAGame) {
  EXPECT_EQ(TShip::list->First(), Player);
  EXPECT_EQ(Player->Size, 0.5f);
  EXPECT_EQ(Player->Fraktion, 1);
  EXPECT_EQ(Player->Frame, 0);
  EXPECT_EQ(Player->w, 0.0f);
  EXPECT_EQ(Player->Colour->r, 255);
  EXPECT_EQ(Player->Colour->a, 1.0f);
  EXPECT_EQ(Player->ThrusterPoints, (std::vector<float>{-44, 16, 0, -16, 44, 16}));
  EXPECT_EQ(Player->WeaponPoints, (std::vector<float>{0, -32, 30, 0, -30, 0}));

  // Two enemies, a moved ship, negative HP and a score give Reset something to undo. The checks
  // after it show that Reset keeps only the player in TShip::list and sets Score to 0. It also
  // puts the ship back at 300,720 with 500 hull and 500 shield, and restarts the spawn timer at
  // the current frame time, 2000000.
  AddEnemy(1, 1);
  AddEnemy(2, 2);
  Player->X = 10;
  Player->HP = -3;
  Player->Shield = 7;
  Score = 55;
  SetFrameTime(2000000);
  Player->Reset();
  EXPECT_EQ(TShip::list->Count(), 1);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Player->X, 300.0f);
  EXPECT_EQ(Player->Y, 720.0f);
  EXPECT_EQ(Player->HP, 500);
  EXPECT_EQ(Player->HP_Max, 500);
  EXPECT_EQ(Player->Shield, 500);
  EXPECT_EQ(Player->Shield_Max, 500);
  EXPECT_EQ(TEnemy::SpawnTimer->Zeit, 2000000);
}

// Each case starts from Reset at 300,720 and ends on a bound: x stays in 0..600 and y in 400..800.
TEST_F(PlayerTest, ArrowsMoveInStepsOfFiveUpToTheBounds) {
  struct Case {
    int key;
    float x, y;
  } cases[] = {{vk::Left, 0, 720}, {vk::Right, 600, 720}, {vk::Up, 300, 400},
               {vk::Down, 300, 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Player->Reset();
    hl::PressKey(c.key);
    // 100 updates of 5 px would move 500 px, more than the distance to any bound, so each case
    // ends on the clamp.
    for (int i = 0; i < 100; ++i) Player->Update();
    hl::ReleaseKey(c.key);
    EXPECT_EQ(Player->X, c.x);
    EXPECT_EQ(Player->Y, c.y);
  }
}

TEST_F(PlayerTest, DownMovesBeforeUp) {
  hl::PressKey(vk::Down);
  hl::PressKey(vk::Up);
  // From 720, Down moves to 725 and Up then moves back to 720.
  Player->Update();
  EXPECT_EQ(Player->Y, 720.0f);  // below the bottom the two cancel out
  Player->Y = 800;
  Player->Update();
  EXPECT_EQ(Player->Y, 795.0f);  // at the bottom only Up acts
}

// The main gun's interval is 250 ms, and a shot needs more than that to have passed since the last
// one.
TEST_F(PlayerTest, MainGunFiresOnItsIntervalAndOnlyAsksWhileTheKeyIsHeld) {
  hl::PressKey(vk::LControl);
  std::vector<int> fired;
  uint32_t t = 1000000;
  for (int frame = 0; frame < 40; ++frame) {
    SetFrameTime(t);
    const size_t before = ShotsOfType(0).size();
    Player->Update();
    if (ShotsOfType(0).size() > before) fired.push_back(frame);
    // Steps of 16, 17, 17 ms give 50 ms per three frames. Frame 15 is exactly 250 ms after frame 0
    // and does not fire, while frame 16 at 266 ms does. Frame 31 is at 516 ms, again exactly 250
    // ms after 266, so the next shot comes at frame 32, at 533 ms.
    t += (frame % 3 == 0) ? 16 : 17;
  }
  // Due at once, then at the first frame more than 250 ms after the last shot.
  EXPECT_EQ(fired, (std::vector<int>{0, 16, 32}));

  hl::ReleaseKey(vk::LControl);
  SetFrameTime(t + 5000);
  Player->Update();  // not asked: the timer keeps its start
  hl::PressKey(vk::LControl);
  const size_t before = ShotsOfType(0).size();
  // 5000 ms after the shot at frame 32 the gun is long due, so the first update with the key held
  // fires.
  Player->Update();
  EXPECT_EQ(ShotsOfType(0).size(), before + 1);
}

TEST_F(PlayerTest, GunsFireMainFirstFromTheirWeaponPoints) {
  hl::PressKey(vk::LControl);
  hl::PressKey(vk::LMenu);
  // One draw per shot becomes its DMG: 12 for the main gun, then 11 and 14 for the side guns. The
  // expected Direct_DMG values are a quarter of the main draw (3) and twice each side draw (22,
  // 28).
  Plan({12, 11, 14});
  Player->Update();
  // The shots are read in list order, which is the order they were made: main gun, then the +30
  // side, then the -30 side. Each position is the weapon point added unscaled to 300,720, so
  // (0,-32) gives 300,688.
  auto shots = All(*T_Shot::list);
  ASSERT_EQ(shots.size(), 3u);
  struct Expect {
    float x, y, speed, scale;
    int typ, preset, r, g, dmg, direct;
  } expect[] = {{300, 688, 8, 0.2f, 0, 5, 255, 128, 12, 3},
                {330, 720, 5, 0.3f, 1, 4, 125, 255, 11, 22},
                {270, 720, 5, 0.3f, 1, 4, 125, 255, 14, 28}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& s = shots[i];
    EXPECT_EQ(s->X, expect[i].x);
    EXPECT_EQ(s->Y, expect[i].y);
    EXPECT_EQ(s->Speed, expect[i].speed);
    EXPECT_EQ(s->ScaleX, expect[i].scale);
    EXPECT_EQ(s->Frame, expect[i].typ);
    EXPECT_EQ(s->colour->Gradient_Typ, expect[i].preset);
    EXPECT_EQ(s->colour->r, expect[i].r);
    EXPECT_EQ(s->colour->g, expect[i].g);
    EXPECT_EQ(s->colour->a, 1.0f);
    EXPECT_EQ(s->DMG, expect[i].dmg);
    EXPECT_EQ(s->Direct_DMG, expect[i].direct);
    EXPECT_EQ(s->w, 0.0f);
    EXPECT_EQ(s->ZO, 1);
    EXPECT_EQ(s->Fraktion, 1);
  }
}

TEST_F(PlayerTest, AutoFireFiresBothGunsWithOrWithoutTheKeys) {
  for (bool keys : {false, true}) {
    SCOPED_TRACE(keys);
    vtest::ClearParticles();
    // Each pass starts with cleared particles and a TPlayer::ResetClass call, so the shots from
    // the pass without keys do not count in the pass with keys.
    TPlayer::ResetClass();
    AutoFire = 1;
    if (keys) {
      hl::PressKey(vk::LControl);
      hl::PressKey(vk::LMenu);
    }
    uint32_t t = 1000000;
    for (int frame = 0; frame < 31; ++frame, t += 17) {
      SetFrameTime(t);
      Player->Update();
    }
    // 527 ms: the main gun at 0, 255 and 510 ms; the side guns at 0 and 510 ms.
    EXPECT_EQ(ShotsOfType(0).size(), 3u);
    // Four shots of type 1 are the two side guns firing twice each.
    EXPECT_EQ(ShotsOfType(1).size(), 4u);
  }
}

TEST_F(PlayerTest, ExhaustPuffsShareOneShadeAndDirection) {
  // The first two draws are made once per update and shared by all puffs: the direction, drawn in
  // 170..190, and the blue shade, drawn in 128..255. Then each puff asks for its speed in 3..5,
  // and its own Create draws its frame.
  Plan({175, 200, 3, 0, 4, 0, 5, 0});  // each speed followed by the puff's frame
  Player->Update();
  ASSERT_GE(Random().calls.size(), 8u);
  EXPECT_EQ(Random().calls[0].lo, 170);
  EXPECT_EQ(Random().calls[0].hi, 190);
  EXPECT_EQ(Random().calls[1].lo, 128);
  EXPECT_EQ(Random().calls[1].hi, 255);
  auto puffs = All(*T_Partikel_Schweif::list);
  ASSERT_EQ(puffs.size(), 3u);
  // Thruster points are added unscaled to 300,720, so (-44,16) gives 256,736 and (0,-16) gives
  // 300,704.
  const float xs[] = {256, 300, 344}, ys[] = {736, 704, 736};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Random().calls[2 + 2 * i].lo, 3);
    EXPECT_EQ(Random().calls[2 + 2 * i].hi, 5);
    EXPECT_EQ(puffs[i]->X, xs[i]);
    EXPECT_EQ(puffs[i]->Y, ys[i]);
    EXPECT_EQ(puffs[i]->Speed, float(3 + i));
    EXPECT_EQ(puffs[i]->w, 175.0f);
    EXPECT_EQ(puffs[i]->colour->b, 200);
    EXPECT_EQ(puffs[i]->colour->g, 0);
    EXPECT_EQ(puffs[i]->ScaleX, 0.1f);
    EXPECT_EQ(puffs[i]->ZO, 0);
  }
}

TEST_F(PlayerTest, HullAndShieldBarsRiseFromTheBottomByTheirShare) {
  struct Case {
    int hp, shield;
    float hullH, shieldH;
  } cases[] = {{500, 500, -800, -800}, {250, 1, -400, -1.6f}, {1, 0, -1.6f, 0},
               {500, -50, -800, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + "/" + std::to_string(c.shield));
    Player->HP = c.hp;
    Player->Shield = c.shield;
    Rec().calls.clear();
    Player->Update();
    auto rects = Rects();
    // The hull bar is drawn first, at the left edge; the shield bar is drawn second, from the
    // right edge with a negative width.
    ASSERT_EQ(rects.size(), 2u);
    const auto& hull = rects[0];
    EXPECT_EQ(hull.x, 0.0f);
    EXPECT_EQ(hull.y, 800.0f);
    EXPECT_EQ(hull.w, 16.0f);
    EXPECT_EQ(hull.h, c.hullH);
    EXPECT_EQ(hull.state.r, 255);
    EXPECT_EQ(hull.state.b, 0);
    EXPECT_EQ(hull.state.alpha, 0.5f);
    EXPECT_EQ(hull.state.scaleX, 1.0f);
    const auto& shield = rects[1];
    EXPECT_EQ(shield.x, 600.0f);
    EXPECT_EQ(shield.y, 800.0f);
    EXPECT_EQ(shield.w, -16.0f);
    EXPECT_EQ(shield.h, c.shieldH);
    EXPECT_EQ(shield.state.b, 255);
    EXPECT_EQ(shield.state.r, 0);
    EXPECT_EQ(shield.state.alpha, 0.5f);
  }
}

// With HP 0 the update still moves the ship 5 px left and fires one main shot. It draws neither
// the ship nor the bars, adds one white flash on layer 1 with strange 5 and a 250 ms timer, and
// sets GameState to 0. The player stays first in the list with HP 0.
TEST_F(PlayerTest, DeathFrameStillActsThenFlashesWhiteAndEndsTheGame) {
  GameState = 1;
  Player->HP = 0;
  hl::PressKey(vk::Left);
  hl::PressKey(vk::LControl);
  Player->Update();
  EXPECT_EQ(Player->X, 295.0f);
  EXPECT_EQ(ShotsOfType(0).size(), 1u);
  EXPECT_TRUE(ImageDraws(TShip::img).empty());
  EXPECT_TRUE(Rects().empty());
  ASSERT_EQ(T_Partikel_Flash::list->Count(), 1);
  auto flash = T_Partikel_Flash::list->Last();
  EXPECT_EQ(flash->strange, 5);
  EXPECT_EQ(flash->timer->Dauer, 250);
  EXPECT_EQ(flash->ZO, 1);
  EXPECT_EQ(flash->colour->r, 255);
  EXPECT_EQ(flash->colour->a, 1.0f);
  EXPECT_EQ(GameState, 0);
  EXPECT_EQ(TShip::list->First(), Player);
  EXPECT_EQ(Player->HP, 0);
}

}  // namespace
