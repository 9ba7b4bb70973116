/*
 * Keeps the star field's list. CreateFirnament scatters 26 stars over the screen at start-up,
 * Firnament adds one just above the top edge each time the 750 ms timer fires, and Update turns,
 * moves and draws each star and marks it dead once it is 64 px below the bottom.
 */
#include "star.h"

#include "draw_helpers.h"

std::shared_ptr<TList<T_Partikel_Star>> T_Partikel_Star::list;  // made by ResetClass
std::shared_ptr<TImage> T_Partikel_Star::img;
std::shared_ptr<TNTimer> T_Partikel_Star::timer;

void T_Partikel_Star::ResetClass() {
  list = MakeList<T_Partikel_Star>();
  img.reset();
  // A new timer on each reset, so timing starts fresh with a fresh world.
  timer = TNTimer::Create(750, 0);
}

std::shared_ptr<T_Partikel_Star> T_Partikel_Star::Create(int x, int y, float speed,
                                                         float rotationSpeed) {
  auto p = New();
  p->X = static_cast<float>(x);
  p->Y = static_cast<float>(y);
  p->Speed = speed;
  p->Rotate_Speed = rotationSpeed;
  p->w = GetDrawRotation();
  p->colour = TColour::Create();
  GetDrawScale(p->ScaleX, p->ScaleY);
  p->Frame = RandomInt(0, 3);
  return p;
}

int T_Partikel_Star::Update(int layer) {
  UpdateLayer(*list, layer, [](T_Partikel_Star& p) {
    // FloatMod keeps the angle within 360 however long the star turns.
    p.Rotate = static_cast<float>(FloatMod(static_cast<double>(p.Rotate) + p.Rotate_Speed, 360));
    // Each axis moves by its own scale: small stars drift slower.
    const auto& h = p.HeadingOfW();
    // With scale 0.25 and speed 4, a star moves one pixel along its heading per update.
    p.X = static_cast<float>(p.X + h.sin * p.ScaleX * p.Speed);
    p.Y = static_cast<float>(p.Y - h.cos * p.ScaleY * p.Speed);
    p.colour->AplyGradient();
    p.colour->USE();
    SetDrawScale(p.ScaleX, p.ScaleY);
    SetBlend(ALPHABLEND);
    SetDrawRotation(p.Rotate);
    DrawImageAt(img, p.X, p.Y, p.Frame);
    // Only the bottom edge ends a star; the 64 px margin lets it leave the window fully first.
    if (p.Y > ScreenH + 64) p.die = 1;
  });
  return 0;
}

namespace {

// Scale, spin and speed of a new star, drawn in this order.
struct StarDraw {
  float spin, speed;
};
StarDraw DrawStarScaleSpinSpeed() {
  const float s = static_cast<float>(RandomDouble(0.1, 0.4));
  SetDrawScale(s, s);
  StarDraw d;
  d.spin = static_cast<float>(RandomDouble(-0.5, 0.5));
  d.speed = static_cast<float>(RandomDouble(1, 4));
  return d;
}

}  // namespace

int T_Partikel_Star::CreateFirnament() {
  SetDrawState(255, 255, 255, 1.0f, 180);
  for (int i = 0; i < 26; ++i) {
    const StarDraw d = DrawStarScaleSpinSpeed();
    // y is drawn before x; swapping them changes the sequence of random values.
    const int y = RandomInt(0, ScreenH);
    const int x = RandomInt(0, ScreenW);
    Create(x, y, d.speed, d.spin);
  }
  return 0;
}

int T_Partikel_Star::Firnament() {
  CurGradient = 0;
  CurZO = 0;
  if (!timer->Check()) return 0;
  SetDrawState(255, 255, 255, 1.0f, 180);
  const StarDraw d = DrawStarScaleSpinSpeed();
  const int x = RandomInt(0, ScreenW);
  // Starts 64 px above the top, so the star slides into view rather than appearing.
  Create(x, -64, d.speed, d.spin);
  return 0;
}
