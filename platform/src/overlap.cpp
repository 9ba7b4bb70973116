// Pixel-exact overlap of two transformed frames.
//
// A frame is placed as drawing places it: its handle at the (truncated)
// position, scaled about the handle, then rotated clockwise on screen (y down)
// by the rotation in degrees. A screen pixel is covered by a frame when its
// centre, mapped back into texel space, lands on a texel with alpha >= 128.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/platform.h"
#include "platform/testing/image_data.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

struct Bounds {
  double minX, minY, maxX, maxY;
};

struct Placement {
  int width = 0, height = 0;
  const uint8_t* solid = nullptr;
  double x = 0, y = 0;  // where the handle sits
  double cosA = 1, sinA = 0;
  double scaleX = 1, scaleY = 1;
  double handleX = 0, handleY = 0;
  // Texel rectangle that holds every solid texel.
  double boxX0 = 0, boxY0 = 0, boxX1 = 0, boxY1 = 0;

  // Whether the texel under screen point (sx, sy) is solid; off the frame: no.
  bool Solid(double sx, double sy) const {
    const double dx = sx - x, dy = sy - y;
    const double u = (dx * cosA + dy * sinA) / scaleX + handleX;
    const double v = (dy * cosA - dx * sinA) / scaleY + handleY;
    if (!(u >= 0 && v >= 0 && u < width && v < height)) return false;
    return solid[static_cast<size_t>(v) * static_cast<size_t>(width) + static_cast<size_t>(u)] != 0;
  }

  // Narrows [lo, hi] (screen x of pixel centres in row cy) to where the row
  // crosses the solid box, with a margin: the texel test has the last word.
  void ClipRow(double cy, double& lo, double& hi) const {
    const double dy = cy - y;
    // Along the row, u moves with cosA / scaleX and v with -sinA / scaleY.
    Narrow(cosA, (boxX0 - handleX) * scaleX - dy * sinA, (boxX1 - handleX) * scaleX - dy * sinA,
           lo, hi);
    Narrow(-sinA, (boxY0 - handleY) * scaleY - dy * cosA, (boxY1 - handleY) * scaleY - dy * cosA,
           lo, hi);
  }

  // Keeps the x in [lo, hi] for which k * (x - this->x) lies between a and b.
  void Narrow(double k, double a, double b, double& lo, double& hi) const {
    if (a > b) std::swap(a, b);
    const double margin = 1e-6 * (std::fabs(a) + std::fabs(b) + 1);
    a -= margin;
    b += margin;
    if (k == 0) {
      if (a > 0 || b < 0) hi = -HUGE_VAL;
      return;
    }
    double t0 = a / k, t1 = b / k;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, x + t0);
    hi = std::min(hi, x + t1);
  }

  Bounds ScreenBounds() const {
    Bounds b{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    const double us[2] = {boxX0, boxX1}, vs[2] = {boxY0, boxY1};
    for (double u : us)
      for (double v : vs) {
        const double lx = (u - handleX) * scaleX, ly = (v - handleY) * scaleY;
        const double sx = x + lx * cosA - ly * sinA, sy = y + lx * sinA + ly * cosA;
        b.minX = std::min(b.minX, sx);
        b.maxX = std::max(b.maxX, sx);
        b.minY = std::min(b.minY, sy);
        b.maxY = std::max(b.maxY, sy);
      }
    return b;
  }
};

// Quarter turns are exact, so a frame at 90 degrees covers whole texels.
void Rotation(double degrees, double& c, double& s) {
  const double quarters = degrees / 90.0;
  if (quarters == std::floor(quarters) && std::fabs(quarters) < 1e15) {
    static const double kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
    const int q = static_cast<int>(std::fmod(quarters, 4.0) + 4) % 4;
    c = kCos[q];
    s = kSin[q];
    return;
  }
  c = std::cos(degrees * kDegToRad);
  s = std::sin(degrees * kDegToRad);
}

// False when the frame cannot cover anything (no image, no such frame,
// zero scale, values that are not numbers).
bool Place(const std::shared_ptr<TImage>& image, float x, float y, int frame, float rotation,
           float scaleX, float scaleY, Placement& p) {
  if (!image || !image->data || frame < 0 || frame >= image->frameCount ||
      static_cast<size_t>(frame) >= image->data->solid.size())
    return false;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(rotation) ||
      !std::isfinite(scaleX) || !std::isfinite(scaleY) || scaleX == 0 || scaleY == 0)
    return false;
  p.width = image->width;
  p.height = image->height;
  p.solid = image->data->solid[static_cast<size_t>(frame)].data();
  p.x = std::trunc(double(x));
  p.y = std::trunc(double(y));
  Rotation(rotation, p.cosA, p.sinA);
  p.scaleX = scaleX;
  p.scaleY = scaleY;
  p.handleX = image->handleX;
  p.handleY = image->handleY;
  p.boxX1 = p.width;
  p.boxY1 = p.height;
  if (static_cast<size_t>(frame) < image->data->solidBox.size()) {
    const plat::ImageData::SolidBox& box = image->data->solidBox[static_cast<size_t>(frame)];
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return false;  // nothing solid
    p.boxX0 = box.x0, p.boxY0 = box.y0, p.boxX1 = box.x1, p.boxY1 = box.y1;
  }
  return true;
}

// Far beyond any screen, yet exactly representable and safe to convert.
int64_t PixelIndex(double v) {
  constexpr double kLimit = 1e15;
  return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

int ImagesOverlapTransformed(const std::shared_ptr<TImage>& image1, float x1, float y1,
                             int frame1, float rotation1, float scaleX1, float scaleY1,
                             const std::shared_ptr<TImage>& image2, float x2, float y2,
                             int frame2, float rotation2, float scaleX2, float scaleY2) {
  Placement a, b;
  if (!Place(image1, x1, y1, frame1, rotation1, scaleX1, scaleY1, a) ||
      !Place(image2, x2, y2, frame2, rotation2, scaleX2, scaleY2, b))
    return 0;
  Bounds ba = a.ScreenBounds(), bb = b.ScreenBounds();
  // The frame that is smaller on screen is tested first: it misses more often.
  if ((bb.maxX - bb.minX) * (bb.maxY - bb.minY) < (ba.maxX - ba.minX) * (ba.maxY - ba.minY)) {
    std::swap(a, b);
    std::swap(ba, bb);
  }
  const double minX = std::max(ba.minX, bb.minX), maxX = std::min(ba.maxX, bb.maxX);
  const double minY = std::max(ba.minY, bb.minY), maxY = std::min(ba.maxY, bb.maxY);
  if (!(minX <= maxX && minY <= maxY)) return 0;
  // Pixels whose centres lie in the intersection, one more on each side so
  // rounding at the box edges cannot drop a pixel; the texel test decides.
  const int64_t px0 = PixelIndex(std::floor(minX - 0.5)) - 1;
  const int64_t px1 = PixelIndex(std::ceil(maxX - 0.5)) + 1;
  const int64_t py0 = PixelIndex(std::floor(minY - 0.5)) - 1;
  const int64_t py1 = PixelIndex(std::ceil(maxY - 0.5)) + 1;
  for (int64_t py = py0; py <= py1; ++py) {
    const double cy = double(py) + 0.5;
    double lo = minX, hi = maxX;
    a.ClipRow(cy, lo, hi);
    b.ClipRow(cy, lo, hi);
    if (!(lo <= hi)) continue;
    const int64_t from = std::max(px0, PixelIndex(std::floor(lo - 0.5)) - 1);
    const int64_t to = std::min(px1, PixelIndex(std::ceil(hi - 0.5)) + 1);
    for (int64_t px = from; px <= to; ++px) {
      const double cx = double(px) + 0.5;
      if (a.Solid(cx, cy) && b.Solid(cx, cy)) return 1;
    }
  }
  return 0;
}
