// The demo's field at full size for runs that do not load a picture: an
// all-black one gives a particle for every pixel, 120,000 of them, all
// starting from the centre, in the demo's usual particle colour.
#pragma once

#include <cstdint>
#include <vector>

#include "demo.h"
#include "partikel.h"
#include "platform/platform.h"

inline void ScanBlackField() {
  const std::vector<uint32_t> black(size_t(kDemoWidth) * kDemoHeight, 0);
  ParticleList = MakeList<partikel>();
  ScanPicture(TPixmap{kDemoWidth, kDemoHeight, kDemoWidth, black.data()});
  ColR = 200, ColG = 120, ColB = 60;
}
