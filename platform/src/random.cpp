// xoshiro256** seeded through splitmix64, with exact range mapping, so a seed
// gives the same numbers with every compiler and standard library.
#include <cmath>
#include <utility>

#include "platform/testing/backend.h"
#include "platform/platform.h"

namespace plat {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

class Xoshiro : public RandomSource {
 public:
  Xoshiro() { Seed(0); }

  void Seed(int32_t seed) override {
    uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(seed));
    for (uint64_t& w : s_) w = SplitMix64(x);
  }

  int Int(int lo, int hi) override {
    if (hi < lo) std::swap(lo, hi);
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Rejecting the low remainder makes every value equally likely.
    const uint64_t threshold = (0 - range) % range;
    uint64_t x;
    do {
      x = Next();
    } while (x < threshold);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(x % range));
  }

  double Double(double lo, double hi) override {
    const double u = static_cast<double>(Next() >> 11) * 0x1.0p-53;  // [0, 1)
    const double r = lo + u * (hi - lo);
    // Rounding may land on hi itself; the range is half-open.
    if (lo != hi && r == hi) return std::nextafter(hi, lo);
    return r;
  }

 private:
  uint64_t Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  uint64_t s_[4];
};

RandomSource& Source() {
  Backends& b = ActiveBackends();
  if (!b.random) b.random = MakeDefaultRandom();
  return *b.random;
}

}  // namespace

std::unique_ptr<RandomSource> MakeDefaultRandom() { return std::make_unique<Xoshiro>(); }

}  // namespace plat

void SeedRandom(int32_t seed) { plat::Source().Seed(seed); }
int RandomInt(int lo, int hi) { return plat::Source().Int(lo, hi); }
double RandomDouble(double lo, double hi) { return plat::Source().Double(lo, hi); }
