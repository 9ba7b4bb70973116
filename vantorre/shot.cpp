#include "shot.h"

#include <iterator>

#include "globals.h"
#include "schweif.h"
#include "shield.h"
#include "ship.h"

std::shared_ptr<TList<T_Shot>> T_Shot::list;  // made by ResetClass
std::shared_ptr<TImage> T_Shot::img;
std::shared_ptr<TImage> T_Shot::imgDebris;

void T_Shot::ResetClass() { list = MakeList<T_Shot>(); }

namespace {
struct ShotType {
  int dmgLo, dmgHi;  // DMG = RandomInt(dmgLo, dmgHi)
  int directMul, directDiv;  // Direct_DMG = DMG * directMul / directDiv
  bool spins;  // Rotate_Speed = RandomDouble(-0.3f, 0.3f), drawn after DMG
};
constexpr ShotType kShotTypes[] = {
    {8, 16, 1, 4, false},   // player's main gun
    {10, 15, 2, 1, false},  // player's side guns: direct damage twice the main
    {20, 30, 1, 6, true},   // enemies
    {25, 40, 1, 4, false},  // enemies
};

// The random bounds of shots are single-precision constants widened to double.
constexpr double F(float v) { return static_cast<double>(v); }
}  // namespace

int T_Shot::Create(int x, int y, float speed, int typ, int fraktion) {
  std::shared_ptr<T_Shot> s = New();
  s->X = static_cast<float>(x);
  s->Y = static_cast<float>(y);
  s->Speed = speed;
  s->Image = img;
  s->Frame = typ;
  if (typ >= 0 && typ < static_cast<int>(std::size(kShotTypes))) {
    const ShotType& t = kShotTypes[typ];
    s->DMG = RandomInt(t.dmgLo, t.dmgHi);
    s->Direct_DMG = s->DMG * t.directMul / t.directDiv;
    if (t.spins) s->Rotate_Speed = static_cast<float>(RandomDouble(F(-0.3f), F(0.3f)));
  }
  s->Fraktion = fraktion;
  s->w = GetDrawRotation();
  s->colour = TColour::Create();
  GetDrawScale(s->ScaleX, s->ScaleY);
  return 0;
}

int T_Shot::CreateDebris(int x, int y, float speed, int count) {
  for (int i = 0; i <= count; ++i) {
    std::shared_ptr<T_Shot> s = New();
    s->X = static_cast<float>(x);
    s->Y = static_cast<float>(y);
    s->Speed = speed;
    s->Image = imgDebris;
    s->Frame = RandomInt(0, 15);
    s->w = static_cast<float>(RandomInt(0, 359));
    s->Rotate_Speed = static_cast<float>(RandomDouble(F(-0.8f), F(0.8f)));
    s->DMG = RandomInt(2, 6);
    s->Direct_DMG = s->DMG / 2;
    s->Fraktion = 0;
    s->colour = TColour::Create();
    GetDrawScale(s->ScaleX, s->ScaleY);
  }
  return 0;
}

namespace {
// Shield flare frame by the share of the shield left after the hit.
int FlareFrame(double share) {
  if (share > 0.75) return 0;
  if (share > 0.5) return 1;
  if (share > 0.25) return 2;
  return 3;
}
}  // namespace

int T_Shot::Update(int layer) {
  UpdateLayer(*list, layer, [](T_Shot& s) {
    s.Rotate = static_cast<float>(FloatMod(s.Rotate + static_cast<double>(s.Rotate_Speed), 360));
    const auto& h = s.HeadingOfW();
    s.X = static_cast<float>(s.X + h.sin * s.Speed);
    s.Y = static_cast<float>(s.Y - h.cos * s.Speed);
    s.colour->AplyGradient();
    s.colour->USE();
    SetDrawScale(s.ScaleX, s.ScaleY);
    SetBlend(ALPHABLEND);
    SetDrawRotation(s.Rotate);
    DrawImageAt(s.Image, s.X, s.Y, s.Frame);

    // Debris smokes: the puff flies along the piece's spin, below the ships.
    if (s.Fraktion == 0 && RandomInt(0, 1) == 1) {
      SetDrawScale(static_cast<float>(s.ScaleX * 0.5), static_cast<float>(s.ScaleY * 0.5));
      CurZO = 0;
      CurGradient = 1;
      const float speed = static_cast<float>(RandomDouble(F(0.1f), 2.0));
      T_Partikel_Schweif::Create(TruncToInt(s.X), TruncToInt(s.Y), speed);
    }

    // One object damages every ship of another side it overlaps, each once.
    for (const std::shared_ptr<TShip>& ship : *TShip::list) {
      if (ship->Fraktion == s.Fraktion) continue;
      if (!ImagesOverlapTransformed(TShip::img, TruncToInt(ship->X), TruncToInt(ship->Y),
                                    ship->Frame, ship->w, ship->Size, ship->Size, s.Image,
                                    TruncToInt(s.X), TruncToInt(s.Y), s.Frame, s.Rotate,
                                    s.ScaleX, s.ScaleY)) {
        continue;
      }
      ship->HP -= s.Direct_DMG;
      if (ship->Shield > 0) {
        ship->Shield -= s.DMG;
        CurGradient = 2;
        CurZO = 1;
        const double share = static_cast<double>(ship->Shield) / ship->Shield_Max;
        T_Partikel_Shield::Create(ship, FlareFrame(share));
      } else {
        // The shield was down before this hit: the main damage goes to the hull.
        ship->HP -= s.DMG;
      }
      s.die = 1;
    }

    if (s.Y > ScreenH || s.Y < 0 || s.X > ScreenW || s.X < 0) s.die = 1;
  });
  return 0;
}

int T_Shot::DeleteAll(int layer) {
  DeleteLayer(*list, layer);
  return 0;
}
