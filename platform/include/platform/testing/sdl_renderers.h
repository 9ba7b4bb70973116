// The SDL renderers, for tests and benchmarks that choose one themselves.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/testing/backend.h"

namespace plat {

// SDL's software renderer on a surface: no display needed.
std::unique_ptr<Renderer> MakeOffscreenRenderer();
// A real window (needs SDL's video subsystem started).
std::unique_ptr<Renderer> MakeWindowRenderer();
// The SDL renderer that `renderer` draws with; null for one that is not SDL's.
SDL_Renderer* SdlRendererOf(Renderer* renderer);

}  // namespace plat
