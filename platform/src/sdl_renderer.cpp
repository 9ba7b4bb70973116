#include "sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core_state.h"
#include "platform/testing/font.h"
#include "platform/platform.h"
#include "platform/testing/utf8.h"
#include "platform/testing/image_data.h"

namespace plat {

namespace {
// Atlas cells carry a transparent border, so sampling at a cell's edge never
// picks up the neighbouring glyph or frame.
constexpr int kGutter = 1;
constexpr int kFontColumns = 16;
constexpr int kFontCellW = font::kWidth + 2 * kGutter;
constexpr int kFontCellH = font::kHeight + 2 * kGutter;

// The colour a primitive is drawn in, or false when it shows nothing: alpha
// blending uses the clamped alpha; mask mode draws opaque or not at all.
bool DrawColour(const DrawState& st, SDL_Color& c) {
  const float a = core::ClampAlpha(st.alpha);
  uint8_t alpha;
  if (st.blend == MASKBLEND) {
    if (a < 0.5f) return false;
    alpha = 255;
  } else {
    alpha = static_cast<uint8_t>(a * 255.0 + 0.5);
    if (alpha == 0) return false;
  }
  c = {core::ClampColour(st.r), core::ClampColour(st.g), core::ClampColour(st.b), alpha};
  return true;
}

// Places local points (about the pivot, before scaling) on the screen.
struct Placement {
  Placement(float x, float y, const DrawState& st)
      : x0(x), y0(y), sx(st.scaleX), sy(st.scaleY) {
    const double rad = static_cast<double>(st.rotation) * (3.14159265358979323846 / 180.0);
    s = std::sin(rad);
    c = std::cos(rad);
  }
  void Put(double lx, double ly, float (&out)[2]) const {
    const double px = lx * sx, py = ly * sy;
    out[0] = static_cast<float>(x0 + px * c - py * s);
    out[1] = static_cast<float>(y0 + px * s + py * c);
  }
  double x0, y0, sx, sy, s, c;
};

bool Unrotated(float degrees) { return std::fmod(static_cast<double>(degrees), 360.0) == 0.0; }

// Straight-alpha "over" of a plot onto what earlier plots left in the layer
// (both 0xAARRGGBB), so plots composite exactly as drawn one after another.
// An opaque plot is tested first: it needs nothing of what lies under it.
uint32_t Over(const uint32_t& dst, const PlotPoint& p) {
  const uint32_t rgb = uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
  if (p.a == 255) return 0xFF000000u | rgb;
  const uint32_t da = dst >> 24;
  if (da == 0) return uint32_t(p.a) << 24 | rgb;
  const double sa = p.a / 255.0, dA = da / 255.0 * (1.0 - sa), oa = sa + dA;
  const auto mix = [&](int shift, uint8_t sc) {
    const double dc = (dst >> shift) & 0xFF;
    return static_cast<uint32_t>((sc * sa + dc * dA) / oa + 0.5) << shift;
  };
  return static_cast<uint32_t>(oa * 255.0 + 0.5) << 24 | mix(16, p.r) | mix(8, p.g) | mix(0, p.b);
}

// A static texture, filled from `pixels` unless they are null.
SDL_Texture* MakeTexture(SDL_Renderer* r, int w, int h, const uint32_t* pixels, bool linear) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  if (pixels) SDL_UpdateTexture(t, nullptr, pixels, w * 4);
  return t;
}
}  // namespace

// All frames of one image in one texture (so consecutive draws batch), and
// for mask mode a thresholded copy, each made on its first use.
struct SdlRenderer::ImageTextures {
  ~ImageTextures() {
    if (life.expired()) return;
    if (blend) SDL_DestroyTexture(blend);
    if (mask) SDL_DestroyTexture(mask);
  }
  std::weak_ptr<int> life;
  SDL_Texture* blend = nullptr;
  SDL_Texture* mask = nullptr;
  int perRow = 1, texW = 0, texH = 0;
  bool failed = false;
};

SdlRenderer::~SdlRenderer() { Detach(); }

void SdlRenderer::Attach(SDL_Renderer* renderer, int width, int height) {
  Detach();
  sdl_ = renderer;
  width_ = width;
  height_ = height;
  life_ = std::make_shared<int>(0);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdl_, &info) == 0) {
    maxTexW_ = info.max_texture_width;
    maxTexH_ = info.max_texture_height;
  }
  if (maxTexW_ <= 0) maxTexW_ = 16384;
  if (maxTexH_ <= 0) maxTexH_ = 16384;
  Clear(0, 0, 0);  // a new window starts black (and opaque)
}

void SdlRenderer::Detach() {
  life_.reset();
  if (font_) SDL_DestroyTexture(font_);
  if (plots_) SDL_DestroyTexture(plots_);
  font_ = plots_ = nullptr;
  plotPixels_.clear();
  sdl_ = nullptr;
}

void SdlRenderer::Clear(int r, int g, int b) {
  if (!sdl_) return;
  SDL_SetRenderDrawColor(sdl_, core::ClampColour(r), core::ClampColour(g), core::ClampColour(b),
                         255);
  SDL_RenderClear(sdl_);
}

void SdlRenderer::Quad(const float (&corners)[4][2], const SDL_Color& c, const float (*uv)[2]) {
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) {
    SDL_Vertex v{};
    v.position = {corners[i][0], corners[i][1]};
    v.color = c;
    if (uv) v.tex_coord = {uv[i][0], uv[i][1]};
    vertices_.push_back(v);
  }
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void SdlRenderer::FlushQuads(SDL_Texture* texture) {
  if (!vertices_.empty()) {
    SDL_RenderGeometry(sdl_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
}

void SdlRenderer::DrawRect(float x, float y, float w, float h, const DrawState& st) {
  SDL_Color c;
  if (!sdl_ || !DrawColour(st, c)) return;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  if (Unrotated(st.rotation)) {
    // Negative sizes (or scales) extend left and up from the corner.
    const double w2 = static_cast<double>(w) * st.scaleX, h2 = static_cast<double>(h) * st.scaleY;
    const SDL_FRect r{static_cast<float>(w2 < 0 ? x + w2 : x),
                      static_cast<float>(h2 < 0 ? y + h2 : y), static_cast<float>(std::fabs(w2)),
                      static_cast<float>(std::fabs(h2))};
    SDL_RenderFillRectF(sdl_, &r);
    return;
  }
  const Placement at(x, y, st);
  float corners[4][2];
  at.Put(0, 0, corners[0]);
  at.Put(w, 0, corners[1]);
  at.Put(w, h, corners[2]);
  at.Put(0, h, corners[3]);
  Quad(corners, c, nullptr);
  FlushQuads(nullptr);
}

// The plots go into a layer of the target's size, in order (mask mode:
// opaque or not at all; else composited over the plots before them), and the
// part they touched is uploaded once and copied blended over the target: one
// texture upload on every driver, where a draw call per point would cost far more.
void SdlRenderer::DrawPoints(const PlotPoint* points, size_t count, const DrawState& st) {
  if (!sdl_ || width_ <= 0 || height_ <= 0) return;
  if (!plots_) {
    plots_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width_, height_);
    if (!plots_) return;
    SDL_SetTextureBlendMode(plots_, SDL_BLENDMODE_BLEND);
    plotPixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  }
  const bool mask = st.blend == MASKBLEND;
  int minX = width_, minY = height_, maxX = -1, maxY = -1;
  for (size_t i = 0; i < count; ++i) {
    PlotPoint p = points[i];
    if (mask) {
      if (p.a < 128) continue;
      p.a = 255;
    }
    if (p.a == 0 || p.x < 0 || p.x >= width_ || p.y < 0 || p.y >= height_) continue;
    uint32_t& d = plotPixels_[static_cast<size_t>(p.y) * width_ + p.x];
    d = Over(d, p);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (maxX < 0) return;
  const SDL_Rect rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
  uint32_t* first = plotPixels_.data() + static_cast<size_t>(rect.y) * width_ + rect.x;
  SDL_UpdateTexture(plots_, &rect, first, width_ * 4);
  SDL_RenderCopy(sdl_, plots_, &rect, &rect);
  // Transparent again for the next plots.
  for (int row = 0; row < rect.h; ++row)
    std::fill_n(first + static_cast<size_t>(row) * width_, rect.w, 0u);
}

bool SdlRenderer::MakeFont() {
  const int rows = (font::kGlyphCount + kFontColumns - 1) / kFontColumns;
  fontW_ = kFontColumns * kFontCellW;
  fontH_ = rows * kFontCellH;
  std::vector<uint32_t> px(static_cast<size_t>(fontW_) * fontH_, 0x00FFFFFFu);
  for (int g = 0; g < font::kGlyphCount; ++g) {
    const int ox = (g % kFontColumns) * kFontCellW + kGutter;
    const int oy = (g / kFontColumns) * kFontCellH + kGutter;
    for (int y = 0; y < font::kHeight; ++y) {
      for (int x = 0; x < font::kWidth; ++x) {
        if (font::kGlyphs[g].rows[y] & (0x80 >> x)) px[(oy + y) * fontW_ + ox + x] = 0xFFFFFFFFu;
      }
    }
  }
  font_ = MakeTexture(sdl_, fontW_, fontH_, px.data(), false);
  return font_ != nullptr;
}

void SdlRenderer::DrawText(const std::string& utf8, float x, float y, const DrawState& st) {
  SDL_Color c;
  if (!sdl_ || !DrawColour(st, c)) return;
  if (!font_ && !MakeFont()) return;
  const std::vector<uint32_t> codes = text::DecodeUtf8(utf8);
  if (Unrotated(st.rotation) && st.scaleX > 0 && st.scaleY > 0) {
    // Upright text is plain glyph copies: the software driver rasterises
    // geometry triangle by triangle, which costs far more.
    SDL_SetTextureColorMod(font_, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(font_, c.a);
    const double gw = static_cast<double>(font::kWidth) * st.scaleX;
    const float gh = static_cast<float>(static_cast<double>(font::kHeight) * st.scaleY);
    for (size_t i = 0; i < codes.size(); ++i) {
      if (codes[i] == ' ') continue;
      const int g = font::GlyphIndex(codes[i]);
      const SDL_Rect src{(g % kFontColumns) * kFontCellW + kGutter,
                         (g / kFontColumns) * kFontCellH + kGutter, font::kWidth, font::kHeight};
      const SDL_FRect dst{static_cast<float>(x + static_cast<double>(i) * gw), y,
                          static_cast<float>(gw), gh};
      SDL_RenderCopyF(sdl_, font_, &src, &dst);
    }
    SDL_SetTextureColorMod(font_, 255, 255, 255);
    SDL_SetTextureAlphaMod(font_, 255);
    return;
  }
  const Placement at(x, y, st);
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == ' ') continue;
    const int g = font::GlyphIndex(codes[i]);
    const double lx = static_cast<double>(i) * font::kWidth;
    float corners[4][2];
    at.Put(lx, 0, corners[0]);
    at.Put(lx + font::kWidth, 0, corners[1]);
    at.Put(lx + font::kWidth, font::kHeight, corners[2]);
    at.Put(lx, font::kHeight, corners[3]);
    const float u0 = float((g % kFontColumns) * kFontCellW + kGutter) / fontW_;
    const float v0 = float((g / kFontColumns) * kFontCellH + kGutter) / fontH_;
    const float u1 = u0 + float(font::kWidth) / fontW_, v1 = v0 + float(font::kHeight) / fontH_;
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Quad(corners, c, uv);
  }
  FlushQuads(font_);
}

SdlRenderer::ImageTextures* SdlRenderer::TexturesFor(const TImage& image, bool& made) {
  auto t = std::static_pointer_cast<ImageTextures>(image.data->backendData);
  if (t && !t->life.expired() && t->life.lock() == life_) return t->failed ? nullptr : t.get();
  t = std::make_shared<ImageTextures>();
  t->life = life_;
  image.data->backendData = t;
  const size_t w = static_cast<size_t>(std::max(image.width, 0));
  const size_t h = static_cast<size_t>(std::max(image.height, 0));
  const size_t n = static_cast<size_t>(std::max(image.frameCount, 0));
  const size_t cellW = w + 2 * kGutter, cellH = h + 2 * kGutter;
  // A malformed image (sizes that do not match its pixels) is never read.
  if (w == 0 || h == 0 || n == 0 || image.data->pixels.size() / w / h < n ||
      cellW > static_cast<size_t>(maxTexW_)) {
    t->failed = true;
    return nullptr;
  }
  t->perRow = static_cast<int>(std::min(n, static_cast<size_t>(maxTexW_) / cellW));
  const size_t rows = (n + t->perRow - 1) / t->perRow;
  if (rows * cellH > static_cast<size_t>(maxTexH_)) {
    std::fprintf(stderr, "image of %zu frames of %zux%zu is too large for a texture\n", n, w, h);
    t->failed = true;
    return nullptr;
  }
  t->texW = static_cast<int>(t->perRow * cellW);
  t->texH = static_cast<int>(rows * cellH);
  t->blend = AtlasTexture(image, *t);
  if (!TextureMade(*t, t->blend)) return nullptr;
  made = true;
  return t.get();
}

// Made on first use only: most images are never drawn in mask mode.
SDL_Texture* SdlRenderer::MaskTexture(const TImage& image, ImageTextures& t, bool& made) {
  if (t.mask) return t.mask;
  // Mask mode has no in-between: sampled nearest, a texel is drawn opaque or not at all.
  t.mask = MakeTexture(sdl_, t.texW, t.texH, MaskAtlasPixels(image, t).data(), false);
  if (!TextureMade(t, t.mask)) return nullptr;
  made = true;
  return t.mask;
}

// The frames laid out in the atlas, each cell with its transparent gutter,
// uploaded straight from the image's pixels: a whole atlas assembled first
// would be megabytes of fresh memory, slow to touch, on the first frame's way.
SDL_Texture* SdlRenderer::AtlasTexture(const TImage& image, const ImageTextures& t) {
  SDL_Texture* tex = MakeTexture(sdl_, t.texW, t.texH, nullptr, image.data->filtered);
  if (!tex) return nullptr;
  const int w = image.width, h = image.height, n = image.frameCount;
  const int cellW = w + 2 * kGutter, cellH = h + 2 * kGutter;
  // A new texture's texels are undefined: every texel outside the frames is
  // set transparent, a row or a gutter column at a time.
  const std::vector<uint32_t> clear(static_cast<size_t>(std::max(t.texW, h)) * kGutter, 0u);
  const auto transparent = [&](int x, int y, int cw, int ch, int pitch) {
    const SDL_Rect r{x, y, cw, ch};
    SDL_UpdateTexture(tex, &r, clear.data(), pitch * 4);
  };
  const int rows = (n + t.perRow - 1) / t.perRow;
  for (int row = 0; row < rows; ++row) {
    const int y = row * cellH;
    transparent(0, y, t.texW, kGutter, t.texW);
    transparent(0, y + cellH - kGutter, t.texW, kGutter, t.texW);
  }
  for (int f = 0; f < n; ++f) {
    const int x = (f % t.perRow) * cellW, y = (f / t.perRow) * cellH + kGutter;
    transparent(x, y, kGutter, h, kGutter);
    transparent(x + cellW - kGutter, y, kGutter, h, kGutter);
    const SDL_Rect r{x + kGutter, y, w, h};
    SDL_UpdateTexture(tex, &r, plat::FramePixels(image, f), w * 4);
  }
  // Cells past the last frame, in a last row that is not full.
  const int used = n - (rows - 1) * t.perRow;
  if (used < t.perRow)
    for (int y = (rows - 1) * cellH + kGutter; y < rows * cellH - kGutter; ++y)
      transparent(used * cellW, y, t.texW - used * cellW, 1, t.texW);
  return tex;
}

// The atlas for mask mode, thresholded: alpha >= 128 opaque, the rest
// transparent.
std::vector<uint32_t> SdlRenderer::MaskAtlasPixels(const TImage& image, const ImageTextures& t) {
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  const size_t cellW = w + 2 * kGutter, cellH = h + 2 * kGutter;
  std::vector<uint32_t> px(static_cast<size_t>(t.texW) * t.texH, 0);
  for (size_t f = 0; f < static_cast<size_t>(image.frameCount); ++f) {
    const uint32_t* src = plat::FramePixels(image, static_cast<int>(f));
    const size_t ox = (f % t.perRow) * cellW + kGutter, oy = (f / t.perRow) * cellH + kGutter;
    for (size_t y = 0; y < h; ++y) {
      uint32_t* to = px.data() + (oy + y) * t.texW + ox;
      for (size_t x = 0; x < w; ++x) {
        const uint32_t p = src[y * w + x];
        to[x] = (p >> 24) >= 128 ? p | 0xFF000000u : 0;
      }
    }
  }
  return px;
}

// A texture that could not be made fails the image for good.
bool SdlRenderer::TextureMade(ImageTextures& t, SDL_Texture* texture) {
  if (texture) return true;
  std::fprintf(stderr, "cannot make an image texture: %s\n", SDL_GetError());
  t.failed = true;
  return false;
}

void SdlRenderer::DrawImage(const TImage& image, int frame, float x, float y,
                            const DrawState& st) {
  SDL_Color c;
  if (!sdl_ || frame < 0 || frame >= image.frameCount || !DrawColour(st, c)) return;
  bool made = false;
  ImageTextures* t = TexturesFor(image, made);
  if (!t) return;
  SDL_Texture* texture = st.blend == MASKBLEND ? MaskTexture(image, *t, made) : t->blend;
  if (!texture) return;
  const Placement at(x, y, st);
  const double l = -static_cast<double>(image.handleX), top = -static_cast<double>(image.handleY);
  const double r = l + image.width, b = top + image.height;
  float corners[4][2];
  at.Put(l, top, corners[0]);
  at.Put(r, top, corners[1]);
  at.Put(r, b, corners[2]);
  at.Put(l, b, corners[3]);
  const int cellW = image.width + 2 * kGutter, cellH = image.height + 2 * kGutter;
  const float u0 = float((frame % t->perRow) * cellW + kGutter) / t->texW;
  const float v0 = float((frame / t->perRow) * cellH + kGutter) / t->texH;
  const float u1 = u0 + float(image.width) / t->texW, v1 = v0 + float(image.height) / t->texH;
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  Quad(corners, c, uv);
  FlushQuads(texture);
  // A new texture's first draw goes to the driver at once, so the driver
  // readies it (llvmpipe compiles its shaders) while the frame waits for its
  // slot, not in the present.
  if (made) SDL_RenderFlush(sdl_);
}

void SdlRenderer::Present() {
  if (sdl_) SDL_RenderPresent(sdl_);
}

bool SdlRenderer::ReadPixels(std::vector<uint32_t>& out) {
  if (!sdl_) return false;
  // Every pixel is written over: no need to clear them first (the offscreen
  // renderer reads back every frame).
  out.resize(static_cast<size_t>(width_) * height_);
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width_ * 4) == 0)
    return true;
  std::fill(out.begin(), out.end(), 0u);
  return false;
}

OffscreenRenderer::~OffscreenRenderer() { Close(); }

void OffscreenRenderer::Close() {
  SDL_Renderer* r = sdl_;
  Detach();
  if (r) SDL_DestroyRenderer(r);
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  width_ = height_ = 0;
}

bool OffscreenRenderer::Open(const std::string&, int width, int height) {
  Close();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (!r) {
    Close();
    return false;
  }
  Attach(r, width, height);
  return true;
}

void OffscreenRenderer::Present() {
  SdlRenderer::Present();
  ReadPixels(presented);
}

std::unique_ptr<Renderer> MakeOffscreenRenderer() { return std::make_unique<OffscreenRenderer>(); }

SDL_Renderer* SdlRendererOf(Renderer* renderer) {
  auto* sdl = dynamic_cast<SdlRenderer*>(renderer);
  return sdl ? sdl->Sdl() : nullptr;
}

}  // namespace plat
