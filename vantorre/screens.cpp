/*
 * Draws one frame of the menu or of a game: the particles of layer 0, then
 * T_Partikel_Star::Firnament, then the scene, then the particles of layer 1. The menu circles two
 * sprites around MenuX, MenuY and shows the last score, and Space starts a game. The game runs the
 * enemies and the player and shows the score. Escape or the close button asks before quitting from
 * the menu or returning from the game.
 */
#include "screens.h"

#include <string>

#include "draw_helpers.h"
#include "enemy.h"
#include "globals.h"
#include "particle.h"
#include "player.h"
#include "schweif.h"
#include "star.h"

namespace {

// One trail puff from the menu's centre, within 10 degrees of `angle`.
void TrailPuff(float angle, int r, int g, int b) {
  const int rotation = RandomInt(TruncToInt(angle - 10.0), TruncToInt(angle + 10.0));
  // Alpha 1.5 is left unclamped and drawing clamps it, so the puff stays opaque for about 100
  // updates before it fades.
  SetDrawState(r, g, b, 1.5f, static_cast<float>(rotation));
  SetDrawScale(0.2f, 0.2f);
  const int speed = RandomInt(5, 9);
  T_Partikel_Schweif::Create(TruncToInt(MenuX), TruncToInt(MenuY), static_cast<float>(speed));
}

// Escape first; the close request is asked only without an Escape hit, so a
// pending one stays for the next frame.
bool CloseAsked() { return KeyHitCount(vk::Escape) != 0 || TerminateRequested() != 0; }

// Angle 0 puts the sprite 180 pixels below the centre, and angle 90 puts it 180 pixels to the
// left.
void DrawOrbitSprite(float angle, int frame) {
  DrawImageAt(MenuImage, static_cast<float>(MenuX - SinDeg(angle) * 180),
              static_cast<float>(MenuY + CosDeg(angle) * 180), frame);
}

}  // namespace

void Menu() {
  T_Partikel_Main::UpdateAll(0);
  T_Partikel_Star::Firnament();
  TrailPuff(MenuAngle1, 255, 0, 0);
  TrailPuff(MenuAngle2, 0, 0, 255);

  SetDrawState(255, 255, 255, 1.0f, 0);
  SetDrawScale(0.75f, 0.75f);
  DrawImageAt(MenuImage, MenuX, MenuY, 2);
  DrawOrbitSprite(MenuAngle1, 0);
  DrawOrbitSprite(MenuAngle2, 1);
  MenuAngle1 = static_cast<float>(FloatMod(static_cast<double>(MenuAngle1) + 0.5, 360));
  // Angle2 is taken from Angle1 after its step, so the sprites stay opposite: 359.75 gives Angle1
  // 0.25 and Angle2 180.25.
  MenuAngle2 = static_cast<float>(FloatMod(static_cast<double>(MenuAngle1) + 180, 360));
  DrawImageAt(MenuImage, static_cast<float>(ScreenW / 2), static_cast<float>(ScreenH * 0.75), 3);

  if (Score != -1) {
    SetDrawState(255, 255, 255, 1.0f, 0);
    SetDrawScale(2, 2);
    DrawTextCentered("Letztes Ergebnis: " + std::to_string(Score) + " Punkte",
                     static_cast<float>(ScreenW * 0.5), static_cast<float>(ScreenH * 0.9));
  }
  T_Partikel_Main::UpdateAll(1);

  if (KeyHitCount(vk::Space) != 0) {
    ClearKeyState();
    // Clears every particle of both layers (-1) before the game, except stars and flashes.
    T_Partikel_Main::DeleteAll(-1);
    Player->Reset();
    GameState = 1;
  }
  if (CloseAsked() && Confirm("Wirklich beenden?", 0) != 0) TerminateProgram();
}

void Game() {
  T_Partikel_Main::UpdateAll(0);
  T_Partikel_Star::Firnament();
  TEnemy::Update();
  Player->Update();

  SetDrawState(255, 255, 255, 1.0f, 0);
  SetDrawScale(2, 2);
  DrawTextCentered(std::to_string(Score), static_cast<float>(ScreenW * 0.5),
                   static_cast<float>(ScreenH * 0.95));
  T_Partikel_Main::UpdateAll(1);

  if (CloseAsked() && Confirm("Wirklich zum Menü zurückkehren?", 1) != 0) {
    ClearKeyState();
    GameState = 0;
  }
}
