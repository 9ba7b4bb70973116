// The colour and alpha of a particle or a ship, with the five gradient runs
// that change a new particle's colour step by step.
#pragma once

#include <memory>

class TColour {
 public:
  int r = 0;
  int g = 0;
  int b = 0;
  float a = 0;           // unclamped; drawing clamps it
  int Gradient = 0;      // phase of the run: 0, 1, 2, 3; -1 finished
  int Gradient_Typ = 0;  // preset 1-5; anything else runs no gradient

  // Puts colour and alpha into the drawing state.
  int USE();
  // Presets 1-5 set their start colour; every typ is stored.
  int SetGradient(int typ);
  // One step of the run. Inline: most colours run none, or have finished.
  int AplyGradient() {
    if (Gradient_Typ < 1 || Gradient_Typ > 5 || Gradient < 0) return 0;
    return StepGradient();
  }

  // CurGradient's preset, or else the current drawing colour; always the
  // current drawing alpha.
  static std::shared_ptr<TColour> Create();

 private:
  int StepGradient();
};
