#include "globals.h"

int ScreenW = 0;
int ScreenH = 0;
int32_t FrameTime = 0;
int GameState = 0;
int CurGradient = 0;
int CurZO = 0;
int ParticleCount = 0;
int Score = 0;
int AutoFire = 0;
std::shared_ptr<TPlayer> Player;

float MenuX = 0;
float MenuY = 0;
float MenuAngle1 = 90.0f;
float MenuAngle2 = 270.0f;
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
