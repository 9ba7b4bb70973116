// One dot of the demo's picture and the per-frame steering of all of them.
#pragma once

#include <memory>

#include "platform/list.h"

class partikel {
 public:
  int x = 0;   // current column
  int y = 0;   // current row
  int zx = 0;  // target column
  int zy = 0;  // target row
  float speed = 0.0f;   // pixels per frame, fixed at creation
  float winkel = 0.0f;  // degrees: 0 down (+y), 90 right (+x), 180 up
};

extern std::shared_ptr<TList<partikel>> ParticleList;
// The particle in hand: set by the scan and by UpdateParticles.
extern std::shared_ptr<partikel> Part;

// Turns one particle toward its target and moves it one whole-pixel step.
void SteerParticle(partikel& p);
// Every particle of ParticleList in list order, each in hand as Part: set the
// particle colour, steer, plot.
void UpdateParticles();
