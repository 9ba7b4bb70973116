/*
 * Tests T_Shot: how Create and CreateDebris draw their random numbers and copy the current drawing
 * state, and how Update moves, spins, colours, draws, hits and removes shots. It also checks which
 * sides a shot can hit. ShotTest builds on ShipWorld. StillShot and PlainEnemy fix scale and
 * rotation so that hits depend only on coordinates. Plan queues the random results to return, and
 * Random().calls records each request's range in order, so a test can check both the values used
 * and the order of the draws.
 */
#include <string>

#include "test_ship_kit.h"

namespace {

using shipkit::ShipWorld;
namespace hl = plat::headless;

class ShotTest : public ShipWorld {
 protected:
  // A shot of `side` standing still at (x, y), drawn at scale 1.
  static std::shared_ptr<T_Shot> StillShot(float x, float y, int side, int typ = 0) {
    // Opaque white, scale 1, no gradient and layer 1, the layer that Update(1) handles.
    SetDrawState(255, 255, 255, 1.0f, 0);
    SetDrawScale(1, 1);
    CurZO = 1;
    CurGradient = 0;
    // Speed 0 keeps the shot on the point it is moved to, across any number of updates.
    T_Shot::Create(0, 0, 0, typ, side);
    auto s = T_Shot::list->Last();
    s->X = x;
    s->Y = y;
    return s;
  }
  // An enemy drawn upright at scale 1: its 64 px cell covers x - 32 .. x + 31.
  static std::shared_ptr<TEnemy> PlainEnemy(float x = 300, float y = 200) {
    // Size 1 and w 0 make the cell unscaled and upright, so its edges are x - 32 and x + 31.
    auto e = AddEnemy(1, 1, x, y);
    e->Size = 1;
    e->w = 0;
    return e;
  }
};

// A type's random damage range, the value planned for that draw, its fixed direct damage, and
// whether a second draw sets a spin.
struct TypeCase {
  int typ;
  int dmgLo, dmgHi;
  double dmgDraw;
  int direct;
  bool spins;
};
// The planned draws 15, 12, 29 and 39 lie inside their ranges and become DMG through int
// truncation.
const TypeCase kTypes[] = {
    {0, 8, 16, 15, 3, false},
    {1, 10, 15, 12, 24, false},  // side guns: direct damage is twice the main
    {2, 20, 30, 29, 4, true},
    {3, 25, 40, 39, 9, false},
};

TEST_F(ShotTest, CreateTakesDamageByTypeAndTheDrawingState) {
  for (const TypeCase& c : kTypes) {
    SCOPED_TRACE("typ " + std::to_string(c.typ));
    Random().calls.clear();
    // Damage is drawn first and spin second; only a spinning type takes the second planned value.
    Plan({c.dmgDraw, 0.125});
    SetDrawState(10, 20, 30, 0.75f, 170);
    SetDrawScale(0.2f, 0.3f);
    CurZO = 1;
    CurGradient = 0;
    // Arguments are x, y, speed, type and side. Rotation, scale, colour and layer come from the
    // drawing state set just above.
    T_Shot::Create(11, 22, 3.5f, c.typ, 2);
    auto s = T_Shot::list->Last();
    ASSERT_EQ(Random().calls.size(), c.spins ? 2u : 1u);
    EXPECT_EQ(Random().calls[0].lo, c.dmgLo);
    EXPECT_EQ(Random().calls[0].hi, c.dmgHi);
    EXPECT_EQ(s->DMG, int(c.dmgDraw));
    EXPECT_EQ(s->Direct_DMG, c.direct);
    if (c.spins) {
      // The spin bounds are float ±0.3 widened to double, so they must be compared that way rather
      // than as the double 0.3.
      EXPECT_EQ(Random().calls[1].lo, static_cast<double>(-0.3f));
      EXPECT_EQ(Random().calls[1].hi, static_cast<double>(0.3f));
      EXPECT_EQ(s->Rotate_Speed, 0.125f);
    } else {
      EXPECT_EQ(s->Rotate_Speed, 0.0f);
    }
    EXPECT_EQ(s->X, 11.0f);
    EXPECT_EQ(s->Y, 22.0f);
    EXPECT_EQ(s->Speed, 3.5f);
    EXPECT_EQ(s->Frame, c.typ);
    EXPECT_EQ(s->Image, T_Shot::img);
    EXPECT_EQ(s->Fraktion, 2);
    EXPECT_EQ(s->w, 170.0f);
    EXPECT_EQ(s->Rotate, 0.0f);
    EXPECT_EQ(s->ScaleX, 0.2f);
    EXPECT_EQ(s->ScaleY, 0.3f);
    EXPECT_EQ(s->colour->g, 20);
    EXPECT_EQ(s->colour->a, 0.75f);
    EXPECT_EQ(s->ZO, 1);
    // Drops a planned value a non-spinning type left unused, so the next type starts from an empty
    // queue.
    Random().planned.clear();
  }
  EXPECT_EQ(ParticleCount, vtest::SumOfParticleLists());
}

TEST_F(ShotTest, UnknownTypeHasNoDamageAndIsNeitherDrawnNorHits) {
  // Type 7 draws no random number and has no damage. Although it sits on the enemy's centre, it is
  // not drawn and does not hit: the enemy keeps 80 HP and the shot stays in the list.
  auto e = PlainEnemy();
  Random().calls.clear();
  auto s = StillShot(300, 200, 1, 7);
  EXPECT_TRUE(Random().calls.empty());
  EXPECT_EQ(s->DMG, 0);
  EXPECT_EQ(s->Direct_DMG, 0);
  T_Shot::Update(1);
  EXPECT_TRUE(ImageDraws(T_Shot::img).empty());
  EXPECT_EQ(e->HP, 80);
  EXPECT_EQ(T_Shot::list->Count(), 1);
}

TEST_F(ShotTest, CreateDebrisMakesCountPlusOnePiecesDrawingInOrder) {
  // count + 1 pieces: -1 gives none, 0 gives one, 3 gives four. Each piece draws four numbers in
  // order: frame 0..15, direction 0..359, spin as a float within ±0.8, and damage 2..6.
  for (int count : {-1, 0, 3}) {
    SCOPED_TRACE("count " + std::to_string(count));
    vtest::ClearParticles();
    Random().calls.clear();
    SetDrawState(255, 255, 255, 1.0f, 33);
    SetDrawScale(0.4f, 0.4f);
    CurZO = 1;
    CurGradient = 0;
    T_Shot::CreateDebris(5, 6, 2.5f, count);
    const int pieces = count + 1;
    ASSERT_EQ(T_Shot::list->Count(), pieces);
    ASSERT_EQ(Random().calls.size(), size_t(4 * pieces));
    int i = 0;
    for (const auto& s : *T_Shot::list) {
      // Pieces are created in list order, so piece i's draws start at index 4 * i.
      const auto* c = &Random().calls[4 * i];
      EXPECT_EQ(c[0].lo, 0);
      EXPECT_EQ(c[0].hi, 15);
      EXPECT_EQ(c[1].lo, 0);
      EXPECT_EQ(c[1].hi, 359);
      EXPECT_FALSE(c[2].isInt);
      EXPECT_EQ(c[2].lo, static_cast<double>(-0.8f));
      EXPECT_EQ(c[2].hi, static_cast<double>(0.8f));
      EXPECT_EQ(c[3].lo, 2);
      EXPECT_EQ(c[3].hi, 6);
      EXPECT_EQ(s->Frame, int(c[0].result));
      EXPECT_EQ(s->w, float(c[1].result));  // its own direction, not the drawing rotation
      EXPECT_EQ(s->DMG, int(c[3].result));
      // Direct damage is half the damage, by integer division: 5 gives 2.
      EXPECT_EQ(s->Direct_DMG, s->DMG / 2);
      EXPECT_EQ(s->Image, T_Shot::imgDebris);
      EXPECT_EQ(s->Fraktion, 0);
      EXPECT_EQ(s->X, 5.0f);
      EXPECT_EQ(s->Y, 6.0f);
      EXPECT_EQ(s->Speed, 2.5f);
      EXPECT_EQ(s->ScaleX, 0.4f);
      ++i;
    }
    EXPECT_EQ(ParticleCount, vtest::SumOfParticleLists());
  }
}

// Shield before the hit, the shot's two damages, the expected shield and hull loss, and the flare
// frame expected.
struct HitCase {
  const char* name;
  int shield;  // before the hit, of 100
  int dmg, direct;
  int shieldAfter, hpLoss;
  int flare;  // -1: none
};
// The flare frame follows the shield left as a share of Shield_Max: above 75 gives 0, 51..75 gives
// 1, 26..50 gives 2, and 25 or less gives 3. While the shield is above 0, main damage comes off
// the shield, even into negative values, and only direct damage reaches the hull. At 0 or below,
// both go to the hull: 12 + 3 = 15.
const HitCase kHits[] = {
    {"share just above three quarters", 100, 24, 2, 76, 2, 0},
    {"exactly three quarters", 100, 25, 2, 75, 2, 1},
    {"exactly half", 100, 50, 2, 50, 2, 2},
    {"just above a quarter", 100, 74, 2, 26, 2, 2},
    {"exactly a quarter", 100, 75, 2, 25, 2, 3},
    {"nothing left", 100, 100, 2, 0, 2, 3},
    {"more than is left: no excess to the hull", 10, 25, 6, -15, 6, 3},
    {"shield exactly 0: both to the hull", 0, 12, 3, 0, 15, -1},
    {"shield below 0: both to the hull", -15, 12, 3, -15, 15, -1},
};

TEST_F(ShotTest, HitTakesDirectDamageFromHullAndMainDamageFromShieldWhileItIsUp) {
  for (const HitCase& c : kHits) {
    SCOPED_TRACE(c.name);
    vtest::ClearParticles();
    auto e = PlainEnemy();
    e->HP = 1000;
    e->Shield_Max = 100;
    e->Shield = c.shield;
    auto s = StillShot(300, 200, 1);
    s->DMG = c.dmg;
    s->Direct_DMG = c.direct;
    // A distinct alpha on the shot shows that the flare takes its alpha from the shot.
    s->colour->a = 0.875f;

    T_Shot::Update(1);

    EXPECT_EQ(e->Shield, c.shieldAfter);
    EXPECT_EQ(e->HP, 1000 - c.hpLoss);
    EXPECT_EQ(T_Shot::list->Count(), 0);
    if (c.flare < 0) {
      EXPECT_EQ(T_Partikel_Shield::list->Count(), 0);
    } else {
      ASSERT_EQ(T_Partikel_Shield::list->Count(), 1);
      auto f = T_Partikel_Shield::list->Last();
      EXPECT_EQ(f->Frame, c.flare);
      EXPECT_EQ(f->Parent, e);
      EXPECT_EQ(f->ZO, 1);
      EXPECT_EQ(f->colour->Gradient_Typ, 2);
      EXPECT_EQ(f->colour->b, 30);
      EXPECT_EQ(f->colour->a, 0.875f);  // the alpha of the shot that hit
    }
    EXPECT_EQ(ParticleCount, vtest::SumOfParticleLists());
    // Removing the enemy leaves the next case's enemy alone on the point.
    e->Del();
  }
}

// Side 1 marks player shots, side 2 enemy shots and side 0 debris, which hits both.
struct SideCase {
  const char* name;
  int shotSide;
  bool atPlayer;
  bool hits;
};
const SideCase kSides[] = {
    {"player shot on enemy", 1, false, true},
    {"player shot on player", 1, true, false},
    {"enemy shot on player", 2, true, true},
    {"enemy shot on enemy", 2, false, false},
    {"debris on player", 0, true, true},
    {"debris on enemy", 0, false, true},
};

TEST_F(ShotTest, ShotsHitOnlyShipsOfAnotherSide) {
  auto e = PlainEnemy();
  for (const SideCase& c : kSides) {
    SCOPED_TRACE(c.name);
    vtest::ClearParticles();
    e->HP = 500;
    e->Shield = 30;
    Player->HP = 500;
    Player->Shield = 500;
    TShip& target = c.atPlayer ? static_cast<TShip&>(*Player) : *e;
    StillShot(target.X, target.Y, c.shotSide);
    if (c.shotSide == 0) Plan({0});  // no debris smoke
    auto s = T_Shot::list->Last();
    // Both targets keep a shield above 0, so only the direct 5 reaches the hull: 500 to 495.
    s->Direct_DMG = 5;
    T_Shot::Update(1);
    EXPECT_EQ(target.HP, c.hits ? 495 : 500);
    EXPECT_EQ(T_Shot::list->Count(), c.hits ? 0 : 1);
    Random().planned.clear();
  }
}

TEST_F(ShotTest, OneShotDamagesEveryShipItOverlapsAndIsRemovedOnce) {
  // The two cells cover 268..331 and 278..341, and a shot at 305 overlaps both. Each ship loses 4
  // of 80 and gets a flare. The shot is removed once, so the particle count changes by -1 + 2.
  auto a = PlainEnemy(300, 200);
  auto b = PlainEnemy(310, 200);
  StillShot(305, 200, 1)->Direct_DMG = 4;
  const int particles = ParticleCount;
  T_Shot::Update(1);
  EXPECT_EQ(a->HP, 76);
  EXPECT_EQ(b->HP, 76);
  EXPECT_EQ(T_Partikel_Shield::list->Count(), 2);
  EXPECT_EQ(T_Shot::list->Count(), 0);
  EXPECT_EQ(ParticleCount, particles - 1 + 2);
}

TEST_F(ShotTest, HitIsPixelExactAtTruncatedPositions) {
  // The enemy covers x 268 .. 331; the 8 px shot covers x - 4 .. x + 3.
  struct Case {
    float x;
    bool hits;
  } cases[] = {{335.9f, true}, {336.0f, false}, {264.0f, false}, {265.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    vtest::ClearParticles();
    auto e = PlainEnemy();
    e->HP = 100;
    StillShot(c.x, 200, 1)->Direct_DMG = 1;
    Rec().calls.clear();
    T_Shot::Update(1);
    EXPECT_EQ(e->HP, c.hits ? 99 : 100);
    auto draws = ImageDraws(T_Shot::img);
    ASSERT_EQ(draws.size(), 1u);  // drawn before the test, hit or not
    EXPECT_EQ(draws[0].x, c.x);   // unrounded
    e->Del();
  }
}

TEST_F(ShotTest, ShotsStayOnTheEdgeAndGoOnceBeyondIt) {
  struct Case {
    float x, y;
    bool stays;
  } cases[] = {{0, 400, true},      {600, 400, true},    {300, 0, true},
               {300, 800, true},    {-0.5f, 400, false}, {600.5f, 400, false},
               {300, -0.5f, false}, {300, 800.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    vtest::ClearParticles();
    StillShot(c.x, c.y, 1);
    Rec().calls.clear();
    T_Shot::Update(1);
    EXPECT_EQ(ImageDraws(T_Shot::img).size(), 1u);
    EXPECT_EQ(T_Shot::list->Count(), c.stays ? 1 : 0);
  }
}

TEST_F(ShotTest, UpdateMovesSpinsAndRunsTheGradientPerLayer) {
  // Rotation 90 becomes the shot's direction, so speed 3.5 moves it 3.5 along x. The planned
  // values are a damage of 25, inside 20..30, and a spin of -0.25.
  SetDrawState(0, 0, 0, 1.0f, 90);
  SetDrawScale(0.2f, 0.2f);
  CurZO = 1;
  CurGradient = 3;
  Plan({25, -0.25});
  T_Shot::Create(100, 100, 3.5f, 2, 2);
  // The second shot goes to layer 0, so Update(1) must leave it alone.
  CurZO = 0;
  Plan({30});
  T_Shot::Create(100, 300, 8, 0, 1);
  auto spinning = T_Shot::list->First();
  auto lower = T_Shot::list->Last();

  T_Shot::Update(1);
  EXPECT_FLOAT_EQ(spinning->X, 103.5f);
  EXPECT_FLOAT_EQ(spinning->Y, 100.0f);
  EXPECT_EQ(spinning->Rotate, -0.25f);  // the remainder keeps the sign
  EXPECT_EQ(spinning->colour->r, 252);  // preset 3: red falls by 3
  auto draws = ImageDraws(T_Shot::img);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].state.rotation, -0.25f);  // drawn by its spin, not its flight
  EXPECT_EQ(draws[0].state.scaleX, 0.2f);
  EXPECT_EQ(draws[0].state.blend, ALPHABLEND);
  EXPECT_EQ(draws[0].frame, 2);
  EXPECT_EQ(lower->Y, 300.0f);  // the other layer is untouched

  // DeleteAll(0) removes only the layer-0 shot.
  T_Shot::DeleteAll(0);
  EXPECT_EQ(T_Shot::list->Count(), 1);
  EXPECT_EQ(T_Shot::list->First(), spinning);
}

TEST_F(ShotTest, DebrisSmokesEveryOtherChanceAlongItsSpin) {
  SetDrawState(255, 255, 255, 0.5f, 0);
  SetDrawScale(0.6f, 0.6f);
  CurZO = 1;
  CurGradient = 0;
  // Speed 0 keeps the piece in place. X is set off the whole pixel to show that the puff starts at
  // the truncated position.
  Plan({3, 90, 10, 4});  // frame, direction, spin, damage
  T_Shot::CreateDebris(200, 200, 0, 0);
  auto piece = T_Shot::list->Last();
  piece->X = 200.75f;

  // The first draw is a smoke chance over 0..1; a result of 0 means no smoke and no further draw.
  Plan({0});  // no smoke this frame: no further number drawn
  Random().calls.clear();
  T_Shot::Update(1);
  EXPECT_EQ(Random().calls.size(), 1u);
  EXPECT_EQ(T_Partikel_Schweif::list->Count(), 0);

  // A chance of 1 makes a puff. Its speed is drawn from 0.1..2 and becomes 1.5. The puff has half
  // the piece's scale (0.3 of 0.6), sits on layer 0 with gradient 1, and takes the piece's alpha.
  Plan({1, 1.5, 0});
  Random().calls.clear();
  T_Shot::Update(1);
  ASSERT_EQ(Random().calls.size(), 3u);  // the last is the puff's frame
  EXPECT_EQ(Random().calls[0].lo, 0);
  EXPECT_EQ(Random().calls[0].hi, 1);
  EXPECT_EQ(Random().calls[1].lo, static_cast<double>(0.1f));
  EXPECT_EQ(Random().calls[1].hi, 2.0);
  ASSERT_EQ(T_Partikel_Schweif::list->Count(), 1);
  auto puff = T_Partikel_Schweif::list->Last();
  EXPECT_EQ(puff->X, 200.0f);
  EXPECT_EQ(puff->Y, 200.0f);
  EXPECT_EQ(puff->w, 20.0f);  // the piece's spin after two updates
  EXPECT_EQ(puff->Speed, 1.5f);
  EXPECT_EQ(puff->ScaleX, 0.3f);
  EXPECT_EQ(puff->ZO, 0);
  EXPECT_EQ(puff->colour->Gradient_Typ, 1);
  EXPECT_EQ(puff->colour->g, 255);
  EXPECT_EQ(puff->colour->a, 0.5f);
}

TEST_F(ShotTest, ShotsFlyOnUnderTheMenuAndStillHitTheShipsLeft) {
  // GameState 0 is the menu, yet shots keep updating and can still hit.
  auto e = PlainEnemy(300, 100);
  e->Shield = 30;
  SetDrawState(255, 255, 255, 1.0f, 0);
  SetDrawScale(1, 1);
  CurZO = 1;
  CurGradient = 0;
  Plan({12});
  // Type 0 flying at direction 0 moves 8 up per frame. With a planned damage of 12, the shield
  // drops 30 to 18. The direct damage of 3 takes HP from 80 to 77. The shot's top edge y - 4 first
  // reaches 131 at y 128, in frame 9.
  T_Shot::Create(300, 200, 8, 0, 1);
  ASSERT_EQ(GameState, 0);
  int frames = 0;
  while (T_Shot::list->Count() > 0 && frames < 20) {
    Frame();
    ++frames;
  }
  // 200 - 8k reaches the enemy's bottom edge (y 131) in the 9th frame.
  EXPECT_EQ(frames, 9);
  EXPECT_EQ(e->Shield, 18);
  EXPECT_EQ(e->HP, 77);
  EXPECT_EQ(T_Partikel_Shield::list->Count(), 1);
  EXPECT_TRUE(Of(LastFrame(), hl::Prim::Image, TShip::img).empty());  // the menu draws no ships
}

}  // namespace
