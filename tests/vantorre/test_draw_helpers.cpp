/*
 * Tests two drawing helpers. A particle's Create takes up the colour, alpha and angle given to
 * SetDrawState, while the scale stays as set. DrawTextCentered places a text's corner so the text
 * sits centred on the point at the current scale.
 */
#include "fixture.h"

namespace vtest {
namespace {

class DrawHelpersTest : public VantorreTest {};

TEST_F(DrawHelpersTest, SetDrawStateIsTakenByTheNextParticle) {
  StartUpEmpty();
  SetDrawScale(0.5f, 0.5f);
  SetDrawState(255, 0, 0, 1.5f, 80);
  CurGradient = 0;
  auto puff = T_Partikel_Schweif::Create(10, 20, 3);
  EXPECT_EQ(puff->colour->r, 255);
  EXPECT_EQ(puff->colour->g, 0);
  EXPECT_EQ(puff->colour->b, 0);
  EXPECT_FLOAT_EQ(puff->colour->a, 1.5f);
  EXPECT_FLOAT_EQ(puff->w, 80);
  float sx, sy;
  GetDrawScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 0.5f) << "the scale is left alone";
}

TEST_F(DrawHelpersTest, TextIsCentredAtTheCurrentScale) {
  StartUpEmpty();
  struct Case {
    std::string text;
    float sx, sy;
    float x, y;  // where the text's corner goes for a centre of (100, 50)
  };
  const Case cases[] = {
      {"abcd", 2, 2, 100 - 32, 50 - 16},    // 32 x 16 pixels at scale 2
      {"abcd", 1, 1, 100 - 16, 50 - 8},
      {"Menü", 1, 1, 100 - 16, 50 - 8},     // widths count characters
  };
  // The recording is cleared for each case so that exactly one Text call is looked for; "Menü"
  // must land where the four-character "abcd" does.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Rec().calls.clear();
    SetDrawScale(c.sx, c.sy);
    DrawTextCentered(c.text, 100, 50);
    auto texts = Of(Drawn(), hl::Prim::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FLOAT_EQ(texts[0].x, c.x);
    EXPECT_FLOAT_EQ(texts[0].y, c.y);
  }
  // An empty text draws nothing at all.
  Rec().calls.clear();
  DrawTextCentered("", 100, 50);
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace
}  // namespace vtest
