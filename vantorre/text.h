// Floating texts: stand where they are made, upright, and fade out.
#pragma once

#include <memory>
#include <string>

#include "particle.h"

class T_Partikel_Text : public ParticleOf<T_Partikel_Text> {
 public:
  std::string txt;

  static int DeleteAll(int layer);
  // Scale, colour and alpha from the drawing state; never rotated.
  static int Create(const std::string& text, float x, float y);
  static int Update(int layer);

  static std::shared_ptr<TList<T_Partikel_Text>> list;

  static void ResetClass();

 private:
  friend class ParticleOf<T_Partikel_Text>;
  T_Partikel_Text() = default;
};
