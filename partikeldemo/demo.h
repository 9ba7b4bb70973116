// The demo's program globals, its start-up, one frame of its loop, and the
// whole program.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/image.h"

extern int ColR, ColG, ColB;  // the colour every particle is plotted in
extern int BgR, BgG, BgB;     // the clear colour, fixed for the run
extern int RandomColor;       // +1 random colouring on, -1 off
extern int32_t LastColorChange;  // clock reading at the last colour decision
extern std::shared_ptr<TImage> Picture;  // "bild.png", held for the whole run

constexpr int kDemoWidth = 400;
constexpr int kDemoHeight = 300;
extern const char* const kPictureFile;
extern const char* const kHelpLine;

// Opens the window, builds the particles from the picture and picks the
// colours. False when the picture is unusable (reported through
// plat::FatalError, which ends a real run).
bool DemoStart();
// One pass of the frame loop; false once Escape is held.
bool DemoFrame();
// Start-up, then frames until Escape.
void DemoMain();

// Appends a particle to ParticleList for every pixel of the top left 400x300
// that reads 0. The pixmap must be at least that large.
void ScanPicture(const TPixmap& pixmap);

// Whether the once-a-second colour decision is due at `now`; safe across the
// clock passing 2^31 ms and wrapping at 2^32.
bool ColorDecisionDue(int32_t now, int32_t last);
