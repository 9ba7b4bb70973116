/*
 * Holds the smoke puffs' list and shared image. Create builds each puff from the current drawing
 * state. Each layer's update moves, fades and draws its puffs, then removes those that are spent
 * or off the window.
 */
#include "schweif.h"

std::shared_ptr<TList<T_Partikel_Schweif>> T_Partikel_Schweif::list;  // made by ResetClass
std::shared_ptr<TImage> T_Partikel_Schweif::img;

void T_Partikel_Schweif::ResetClass() {
  list = MakeList<T_Partikel_Schweif>();
  img.reset();
}

int T_Partikel_Schweif::DeleteAll(int layer) {
  DeleteLayer(*list, layer);
  return 0;
}

// The rotation, scale, colour and alpha are read when this is called, so callers set them first.
// Frame picks image frame 0 to 3 at random.
std::shared_ptr<T_Partikel_Schweif> T_Partikel_Schweif::Create(int x, int y, float speed) {
  auto p = New();
  p->X = static_cast<float>(x);
  p->Y = static_cast<float>(y);
  p->Speed = speed;
  p->w = GetDrawRotation();
  p->colour = TColour::Create();
  GetDrawScale(p->ScaleX, p->ScaleY);
  p->Frame = RandomInt(0, 3);
  return p;
}

int T_Partikel_Schweif::Update(int layer) {
  UpdateLayer(*list, layer, [](T_Partikel_Schweif& p) {
    p.Speed = static_cast<float>(static_cast<double>(p.Speed) + p.Acceleration);
    // Speed is in unscaled pixels: the scale is the movement factor.
    const auto& h = p.HeadingOfW();
    p.X = static_cast<float>(p.X + h.sin * p.ScaleX * p.Speed);
    p.Y = static_cast<float>(p.Y - h.cos * p.ScaleY * p.Speed);
    // Alpha falls 0.005 per update, so a puff made at alpha 1 passes below 0 and dies after about
    // 200 updates.
    p.colour->a = static_cast<float>(static_cast<double>(p.colour->a) - 0.005f);
    p.colour->AplyGradient();
    p.colour->USE();
    SetDrawScale(p.ScaleX, p.ScaleY);
    SetBlend(ALPHABLEND);
    SetDrawRotation(p.w);
    DrawImageAt(img, p.X, p.Y, p.Frame);
    if (p.colour->a < 0) p.die = 1;
    // Strict: a centre exactly on an edge stays.
    if (p.Y > ScreenH || p.Y < 0 || p.X > ScreenW || p.X < 0) p.die = 1;
  });
  return 0;
}
