// The shooter left running: an hour of game time headless on the manual
// clock, a scripted player, game after game. Nothing may grow, leak or drift,
// and the same seed and script must end in the same state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "flash.h"
#include "globals.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "player.h"
#include "schweif.h"
#include "shield.h"
#include "ship.h"
#include "shooter.h"
#include "shot.h"
#include "star.h"
#include "text.h"

#include "../support/digest.h"
#include "../support/shooter_kit.h"

namespace {

namespace hl = plat::headless;

// 216,000 frames are one hour at 60 frames a second; the sanitizer build
// runs a shorter stretch of the same script.
constexpr int kHourFrames = JVQ_REPLAY_FRAMES;
// A game the player survives is left through Escape and the box after
// five minutes, so an hour holds several games.
constexpr int kLongestGame = 5 * 60 * 60;
// The waves are skipped from eight ships on, and one wave brings at most four.
constexpr int kMostShips = 7 + 4;

using Fnv = testsupport::Digest;

template <class K>
void AddList(Fnv& f, const TList<K>& list) {
  f.Add(list.Count());
  for (const auto& p : list) {
    f.Add(p->X);
    f.Add(p->Y);
  }
}

struct RunResult {
  uint64_t digest = 0;
  int games = 0;
  int deaths = 0;
  int mostParticles = 0;
  int mostShips = 0;
  int64_t firstStartBytes = 0;
  int64_t mostStartBytes = 0;
  std::vector<int64_t> startBytes;
  int boxes = 0;
  int finalScore = 0;
};

class ShooterReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real strips, found as the program finds them.
    ASSERT_EQ(chdir(JVQ_VANTORRE_ASSETS), 0);
    hl::Install();
    hl::TheRecorder()->recordPoints = false;
    hl::TheRandom().record = false;
    // The test kit's own records must not pass for the game's memory: the
    // recorder keeps its busiest frame's capacity, boxes are only counted.
    hl::TheRecorder()->calls.reserve(16 * 1024);
    hl::TheRecorder()->lastFrame.reserve(16 * 1024);
    boxes_ = 0;
    hl::TheDialogs().onShow = [this](const hl::DialogRecord&) { ++boxes_; };
    ASSERT_TRUE(ShooterStartup());
    SeedRandom(2026);
  }

  // Keys before frame `frame` of a run: automatic fire once, sweeps of 100
  // frames, Space whenever the menu shows (after a short look at it), Escape
  // to leave an overlong game, F1 now and then, F2 once a game.
  void Script(int frame, int gameFrames, int menuFrames) {
    if (frame == 10) hl::TapKey(vk::Return);
    testsupport::SweepKeys(frame, 100);
    if (frame % 1000 == 500) hl::PressKey(vk::F1);
    if (frame % 1000 == 530) hl::ReleaseKey(vk::F1);
    if (GameState == 0 && menuFrames == 30) hl::TapKey(vk::Space);
    if (GameState == 1 && gameFrames == 600) hl::TapKey(vk::F2);
    if (GameState == 1 && gameFrames == kLongestGame) hl::TapKey(vk::Escape);
  }

  RunResult Run(int frames) {
    RunResult r;
    int gameFrames = 0, menuFrames = 0;
    for (int frame = 0; frame < frames; ++frame) {
      Script(frame, gameFrames, menuFrames);
      const int before = GameState;
      ShooterFrame();
      hl::TheDialogs().shown.clear();

      // Checked every frame, reported once: a failure here would repeat.
      if (ParticleCount != testsupport::SumOfParticleLists()) {
        ADD_FAILURE() << "frame " << frame << ": ParticleCount " << ParticleCount
                      << " but the lists hold " << testsupport::SumOfParticleLists();
        return r;
      }
      r.mostParticles = std::max(r.mostParticles, ParticleCount);
      r.mostShips = std::max(r.mostShips, TShip::list->Count());

      if (before == 0 && GameState == 1) {
        ++r.games;
        gameFrames = 0;
        SCOPED_TRACE("game " + std::to_string(r.games) + " at frame " + std::to_string(frame));
        // A new game clears the enemies and every particle but stars and flashes.
        EXPECT_EQ(TShip::list->Count(), 1);
        EXPECT_EQ(T_Partikel_Schweif::list->Count(), 0);
        EXPECT_EQ(T_Partikel_Shield::list->Count(), 0);
        EXPECT_EQ(T_Shot::list->Count(), 0);
        EXPECT_EQ(T_Partikel_Text::list->Count(), 0);
        EXPECT_EQ(Score, 0);
        const int64_t bytes = AllocatedBytes();
        if (r.games == 1) r.firstStartBytes = bytes;
        r.startBytes.push_back(bytes);
        r.mostStartBytes = std::max(r.mostStartBytes, bytes);
      }
      if (before == 1 && GameState == 0) {
        if (gameFrames != kLongestGame) ++r.deaths;
        menuFrames = 0;
      }
      if (GameState == 1) ++gameFrames;
      if (GameState == 0) ++menuFrames;
    }
    Fnv f;
    AddList(f, *T_Partikel_Schweif::list);
    AddList(f, *T_Partikel_Star::list);
    AddList(f, *T_Partikel_Shield::list);
    AddList(f, *T_Partikel_Text::list);
    AddList(f, *T_Partikel_Flash::list);
    AddList(f, *T_Shot::list);
    f.Add(TShip::list->Count());
    for (const auto& ship : *TShip::list) {
      f.Add(ship->X);
      f.Add(ship->Y);
      f.Add(ship->HP);
    }
    f.Add(Score);
    f.Add(GameState);
    r.digest = f.h;
    r.finalScore = Score;
    r.boxes = boxes_;
    return r;
  }

  int boxes_ = 0;
};

// Mean of a stretch of the game-start readings.
double Mean(const std::vector<int64_t>& v, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(v[i]);
  return sum / static_cast<double>(to - from);
}

TEST_F(ShooterReplay, AnHourOfGamesKeepsCountsBoundedAndMemoryFlat) {
  const RunResult r = Run(kHourFrames);
  RecordProperty("frames", kHourFrames);
  RecordProperty("games", r.games);
  RecordProperty("deaths", r.deaths);
  RecordProperty("most_particles", r.mostParticles);
  RecordProperty("most_ships", r.mostShips);
  std::printf("frames %d, games %d, deaths %d, most particles %d, most ships %d, "
              "memory at game starts %lld..%lld bytes\n",
              kHourFrames, r.games, r.deaths, r.mostParticles, r.mostShips,
              static_cast<long long>(r.firstStartBytes),
              static_cast<long long>(r.mostStartBytes));
  EXPECT_GE(r.games, kHourFrames / (kLongestGame + 60));
  EXPECT_LE(r.mostShips, kMostShips);
  EXPECT_LT(r.mostParticles, 20000);
  EXPECT_GT(r.deaths, 0);
  // What a game start keeps (stars, flashes) varies by some 10 KB; a leak of
  // a few hundred bytes per game breaks one of these bounds within the hour.
  EXPECT_LE(r.mostStartBytes, r.firstStartBytes + 16 * 1024);
  const size_t n = r.startBytes.size();
  ASSERT_GE(n, 8u);
  EXPECT_LE(Mean(r.startBytes, n - n / 4, n), Mean(r.startBytes, 0, n / 4) + 8 * 1024)
      << "memory at game starts creeps up";
  // One F2 box per game, one back-to-menu box per game left by Escape.
  EXPECT_GE(r.boxes, r.games);
}

TEST_F(ShooterReplay, SameSeedAndScriptEndInTheSameState) {
  const int frames = kHourFrames / 4;
  const RunResult first = Run(frames);
  SetUp();
  const RunResult second = Run(frames);
  EXPECT_EQ(first.digest, second.digest);
  EXPECT_EQ(first.finalScore, second.finalScore);
  EXPECT_EQ(first.games, second.games);
  EXPECT_GT(first.games, 0);
}

}  // namespace
