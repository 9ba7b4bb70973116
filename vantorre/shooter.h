// The shooter's main body, split so tests can drive it frame by frame.
#pragma once

#include <string>

// Loads the seven strips into their image variables; false (with
// plat::FatalError naming the files) when any of them failed.
bool LoadStrips();

// The class-level set-up and every global back to its start (a fresh world
// when called again), the window, the player and the first stars. False
// after a fatal load error. Tests may pass their own strip loader.
bool ShooterStartup(bool (*loadStrips)() = LoadStrips);
// The F2 box: the particle counts per kind and the statistics.
std::string ParticleOverviewText();

// One frame: clock, screen, statistics, overlay, boxes, present, clear.
void ShooterFrame();
// Start-up, then frames for ever.
void ShooterMain();
