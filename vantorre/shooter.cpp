/*
 * The shooter's start-up and frame loop. ShooterStartup resets every global and class list, opens
 * the window, creates the player, loads the image strips through a replaceable loader and scatters
 * the first stars. ShooterFrame then runs once per frame: it sends control to the menu or the game
 * by GameState, updates the statistics, draws the F1 overlay and handles F2 and Return, then
 * presents and clears. LoadStrips checks every strip and reports all failures together in one
 * fatal error.
 */
#include "shooter.h"

#include <string>

#include "enemy.h"
#include "flash.h"
#include "globals.h"
#include "platform/platform.h"
#include "player.h"
#include "schweif.h"
#include "screens.h"
#include "shield.h"
#include "ship.h"
#include "shot.h"
#include "star.h"
#include "statistik.h"
#include "text.h"

namespace {

struct Strip {
  const char* path;
  int cell;   // square cells of cell x cell pixels
  int count;
  // Filled by LoadStrips when the strip passes CheckStrip, reset when it fails.
  std::shared_ptr<TImage>* target;
};

const Strip kStrips[] = {
    {"Data\\Bilder\\Menu4x256.png", 256, 4, &MenuImage},
    {"Data\\Bilder\\Ships4x256.png", 256, 4, &TShip::img},
    {"Data\\Bilder\\Schweif4x128.png", 128, 4, &T_Partikel_Schweif::img},
    {"Data\\Bilder\\Stars4x128.png", 128, 4, &T_Partikel_Star::img},
    {"Data\\Bilder\\Schilde4x256.png", 256, 4, &T_Partikel_Shield::img},
    {"Data\\Bilder\\Shots4x128.png", 128, 4, &T_Shot::img},
    {"Data\\Bilder\\Debris16x64.png", 64, 16, &T_Shot::imgDebris},
};

// Empty for a strip the game can draw from, else the line naming it and why
// (the loader's own reason already names the file).
std::string CheckStrip(const Strip& s, const std::shared_ptr<TImage>& image) {
  if (!image) {
    const std::string& why = plat::LastImageError();
    // The loader's own reason is preferred; only without one is a generic line built from the
    // resolved path.
    return why.empty() ? plat::ResolvePath(s.path) + ": cannot be loaded" : why;
  }
  // Width and height are one cell's, so each must equal the cell size, and there must be at least
  // count cells: Debris16x64 needs 16 cells of 64x64, while extra cells are accepted.
  if (image->frameCount < s.count || image->width != s.cell || image->height != s.cell) {
    return plat::ResolvePath(s.path) + ": holds " + std::to_string(image->frameCount) +
           " cells of " + std::to_string(image->width) + "x" + std::to_string(image->height) +
           ", needs " + std::to_string(s.count) + " of " + std::to_string(s.cell) + "x" +
           std::to_string(s.cell);
  }
  return {};
}

// The class-level state of every class, in the order the classes are set up.
void ResetClasses() {
  T_Partikel_Schweif::ResetClass();
  T_Partikel_Star::ResetClass();
  T_Partikel_Shield::ResetClass();
  T_Partikel_Text::ResetClass();
  T_Partikel_Flash::ResetClass();
  T_Shot::ResetClass();
  TShip::ResetClass();
  TPlayer::ResetClass();
  TEnemy::ResetClass();
  TStatistik::ResetClass();
}

void DrawOverlay() {
  DrawTextAt("fps: " + std::to_string(TStatistik::GetFPS()) + "     tpf: " +
                 std::to_string(TStatistik::GetTPF()) + " ms",
             10, 10);
  DrawTextAt("Speicherverbrauch: " + std::to_string(TStatistik::GetMemKB()) + " KB", 10, 25);
  DrawTextAt("Partikel Gesammt: " + std::to_string(ParticleCount), 10, 40);
  DrawTextAt("TEnemy.list.Count: " + std::to_string(TShip::list->Count()), 10, 55);
}

}  // namespace

bool LoadStrips() {
  std::string failures;
  for (const Strip& s : kStrips) {
    auto image = LoadCellImage(s.path, s.cell, s.cell, 0, s.count, -1);
    const std::string line = CheckStrip(s, image);
    if (line.empty()) {
      *s.target = std::move(image);
    } else {
      // A failed strip leaves its variable empty rather than holding the image of an earlier
      // start-up.
      s.target->reset();
      // Collected instead of stopping at the first failure, so one message names every bad strip.
      failures += "\n" + line;
    }
  }
  if (failures.empty()) return true;
  plat::FatalError("Vantorre cannot start: an image strip is missing or damaged." + failures);
  return false;
}

std::string ParticleOverviewText() {
  return "Partikelübersicht:\n"
         "Sterne: " + std::to_string(T_Partikel_Star::list->Count()) + "\n"
         "Rauchteilchen: " + std::to_string(T_Partikel_Schweif::list->Count()) + "\n"
         "Flashes: " + std::to_string(T_Partikel_Flash::list->Count()) + "\n"
         "Texte: " + std::to_string(T_Partikel_Text::list->Count()) + "\n"
         "Schilde: " + std::to_string(T_Partikel_Shield::list->Count()) + "\n"
         "Schüsse & Trümmer: " + std::to_string(T_Shot::list->Count()) + "\n"
         "- - - - - - - - - \n"
         "Gesammt: " + std::to_string(ParticleCount) + "\n"
         "Den letzen Frame zu berechnen hat " + std::to_string(TStatistik::GetTPF()) +
         " ms gedauert.\n"
         "Momentan " + std::to_string(TStatistik::GetMemKB()) + " KB speicher alloziert.";
}

bool ShooterStartup(bool (*loadStrips)()) {
  ResetGlobals();
  // The lists must exist before anything is created: for example, TShip::New appends to
  // TShip::list, which TShip::ResetClass makes.
  ResetClasses();
  SetApplicationTitle("Morvi - JVQ#26 - Vantorre");
  // Without a window nothing after this is defined; the platform has
  // already reported it.
  if (!OpenGraphicsWindow(600, 800, 0, 60, 0)) return false;
  ScreenW = CurrentGraphicsWidth();
  ScreenH = CurrentGraphicsHeight();
  // Seeded from the clock, so each run draws different stars and shots.
  SeedRandom(ElapsedMillis());
  SetAutoCentreHandle(1);
  Player = TPlayer::Create();
  Score = -1;  // after Create, whose reset set it to 0
  if (!loadStrips()) return false;
  MenuX = static_cast<float>(ScreenW / 2);
  // The float constant is widened: a height of 600 gives 198.0000078..., which the float stores as
  // 198.
  MenuY = static_cast<float>(ScreenH * static_cast<double>(0.33f));
  T_Partikel_Star::CreateFirnament();
  return true;
}

void ShooterFrame() {
  // Read once at the top; TStatistik measures both its periods and TPF from this value.
  FrameTime = ElapsedMillis();
  if (GameState == 0) {
    Menu();
  } else if (GameState == 1) {
    Game();
  }
  TStatistik::Update();
  // The alpha is left as the frame's last drawing set it.
  SetColor(255, 255, 255);
  SetBlend(ALPHABLEND);
  SetDrawRotation(0);
  SetDrawScale(1, 1);
  if (IsKeyDown(vk::F1)) DrawOverlay();
  if (KeyHitCount(vk::F2)) Notify(ParticleOverviewText(), 0);
  // Toggles between 0 and 1 on each press of Return.
  if (KeyHitCount(vk::Return)) AutoFire ^= 1;
  Flip(-1);
  // Cleared after presenting, so the next frame draws on a blank screen.
  Cls();
}

void ShooterMain() {
  // A failed start-up has already stopped the program in order.
  if (!ShooterStartup()) return;
  // Never returns; the program ends outside this loop.
  for (;;) ShooterFrame();
}
