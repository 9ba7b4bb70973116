#include "globals.h"

// Their start values are set by ResetGlobals, the first step of start-up.
int ScreenW;
int ScreenH;
int32_t FrameTime;
int GameState;
int CurGradient;
int CurZO;
int ParticleCount;
int Score;
int AutoFire;
std::shared_ptr<TPlayer> Player;

float MenuX;
float MenuY;
float MenuAngle1;
float MenuAngle2;
std::shared_ptr<TImage> MenuImage;

void ResetGlobals() {
  ScreenW = 0;
  ScreenH = 0;
  FrameTime = 0;
  GameState = 0;
  CurGradient = 0;
  CurZO = 0;
  ParticleCount = 0;
  Score = 0;
  AutoFire = 0;
  Player.reset();
  MenuX = 0;
  MenuY = 0;
  MenuAngle1 = 90.0f;
  MenuAngle2 = 270.0f;
  MenuImage.reset();
}
