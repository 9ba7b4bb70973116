/*
 * Tests what every particle kind shares through T_Partikel_Main. ParticleCount must stay equal to
 * the lists' sum. DeleteAll clears all layers (-1) or one layer. Each layer gets its own draw
 * pass, the kinds draw in a set order, and particles can be removed in the middle of a pass.
 */
#include "fixture.h"

namespace vtest {
namespace {

class ParticleTest : public VantorreTest {
 protected:
  void SetUp() override {
    VantorreTest::SetUp();
    StartUpEmpty();
  }
  // One particle of every kind in `layer`, away from every ship.
  void OneOfEach(int layer) {
    SetDrawState(255, 255, 255, 1.0f, 0);
    SetDrawScale(0.5f, 0.5f);
    CurZO = layer;
    CurGradient = 0;
    T_Partikel_Schweif::Create(100, 100, 0);
    T_Partikel_Star::Create(100, 100, 0, 0);
    T_Partikel_Shield::Create(Player, 0);
    T_Shot::Create(100, 100, 0, 0, 1);
    T_Partikel_Text::Create("t", 100, 100);
    T_Partikel_Flash::Create(100, 1);
  }
};

TEST_F(ParticleTest, ClearingKeepsOnlyStarsAndFlashes) {
  OneOfEach(0);
  OneOfEach(1);
  // Six kinds in two layers make 12; clearing all layers keeps only stars and flashes, leaving 4.
  EXPECT_EQ(ParticleCount, 12);
  T_Partikel_Main::DeleteAll(-1);
  EXPECT_EQ(T_Partikel_Star::list->Count(), 2);
  EXPECT_EQ(T_Partikel_Flash::list->Count(), 2);
  EXPECT_EQ(ParticleCount, 4);
  EXPECT_EQ(ParticleCount, SumOfParticleLists());
}

TEST_F(ParticleTest, ClearingOneLayerLeavesTheOther) {
  OneOfEach(0);
  OneOfEach(1);
  // Clearing layer 0 takes the four clearable kinds there, so 12 − 4 = 8 remain.
  T_Partikel_Main::DeleteAll(0);
  EXPECT_EQ(ParticleCount, 8);
  EXPECT_EQ(ParticleCount, SumOfParticleLists());
  for (const auto& p : *T_Partikel_Schweif::list) EXPECT_EQ(p->ZO, 1);
  for (const auto& p : *T_Partikel_Shield::list) EXPECT_EQ(p->ZO, 1);
  for (const auto& p : *T_Shot::list) EXPECT_EQ(p->ZO, 1);
  for (const auto& p : *T_Partikel_Text::list) EXPECT_EQ(p->ZO, 1);
  EXPECT_EQ(T_Partikel_Star::list->Count(), 2);
  EXPECT_EQ(T_Partikel_Flash::list->Count(), 2);
}

TEST_F(ParticleTest, EachPassTouchesOnlyItsLayer) {
  for (int layer : {0, 1}) {
    SCOPED_TRACE(layer);
    ClearParticles();
    OneOfEach(layer);
    // An odd drawing state is set after creation, so a pass that draws nothing shows it left the
    // state alone: 1 + 2 + 3 = 6.
    SetDrawState(1, 2, 3, 0.25f, 7);
    SetDrawScale(9, 9);
    SetBlend(MASKBLEND);
    Rec().calls.clear();
    T_Partikel_Main::UpdateAll(1 - layer);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(ParticleCount, 6);
    // An empty pass leaves the drawing state as it was.
    int r, g, b;
    GetCurrentColor(r, g, b);
    float sx, sy;
    GetDrawScale(sx, sy);
    EXPECT_EQ(r + g + b, 6);
    EXPECT_FLOAT_EQ(GetCurrentAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(GetDrawRotation(), 7);
    EXPECT_FLOAT_EQ(sx, 9);
    EXPECT_EQ(GetBlend(), MASKBLEND);
    // The other layer's pass did not touch this puff either: its alpha is still 1.
    EXPECT_FLOAT_EQ(T_Partikel_Schweif::list->First()->colour->a, 1.0f);
  }
}

// A pass draws what its layer holds now, as layers empty and fill again, in a
// replaced list too.
TEST_F(ParticleTest, ALayerEmptiedAndRefilledIsDrawnAgain) {
  struct Step {
    std::vector<int> create;  // layers of new puffs, after clearing all
    bool freshList;
    int drawn0, drawn1;  // puffs drawn by the pass of layer 0, then 1
  };
  const Step steps[] = {
      {{0}, false, 1, 0}, {{1}, false, 0, 1}, {{1, 0, 1}, false, 1, 2},
      {{}, false, 0, 0},  {{0}, true, 1, 0},  {{1}, false, 0, 1},
  };
  SetDrawState(255, 255, 255, 1.0f, 0);
  CurGradient = 0;
  int i = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(i++);
    ClearParticles();
    // Replacing the whole list with a new one must not stop its layer's puffs from being drawn.
    if (step.freshList) T_Partikel_Schweif::list = MakeList<T_Partikel_Schweif>();
    for (int layer : step.create) {
      CurZO = layer;
      T_Partikel_Schweif::Create(100, 100, 0);
    }
    for (int layer : {0, 1}) {
      Rec().calls.clear();
      T_Partikel_Schweif::Update(layer);
      EXPECT_EQ(Of(Drawn(), hl::Prim::Image).size(), size_t(layer ? step.drawn1 : step.drawn0))
          << "layer " << layer;
    }
  }
}

TEST_F(ParticleTest, LaterKindsAreDrawnOverEarlierOnes) {
  OneOfEach(1);
  // Two passes are needed because a flash draws nothing on its first update.
  T_Partikel_Main::UpdateAll(1);  // the flash waits
  Rec().calls.clear();
  T_Partikel_Main::UpdateAll(1);
  std::vector<std::string> order;
  for (const auto& c : Drawn()) {
    if (c.kind == hl::Prim::Text) order.push_back("text");
    if (c.kind == hl::Prim::Rect) order.push_back("flash");
    if (c.kind != hl::Prim::Image) continue;
    if (c.image == T_Partikel_Schweif::img.get()) order.push_back("smoke");
    if (c.image == T_Partikel_Star::img.get()) order.push_back("star");
    if (c.image == T_Partikel_Shield::img.get()) order.push_back("shield");
    if (c.image == T_Shot::img.get()) order.push_back("shot");
  }
  // The draw order must match this list, so later kinds appear over earlier ones.
  EXPECT_EQ(order, (std::vector<std::string>{"smoke", "star", "shield", "shot", "text", "flash"}));
}

TEST_F(ParticleTest, ADyingParticleIsDrawnOnceMoreThenUncounted) {
  // At alpha 0.004 the first two puffs die in this update, while the third, at alpha 1, survives;
  // each dying puff is still drawn before it leaves the list and ParticleCount.
  SetDrawState(255, 255, 255, 0.004f, 0);
  T_Partikel_Schweif::Create(100, 100, 0);
  T_Partikel_Schweif::Create(200, 100, 0);
  SetAlpha(1.0f);
  T_Partikel_Schweif::Create(300, 100, 0);
  T_Partikel_Schweif::Update(0);
  EXPECT_EQ(Of(Drawn(), hl::Prim::Image).size(), 3u) << "the walk goes on past each removal";
  EXPECT_EQ(T_Partikel_Schweif::list->Count(), 1);
  EXPECT_EQ(ParticleCount, 1);
  EXPECT_FLOAT_EQ(T_Partikel_Schweif::list->First()->X, 300);
}

TEST_F(ParticleTest, ASecondDelDoesNotUncountAgain) {
  auto puff = T_Partikel_Schweif::Create(1, 1, 0);
  T_Partikel_Schweif::Create(2, 2, 0);
  // A Del on a particle already removed must not lower ParticleCount a second time.
  puff->Del();
  puff->Del();
  EXPECT_EQ(ParticleCount, 1);
  EXPECT_EQ(T_Partikel_Schweif::list->Count(), 1);
}

}  // namespace
}  // namespace vtest
