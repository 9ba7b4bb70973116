#include "flash.h"

std::shared_ptr<TList<T_Partikel_Flash>> T_Partikel_Flash::list;  // made by ResetClass

void T_Partikel_Flash::ResetClass() { list = MakeList<T_Partikel_Flash>(); }

int T_Partikel_Flash::Create(int delay, int strange) {
  auto p = New();
  p->colour = TColour::Create();
  p->timer = TNTimer::Create(delay, 0);
  p->strange = strange;
  return 0;
}

int T_Partikel_Flash::Update(int layer) {
  UpdateLayer(*list, layer, [](T_Partikel_Flash& p) {
    // The waiting update: the timer is dropped once due, nothing is drawn.
    if (p.timer) {
      if (p.timer->Check()) p.timer.reset();
      return;
    }
    p.colour->a = static_cast<float>(p.colour->a - 0.001 * p.strange);  // in double, as the text's fade
    p.colour->AplyGradient();
    p.colour->USE();
    SetDrawScale(1, 1);
    SetBlend(ALPHABLEND);
    SetDrawRotation(0);
    DrawRect(0, 0, static_cast<float>(ScreenW), static_cast<float>(ScreenH));
    if (p.colour->a < 0) p.die = 1;
  });
  return 0;
}
