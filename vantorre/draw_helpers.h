// Small helpers on the platform's drawing state.
#pragma once

#include <string>

// Colour, alpha (unclamped) and rotation in one call; scale and blend stay.
void SetDrawState(int r, int g, int b, float alpha, float rotation);
// Draws the text centred on (x, y) at the current drawing scale.
void DrawTextCentered(const std::string& text, float x, float y);
