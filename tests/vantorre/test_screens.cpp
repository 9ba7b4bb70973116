/*
 * Google Test cases for the menu and game screens, on the in-memory start-up, stepped with Frame()
 * or Frames(n). The headless platform records draws, dialogs and terminate calls;
 * TheDialogs().answers feeds dialog results in order and Shown() lists each dialog asked. The
 * tests cover the menu sprites and their circling, the coloured trails, Space starting a game, the
 * Escape and close questions in menu and game, and the score texts.
 */
#include "fixture.h"

namespace vtest {
namespace {

class ScreensTest : public VantorreTest {
 protected:
  void SetUp() override {
    VantorreTest::SetUp();
    StartUpInMemory();
  }
  // Exact dialog texts: kQuit is asked in the menu and kBack during a game.
  static const std::string kQuit;
  static const std::string kBack;
  static std::vector<hl::DialogRecord>& Shown() { return hl::TheDialogs().shown; }
  // A failing ASSERT inside this void helper returns only from the helper, so the test itself goes
  // on running.
  void StartGame() {
    hl::TapKey(vk::Space);
    Frame();
    ASSERT_EQ(GameState, 1);
  }
};
const std::string ScreensTest::kQuit = "Wirklich beenden?";
const std::string ScreensTest::kBack = "Wirklich zum Menü zurückkehren?";

TEST_F(ScreensTest, FirstMenuFrameShowsTheSpritesAndNoResult) {
  Frame();
  auto sprites = Of(LastFrame(), hl::Prim::Image, MenuImage);
  ASSERT_EQ(sprites.size(), 4u);
  struct Want {
    int frame;
    float x, y;
  };
  // The expected sprites are frame 2 at the centre 300,264, frame 0 to the left at 120, frame 1 to
  // the right at 480, and frame 3 below at 300,600. All are white, opaque and at scale 0.75.
  const Want want[] = {{2, 300, 264}, {0, 120, 264}, {1, 480, 264}, {3, 300, 600}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sprites[i].frame, want[i].frame);
    EXPECT_FLOAT_EQ(sprites[i].x, want[i].x);
    EXPECT_FLOAT_EQ(sprites[i].y, want[i].y);
    EXPECT_FLOAT_EQ(sprites[i].state.scaleX, 0.75f);
    EXPECT_FLOAT_EQ(sprites[i].state.scaleY, 0.75f);
    EXPECT_FLOAT_EQ(sprites[i].state.rotation, 0);
    EXPECT_FLOAT_EQ(sprites[i].state.alpha, 1.0f);
    EXPECT_EQ(sprites[i].state.r + sprites[i].state.g + sprites[i].state.b, 3 * 255);
  }
  // No text is drawn because no game has ended yet to give a result.
  EXPECT_TRUE(Texts(LastFrame()).empty());
}

TEST_F(ScreensTest, SpritesCircleOnceInSevenHundredTwentyFrames) {
  // The checks fit half a degree per frame: 180 frames bring MenuAngle1 to 180, and 720 frames,
  // one full turn, bring it back to 90 with MenuAngle2 180 degrees apart.
  Frames(180);
  EXPECT_EQ(MenuAngle1, 180.0f);
  Frame();
  auto sprites = Of(LastFrame(), hl::Prim::Image, MenuImage);
  // At that angle sprite 1 has moved from 480,264 to 300,84, so it circles 180 px around the
  // centre 300,264.
  EXPECT_NEAR(sprites[1].x, 300, 1e-4);
  EXPECT_NEAR(sprites[1].y, 84, 1e-4);
  Frames(720 - 181);
  EXPECT_EQ(MenuAngle1, 90.0f);
  EXPECT_EQ(MenuAngle2, 270.0f);
}

TEST_F(ScreensTest, TrailsLeaveTheCentreTowardsTheFarSprites) {
  ClearParticles();
  MenuAngle1 = 5.5f;
  MenuAngle2 = 185.5f;
  // The frame time is set to now and the star timer is restarted, so no star is due. The exactly
  // six random calls asserted below then come from the two trails only, three each: direction,
  // speed and frame.
  FrameTime = ElapsedMillis();
  T_Partikel_Star::timer->Reset();
  auto& random = hl::TheRandom();
  random.calls.clear();
  random.planned = {-4, 9, 0, 195, 5, 3};
  Menu();
  ASSERT_EQ(random.calls.size(), 6u);
  EXPECT_EQ(random.calls[0].lo, -4) << "Int(-4.5) is -4";
  // Each direction is drawn within 10 degrees of its angle, with truncated bounds: 5.5 gives
  // -4..15, and 185.5 gives 175..195. Speeds are drawn in 5..9.
  EXPECT_EQ(random.calls[0].hi, 15);
  EXPECT_EQ(random.calls[1].lo, 5);
  EXPECT_EQ(random.calls[1].hi, 9);
  EXPECT_EQ(random.calls[3].lo, 175);
  EXPECT_EQ(random.calls[3].hi, 195);
  ASSERT_EQ(T_Partikel_Schweif::list->Count(), 2);
  const auto red = T_Partikel_Schweif::list->First();
  const auto blue = T_Partikel_Schweif::list->Last();
  EXPECT_FLOAT_EQ(red->w, -4);
  EXPECT_FLOAT_EQ(red->Speed, 9);
  EXPECT_FLOAT_EQ(blue->w, 195);
  EXPECT_FLOAT_EQ(blue->Speed, 5);
  for (const auto& p : {red, blue}) {
    EXPECT_FLOAT_EQ(p->X, 300);
    EXPECT_FLOAT_EQ(p->Y, 264);
    EXPECT_FLOAT_EQ(p->ScaleX, 0.2f);
    // Alpha 1.5 gives a trail the 301-update life measured in the smoke tests.
    EXPECT_FLOAT_EQ(p->colour->a, 1.5f);
    EXPECT_EQ(p->ZO, 0);
    EXPECT_EQ(p->colour->Gradient_Typ, 0);
  }
  EXPECT_EQ(red->colour->r, 255);
  EXPECT_EQ(red->colour->b, 0);
  EXPECT_EQ(blue->colour->r, 0);
  EXPECT_EQ(blue->colour->b, 255);
}

TEST_F(ScreensTest, TrailsAreFirstDrawnNextFrameUnderTheSprites) {
  Frame();
  // The first frame makes the trails after its drawing, so none are drawn yet.
  EXPECT_TRUE(Of(LastFrame(), hl::Prim::Image, T_Partikel_Schweif::img).empty());
  Frame();
  const auto& calls = LastFrame();
  size_t lastPuff = 0, firstSprite = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].image == T_Partikel_Schweif::img.get()) lastPuff = i;
    if (calls[i].image == MenuImage.get()) firstSprite = std::min(firstSprite, i);
  }
  EXPECT_EQ(Of(calls, hl::Prim::Image, T_Partikel_Schweif::img).size(), 2u);
  // Every trail draw comes before the first menu sprite, so the sprites cover the trails.
  EXPECT_LT(lastPuff, firstSprite);
}

TEST_F(ScreensTest, SpaceStartsAGameAndClearsTheEscapeOfTheSameFrame) {
  Frames(10);
  // A shot is left over from the menu so that the test can see the game start clears it.
  T_Shot::Create(100, 100, 0, 0, 1);
  hl::TapKey(vk::Space);
  hl::TapKey(vk::Escape);
  // Space and Escape are in the same frame: the game starts, and the Escape hit is dropped rather
  // than asking kBack. Starting sets Score to 0, clears trails and shots, and leaves at least 26
  // stars.
  Frame();
  EXPECT_EQ(GameState, 1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(T_Partikel_Schweif::list->Count(), 0);
  EXPECT_EQ(T_Shot::list->Count(), 0);
  EXPECT_GE(T_Partikel_Star::list->Count(), 26);
  Frame();
  EXPECT_EQ(GameState, 1);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ScreensTest, QuitQuestionEndsOnlyOnOk) {
  // Answer 0 is Cancel: the program keeps running. The second question has no planned answer left,
  // and it ends the program with exit code 0.
  hl::TheDialogs().answers = {0};
  hl::TapKey(vk::Escape);
  Frame();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text, kQuit);
  EXPECT_EQ(Shown()[0].title, "Morvi - JVQ#26 - Vantorre");
  EXPECT_TRUE(Shown()[0].confirm);
  EXPECT_FALSE(Shown()[0].serious);
  EXPECT_FALSE(hl::TerminateCalled());
  Frame();
  EXPECT_EQ(Shown().size(), 1u);
  hl::RequestClose();
  Frame();
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1].text, kQuit);
  EXPECT_TRUE(hl::TerminateCalled());
  EXPECT_EQ(hl::TerminateExitCode(), 0);
}

TEST_F(ScreensTest, EscapeAndCloseInOneFrameAskTwice) {
  hl::TheDialogs().answers = {0, 0};
  hl::TapKey(vk::Escape);
  hl::RequestClose();
  // Only one question is asked per frame. The close request is still there on the next frame, and
  // after it is answered the third frame asks nothing.
  Frame();
  EXPECT_EQ(Shown().size(), 1u);
  Frame();
  EXPECT_EQ(Shown().size(), 2u) << "the close request stayed pending";
  Frame();
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(ScreensTest, EscapeInAGameReturnsToTheMenuWithTheScore) {
  StartGame();
  Score = 120;
  // Answer 1 is OK: the game ends, GameState returns to 0, and the score stays for the menu.
  hl::TheDialogs().answers = {1};
  hl::TapKey(vk::Escape);
  Frame();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text, kBack);
  EXPECT_TRUE(Shown()[0].serious);
  EXPECT_EQ(GameState, 0);
  Frame();
  EXPECT_EQ(Shown().size(), 1u) << "the Escape hit was cleared";
  const auto texts = Of(LastFrame(), hl::Prim::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Letztes Ergebnis: 120 Punkte");
  EXPECT_FLOAT_EQ(texts[0].state.scaleX, 2);
  // The offsets are half the text's size at scale 2: 8 px for each of the 28 characters and 16 px
  // in height, so the result is centred on 300,720.
  EXPECT_FLOAT_EQ(texts[0].x, 300 - 28 * 8);
  EXPECT_FLOAT_EQ(texts[0].y, 720 - 16);
}

TEST_F(ScreensTest, CloseButtonInAGameAsksToReturnNotToQuit) {
  StartGame();
  hl::TheDialogs().answers = {0};
  hl::RequestClose();
  Frame();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text, kBack);
  EXPECT_EQ(GameState, 1) << "Cancel keeps the game";
  EXPECT_FALSE(hl::TerminateCalled());
}

TEST_F(ScreensTest, GameShowsTheScoreAtTheBottomCentre) {
  StartGame();
  Frame();
  bool found = false;
  for (const auto& t : Of(LastFrame(), hl::Prim::Text)) {
    if (t.text != "0") continue;
    found = true;
    // The single character "0" is centred on 300,760 by the same half-size offsets, 8 and 16.
    EXPECT_FLOAT_EQ(t.x, 300 - 8);
    EXPECT_FLOAT_EQ(t.y, 760 - 16);
    EXPECT_FLOAT_EQ(t.state.scaleX, 2);
    EXPECT_FLOAT_EQ(t.state.alpha, 1);
  }
  EXPECT_TRUE(found);
}

TEST_F(ScreensTest, AGameThatScoredNothingShowsZero) {
  StartGame();
  hl::TheDialogs().answers = {1};
  hl::TapKey(vk::Escape);
  Frame();
  Frame();
  // A result of 0 is still shown, and it is the only text on the menu frame.
  EXPECT_EQ(Texts(LastFrame()), std::vector<std::string>{"Letztes Ergebnis: 0 Punkte"});
}

}  // namespace
}  // namespace vtest
