// Procedural-texture noise and colour ramps: a lattice value noise hashed by the improved
// Perlin permutation with its fractal sum, an integer hash noise, a simplex noise generator
// (TSimplex, with its gradient type Grad) with fractal sums, and colour ramps (TGradient) that
// turn a list of coloured keys into red, green and blue lookup tables.
//
// Random numbers come from the runtime's one generator (runtime/core/random.h), so a seed
// repeats the tables.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace game {

// Entries i and i + 256 hold the i-th value of the permutation (filled by InitNoise).
extern std::array<int, 512> NoisePerm;
// Random values in -amplitude .. amplitude, one drawn for every entry (filled by InitNoise).
extern std::array<float, 512> NoiseValues;

// Reads the 256 permutation values from the start of the built-in list into NoisePerm and draws
// NoiseValues anew.
void InitNoise(float amplitude);
// Value noise at (x, y, z) shifted by seed: the hashed corner values of the lattice cell blended
// by NoiseFade; stays within +- the amplitude.
float GradientNoise3D(float x, float y, float z, int seed);
// The sum of octaves of GradientNoise3D: seed 0 takes the millisecond clock; the coordinates are
// shifted by the seed (and again inside GradientNoise3D); size is halved `first` times, then
// octaves of weight size are added while size >= 1 and last > first. Divided by the size given
// (0 for a size of 0).
float NoiseSum(float x, float y, float z, float size, int seed, int first, int last);
// t^3 (t (6t - 15) + 10).
float NoiseFade(float t);
// a + t (b - a).
float NoiseLerp(float t, float a, float b);
// An integer hash of the lattice point in (-1, 1], in wrapping 32-bit arithmetic.
float IntNoise3D(int x, int y, int z);

struct Grad {
  float x = 0, y = 0, z = 0;
  // Sets the fields and returns this gradient.
  Grad& Create(float gx, float gy, float gz);
};

class TSimplex {
 public:
  // The twelve edge gradients, and perm drawn at random (each entry 0 .. 255 on its own).
  TSimplex();

  std::array<Grad, 12> grad3;
  std::array<int, 512> perm{};
  std::array<int, 512> permMod12{};
  float F2, G2, F3, G3;
  int seed = 1;
  int octaves = 7;
  float Scale = 1.0f;
  float persistence = 0.7f;

  // Standard 2D and 3D simplex noise, about -1 .. 1.
  float Noise_2D(float x, float y) const;
  float Noise_3D(float x, float y, float z) const;
  // Octave sum of Noise_3D at (x, y, z) + seed + 1, each octave at twice the frequency and
  // persistence times the amplitude, divided by the sum of the amplitudes. Mode 0 samples octave
  // i at the frequency; any other mode samples at 2i times it with the weight 0.5i (so octave 0
  // adds nothing). 0 when there are no octaves.
  float Noise3D(float x, float y, float z, int mode) const;
  // The mode-0 octave sum over (x + m, y + m, z + m) with m = w + seed.
  float Noise4D(float x, float y, float z, float w) const;
  // Draws perm anew.
  void Randomize();
  // int(x) for x > 0, otherwise int(x - 1) (so FastFloor(0) = -1).
  static int FastFloor(float x);
  static float Dot3D(const Grad& g, float x, float y, float z);
  static float Dot2D(const Grad& g, float x, float y);
};

// A colour ramp. Its definition is text of numbers separated by blanks or commas, in order:
// colors, steps, Inverse, div, then `colors` keys of percent (real), red, green, blue (ints).
// Key k goes to entry k (entry 0 stays 0 %, black); with Inverse the keys fill the entries from
// `colors` down to 1 with 100 - percent. Counts are limited to kMaxGradientEntries and percents
// to 0 .. 100.
class TGradient {
 public:
  static constexpr int kMaxGradientEntries = 65536;

  TGradient();

  int colors = 0;
  int steps = 0;
  int Inverse = 0;
  int div = 0;  // read with the definition, not used
  // The output tables: the colour of each step 0 .. steps (kMaxGradientEntries + 1 entries).
  std::vector<int> R, G, B;
  // The keys at entries 1 .. colors.
  std::vector<float> GradientPercent;
  std::vector<int> GradientRed, GradientGreen, GradientBlue;

  // Reads the definition and fills the tables. False, with nothing changed, when the text holds
  // fewer numbers than it declares or a token that is not a number.
  bool Generate(std::string_view definition);
};

}  // namespace game
