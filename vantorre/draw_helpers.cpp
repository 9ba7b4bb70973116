/*
 * Sets colour, alpha and rotation in one call, and centres text on a point by moving it back half
 * its pixel width and height at the current scale.
 */
#include "draw_helpers.h"

#include "platform/platform.h"

void SetDrawState(int r, int g, int b, float alpha, float rotation) {
  SetColor(r, g, b);
  SetAlpha(alpha);
  SetDrawRotation(rotation);
}

// For example, 100-pixel-wide text at scale 2 drawn at x 300 starts at x 200.
void DrawTextCentered(const std::string& text, float x, float y) {
  float sx = 1, sy = 1;
  GetDrawScale(sx, sy);
  // In double, rounded once when passed on.
  const double top = y - TextPixelHeight(text) * static_cast<double>(sy) / 2;
  const double left = x - TextPixelWidth(text) * static_cast<double>(sx) / 2;
  DrawTextAt(text, static_cast<float>(left), static_cast<float>(top));
}
