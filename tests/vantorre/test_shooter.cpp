/*
 * Tests the game's start-up, its image strips and its frame loop on the headless platform.
 * ShooterTest checks start-up in memory and with the real strips. BadStripTest runs start-up
 * inside a temporary copy of the Data folder with some strips damaged, and checks the single fatal
 * message that results. FrameLoopTest starts every test from an in-memory start-up and drives
 * Frame() with held or tapped keys. The results are read from the draw recorder (Rec, LastFrame),
 * the random, clock and dialog fakes, and game globals such as Score, GameState and ParticleCount.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/occurrences.h"
#include "fixture.h"
#include "platform/testing/image_data.h"

namespace vtest {
namespace {

namespace fs = std::filesystem;
using testsupport::Occurrences;

class ShooterTest : public VantorreTest {};

// The clock value set before start-up becomes the only random seed. Score reads -1 even though
// creating the player set it to 0. The 26 stars are the only particles.
TEST_F(ShooterTest, StartUpOpensTheWindowAndWaitsForTheFirstGame) {
  hl::TheClock().Set(123456);
  StartUpInMemory();
  EXPECT_EQ(Rec().title, "Morvi - JVQ#26 - Vantorre");
  EXPECT_EQ(Rec().width, 600);
  EXPECT_EQ(Rec().height, 800);
  EXPECT_EQ(ScreenW, 600);
  EXPECT_EQ(ScreenH, 800);
  EXPECT_EQ(hl::TheRandom().seeds, std::vector<int32_t>{123456});
  EXPECT_EQ(Score, -1) << "although creating the player set it to 0";
  ASSERT_EQ(TShip::list->Count(), 1);
  EXPECT_EQ(TShip::list->First(), std::static_pointer_cast<TShip>(Player));
  EXPECT_EQ(GameState, 0);
  EXPECT_EQ(AutoFire, 0);
  EXPECT_EQ(FrameTime, 0);
  EXPECT_FLOAT_EQ(MenuX, 300);
  EXPECT_FLOAT_EQ(MenuY, 264);
  EXPECT_EQ(ParticleCount, 26);
}

// A second start-up after 700 frames of a running autofire game must reset everything: particles
// back to the 26 stars with the lists agreeing, only the player's ship, menu state and angle,
// autofire off, and the statistics frame count cleared.
TEST_F(ShooterTest, StartUpAgainGivesAFreshWorld) {
  StartUpInMemory();
  AutoFire = 1;
  hl::TapKey(vk::Space);
  Frames(700);  // a game with its first wave
  StartUpInMemory();
  EXPECT_EQ(ParticleCount, 26);
  EXPECT_EQ(SumOfParticleLists(), 26);
  EXPECT_EQ(TShip::list->Count(), 1);
  EXPECT_EQ(Score, -1);
  EXPECT_EQ(GameState, 0);
  EXPECT_EQ(AutoFire, 0);
  EXPECT_EQ(MenuAngle1, 90.0f);
  EXPECT_EQ(TStatistik::Frames, 0);
}

TEST_F(ShooterTest, TheRealStripsLoad) {
  StartUp();
  struct Want {
    const std::shared_ptr<TImage>& img;
    int cell, count;
  };
  // Each entry pairs an image with its expected cell size and frame count. Width and height both
  // equal the cell, so they are per-cell sizes. The handle sits at the cell's centre, for example
  // 256 / 2 = 128.
  const Want want[] = {{MenuImage, 256, 4},          {TShip::img, 256, 4},
                       {T_Partikel_Schweif::img, 128, 4}, {T_Partikel_Star::img, 128, 4},
                       {T_Partikel_Shield::img, 256, 4},  {T_Shot::img, 128, 4},
                       {T_Shot::imgDebris, 64, 16}};
  // Data ids must rise strictly through the table, so the strips load in the table's order.
  // Starting from 0 means the first id must be above 0.
  uint64_t previousId = 0;
  for (const Want& w : want) {
    ASSERT_TRUE(w.img);
    EXPECT_EQ(w.img->width, w.cell);
    EXPECT_EQ(w.img->height, w.cell);
    EXPECT_EQ(w.img->frameCount, w.count);
    EXPECT_FLOAT_EQ(w.img->handleX, w.cell / 2.0f);
    EXPECT_GT(w.img->data->id, previousId) << "loaded in the table's order";
    previousId = w.img->data->id;
  }
  EXPECT_TRUE(hl::FatalErrors().empty());
}

// The strips load with the window open, after the player is made and the
// score set to -1, before the first stars.
TEST_F(ShooterTest, StripsLoadOnceThePlayerIsMade) {
  // Static, so the capture-less lambda can write to it. It is zeroed before each use so no earlier
  // run leaks in.
  static struct {
    int width;
    bool player;
    int score, ships, particles;
  } seen;
  seen = {};
  // The loader hook records the world at the moment the strips load, then loads the in-memory
  // strips. A particle count of 0 shows the stars come later.
  ASSERT_TRUE(ShooterStartup([] {
    seen = {Rec().width, Player != nullptr, Score, TShip::list->Count(), ParticleCount};
    return LoadMemoryStrips();
  }));
  EXPECT_EQ(seen.width, 600);
  EXPECT_TRUE(seen.player);
  EXPECT_EQ(seen.score, -1);
  EXPECT_EQ(seen.ships, 1);
  EXPECT_EQ(seen.particles, 0);
}

// Start-up in a copy of the game's folder in which strips are damaged.
class BadStripTest : public VantorreTest {
 protected:
  // The folder name holds the process id and the test name, so separate tests and concurrent runs
  // get separate copies. Leftovers are removed first. Changing the working directory makes the
  // game's relative Data paths resolve into the copy.
  void SetUp() override {
    VantorreTest::SetUp();
    home_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("vantorre-strips-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Data");
    fs::copy(home_ / "Data", dir_ / "Data", fs::copy_options::recursive);
    fs::current_path(dir_);
  }
  // The working directory is restored before the copy is deleted, so later tests find the real
  // Data folder again.
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }
  // The path relative to the working directory, as start-up opens it; the messages show it made
  // absolute.
  static fs::path Strip(const std::string& name) { return fs::path("Data/Bilder") / name; }
  // Truncates the file and writes the raw bytes; the cases use this to damage a strip.
  static void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path home_, dir_;
};

// Each case damages a different strip. It is removed, cut to its first 200 bytes, or replaced by
// non-PNG bytes. In the last case the 256 px menu strip is replaced by the 128 px star strip,
// which holds fewer 256 px cells.
TEST_F(BadStripTest, StopsRightAfterTheLoadsNamingTheFile) {
  struct Case {
    const char* what;
    const char* file;
    void (*damage)(const fs::path&);
  };
  const Case cases[] = {
      {"missing", "Ships4x256.png", [](const fs::path& p) { fs::remove(p); }},
      {"truncated", "Stars4x128.png", [](const fs::path& p) { Write(p, Read(p).substr(0, 200)); }},
      {"not a PNG", "Shots4x128.png", [](const fs::path& p) { Write(p, "GIF89a not a png"); }},
      {"too few cells", "Menu4x256.png",
       [](const fs::path& p) { fs::copy_file(Strip("Stars4x128.png"), p,
                                             fs::copy_options::overwrite_existing); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A freshly installed platform per case, so FatalErrors can hold only this case's message.
    hl::Install(Options());
    fs::remove_all("Data");
    // Recopied from the real folder so the previous case's damage does not carry over.
    fs::copy(home_ / "Data", "Data", fs::copy_options::recursive);
    c.damage(Strip(c.file));
    EXPECT_FALSE(ShooterStartup());
    ASSERT_EQ(hl::FatalErrors().size(), 1u);
    const std::string& message = hl::FatalErrors()[0];
    // Once, as the absolute path tried; lines too long for the box (this
    // test's folder is deep) go on with the reason on the next.
    EXPECT_EQ(Occurrences(message, (fs::current_path() / Strip(c.file)).string() + ":"), 1u)
        << message;
    // Counting the bare file name once means it appears only inside the absolute path, not again
    // in the reason.
    EXPECT_EQ(Occurrences(message, c.file), 1u) << message;
    std::istringstream lines(message);
    for (std::string line; std::getline(lines, line);)
      EXPECT_LE(line.size(), plat::kFatalLineChars) << line;
    // Stars are made only after the strips load, so a failed load leaves no particles.
    EXPECT_EQ(ParticleCount, 0) << "no stars after a failed load";
  }
}

// All seven are tried: each one that fails is named, those that load are kept.
TEST_F(BadStripTest, EveryFailedStripIsNamed) {
  // Two strips are removed, yet start-up still tries all seven and reports both in one message.
  fs::remove(Strip("Schweif4x128.png"));
  fs::remove(Strip("Debris16x64.png"));
  EXPECT_FALSE(ShooterStartup());
  ASSERT_EQ(hl::FatalErrors().size(), 1u);
  const std::string& message = hl::FatalErrors()[0];
  // The search for the reason starts at the Schweif path, so "file not found" must come after that
  // path.
  const size_t at = message.find((fs::current_path() / Strip("Schweif4x128.png")).string() + ":");
  EXPECT_NE(message.find("file not found", at), std::string::npos) << message;
  EXPECT_EQ(Occurrences(message, "Schweif4x128.png"), 1u) << message;
  EXPECT_EQ(Occurrences(message, "Debris16x64.png"), 1u) << message;
  // A strip that loaded is not mentioned at all.
  EXPECT_EQ(message.find("Ships4x256.png"), std::string::npos) << message;
  // The failed image stays null while the star strip, later in the table, is loaded, so loading
  // went on past the failure.
  EXPECT_FALSE(T_Partikel_Schweif::img);
  EXPECT_TRUE(T_Partikel_Star::img);
}

// Every frame-loop test starts from the menu with the 26 stars and the player's ship.
class FrameLoopTest : public VantorreTest {
 protected:
  void SetUp() override {
    VantorreTest::SetUp();
    StartUpInMemory();
  }
};

TEST_F(FrameLoopTest, FirstOverlayLinesAreDrawnOverEverythingWhileF1IsHeld) {
  hl::PressKey(vk::F1);
  Frame();
  const auto& calls = LastFrame();
  // The four overlay lines are the last four calls of the frame, drawn over everything else.
  ASSERT_GE(calls.size(), 4u);
  struct Line {
    std::string text;
    float y;
  };
  // Lines at x 10 start at y 10 and step 15. After a single frame the statistics still read 0, and
  // the count line shows 1 while the player's ship is the only ship.
  const Line lines[] = {{"fps: 0     tpf: 0 ms", 10},
                        {"Speicherverbrauch: 0 KB", 25},
                        {"Partikel Gesammt: " + std::to_string(ParticleCount), 40},
                        {"TEnemy.list.Count: 1", 55}};
  for (size_t i = 0; i < 4; ++i) {
    const auto& c = calls[calls.size() - 4 + i];
    ASSERT_EQ(c.kind, hl::Prim::Text);
    EXPECT_EQ(c.text, lines[i].text);
    EXPECT_FLOAT_EQ(c.x, 10);
    EXPECT_FLOAT_EQ(c.y, lines[i].y);
    // Each channel is at most 255, so a sum of 765 means pure white. The text is alpha-blended,
    // upright and unscaled.
    EXPECT_EQ(c.state.r + c.state.g + c.state.b, 3 * 255);
    EXPECT_EQ(c.state.blend, ALPHABLEND);
    EXPECT_FLOAT_EQ(c.state.rotation, 0);
    EXPECT_FLOAT_EQ(c.state.scaleX, 1);
  }
  // Once F1 is released, the next frame draws no text at all.
  hl::ReleaseKey(vk::F1);
  Frame();
  EXPECT_TRUE(Texts(LastFrame()).empty());
}

TEST_F(FrameLoopTest, OverlayTakesTheAlphaOfTheFramesLastDrawing) {
  // The smoke particle takes its 0.003 alpha from this drawing state. The overlay sets colour,
  // blend, rotation and scale, but its alpha is whatever the last drawing left.
  SetDrawState(255, 255, 255, 0.003f, 0);
  CurZO = 1;
  T_Partikel_Schweif::Create(100, 100, 0);  // drawn last, with alpha below 0
  hl::PressKey(vk::F1);
  Frame();
  const auto texts = Of(LastFrame(), hl::Prim::Text);
  ASSERT_EQ(texts.size(), 4u);
  for (const auto& t : texts) EXPECT_LT(t.state.alpha, 0);
}

TEST_F(FrameLoopTest, F2ShowsOneBoxOfParticleCounts) {
  // Two taps before one frame show a single box, and the following frame without a tap shows no
  // more. Its counts are 27 stars (26 plus the first frame's new star) and 2 smoke particles, for
  // a total of 29.
  hl::TapKey(vk::F2);
  hl::TapKey(vk::F2);
  Frame();
  const auto& shown = hl::TheDialogs().shown;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].confirm);
  EXPECT_FALSE(shown[0].serious);
  EXPECT_EQ(shown[0].title, "Morvi - JVQ#26 - Vantorre");
  EXPECT_EQ(shown[0].text,
            "Partikelübersicht:\n"
            "Sterne: 27\n"
            "Rauchteilchen: 2\n"
            "Flashes: 0\n"
            "Texte: 0\n"
            "Schilde: 0\n"
            "Schüsse & Trümmer: 0\n"
            "- - - - - - - - - \n"
            "Gesammt: 29\n"
            "Den letzen Frame zu berechnen hat 0 ms gedauert.\n"
            "Momentan 0 KB speicher alloziert.");
  Frame();
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(FrameLoopTest, EnterTogglesAutoFireOncePerFrame) {
  // Three taps before one frame toggle autofire only once, from 0 to 1. A frame with no tap leaves
  // it alone, and one more tap turns it off.
  hl::TapKey(vk::Return);
  hl::TapKey(vk::Return);
  hl::TapKey(vk::Return);
  Frame();
  EXPECT_EQ(AutoFire, 1);
  Frame();
  EXPECT_EQ(AutoFire, 1);
  hl::TapKey(vk::Return);
  Frame();
  EXPECT_EQ(AutoFire, 0);
}

TEST_F(FrameLoopTest, UnknownStateDrawsNoScreenButRunsTheFrame) {
  // State 2 matches no screen, so no image is drawn. The frame is still presented, the overlay
  // texts still appear and the statistics still count the frame.
  GameState = 2;
  const int64_t presents = Rec().presents;
  hl::PressKey(vk::F1);
  Frame();
  EXPECT_EQ(Rec().presents, presents + 1);
  EXPECT_TRUE(Of(LastFrame(), hl::Prim::Image).empty());
  EXPECT_EQ(Texts(LastFrame()).size(), 4u);
  EXPECT_EQ(TStatistik::Frames, 1);
}

TEST_F(FrameLoopTest, StatisticsCountSixtyOneFramesASecond) {
  // 200 frames span more than one statistics period; the rate reported for a full period is 61.
  Frames(200);
  EXPECT_EQ(TStatistik::GetFPS(), 61);
}

// A whole game on autofire, with waves, hits and explosions: the particle
// count never drifts from the lists.
TEST_F(FrameLoopTest, ParticleCountMatchesTheListsThroughABusyGame) {
  // Autofire plus a Space tap starts a game, which then runs for 3000 frames.
  AutoFire = 1;
  hl::TapKey(vk::Space);
  int maxShips = 0;
  for (int i = 0; i < 3000; ++i) {
    Frame();
    ASSERT_EQ(ParticleCount, SumOfParticleLists()) << "frame " << i;
    maxShips = std::max(maxShips, TShip::list->Count());
  }
  // More than one ship shows that waves arrived; the ship count never passed 11.
  EXPECT_GT(maxShips, 1);
  EXPECT_LE(maxShips, 11);
}

}  // namespace
}  // namespace vtest
