#include "enemy.h"

#include "draw_helpers.h"
#include "globals.h"
#include "schweif.h"
#include "shot.h"
#include "text.h"

std::shared_ptr<TNTimer> TEnemy::SpawnTimer;

void TEnemy::ResetClass() { SpawnTimer = TNTimer::Create(10000, 0); }

namespace {
struct EnemyType {
  int hull;    // hull points per unit of Size
  int shield;  // shield points per unit of Size
};
// Indexed by Frame 1 to 3.
constexpr EnemyType kTypes[] = {{0, 0}, {400, 150}, {300, 350}, {800, 400}};
}  // namespace

void TEnemy::Create() {
  std::shared_ptr<TEnemy> e = New<TEnemy>();
  // Random numbers in this order: x0, speed, fire interval, type, size.
  const float x0 = static_cast<float>(RandomInt(32, ScreenW - 32));
  const float y0 = static_cast<float>(-ScreenH * 0.1);
  e->CP1 = e->CP2 = e->CP3 = {x0, y0, 0};
  e->Speed = static_cast<float>(RandomDouble(0.4, 1.2));
  // Starting past the end makes the first walk set up the path at once.
  e->percentonPath = 100;
  e->FireTimer = TNTimer::Create(RandomInt(1200, 3000), 0);
  e->Fraktion = 2;
  SetDrawState(255, 255, 255, 1.0f, 0);
  CurZO = 0;
  CurGradient = 0;
  e->w = 180;
  e->Colour = TColour::Create();
  e->Frame = RandomInt(1, 3);
  e->Size = static_cast<float>(0.2 * RandomInt(1, 4));
  const EnemyType& t = kTypes[e->Frame];
  e->HP_Max = TruncToInt(t.hull * static_cast<double>(e->Size));
  e->HP = e->HP_Max;
  e->Shield_Max = TruncToInt(t.shield * static_cast<double>(e->Size));
  e->Shield = e->Shield_Max;
  e->ThrusterPoints = {0, -185};
}

void TEnemy::Fly() {
  if (percentonPath == 0) {
    for (int c = 0; c < 3; ++c) {
      const float d1 = static_cast<float>(static_cast<double>(CP2[c]) - CP1[c]);
      const float d2 = static_cast<float>(static_cast<double>(CP3[c]) - CP2[c]);
      WP1[c] = static_cast<float>(CP1[c] + d1 / 2.0);
      WP2[c] = static_cast<float>(CP2[c] + d2 / 2.0);
      VecWP1toCP2[c] = static_cast<float>(static_cast<double>(CP2[c]) - WP1[c]);
      VecCP2toWP2[c] = static_cast<float>(static_cast<double>(WP2[c]) - CP2[c]);
    }
  }

  // De Casteljau on the quadratic curve WP1 -> CP2 -> WP2 at t = p / 100.
  const double p = percentonPath;
  Vec3 P{};
  for (int c = 0; c < 3; ++c) {
    const double A = WP1[c] + VecWP1toCP2[c] * p / 100;
    const double B = CP2[c] + VecCP2toWP2[c] * p / 100;
    const float D = static_cast<float>(B - A);
    P[c] = static_cast<float>(A + D * p / 100);
  }
  X = P[0];
  Y = P[1];

  percentonPath = static_cast<float>(percentonPath + static_cast<double>(Speed));
  if (percentonPath > 100) {
    CP1 = CP2;
    CP2 = CP3;
    const float x = static_cast<float>(RandomInt(32, ScreenW - 32));
    const float y = static_cast<float>(RandomInt(0, TruncToInt(ScreenH * 0.6)));
    CP3 = {x, y, 0};
    percentonPath = 0;
  }
}

void TEnemy::Update() {
  // The count is only asked when the timer is due; a due timer restarts
  // whether or not the wave comes.
  if (SpawnTimer->Check() && TShip::list->Count() < 8) {
    SetDrawState(255, 0, 0, 1.0f, 0);
    SetDrawScale(5, 5);
    CurZO = 1;
    CurGradient = 0;
    T_Partikel_Text::Create("! Vantorre !", static_cast<float>(ScreenW / 2),
                            static_cast<float>(ScreenH / 2));
    const int n = RandomInt(1, 3);
    for (int i = 0; i <= n; ++i) Create();
  }

  // The walk survives Destroy removing the ship it is visiting; the new
  // enemies stand at the end and are handled in this frame.
  for (const std::shared_ptr<TShip>& ship : *TShip::list) {
    if (ship->Fraktion == 1) continue;
    TEnemy* e = dynamic_cast<TEnemy*>(ship.get());
    if (!e) continue;
    e->Fly();
    if (e->FireTimer->Check()) {
      // The direction is drawn before the shot type.
      const int r = RandomInt(TruncToInt(e->w - 20.0), TruncToInt(e->w + 20.0));
      SetDrawState(0, 0, 0, 1.0f, static_cast<float>(r));
      SetDrawScale(0.2f, 0.2f);
      CurGradient = 3;
      CurZO = 1;
      const int typ = RandomInt(2, 3);
      T_Shot::Create(TruncToInt(e->X), TruncToInt(e->Y), 3.5f, typ, 2);
    }
    e->Draw();
    if (e->HP < 1) e->Destroy();
  }
}

void TEnemy::Draw() {
  TShip::Draw();
  const int r = RandomInt(-20, 20);
  const int g = RandomInt(128, 255);
  SetDrawState(0, g, 0, 1.0f, static_cast<float>(r));
  SetDrawScale(static_cast<float>(Size * 0.5), static_cast<float>(Size * 0.5));
  CurGradient = 0;
  CurZO = 0;
  const float s = static_cast<float>(RandomDouble(3, 4));
  T_Partikel_Schweif::Create(TruncToInt(X + CosDeg(w) * ThrusterPoints[0]),
                             TruncToInt(Y - SinDeg(w) * ThrusterPoints[1]), s);
}

void TEnemy::DeleteAll() {
  for (const std::shared_ptr<TShip>& ship : *TShip::list) {
    if (ship->Fraktion != 1) ship->Del();
  }
}
