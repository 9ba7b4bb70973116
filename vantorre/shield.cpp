/*
 * Shield flares live in one list: Create ties a flare to a ship and a cell of the shield strip.
 * Update, called per layer, lowers each flare's alpha by 0.01, draws it over its ship's current
 * position and rotation at 1.2 times the ship's size, and marks it dead once faded out.
 */
#include "shield.h"

#include "globals.h"
#include "ship.h"

std::shared_ptr<TList<T_Partikel_Shield>> T_Partikel_Shield::list;  // made by ResetClass
std::shared_ptr<TImage> T_Partikel_Shield::img;

void T_Partikel_Shield::ResetClass() { list = MakeList<T_Partikel_Shield>(); }

int T_Partikel_Shield::Create(const std::shared_ptr<TShip>& parent, int frame) {
  std::shared_ptr<T_Partikel_Shield> f = New();
  f->Parent = parent;
  f->Frame = frame;
  f->colour = TColour::Create();
  return 0;
}

int T_Partikel_Shield::Update(int layer) {
  UpdateLayer(*list, layer, [](T_Partikel_Shield& f) {
    f.colour->a = static_cast<float>(f.colour->a - 0.01);
    f.colour->AplyGradient();
    f.colour->USE();
    // Drawn where the ship is now: flares follow their ship.
    const TShip& ship = *f.Parent;
    const float scale = static_cast<float>(ship.Size * 1.2);
    SetDrawScale(scale, scale);
    SetBlend(ALPHABLEND);
    SetDrawRotation(ship.w);
    DrawImageAt(img, ship.X, ship.Y, f.Frame);
    if (f.colour->a < 0) f.die = 1;
    // A ship at 0 HP or below ends its flare at once, even before the flare has faded.
    if (ship.HP < 1) f.die = 1;
  });
  return 0;
}

int T_Partikel_Shield::DeleteAll(int layer) {
  DeleteLayer(*list, layer);
  return 0;
}
