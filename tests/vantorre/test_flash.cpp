/*
 * Tests T_Partikel_Flash, a full-window rectangle that draws nothing on its first update, then
 * fades by 0.001·strange of alpha per update until it is removed.
 */
#include "fixture.h"

namespace vtest {
namespace {

class FlashTest : public VantorreTest {
 protected:
  void SetUp() override {
    VantorreTest::SetUp();
    StartUpEmpty();
  }
  // Sets white, full alpha, layer 1 and no gradient, so every flash starts from the same state.
  void MakeFlash(int delay, int strange) {
    SetDrawState(255, 255, 255, 1.0f, 0);
    CurZO = 1;
    CurGradient = 0;
    T_Partikel_Flash::Create(delay, strange);
  }
  std::vector<hl::DrawCall> UpdateOnce() {
    Rec().calls.clear();
    T_Partikel_Flash::Update(1);
    return Of(Drawn(), hl::Prim::Rect);
  }
};

TEST_F(FlashTest, WaitsOneUpdateThenFadesOverItsLifetime) {
  struct Case {
    int strange, updatesDrawn;
  };
  // The flash goes after the update that takes alpha past zero; with 39, the 26th update draws at
  // 1 − 26·0.039 = −0.014, and that is the last one. Both delays give the same counts.
  const Case cases[] = {{39, 26}, {19, 53}, {13, 77}, {9, 112}, {5, 201}};
  for (const Case& c : cases) {
    for (int delay : {100, 250}) {
      SCOPED_TRACE("strange " + std::to_string(c.strange) + " delay " + std::to_string(delay));
      MakeFlash(delay, c.strange);
      EXPECT_TRUE(UpdateOnce().empty()) << "the waiting update draws nothing";
      int drawn = 0;
      float alpha = 1.0f;  // each step in double, then stored as a float
      while (T_Partikel_Flash::list->Count() > 0 && drawn < 1000) {
        auto rects = UpdateOnce();
        ASSERT_EQ(rects.size(), 1u);
        alpha = static_cast<float>(static_cast<double>(alpha) - 0.001 * c.strange);
        ASSERT_EQ(rects[0].state.alpha, alpha) << "update " << drawn + 1;
        ++drawn;
      }
      EXPECT_EQ(drawn, c.updatesDrawn);
      EXPECT_EQ(ParticleCount, 0);
    }
  }
}

TEST_F(FlashTest, CoversTheWholeWindowWhateverStateWasInForce) {
  MakeFlash(100, 39);
  UpdateOnce();
  SetDrawScale(3, 0.5f);
  SetDrawRotation(77);
  SetBlend(MASKBLEND);
  // The rectangle covers the whole 600 by 800 window at scale 1, with no rotation and alpha
  // blending, whatever was set before.
  auto rects = UpdateOnce();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_FLOAT_EQ(rects[0].x, 0);
  EXPECT_FLOAT_EQ(rects[0].y, 0);
  EXPECT_FLOAT_EQ(rects[0].w, 600);
  EXPECT_FLOAT_EQ(rects[0].h, 800);
  EXPECT_FLOAT_EQ(rects[0].state.scaleX, 1);
  EXPECT_FLOAT_EQ(rects[0].state.scaleY, 1);
  EXPECT_FLOAT_EQ(rects[0].state.rotation, 0);
  EXPECT_EQ(rects[0].state.blend, ALPHABLEND);
}

TEST_F(FlashTest, WithoutFadeItNeverEnds) {
  MakeFlash(100, 0);
  // With strange 0, alpha never falls, so the flash is still listed and opaque after 500 updates.
  for (int i = 0; i < 500; ++i) UpdateOnce();
  EXPECT_EQ(T_Partikel_Flash::list->Count(), 1);
  EXPECT_FLOAT_EQ(UpdateOnce()[0].state.alpha, 1.0f);
}

TEST_F(FlashTest, SeveralFlashesAreEachDrawnAndSurviveClearing) {
  MakeFlash(100, 39);
  MakeFlash(250, 5);
  T_Partikel_Main::DeleteAll(-1);
  EXPECT_EQ(T_Partikel_Flash::list->Count(), 2);
  UpdateOnce();
  EXPECT_EQ(UpdateOnce().size(), 2u);
}

}  // namespace
}  // namespace vtest
