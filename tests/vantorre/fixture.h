// The shared fixture of the shooter's tests: fresh headless backends for
// every test, the game's start-up, and helpers to read what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colour.h"
#include "draw_helpers.h"
#include "enemy.h"
#include "flash.h"
#include "globals.h"
#include "ntimer.h"
#include "particle.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"
#include "player.h"
#include "schweif.h"
#include "screens.h"
#include "shield.h"
#include "ship.h"
#include "shooter.h"
#include "shot.h"
#include "star.h"
#include "statistik.h"
#include "text.h"

#include "../support/shooter_kit.h"
#include "platform/testing/image_data.h"

namespace vtest {

namespace hl = plat::headless;
using testsupport::SumOfParticleLists;

// A strip of `count` square cells, every texel `argb`, handle at the centre,
// as a loader would give it (masks included). Ids start far above the
// loader's, so recordings tell the strips apart.
inline std::shared_ptr<TImage> MakeStrip(int cell, int count, uint32_t argb = 0xFFFFFFFFu) {
  static uint64_t nextId = uint64_t{1} << 40;
  auto img = plat::NewImage();
  img->width = cell;
  img->height = cell;
  img->frameCount = count;
  img->handleX = cell / 2.0f;
  img->handleY = cell / 2.0f;
  img->data->masked = true;
  img->data->filtered = true;
  img->data->pixels.assign(static_cast<size_t>(cell) * cell * count, argb);
  const bool solid = (argb >> 24) >= 128;
  img->data->solid.assign(count, std::vector<uint8_t>(static_cast<size_t>(cell) * cell, solid ? 1 : 0));
  img->data->solidBox.assign(count, solid ? plat::ImageData::SolidBox{0, 0, cell, cell} : plat::ImageData::SolidBox{});
  img->data->id = nextId++;
  return img;
}

// A strip loader that needs no files: opaque white strips of the real sizes.
inline bool LoadMemoryStrips() {
  MenuImage = MakeStrip(256, 4);
  TShip::img = MakeStrip(256, 4);
  T_Partikel_Schweif::img = MakeStrip(128, 4);
  T_Partikel_Star::img = MakeStrip(128, 4);
  T_Partikel_Shield::img = MakeStrip(256, 4);
  T_Shot::img = MakeStrip(128, 4);
  T_Shot::imgDebris = MakeStrip(64, 16);
  return true;
}

// Removes every particle of every kind, keeping ParticleCount right.
inline void ClearParticles() {
  DeleteLayer(*T_Partikel_Schweif::list, -1);
  DeleteLayer(*T_Partikel_Star::list, -1);
  DeleteLayer(*T_Partikel_Shield::list, -1);
  DeleteLayer(*T_Shot::list, -1);
  DeleteLayer(*T_Partikel_Text::list, -1);
  DeleteLayer(*T_Partikel_Flash::list, -1);
}

class VantorreTest : public ::testing::Test {
 protected:
  void SetUp() override { hl::Install(Options()); }
  virtual hl::Options Options() const { return {}; }

  // The game's own start-up, with the real strips from Data/Bilder.
  void StartUp() { ASSERT_TRUE(ShooterStartup()); }
  // The same with in-memory strips.
  void StartUpInMemory() { ASSERT_TRUE(ShooterStartup(LoadMemoryStrips)); }
  // Start-up with nothing on screen but what the test makes.
  void StartUpEmpty() {
    StartUpInMemory();
    ClearParticles();
    Rec().calls.clear();
  }

  void Frame() { ShooterFrame(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ShooterFrame();
  }
  // The frame clock as the loop would sample it, for tests that call a
  // class's Update directly.
  void SetFrameTime(uint32_t ms) {
    hl::TheClock().Set(ms);
    FrameTime = ElapsedMillis();
  }

  static hl::RecordingRenderer& Rec() { return *hl::TheRecorder(); }
  // Draws recorded since the last present (or the test's clear).
  static const std::vector<hl::DrawCall>& Drawn() { return Rec().calls; }
  static const std::vector<hl::DrawCall>& LastFrame() { return Rec().lastFrame; }

  static std::vector<hl::DrawCall> Of(const std::vector<hl::DrawCall>& calls, hl::Prim kind,
                                      const std::shared_ptr<TImage>& image = nullptr) {
    std::vector<hl::DrawCall> out;
    for (const auto& c : calls) {
      if (c.kind == kind && (!image || c.image == image.get())) out.push_back(c);
    }
    return out;
  }
  static std::vector<std::string> Texts(const std::vector<hl::DrawCall>& calls) {
    std::vector<std::string> out;
    for (const auto& c : Of(calls, hl::Prim::Text)) out.push_back(c.text);
    return out;
  }
};

}  // namespace vtest
