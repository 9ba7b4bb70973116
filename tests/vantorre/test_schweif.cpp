/*
 * Google Test cases for the smoke puffs of T_Partikel_Schweif, on a game started with nothing on
 * screen. Puff sets the draw state and scale that Create takes over and then creates the puff. The
 * tests drive T_Partikel_Schweif::Update for one layer and read the recorded image draws, the
 * puff's fields and the list count. They cover the fade and lifetime, the frame drawn at creation,
 * leaving the window, movement, drawing with the puff's own state, gradient preset 1 and separate
 * layers.
 */
#include "fixture.h"

namespace vtest {
namespace {

class SmokeTest : public VantorreTest {
 protected:
  void SetUp() override {
    VantorreTest::SetUp();
    StartUpEmpty();
  }
  // Colour, alpha, rotation and scale come from the current draw state when Create runs, so they
  // are set first. x and y are passed as int and lose their fraction.
  std::shared_ptr<T_Partikel_Schweif> Puff(float x, float y, float speed, float rotation = 0,
                                            float scale = 1, float alpha = 1.0f) {
    SetDrawState(255, 255, 255, alpha, rotation);
    SetDrawScale(scale, scale);
    return T_Partikel_Schweif::Create(static_cast<int>(x), static_cast<int>(y), speed);
  }
  // Updates of layer 0 until the puff is gone; how many drew it.
  int UpdatesDrawn(const std::shared_ptr<T_Partikel_Schweif>& puff) {
    // The cap of 1000 ends the loop if the puff is never removed. Each pass counts only the image
    // draws of the puff image made by that update.
    int drawn = 0;
    while (T_Partikel_Schweif::list->Count() > 0 && drawn < 1000) {
      Rec().calls.clear();
      T_Partikel_Schweif::Update(puff->ZO);
      drawn += static_cast<int>(Of(Drawn(), hl::Prim::Image, T_Partikel_Schweif::img).size());
    }
    return drawn;
  }
};

TEST_F(SmokeTest, FadesOutInItsLifetime) {
  struct Case {
    float alpha;
    int updates;
  };
  // Alpha falls by 0.005 per update (0.995 after one, as checked further down), and the puff is
  // drawn on the update that takes it below zero before it is removed. Alpha 1.0 therefore gives
  // 200 + 1 = 201 draws, and 1.5 gives 301.
  for (const Case c : {Case{1.0f, 201}, Case{1.5f, 301}}) {
    auto puff = Puff(300, 400, 0, 0, 1, c.alpha);
    EXPECT_EQ(ParticleCount, 1);
    EXPECT_EQ(UpdatesDrawn(puff), c.updates) << "alpha " << c.alpha;
    EXPECT_EQ(ParticleCount, 0);
    EXPECT_LT(puff->colour->a, 0);
  }
}

TEST_F(SmokeTest, CreateDrawsOnlyTheFrame) {
  auto& random = hl::TheRandom();
  random.calls.clear();
  // Create asks for exactly one random int, in 0..3, for the frame; the planned 3 becomes
  // puff->Frame.
  random.planned = {3};
  auto puff = Puff(1, 2, 4, 45, 0.25f, 0.75f);
  ASSERT_EQ(random.calls.size(), 1u);
  EXPECT_TRUE(random.calls[0].isInt);
  EXPECT_EQ(random.calls[0].lo, 0);
  EXPECT_EQ(random.calls[0].hi, 3);
  EXPECT_EQ(puff->Frame, 3);
  EXPECT_FLOAT_EQ(puff->X, 1);
  EXPECT_FLOAT_EQ(puff->Y, 2);
  EXPECT_FLOAT_EQ(puff->Speed, 4);
  EXPECT_FLOAT_EQ(puff->ScaleX, 0.25f);
  EXPECT_FLOAT_EQ(puff->colour->a, 0.75f);
}

TEST_F(SmokeTest, LeavesTheWindowOnlyPastAnEdge) {
  struct Case {
    float x, y;
    bool stays;
  };
  // A puff stays while 0 ≤ x ≤ 600 and 0 ≤ y ≤ 800; half a pixel past any edge removes it. Speed
  // is 0, so the draw is at the position that was set.
  const Case cases[] = {
      {300, 800, true}, {0, 400, true},  {600, 0, true},   {300, 800.5f, false},
      {-0.5f, 400, false}, {600.5f, 400, false}, {300, -0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    auto puff = Puff(0, 0, 0);
    puff->X = c.x;
    puff->Y = c.y;
    Rec().calls.clear();
    T_Partikel_Schweif::Update(0);
    auto draws = Of(Drawn(), hl::Prim::Image, T_Partikel_Schweif::img);
    ASSERT_EQ(draws.size(), 1u) << "drawn once more where it is";
    EXPECT_FLOAT_EQ(draws[0].x, c.x);
    EXPECT_EQ(T_Partikel_Schweif::list->Count(), c.stays ? 1 : 0);
    // Layer -1 clears every layer, so the next case starts with an empty list.
    T_Partikel_Schweif::DeleteAll(-1);
  }
}

TEST_F(SmokeTest, FliesAlongItsDirectionScaledBySize) {
  struct Case {
    float rotation, scale, speed;
    float dx, dy;  // per update
  };
  // Each update moves the puff speed × scale along its rotation, with 0 pointing up (negative y)
  // and 90 to the right. For example, rotation 270, scale 0.5 and speed 4 give dx -2 per update.
  const Case cases[] = {
      {0, 1, 3, 0, -3},   {90, 1, 3, 3, 0},     {180, 1, 3, 0, 3},
      {0, 0.1f, 10, 0, -1}, {0, 0.2f, 10, 0, -2}, {270, 0.5f, 4, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rotation " + std::to_string(c.rotation) + " scale " + std::to_string(c.scale));
    auto puff = Puff(300, 400, c.speed, c.rotation, c.scale);
    for (int i = 1; i <= 3; ++i) {
      T_Partikel_Schweif::Update(0);
      EXPECT_NEAR(puff->X, 300 + i * c.dx, 1e-4);
      EXPECT_NEAR(puff->Y, 400 + i * c.dy, 1e-4);
    }
    T_Partikel_Schweif::DeleteAll(-1);
  }
}

TEST_F(SmokeTest, IsDrawnWithItsOwnState) {
  auto puff = Puff(300, 400, 0, 33, 0.5f, 1.0f);
  // This state is changed after creation and is not used: the draw keeps the puff's white colour,
  // its rotation 33 and its scale 0.5. It uses ALPHABLEND although MASKBLEND is set, and alpha
  // 0.995 after one update's fade.
  SetDrawState(1, 2, 3, 0.1f, 0);
  SetDrawScale(4, 4);
  SetBlend(MASKBLEND);
  T_Partikel_Schweif::Update(0);
  auto draws = Of(Drawn(), hl::Prim::Image, T_Partikel_Schweif::img);
  ASSERT_EQ(draws.size(), 1u);
  const plat::DrawState& st = draws[0].state;
  EXPECT_EQ(st.r, 255);
  EXPECT_FLOAT_EQ(st.alpha, 0.995f);
  EXPECT_EQ(st.blend, ALPHABLEND);
  EXPECT_FLOAT_EQ(st.rotation, 33);
  EXPECT_FLOAT_EQ(st.scaleX, 0.5f);
  EXPECT_EQ(draws[0].frame, puff->Frame);
}

TEST_F(SmokeTest, DebrisSmokeRunsPresetOneWhileItFades) {
  // CurGradient is read at Create, so setting it back to 0 afterwards leaves only this puff on
  // preset 1.
  CurGradient = 1;
  auto puff = Puff(300, 400, 0);
  CurGradient = 0;
  std::vector<plat::DrawState> states;
  while (T_Partikel_Schweif::list->Count() > 0) {
    Rec().calls.clear();
    T_Partikel_Schweif::Update(0);
    states.push_back(Of(Drawn(), hl::Prim::Image)[0].state);
  }
  // Index i is update i + 1. Update 141 does not yet show 15,15,10, and every update from 142 to
  // the last, 201, does.
  ASSERT_EQ(states.size(), 201u);
  EXPECT_FALSE(states[140].r == 15 && states[140].g == 15 && states[140].b == 10);
  for (size_t i = 141; i < states.size(); ++i) {
    EXPECT_TRUE(states[i].r == 15 && states[i].g == 15 && states[i].b == 10) << "update " << i + 1;
  }
}

TEST_F(SmokeTest, LayersAreUpdatedAndClearedApart) {
  // CurZO picks each puff's layer at Create. Update(0) moves only the low puff, 2 px up, and
  // leaves the high one's position and alpha as they were. DeleteAll(1) then removes only the high
  // puff and lowers ParticleCount with it.
  CurZO = 0;
  auto low = Puff(300, 400, 2);
  CurZO = 1;
  auto high = Puff(300, 400, 2);
  T_Partikel_Schweif::Update(0);
  EXPECT_FLOAT_EQ(low->Y, 398);
  EXPECT_FLOAT_EQ(high->Y, 400);
  EXPECT_FLOAT_EQ(high->colour->a, 1.0f);
  T_Partikel_Schweif::DeleteAll(1);
  EXPECT_EQ(T_Partikel_Schweif::list->Count(), 1);
  EXPECT_EQ(T_Partikel_Schweif::list->First(), low);
  EXPECT_EQ(ParticleCount, 1);
}

}  // namespace
}  // namespace vtest
