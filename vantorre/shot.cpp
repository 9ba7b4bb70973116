#include "shot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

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

// A frame outside the strip has no pixels to draw or test.
bool HasFrame(const std::shared_ptr<TImage>& image, int frame) {
  return image && frame >= 0 && frame < image->frameCount;
}

// How far from its handle a frame can cover a pixel: the farthest corner of
// its solid box (of the cell without one), scaled; turning keeps distances.
double Reach(const TImage& image, int frame, float scaleX, float scaleY) {
  double x0 = 0, y0 = 0, x1 = image.width, y1 = image.height;
  if (static_cast<size_t>(frame) < image.solidBox.size()) {
    const TImage::SolidBox& box = image.solidBox[static_cast<size_t>(frame)];
    x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
  }
  const double dx = std::max(std::fabs(x0 - image.handleX), std::fabs(x1 - image.handleX)) *
                    std::fabs(static_cast<double>(scaleX));
  const double dy = std::max(std::fabs(y0 - image.handleY), std::fabs(y1 - image.handleY)) *
                    std::fabs(static_cast<double>(scaleY));
  return std::sqrt(dx * dx + dy * dy);
}

// Where the overlap test puts a handle given the int position it is passed.
double Handle(float v) { return std::trunc(static_cast<double>(static_cast<float>(TruncToInt(v)))); }

// A ship as the shot pass sees it: during the pass ships neither move nor
// come or go, so where the overlap test would put it is worked out once.
struct Target {
  std::shared_ptr<TShip> ship;
  double x, y;   // its handle
  double reach;  // -1: unknown, left to the test
};

std::vector<Target>& Targets() {
  static std::vector<Target> targets;
  return targets;
}

// True only when the two frames are too far apart to share a pixel, so the
// pixel-exact test could only say no; two pixels to spare for rounding.
// Anything not a number is left to the test.
bool SurelyApart(const Target& t, double x, double y, double reach) {
  if (!(t.reach >= 0)) return false;
  const double dx = t.x - x, dy = t.y - y, limit = t.reach + reach + 2;
  return dx * dx + dy * dy > limit * limit;
}
}  // namespace

int T_Shot::Update(int layer) {
  if (!MayBeIn(layer)) return 0;
  std::vector<Target>& targets = Targets();
  for (const std::shared_ptr<TShip>& ship : *TShip::list) {
    const bool known = HasFrame(TShip::img, ship->Frame);
    targets.push_back({ship, Handle(ship->X), Handle(ship->Y),
                       known ? Reach(*TShip::img, ship->Frame, ship->Size, ship->Size) : -1});
  }
  UpdateLayer(*list, layer, [&targets](T_Shot& s) {
    s.Rotate = static_cast<float>(FloatMod(s.Rotate + static_cast<double>(s.Rotate_Speed), 360));
    const auto& h = s.HeadingOfW();
    s.X = static_cast<float>(s.X + h.sin * s.Speed);
    s.Y = static_cast<float>(s.Y - h.cos * s.Speed);
    s.colour->AplyGradient();
    s.colour->USE();
    SetDrawScale(s.ScaleX, s.ScaleY);
    SetBlend(ALPHABLEND);
    SetDrawRotation(s.Rotate);
    const bool drawable = HasFrame(s.Image, s.Frame);
    if (drawable) DrawImageAt(s.Image, s.X, s.Y, s.Frame);

    // Debris smokes: the puff flies along the piece's spin, below the ships.
    if (s.Fraktion == 0 && RandomInt(0, 1) == 1) {
      SetDrawScale(static_cast<float>(s.ScaleX * 0.5), static_cast<float>(s.ScaleY * 0.5));
      CurZO = 0;
      CurGradient = 1;
      const float speed = static_cast<float>(RandomDouble(F(0.1f), 2.0));
      T_Partikel_Schweif::Create(TruncToInt(s.X), TruncToInt(s.Y), speed);
    }

    // One object damages every ship of another side it overlaps, each once.
    const double reach = drawable ? Reach(*s.Image, s.Frame, s.ScaleX, s.ScaleY) : 0;
    const double x = Handle(s.X), y = Handle(s.Y);
    for (const Target& t : targets) {
      const std::shared_ptr<TShip>& ship = t.ship;
      if (!drawable || ship->Fraktion == s.Fraktion) continue;
      if (SurelyApart(t, x, y, reach)) continue;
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
  targets.clear();
  return 0;
}

int T_Shot::DeleteAll(int layer) {
  DeleteLayer(*list, layer);
  return 0;
}
