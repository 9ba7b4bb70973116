#include "text.h"

#include "draw_helpers.h"

std::shared_ptr<TList<T_Partikel_Text>> T_Partikel_Text::list;  // made by ResetClass

void T_Partikel_Text::ResetClass() { list = MakeList<T_Partikel_Text>(); }

int T_Partikel_Text::DeleteAll(int layer) {
  DeleteLayer(*list, layer);
  return 0;
}

int T_Partikel_Text::Create(const std::string& text, float x, float y) {
  auto p = New();
  p->X = x;
  p->Y = y;
  p->txt = text;
  GetDrawScale(p->ScaleX, p->ScaleY);
  p->colour = TColour::Create();
  return 0;
}

int T_Partikel_Text::Update(int layer) {
  UpdateLayer(*list, layer, [](T_Partikel_Text& p) {
    // A double constant: in float, 0.005 would drift the stored alpha by a
    // unit in the last place over the text's life.
    p.colour->a = static_cast<float>(static_cast<double>(p.colour->a) - 0.005);
    p.colour->AplyGradient();
    p.colour->USE();
    SetDrawScale(p.ScaleX, p.ScaleY);
    SetBlend(ALPHABLEND);
    SetDrawRotation(0);
    DrawTextCentered(p.txt, p.X, p.Y);
    if (p.colour->a < 0) p.die = 1;
  });
  return 0;
}
