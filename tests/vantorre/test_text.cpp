/*
 * Tests the floating score texts. Each fades by 0.005 per update from its creation alpha and is
 * removed after the update that takes alpha below 0. It is drawn upright at the scale it was
 * created with, centred on its point. DeleteAll clears one layer, or every layer with -1.
 * StartUpEmpty leaves no other particles, so ParticleCount counts only texts.
 */
#include "fixture.h"

namespace vtest {
namespace {

class TextTest : public VantorreTest {
 protected:
  void SetUp() override {
    VantorreTest::SetUp();
    StartUpEmpty();
  }
  // Updates of the layer until no text is left; the texts drawn in each.
  std::vector<std::vector<hl::DrawCall>> RunOut(int layer) {
    std::vector<std::vector<hl::DrawCall>> updates;
    while (T_Partikel_Text::list->Count() > 0 && updates.size() < 1000) {
      Rec().calls.clear();
      T_Partikel_Text::Update(layer);
      updates.push_back(Of(Drawn(), hl::Prim::Text));
    }
    return updates;
  }
};

TEST_F(TextTest, FadesOutInTwoHundredAndOneUpdates) {
  SetDrawState(255, 255, 255, 1.0f, 0);
  SetDrawScale(2, 2);
  T_Partikel_Text::Create("+40", 300, 400);
  const auto updates = RunOut(0);
  // From 1.0, 200 steps reach about 0, so the 201st takes alpha below 0 and removes the text.
  ASSERT_EQ(updates.size(), 201u);
  // Every step is taken in double and only then stored as a float.
  float alpha = 1.0f;
  for (size_t i = 0; i < updates.size(); ++i) {
    ASSERT_EQ(updates[i].size(), 1u);
    alpha = static_cast<float>(static_cast<double>(alpha) - 0.005);
    ASSERT_EQ(updates[i][0].state.alpha, alpha) << "update " << i + 1;
  }
  EXPECT_GT(updates[199][0].state.alpha, 0);
  EXPECT_LT(updates.back()[0].state.alpha, 0) << "its last update shows nothing";
  EXPECT_EQ(ParticleCount, 0);
}

TEST_F(TextTest, AnEmptyTextLivesItsFullTime) {
  SetDrawState(255, 255, 255, 1.0f, 0);
  // An empty string is not removed early; it fades like any other text.
  T_Partikel_Text::Create("", 300, 400);
  EXPECT_EQ(ParticleCount, 1);
  EXPECT_EQ(RunOut(0).size(), 201u);
  EXPECT_EQ(ParticleCount, 0);
}

TEST_F(TextTest, DrawnUprightAtItsOwnScaleCentredOnItsPoint) {
  SetDrawState(255, 0, 0, 1.0f, 45);
  SetDrawScale(5, 5);
  T_Partikel_Text::Create("! Vantorre !", 300, 400);
  SetDrawScale(1, 1);
  SetDrawRotation(90);
  T_Partikel_Text::Update(0);
  auto texts = Of(Drawn(), hl::Prim::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "! Vantorre !");
  EXPECT_FLOAT_EQ(texts[0].state.rotation, 0);
  EXPECT_FLOAT_EQ(texts[0].state.scaleX, 5);
  EXPECT_EQ(texts[0].state.r, 255);
  EXPECT_EQ(texts[0].state.g, 0);
  // Width is 8 px per character times the creation scale: 12 × 8 × 5 = 480, so x = 300 - 240 = 60.
  // Height is 16 × 5 = 80, so y = 360. The rotation and scale set after creation are ignored.
  EXPECT_FLOAT_EQ(texts[0].x, 300 - 12 * 8 * 5 / 2.0f);
  EXPECT_FLOAT_EQ(texts[0].y, 400 - 16 * 5 / 2.0f);
}

TEST_F(TextTest, AlphaAboveOneStaysStoredUnclamped) {
  SetDrawState(255, 255, 255, 1.2f, 0);
  T_Partikel_Text::Create("x", 10, 10);
  T_Partikel_Text::Update(0);
  EXPECT_NEAR(T_Partikel_Text::list->First()->colour->a, 1.195f, 1e-6);
  // Including the first update, 241 updates pass, one more than 1.2 / 0.005, because alpha starts
  // above 1.
  EXPECT_EQ(RunOut(0).size(), 240u);
}

TEST_F(TextTest, DeleteAllClearsALayerOrAll) {
  CurZO = 0;
  T_Partikel_Text::Create("low", 1, 1);
  CurZO = 1;
  T_Partikel_Text::Create("high", 1, 1);
  // Only the layer-0 text goes; -1 then removes the rest.
  T_Partikel_Text::DeleteAll(0);
  ASSERT_EQ(T_Partikel_Text::list->Count(), 1);
  EXPECT_EQ(T_Partikel_Text::list->First()->txt, "high");
  T_Partikel_Text::DeleteAll(-1);
  EXPECT_EQ(T_Partikel_Text::list->Count(), 0);
  EXPECT_EQ(ParticleCount, 0);
}

}  // namespace
}  // namespace vtest
