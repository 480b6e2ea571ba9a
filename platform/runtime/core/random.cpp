#include "runtime/core/random.h"

#include <cmath>
#include <random>

namespace rt {
namespace {

struct Generator {
  uint32_t seed = kDefaultRandomSeed;
  std::mt19937 engine{kDefaultRandomSeed};
};

Generator& Gen() {
  static Generator gen;
  return gen;
}

uint32_t Next() { return static_cast<uint32_t>(Gen().engine()); }

}  // namespace

void SeedRnd(uint32_t seed) {
  Gen().seed = seed;
  Gen().engine.seed(seed);
}

uint32_t RndSeed() { return Gen().seed; }

int Rand(int low, int high) {
  if (high < low) std::swap(low, high);
  const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
  if (range == (uint64_t{1} << 32)) return static_cast<int>(static_cast<int64_t>(low) + Next());
  // Draws above the last whole multiple of range are thrown away, so every value is equally likely.
  const uint64_t limit = ((uint64_t{1} << 32) / range) * range;
  uint64_t draw = Next();
  while (draw >= limit) draw = Next();
  return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(draw % range));
}

double Rnd(double low, double high) {
  // 53 random bits: a uniform double in [0, 1).
  const uint64_t a = Next() >> 5;
  const uint64_t b = Next() >> 6;
  const double unit = (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) / 9007199254740992.0;
  const double value = low + (high - low) * unit;
  // Rounding can land on high itself; the range stays open at that end.
  if (value == high && high != low) return std::nextafter(high, low);
  return value;
}

}  // namespace rt
