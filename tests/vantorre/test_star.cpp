/*
 * Tests the background stars. It covers the 26 scattered at start-up and the order of their random
 * draws. It checks the star spawned 64 px above the window every 46 frames, also across clock
 * wraps. It also covers removal past the bottom and a spin that keeps its sign. Stars belong to
 * layer 0, so an update of layer 1 neither moves nor draws them, and Firnament resets the particle
 * settings whenever it is called.
 */
#include "fixture.h"

namespace vtest {
namespace {

class StarTest : public VantorreTest {};

TEST_F(StarTest, StartUpScattersTwentySixStarsOverTheWindow) {
  StartUpInMemory();
  // Each star is white and opaque on layer 0, with w 180. Its scale, spin and speed fall in the
  // ranges of its draws, and it lies within the 600 × 800 window.
  ASSERT_EQ(T_Partikel_Star::list->Count(), 26);
  EXPECT_EQ(ParticleCount, 26);
  for (const auto& s : *T_Partikel_Star::list) {
    EXPECT_EQ(s->ZO, 0);
    EXPECT_FLOAT_EQ(s->w, 180);
    EXPECT_FLOAT_EQ(s->Rotate, 0);
    EXPECT_EQ(s->ScaleX, s->ScaleY);
    EXPECT_TRUE(s->ScaleX >= 0.1f && s->ScaleX < 0.4f);
    EXPECT_TRUE(s->Speed >= 1 && s->Speed < 4);
    EXPECT_TRUE(s->Rotate_Speed >= -0.5f && s->Rotate_Speed < 0.5f);
    EXPECT_TRUE(s->X >= 0 && s->X <= 600 && s->Y >= 0 && s->Y <= 800);
    EXPECT_EQ(s->colour->r + s->colour->g + s->colour->b, 3 * 255);
    EXPECT_FLOAT_EQ(s->colour->a, 1.0f);
    EXPECT_EQ(s->colour->Gradient_Typ, 0);
  }
}

TEST_F(StarTest, EachInitialStarDrawsItsNumbersInOrder) {
  StartUpInMemory();
  auto& random = hl::TheRandom();
  random.calls.clear();
  // scale, spin, speed, y, x, frame
  random.planned = {0.25, -0.3, 2.0, 800, 600, 2};
  T_Partikel_Star::CreateFirnament();
  ASSERT_EQ(random.calls.size(), 26u * 6);
  const hl::RandomCall expected[] = {{false, 0.1, 0.4, 0}, {false, -0.5, 0.5, 0}, {false, 1, 4, 0},
                                 {true, 0, 800, 0},    {true, 0, 600, 0},     {true, 0, 3, 0}};
  for (size_t i = 0; i < random.calls.size(); ++i) {
    const auto& want = expected[i % 6];
    EXPECT_EQ(random.calls[i].isInt, want.isInt) << i;
    EXPECT_EQ(random.calls[i].lo, want.lo) << i;
    EXPECT_EQ(random.calls[i].hi, want.hi) << i;
  }
  std::shared_ptr<T_Partikel_Star> first;
  int index = 0;
  for (const auto& s : *T_Partikel_Star::list) {
    // The 26 start-up stars come first in the list, so index 26 is the first star of this new
    // batch, the one that took the planned values.
    if (index++ == 26) first = s;
  }
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->ScaleX, 0.25f);
  EXPECT_FLOAT_EQ(first->Rotate_Speed, -0.3f);
  EXPECT_FLOAT_EQ(first->Speed, 2);
  EXPECT_FLOAT_EQ(first->Y, 800) << "a star may start on the bottom edge";
  EXPECT_FLOAT_EQ(first->X, 600) << "and on the right edge";
  EXPECT_EQ(first->Frame, 2);
}

TEST_F(StarTest, FirstFrameAddsAStarAboveTheWindow) {
  StartUpInMemory();
  // The first frame adds a star at y -64 after the layer-0 pass, so only the 26 older stars are
  // drawn.
  Frame();
  ASSERT_EQ(T_Partikel_Star::list->Count(), 27);
  const auto last = T_Partikel_Star::list->Last();
  EXPECT_FLOAT_EQ(last->Y, -64);
  // Made after the layer-0 pass: first drawn in the next frame.
  for (const auto& c : Of(LastFrame(), hl::Prim::Image, T_Partikel_Star::img)) {
    EXPECT_NE(c.y, -64);
  }
  EXPECT_EQ(Of(LastFrame(), hl::Prim::Image, T_Partikel_Star::img).size(), 26u);
}

TEST_F(StarTest, NewStarEveryFortySixFramesAlsoAcrossTheClockWrap) {
  // 0x7FFFF000 lies just below 2^31, and 0xFFFFF000 lies just below 2^32, where the millisecond
  // clock wraps within these 300 frames.
  for (uint32_t start : {100000u, 0x7FFFF000u, 0xFFFFF000u}) {
    SCOPED_TRACE(start);
    hl::Install(Options());
    hl::TheClock().Set(start);
    StartUpInMemory();
    std::vector<int> spawnFrames;
    for (int frame = 1; frame <= 300; ++frame) {
      const auto before = T_Partikel_Star::list->Last();
      Frame();
      // A new last star at y -64 marks a spawn in that frame.
      if (T_Partikel_Star::list->Last() != before && T_Partikel_Star::list->Last()->Y == -64) {
        spawnFrames.push_back(frame);
      }
    }
    ASSERT_GE(spawnFrames.size(), 6u);
    EXPECT_EQ(spawnFrames[0], 1);
    for (size_t i = 1; i < spawnFrames.size(); ++i) {
      EXPECT_EQ(spawnFrames[i] - spawnFrames[i - 1], 46) << "spawn " << i;
    }
  }
}

TEST_F(StarTest, FirnamentResetsTheParticleSettingsEveryCall) {
  StartUpInMemory();
  SetFrameTime(200000);
  // With the timer just reset, no star is due. The layer and gradient are reset to 0 anyway.
  T_Partikel_Star::timer->Reset();  // not due in this frame
  CurZO = 1;
  CurGradient = 4;
  const int stars = T_Partikel_Star::list->Count();
  T_Partikel_Star::Firnament();
  EXPECT_EQ(CurZO, 0);
  EXPECT_EQ(CurGradient, 0);
  EXPECT_EQ(T_Partikel_Star::list->Count(), stars);
}

TEST_F(StarTest, LeavesOnlyPastSixtyFourBelowTheWindow) {
  StartUpEmpty();
  SetDrawState(255, 255, 255, 1, 180);
  SetDrawScale(0.5f, 0.5f);
  // A start at 862 crosses 864, which is 800 + 64, within three updates.
  auto star = T_Partikel_Star::Create(300, 862, 2, 0);  // falls 1 per update
  T_Partikel_Star::Update(0);
  EXPECT_FLOAT_EQ(star->Y, 863);
  EXPECT_EQ(T_Partikel_Star::list->Count(), 1);
  T_Partikel_Star::Update(0);  // 864: on the bound, stays
  EXPECT_EQ(T_Partikel_Star::list->Count(), 1);
  Rec().calls.clear();
  T_Partikel_Star::Update(0);  // 865: drawn once more, then gone
  EXPECT_EQ(Of(Drawn(), hl::Prim::Image, T_Partikel_Star::img).size(), 1u);
  EXPECT_EQ(T_Partikel_Star::list->Count(), 0);
  EXPECT_EQ(ParticleCount, 0);
}

TEST_F(StarTest, SpinKeepsTheSignOfItsDirection) {
  StartUpEmpty();
  SetDrawState(255, 255, 255, 1, 180);
  SetDrawScale(0.1f, 0.1f);
  auto back = T_Partikel_Star::Create(300, 0, 0, -0.3f);
  auto fore = T_Partikel_Star::Create(300, 0, 0, 0.3f);
  bool wrapped = false;
  float prev = 0;
  // 2500 updates at ±0.3 turn 750°, enough to wrap twice. The backward star stays in (-360, 0] and
  // the forward one in [0, 360). A rise in the backward angle marks a wrap.
  for (int i = 0; i < 2500; ++i) {
    T_Partikel_Star::Update(0);
    ASSERT_TRUE(back->Rotate > -360 && back->Rotate <= 0) << back->Rotate;
    ASSERT_TRUE(fore->Rotate >= 0 && fore->Rotate < 360) << fore->Rotate;
    if (back->Rotate > prev) wrapped = true;
    prev = back->Rotate;
  }
  EXPECT_TRUE(wrapped);
  Rec().calls.clear();
  T_Partikel_Star::Update(0);
  EXPECT_FLOAT_EQ(Of(Drawn(), hl::Prim::Image)[0].state.rotation, back->Rotate)
      << "drawn turned by its spin, not its flight";
}

TEST_F(StarTest, UpperLayerPassLeavesStarsAlone) {
  StartUpInMemory();
  std::vector<float> ys;
  for (const auto& s : *T_Partikel_Star::list) ys.push_back(s->Y);
  Rec().calls.clear();
  // UpdateAll(1) covers the upper layer only; stars keep their y and are not drawn.
  T_Partikel_Main::UpdateAll(1);
  EXPECT_TRUE(Drawn().empty());
  size_t i = 0;
  for (const auto& s : *T_Partikel_Star::list) EXPECT_EQ(s->Y, ys[i++]);
}

}  // namespace
}  // namespace vtest
