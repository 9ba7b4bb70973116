// The program globals of the shooter, shared by every class of the game.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"

class TPlayer;

// Client size of the window, read once it is open.
extern int ScreenW;
extern int ScreenH;
// ElapsedMillis sampled at the top of every frame; every timer compares with it.
extern int32_t FrameTime;
// 0 menu, 1 game.
extern int GameState;
// Gradient preset and layer that new particles take (see TColour::Create).
extern int CurGradient;
extern int CurZO;
// Live particles of all six kinds: always the sum of their list counts.
extern int ParticleCount;
// The running or last game's score; -1 until the first game starts.
extern int Score;
extern int AutoFire;
extern std::shared_ptr<TPlayer> Player;

// The menu: centre of the circling sprites, their orbit angles, the strip.
extern float MenuX;
extern float MenuY;
extern float MenuAngle1;
extern float MenuAngle2;
extern std::shared_ptr<TImage> MenuImage;

// Every global to its start value; start-up calls it first.
void ResetGlobals();
