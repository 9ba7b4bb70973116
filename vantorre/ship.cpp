#include "ship.h"

#include <string>

#include "draw_helpers.h"
#include "flash.h"
#include "globals.h"
#include "player.h"
#include "schweif.h"
#include "shot.h"
#include "text.h"

std::shared_ptr<TList<TShip>> TShip::list;  // made by ResetClass
std::shared_ptr<TImage> TShip::img;

void TShip::ResetClass() { list = MakeList<TShip>(); }

void TShip::Del() {
  // Moved out first: removal may drop the last reference to this ship.
  TList<TShip>::Link link = std::move(link_);
  list->RemoveLink(link);
}

void TShip::Draw() {
  Colour->USE();
  SetDrawScale(Size, Size);
  SetDrawRotation(w);
  DrawImageAt(img, X, Y, Frame);
}

void TShip::Destroy() {
  // Identity, not side: the player is revived by Reset, never exploded.
  if (Player && static_cast<const TShip*>(Player.get()) == this) return;

  // Evaluated in double: 100 * 0.2f * 2 is just above 40 and truncates to 40.
  const int points = TruncToInt(100.0 * Size * (Frame + 1));

  SetDrawState(255, 255, 255, 1.0f, 0);
  SetDrawScale(2, 2);
  CurZO = 1;
  CurGradient = 0;
  T_Partikel_Text::Create("+" + std::to_string(points), X, Y);
  Score += points;

  SetDrawState(255, 255, 255, 1.0f, 0);
  CurZO = 1;
  CurGradient = 0;
  // 8 / 0.2f in double is 39.99..., so the fade is 39, not 40.
  T_Partikel_Flash::Create(100, TruncToInt(8 * (1.0 / Size)));

  SetDrawState(128, 128, 128, 1.0f, 0);
  SetDrawScale(Size, Size);
  CurZO = 0;
  CurGradient = 0;
  const int x = TruncToInt(X);
  const int y = TruncToInt(Y);
  for (int i = 0; i <= 25; ++i) {
    SetDrawRotation(static_cast<float>(RandomInt(0, 359)));
    const float speed = static_cast<float>(RandomDouble(static_cast<double>(0.1f), 2));
    T_Partikel_Schweif::Create(x, y, speed);
  }

  SetDrawState(255, 255, 255, 1.0f, 0);
  SetDrawScale(Size, Size);
  CurZO = 1;
  CurGradient = 0;
  // The count is drawn before the speed.
  const int count = TruncToInt(RandomInt(5, 25) * static_cast<double>(Size));
  const float speed = static_cast<float>(RandomDouble(2.5, 5));
  T_Shot::CreateDebris(x, y, speed, count);

  Del();
}
