// The parts of a real run on SDL that RunProgram puts together, and what
// they share between their files.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/testing/backend.h"

namespace plat {

// The window renderer's open window (the parent of message boxes), or null.
SDL_Window* OpenWindow();

std::unique_ptr<EventSource> MakeSdlEvents();
// A message box has just closed: keys held through it are no new presses.
void MessageBoxClosed();

std::unique_ptr<Clock> MakeSystemClock();

std::unique_ptr<Dialogs> MakeSdlDialogs();

}  // namespace plat
