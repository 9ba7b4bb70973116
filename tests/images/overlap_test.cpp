// The overlap test against shapes whose answers can be worked out by hand,
// and against a brute-force reference over every pixel of a window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/testing/image_data.h"
#include "platform/testing/headless.h"
#include "platform/platform.h"

namespace {

using Shape = std::function<uint32_t(int x, int y)>;

// A one-frame image with its handle at the centre, as auto-centre gives.
std::shared_ptr<TImage> Make(int w, int h, const Shape& shape) {
  // Texels are taken row by row from the shape function.
  std::vector<uint32_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(shape(x, y));
  // The handle is half the size without rounding: 20x20 gives (10, 10), and a 3-wide image gives
  // 1.5.
  return plat::MakeImage(w, h, 1, std::move(pixels), float(w / 2.0), float(h / 2.0));
}

// Radius 10, texel centres within the radius solid: 20x20 texels.
std::shared_ptr<TImage> Disc() {
  // Only texels whose centres lie within 10 of the middle are solid, so the middle rows fill all
  // 20 columns, from texel 0 to texel 19.
  return Make(20, 20, [](int x, int y) {
    const double dx = x + 0.5 - 10, dy = y + 0.5 - 10;
    // Texels outside the disc have alpha 0 and never count as solid.
    return dx * dx + dy * dy <= 100 ? 0xFFFFFFFFu : 0u;
  });
}

std::shared_ptr<TImage> Solid(int w, int h, uint32_t argb = 0xFFFFFFFF) {
  return Make(w, h, [argb](int, int) { return argb; });
}

// Both images use frame 0, and the second takes one scale for both axes. ImagesOverlapTransformed
// returns 1 for overlap and 0 for none.
int Overlap(const std::shared_ptr<TImage>& a, float x1, float y1, float rot1, float sx1, float sy1,
            const std::shared_ptr<TImage>& b, float x2, float y2, float rot2 = 0, float s2 = 1) {
  return ImagesOverlapTransformed(a, x1, y1, 0, rot1, sx1, sy1, b, x2, y2, 0, rot2, s2, s2);
}

// Disc pixels reach 9.5 past the centre (pixel centres); a disc at scale 2
// reaches 19.5, at scale 0.5 it reaches 4.5.
struct DiscCase {
  const char* name;
  // The second disc is drawn at (x2, 100), and the first at (100, 100).
  float x2;  // second disc at (x2, 100), the first at (100, 100)
  // The first disc's scale, used on both axes. The second disc stays at scale 1.
  float scale1;
  bool overlap;
};

void PrintTo(const DiscCase& c, std::ostream* os) { *os << c.name; }

class DiscTest : public ::testing::TestWithParam<DiscCase> {};

// Overlap means sharing a screen pixel. At (100, 100) the disc covers pixels 90..109, so a disc at
// 119 starts on pixel 109 and touches, while one at 120 starts on 110 and does not.
TEST_P(DiscTest, TouchingIsDecidedToThePixel) {
  const DiscCase& c = GetParam();
  auto disc = Disc();
  EXPECT_EQ(Overlap(disc, 100, 100, 0, c.scale1, c.scale1, disc, c.x2, 100), c.overlap ? 1 : 0);
  // The order of the two images does not matter.
  EXPECT_EQ(Overlap(disc, c.x2, 100, 0, 1, 1, disc, 100, 100, 0, c.scale1), c.overlap ? 1 : 0);
}

// At scale 2 the first disc's texel 19 covers pixels 118..119, so the second disc touches at 129
// and misses at 130. At scale 0.5 it ends on pixel 104, so the second disc touches at 114 and
// misses at 115. 119.9 acts as 119.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscTest,
    ::testing::Values(DiscCase{"just_touching", 119, 1, true}, DiscCase{"one_pixel_apart", 120, 1, false},
                      DiscCase{"fraction_truncated", 119.9f, 1, true},
                      DiscCase{"scale2_touching", 129, 2, true}, DiscCase{"scale2_apart", 130, 2, false},
                      DiscCase{"half_touching", 114, 0.5f, true}, DiscCase{"half_apart", 115, 0.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Overlap, PositionsTruncateTowardZero) {
  auto disc = Disc();
  // -0.9 truncates to 0 (19 apart: touching); flooring would give -1.
  EXPECT_EQ(Overlap(disc, -0.9f, 100, 0, 1, 1, disc, 19, 100), 1);
  // -1.0 leaves the rightmost solid pixel on 8, while the second disc starts on 9.
  EXPECT_EQ(Overlap(disc, -1.0f, 100, 0, 1, 1, disc, 19, 100), 0);
}

// A 40x2 bar centred on (100, 100) and a 2x2 dot covering the pixels
// dot - 1 .. dot on both axes. Positive rotations turn clockwise on screen.
struct BarCase {
  // The bar is at (100, 100) with handle (20, 1), so unrotated it covers x 80..119 and y 99..100.
  const char* name;
  float rotation, scaleX;
  float dotX, dotY;
  bool overlap;
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class BarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarTest, DotIsHitOnlyWhereTheRotatedBarLies) {
  const BarCase& c = GetParam();
  EXPECT_EQ(Overlap(Solid(40, 2), 100, 100, c.rotation, c.scaleX, 1, Solid(2, 2), c.dotX, c.dotY),
            c.overlap ? 1 : 0);
}

// flat_end's dot covers 119..120 and shares 119, but at 121 it covers 120..121 and misses. Turned
// 90 the bar runs down through x 100. Turned 45 clockwise it reaches down-right and up-left, and
// -45 mirrors that. A scaleX of 2 spans 60..139, and 0.5 spans 90..109.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarTest,
    ::testing::Values(BarCase{"flat_along", 0, 1, 118, 100, true},
                      BarCase{"flat_end", 0, 1, 120, 100, true},
                      BarCase{"flat_past_end", 0, 1, 121, 100, false},
                      BarCase{"flat_below", 0, 1, 100, 110, false},
                      BarCase{"flat_just_below", 0, 1, 100, 102, false},
                      BarCase{"flat_touching_below", 0, 1, 100, 101, true},
                      BarCase{"quarter_below", 90, 1, 100, 110, true},
                      BarCase{"quarter_along_old", 90, 1, 118, 100, false},
                      BarCase{"diagonal_down_right", 45, 1, 112, 112, true},
                      BarCase{"diagonal_up_left", 45, 1, 88, 88, true},
                      BarCase{"diagonal_up_right", 45, 1, 112, 88, false},
                      BarCase{"anticlockwise_up_right", -45, 1, 112, 88, true},
                      BarCase{"wide_reach", 0, 2, 135, 100, true},
                      BarCase{"wide_past_end", 0, 2, 141, 100, false},
                      BarCase{"narrow_past_end", 0, 0.5f, 112, 100, false},
                      BarCase{"narrow_end", 0, 0.5f, 110, 100, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Overlap, TexelsCountFromAlpha128) {
  // An alpha of 128 is the lowest that counts as solid.
  for (const auto& [alpha, expected] : {std::pair{127u, 0}, std::pair{128u, 1}, std::pair{255u, 1}}) {
    auto faint = Solid(4, 4, alpha << 24 | 0xFFFFFF);
    // The faint image is checked on both sides of the call, so the threshold holds for either
    // argument.
    EXPECT_EQ(Overlap(faint, 50, 50, 0, 1, 1, Solid(4, 4), 50, 50), expected) << alpha;
    EXPECT_EQ(Overlap(Solid(4, 4), 50, 50, 0, 1, 1, faint, 50, 50), expected) << alpha;
  }
}

TEST(Overlap, EachFrameIsTestedWithItsOwnMask) {
  // Two 4x4 frames stored one after the other: texels 0..15 are frame 0 and texels 16..31 are
  // frame 1.
  std::vector<uint32_t> pixels(2 * 4 * 4, 0);
  std::fill(pixels.begin() + 16, pixels.end(), 0xFFFFFFFF);  // frame 1 solid, frame 0 clear
  auto strip = plat::MakeImage(4, 4, 2, pixels, 2, 2);
  auto dot = Solid(2, 2);
  // The fourth argument picks the frame. Frame 0 is clear, so nothing overlaps even though both
  // images are centred on the same point.
  EXPECT_EQ(ImagesOverlapTransformed(strip, 50, 50, 0, 0, 1, 1, dot, 50, 50, 0, 0, 1, 1), 0);
  EXPECT_EQ(ImagesOverlapTransformed(strip, 50, 50, 1, 0, 1, 1, dot, 50, 50, 0, 0, 1, 1), 1);
}

TEST(Overlap, NothingOverlapsWithoutAnImageOrFrame) {
  auto a = Solid(4, 4);
  // A null image on either side gives 0.
  EXPECT_EQ(ImagesOverlapTransformed(nullptr, 0, 0, 0, 0, 1, 1, a, 0, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(ImagesOverlapTransformed(a, 0, 0, 0, 0, 1, 1, nullptr, 0, 0, 0, 0, 1, 1), 0);
  // Frame 1 of a one-frame image, and frame -1, both give 0.
  EXPECT_EQ(ImagesOverlapTransformed(a, 9, 9, 1, 0, 1, 1, a, 9, 9, 0, 0, 1, 1), 0);
  EXPECT_EQ(ImagesOverlapTransformed(a, 9, 9, 0, 0, 1, 1, a, 9, 9, -1, 0, 1, 1), 0);
  // A zero scale gives 0 rather than dividing the frame away.
  EXPECT_EQ(ImagesOverlapTransformed(a, 9, 9, 0, 0, 0, 0, a, 9, 9, 0, 0, 1, 1), 0);
  // Positions that are NaN or too large for an int give 0.
  EXPECT_EQ(ImagesOverlapTransformed(a, NAN, 9, 0, 0, 1, 1, a, 9, 9, 0, 0, 1, 1), 0);
  EXPECT_EQ(ImagesOverlapTransformed(a, 3e38f, 9, 0, 0, 1, 1, a, 9, 9, 0, 0, 1, 1), 0);
}

TEST(Overlap, MirroredScalesFlipTheFrame) {
  // Solid only in its right half; mirrored, the solid half is on the left.
  auto half = Make(20, 2, [](int x, int) { return x >= 10 ? 0xFFFFFFFFu : 0u; });
  // The handle is at 10, so the solid half covers pixels 100..109 and the dot's 94..95 misses it.
  EXPECT_EQ(Overlap(half, 100, 100, 0, 1, 1, Solid(2, 2), 95, 100), 0);
  // With sx = -1 the solid half lands on 90..99, which takes in the dot.
  EXPECT_EQ(Overlap(half, 100, 100, 0, -1, 1, Solid(2, 2), 95, 100), 1);
}

TEST(Overlap, LeavesTheDrawingStateAndTheScreenAlone) {
  // The headless platform records draw calls, so any call the overlap test issued would add to the
  // count.
  plat::headless::Install();
  OpenGraphicsWindow(64, 64);
  SetDrawRotation(33);
  SetDrawScale(0.7f, 1.3f);
  const size_t callsBefore = plat::headless::TheRecorder()->calls.size();
  auto disc = Disc();
  // The transform passed here differs from the drawing state set above, so neither may leak into
  // the other.
  EXPECT_EQ(Overlap(disc, 10, 10, 45, 2, 2, disc, 12, 12, -20, 0.5f), 1);
  float sx = 0, sy = 0;
  GetDrawScale(sx, sy);
  EXPECT_EQ(GetDrawRotation(), 33.0f);
  EXPECT_EQ(sx, 0.7f);
  EXPECT_EQ(sy, 1.3f);
  EXPECT_EQ(plat::headless::TheRecorder()->calls.size(), callsBefore);
}

// ---- brute-force reference ----

// A small portable generator, so the placements are the same everywhere.
struct Lcg {
  // The whole generator state. Its seed fixes every placement that follows.
  uint64_t state;
  double Next() {
    // Unsigned multiplication wraps modulo 2^64, so the sequence is the same on every platform.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits over 2^53 give a double in [0, 1).
    return double(state >> 11) / double(1ull << 53);
  }
  // A value in [lo, hi).
  double In(double lo, double hi) { return lo + (hi - lo) * Next(); }
};

struct Placed {
  std::shared_ptr<TImage> image;
  // Position, rotation in degrees and per-axis scale, as passed to ImagesOverlapTransformed.
  float x, y, rotation, sx, sy;
};

// Whether screen pixel (px, py) shows a solid texel of p, worked out afresh
// for every pixel from the drawing transform.
bool Covers(const Placed& p, int px, int py) {
  // The screen pixel's centre is mapped back into texel space with the inverse transform: rotated
  // by minus the angle, divided by scale, then offset by the handle.
  const double rad = double(p.rotation) * 3.14159265358979323846 / 180.0;
  // Positions are truncated toward zero, as PositionsTruncateTowardZero shows the overlap test
  // does.
  const double dx = px + 0.5 - std::trunc(p.x), dy = py + 0.5 - std::trunc(p.y);
  // Unrotated at scale 1, with handle 10 and x = 100, pixel 109 gives dx = 9.5 and u = 19.5, which
  // is texel 19. A negative sx flips which side u falls on.
  const double u = (dx * std::cos(rad) + dy * std::sin(rad)) / p.sx + p.image->handleX;
  const double v = (dy * std::cos(rad) - dx * std::sin(rad)) / p.sy + p.image->handleY;
  // Points outside the frame show nothing. Both coordinates are checked to be non-negative before
  // the size_t casts.
  if (u < 0 || v < 0 || u >= p.image->width || v >= p.image->height) return false;
  // Reads frame 0's overlap mask, the same one the function under test uses.
  return p.image->data->solid[0][size_t(v) * p.image->width + size_t(u)] != 0;
}

std::shared_ptr<TImage> RandomBlob(Lcg& rng) {
  // Sizes fall in 3..39 texels, so blobs are often narrow or flat.
  const int w = int(rng.In(3, 40)), h = int(rng.In(3, 40));
  // The circle's centre lies inside the image, and its radius is at least 1, so the texel under
  // the centre is always solid. Larger circles are clipped by the edges.
  const double cx = rng.In(0, w), cy = rng.In(0, h), r = rng.In(1, 20);
  return Make(w, h, [&](int x, int y) {
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    // Outside the circle the alpha is 0x10, far below 128, so it counts as clear.
    return dx * dx + dy * dy <= r * r ? 0xFF808080u : 0x10808080u;
  });
}

TEST(Overlap, AgreesWithEveryPixelTransformedOnRandomPlacements) {
  Lcg rng{20260315};
  int hits = 0, misses = 0;
  for (int trial = 0; trial < 400; ++trial) {
    // Rotations span more than a full turn each way, and the scales go both above and below 1.
    Placed a{RandomBlob(rng), float(rng.In(100, 200)), float(rng.In(100, 200)),
             float(rng.In(-400, 400)), float(rng.In(0.3, 2.5)), float(rng.In(0.3, 2.5))};
    // The second blob lands within 50 pixels of the first, so roughly as many trials hit as miss.
    Placed b{RandomBlob(rng), float(a.x + rng.In(-50, 50)), float(a.y + rng.In(-50, 50)),
             float(rng.In(-400, 400)), float(rng.In(0.3, 2.5)), float(rng.In(0.3, 2.5))};
    // Every fourth trial mirrors b horizontally.
    if (trial % 4 == 0) b.sx = -b.sx;
    bool expected = false;
    // The scan of the 300x300 window stops at the first pixel both blobs cover.
    for (int py = 0; py < 300 && !expected; ++py)
      for (int px = 0; px < 300 && !expected; ++px) expected = Covers(a, px, py) && Covers(b, px, py);
    const int got = ImagesOverlapTransformed(a.image, a.x, a.y, 0, a.rotation, a.sx, a.sy, b.image,
                                             b.x, b.y, 0, b.rotation, b.sx, b.sy);
    // ASSERT stops at the first disagreement and reports which trial it was.
    ASSERT_EQ(got, expected ? 1 : 0) << "trial " << trial;
    (expected ? hits : misses)++;
  }
  // Both answers must be well represented, or the cross-check proves little.
  EXPECT_GT(hits, 50);
  EXPECT_GT(misses, 50);
}

}  // namespace
