#include "player.h"

#include "draw_helpers.h"
#include "enemy.h"
#include "flash.h"
#include "globals.h"
#include "schweif.h"
#include "shot.h"

std::shared_ptr<TNTimer> TPlayer::FireTimerMain;
std::shared_ptr<TNTimer> TPlayer::FireTimerSide;

void TPlayer::ResetClass() {
  FireTimerMain = TNTimer::Create(250, 0);
  FireTimerSide = TNTimer::Create(500, 0);
}

std::shared_ptr<TPlayer> TPlayer::Create() {
  std::shared_ptr<TPlayer> p = New<TPlayer>();
  p->Size = 0.5f;
  p->Colour = TColour::Create();
  p->ThrusterPoints = {-44, 16, 0, -16, 44, 16};
  p->WeaponPoints = {0, -32, 30, 0, -30, 0};
  p->Fraktion = 1;
  p->Reset();
  return p;
}

void TPlayer::Reset() {
  TEnemy::DeleteAll();
  TEnemy::SpawnTimer->Reset();
  Score = 0;
  X = static_cast<float>(ScreenW / 2);
  Y = static_cast<float>(ScreenH * static_cast<double>(0.9f));
  HP_Max = 500;
  HP = 500;
  Shield_Max = 500;
  Shield = 500;
}

namespace {
// The key, or automatic fire only when the key is not held.
bool Trigger(int key) { return IsKeyDown(key) || AutoFire != 0; }
}  // namespace

void TPlayer::Update() {
  // Each bound is tested before its step, so the centre ends exactly on it;
  // the keys act in this order, each on the position the one before left.
  if (IsKeyDown(vk::Down) && Y < ScreenH) Y = static_cast<float>(Y + 5.0);
  if (IsKeyDown(vk::Up) && Y > ScreenH / 2) Y = static_cast<float>(Y - 5.0);
  if (IsKeyDown(vk::Right) && X < ScreenW) X = static_cast<float>(X + 5.0);
  if (IsKeyDown(vk::Left) && X > 0) X = static_cast<float>(X - 5.0);

  if (Trigger(vk::LControl) && FireTimerMain->Check()) {
    SetDrawState(255, 255, 255, 1.0f, 0);
    SetDrawScale(0.2f, 0.2f);
    CurGradient = 5;
    CurZO = 1;
    T_Shot::Create(TruncToInt(X + static_cast<double>(WeaponPoints[0])),
                   TruncToInt(Y + static_cast<double>(WeaponPoints[1])), 8, 0, 1);
  }

  if (Trigger(vk::LMenu) && FireTimerSide->Check()) {
    SetDrawState(255, 255, 255, 1.0f, 0);
    SetDrawScale(0.3f, 0.3f);
    CurGradient = 4;
    CurZO = 1;
    for (size_t i = 2; i + 1 < WeaponPoints.size(); i += 2) {
      T_Shot::Create(TruncToInt(X + static_cast<double>(WeaponPoints[i])),
                     TruncToInt(Y + static_cast<double>(WeaponPoints[i + 1])), 5, 1, 1);
    }
  }

  if (HP > 0) {
    Draw();
    return;
  }
  Destroy();
  SetDrawState(255, 255, 255, 1.0f, 0);
  SetDrawScale(1, 1);
  CurGradient = 0;
  CurZO = 1;
  T_Partikel_Flash::Create(250, 5);
  GameState = 0;
}

void TPlayer::Draw() {
  TShip::Draw();

  // One shade and one direction for all puffs of the frame; rotation first.
  const int rotation = RandomInt(170, 190);
  const int blue = RandomInt(128, 255);
  SetDrawState(0, 0, blue, 1.0f, static_cast<float>(rotation));
  SetDrawScale(0.1f, 0.1f);
  CurGradient = 0;
  CurZO = 0;
  for (size_t i = 0; i + 1 < ThrusterPoints.size(); i += 2) {
    const int x = TruncToInt(X + static_cast<double>(ThrusterPoints[i]));
    const int y = TruncToInt(Y + static_cast<double>(ThrusterPoints[i + 1]));
    T_Partikel_Schweif::Create(x, y, static_cast<float>(RandomInt(3, 5)));
  }
  SetDrawScale(1, 1);

  // Negative sizes grow the bars up from the bottom edge (and left of the right one).
  SetDrawState(255, 0, 0, 0.5f, 0);
  DrawRect(0, static_cast<float>(ScreenH), 16,
           static_cast<float>(-static_cast<double>(ScreenH) *
                              (static_cast<double>(HP) / HP_Max)));
  SetDrawState(0, 0, 255, 0.5f, 0);
  DrawRect(static_cast<float>(ScreenW), static_cast<float>(ScreenH), -16,
           static_cast<float>(-static_cast<double>(ScreenH) *
                              (static_cast<double>(Shield) / Shield_Max)));
}
