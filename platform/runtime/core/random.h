// Random numbers: one seedable generator (a 32-bit Mersenne Twister) behind every draw of the
// programs, so that a seed repeats a run exactly.
#pragma once

#include <cstdint>

namespace rt {

inline constexpr uint32_t kDefaultRandomSeed = 0x1234;

// Restarts the generator from seed (the generator starts from kDefaultRandomSeed).
void SeedRnd(uint32_t seed);
// The seed given last.
uint32_t RndSeed();
// A uniform integer in low .. high, both included (the bounds may come in either order).
int Rand(int low, int high);
// A uniform real in [low, high) (high < low gives (high, low]).
double Rnd(double low = 0.0, double high = 1.0);

}  // namespace rt
