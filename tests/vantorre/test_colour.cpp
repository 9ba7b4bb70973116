/*
 * Tests TColour, the colour a particle carries. Create either picks a preset chosen by the global
 * CurGradient or copies the drawing colour. AplyGradient steps a preset through numbered phases
 * and then holds it. USE hands the colour back to the drawing state.
 */
#include "fixture.h"

namespace vtest {
namespace {

class ColourTest : public VantorreTest {};

struct Rgb {
  int r, g, b;
};
bool operator==(const Rgb& x, const Rgb& y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }
Rgb RgbOf(const TColour& c) { return {c.r, c.g, c.b}; }

// One row of kRuns holds the preset number, how many AplyGradient calls each phase lasts, and the
// colour read as each phase ends; both vectors have one entry per phase.
struct PresetRun {
  int preset;
  std::vector<int> callsPerPhase;
  std::vector<Rgb> colourAtPhaseEnd;
};

// Calls spent in each phase and the colour when the phase ends.
const PresetRun kRuns[] = {
    {1, {48, 48, 46}, {{255, 15, 0}, {15, 15, 240}, {15, 15, 10}}},
    {2, {44, 48, 48}, {{10, 10, 250}, {250, 10, 10}, {250, 250, 10}}},
    {3, {79, 26}, {{18, 0, 255}, {18, 78, 125}}},
    {4, {32, 23, 49, 98}, {{125, 255, 128}, {10, 255, 128}, {10, 59, 128}, {206, 59, 128}}},
    {5, {32, 31}, {{127, 32, 0}, {251, 32, 0}}},
};

TEST_F(ColourTest, EveryPresetRunsItsPhasesAndStaysAtItsFinalColour) {
  for (const PresetRun& run : kRuns) {
    SCOPED_TRACE("preset " + std::to_string(run.preset));
    CurGradient = run.preset;
    auto c = TColour::Create();
    for (size_t phase = 0; phase < run.callsPerPhase.size(); ++phase) {
      int calls = 0;
      // The phase counter moves on by itself, so the walk stays in a phase while Gradient equals
      // its index; the cap of 1000 stops a phase that never ends from hanging the test.
      while (c->Gradient == static_cast<int>(phase) && calls < 1000) {
        c->AplyGradient();
        ++calls;
        ASSERT_TRUE(c->r >= 0 && c->r <= 255 && c->g >= 0 && c->g <= 255 && c->b >= 0 &&
                    c->b <= 255);
      }
      EXPECT_EQ(calls, run.callsPerPhase[phase]) << "phase " << phase;
      EXPECT_EQ(RgbOf(*c), run.colourAtPhaseEnd[phase]) << "phase " << phase;
    }
    // After the last phase Gradient is -1, and 300 more calls must leave the colour where it is.
    EXPECT_EQ(c->Gradient, -1);
    const Rgb final = RgbOf(*c);
    for (int i = 0; i < 300; ++i) c->AplyGradient();
    EXPECT_EQ(RgbOf(*c), final);
  }
}

TEST_F(ColourTest, PlainColourCopiesTheDrawingColourAndUnclampedAlpha) {
  SetColor(12, 34, 56);
  SetAlpha(1.5f);
  CurGradient = 0;
  auto c = TColour::Create();
  EXPECT_EQ(RgbOf(*c), (Rgb{12, 34, 56}));
  EXPECT_FLOAT_EQ(c->a, 1.5f);
  EXPECT_EQ(c->Gradient_Typ, 0);
  for (int i = 0; i < 300; ++i) c->AplyGradient();
  EXPECT_EQ(RgbOf(*c), (Rgb{12, 34, 56}));
}

TEST_F(ColourTest, PresetIgnoresTheDrawingColourButTakesItsAlpha) {
  SetColor(200, 100, 50);
  SetAlpha(0.25f);
  CurGradient = 2;
  auto c = TColour::Create();
  EXPECT_EQ(RgbOf(*c), (Rgb{10, 10, 30}));
  EXPECT_FLOAT_EQ(c->a, 0.25f);
  EXPECT_EQ(CurGradient, 2);
}

TEST_F(ColourTest, SetGradientOutsideThePresetsOnlyStoresTheType) {
  for (int typ : {0, 6, -1}) {
    TColour c;
    c.r = 1, c.g = 2, c.b = 3, c.a = 0.5f, c.Gradient = 1;
    c.SetGradient(typ);
    EXPECT_EQ(RgbOf(c), (Rgb{1, 2, 3}));
    EXPECT_EQ(c.Gradient_Typ, typ);
    EXPECT_EQ(c.Gradient, 1);
    c.AplyGradient();
    EXPECT_EQ(RgbOf(c), (Rgb{1, 2, 3}));
  }
}

// Preset 1's first phase lowers green by 5 per call and ends once green is below 20, so from 25 it
// takes two calls.
TEST_F(ColourTest, ThresholdTestsAreStrict) {
  TColour c;
  c.SetGradient(1);
  c.g = 25;
  c.AplyGradient();  // 25 -> 20: 20 < 20 does not hold
  EXPECT_EQ(c.g, 20);
  EXPECT_EQ(c.Gradient, 0);
  c.AplyGradient();  // 20 -> 15
  EXPECT_EQ(c.Gradient, 1);
  EXPECT_EQ(c.r, 255) << "the new phase's step comes at the next call";
}

// USE passes colour and alpha to the drawing state unclamped and leaves a rotation set before it
// untouched.
TEST_F(ColourTest, UsePassesANegativeAlphaThroughUnchanged) {
  TColour c;
  c.r = 7, c.g = 8, c.b = 9, c.a = -0.004f;
  SetDrawRotation(33);
  c.USE();
  int r, g, b;
  GetCurrentColor(r, g, b);
  EXPECT_EQ(RgbOf(c), (Rgb{r, g, b}));
  EXPECT_FLOAT_EQ(GetCurrentAlpha(), -0.004f);
  EXPECT_FLOAT_EQ(GetDrawRotation(), 33);
}

}  // namespace
}  // namespace vtest
