// The SDL drawing code, one implementation for the window and for the
// offscreen surface that headless tests read back.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/backend.h"
#include "platform/testing/sdl_renderers.h"

namespace plat {

class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Clear(int r, int g, int b) override;
  void DrawRect(float x, float y, float w, float h, const DrawState& st) override;
  void DrawPoints(const PlotPoint* points, size_t count, const DrawState& st) override;
  void DrawText(const std::string& utf8, float x, float y, const DrawState& st) override;
  void DrawImage(const TImage& image, int frame, float x, float y, const DrawState& st) override;
  void Present() override;
  bool ReadPixels(std::vector<uint32_t>& out) override;
  SDL_Renderer* Sdl() const { return sdl_; }

 protected:
  // Takes a freshly made SDL renderer drawing to a width x height target.
  void Attach(SDL_Renderer* renderer, int width, int height);
  // Drops every texture made here; the caller then destroys the SDL renderer.
  void Detach();
  SDL_Renderer* sdl_ = nullptr;
  int width_ = 0, height_ = 0;

 private:
  struct ImageTextures;
  // `made` is set when a texture was made by the call.
  ImageTextures* TexturesFor(const TImage& image, bool& made);
  SDL_Texture* MaskTexture(const TImage& image, ImageTextures& t, bool& made);
  SDL_Texture* AtlasTexture(const TImage& image, const ImageTextures& t);
  static std::vector<uint32_t> MaskAtlasPixels(const TImage& image, const ImageTextures& t);
  static bool TextureMade(ImageTextures& t, SDL_Texture* texture);
  bool MakeFont();
  void Quad(const float (&corners)[4][2], const SDL_Color& c, const float (*uv)[2]);
  void FlushQuads(SDL_Texture* texture);

  // Image textures hold a weak reference: once it is gone they must not free
  // their texture, the SDL renderer already did.
  std::shared_ptr<int> life_;
  SDL_Texture* font_ = nullptr;
  int fontW_ = 0, fontH_ = 0;
  SDL_Texture* plots_ = nullptr;
  std::vector<uint32_t> plotPixels_;  // transparent except during a flush
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int maxTexW_ = 0, maxTexH_ = 0;
};

// SDL's software renderer on a surface: no display needed.
class OffscreenRenderer : public SdlRenderer {
 public:
  ~OffscreenRenderer() override;
  bool Open(const std::string& title, int width, int height) override;
  void Present() override;
  std::vector<uint32_t> presented;  // the pixels at the last Present

 private:
  void Close();
  SDL_Surface* surface_ = nullptr;
};


}  // namespace plat
