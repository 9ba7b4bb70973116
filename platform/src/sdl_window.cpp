// The SDL window and the renderer that draws into it.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "sdl_backends.h"
#include "sdl_renderer.h"

namespace plat {

namespace {
SDL_Window* g_window = nullptr;

class WindowRenderer : public SdlRenderer {
 public:
  ~WindowRenderer() override { Close(); }

  bool Open(const std::string& title, int width, int height) override {
    Close();
    // Hidden until the renderer stands: an OpenGL renderer may recreate the
    // window, and a shown first one would flash up and vanish again.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, SDL_WINDOW_HIDDEN);
    if (!window_) return Fail("cannot create the window");
    // The accelerated driver SDL picks (or SDL_RENDER_DRIVER names), else software.
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return Fail("cannot create a renderer");
    int w = width, h = height;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w != width || h != height) SDL_RenderSetLogicalSize(r, width, height);
    SDL_ShowWindow(window_);  // shown before Attach, whose clear must not be skipped
    Attach(r, width, height);
    g_window = window_;
    return true;
  }

  void SetTitle(const std::string& title) override {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
  }

  // Nothing is drawn or presented while no one can see it. SDL updates the
  // flags only while it reads events, between a present and the next frame,
  // so a frame is drawn whole or not at all.
  void Clear(int r, int g, int b) override {
    if (Seen()) SdlRenderer::Clear(r, g, b);
  }
  void DrawRect(float x, float y, float w, float h, const DrawState& st) override {
    if (Seen()) SdlRenderer::DrawRect(x, y, w, h, st);
  }
  void DrawPoints(const PlotPoint* points, size_t count, const DrawState& st) override {
    if (Seen()) SdlRenderer::DrawPoints(points, count, st);
  }
  void DrawText(const std::string& utf8, float x, float y, const DrawState& st) override {
    if (Seen()) SdlRenderer::DrawText(utf8, x, y, st);
  }
  void DrawImage(const TImage& image, int frame, float x, float y, const DrawState& st) override {
    if (Seen()) SdlRenderer::DrawImage(image, frame, x, y, st);
  }
  void Present() override {
    if (Seen()) SdlRenderer::Present();
  }

 private:
  bool Fail(const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
    Close();
    return false;
  }
  // Hidden (unmapped) or minimised: nothing of it is on the screen.
  bool Seen() const {
    return !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
  }
  void Close() {
    SDL_Renderer* r = sdl_;
    Detach();
    if (r) SDL_DestroyRenderer(r);
    if (window_) SDL_DestroyWindow(window_);
    if (g_window == window_) g_window = nullptr;
    window_ = nullptr;
  }
  SDL_Window* window_ = nullptr;
};
}  // namespace

SDL_Window* OpenWindow() { return g_window; }

std::unique_ptr<Renderer> MakeWindowRenderer() { return std::make_unique<WindowRenderer>(); }

}  // namespace plat
