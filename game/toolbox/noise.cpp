/*
 * Provides lattice noise from shared tables, a stateless integer hash noise, simplex noise with
 * its own tables per object, and a colour ramp built from a text definition. InitNoise has to run
 * before GradientNoise3D and NoiseSum, whose tables are all zero until then and give 0 everywhere.
 * A TSimplex fills its tables on construction, and its layered forms add up octaves of Noise_3D.
 * The tables of both kinds are drawn from the runtime's random generator, so their patterns depend
 * on its state at that moment. TGradient::Generate reads its whole definition first and only then
 * changes the object.
 */
#include "game/toolbox/noise.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "game/toolbox/maths.h"
#include "runtime/core/clock.h"
#include "runtime/core/random.h"

namespace game {

// Holds the 256 entries twice, so that a table value plus an offset, at most 255 + 255 + 1 = 511,
// can be used as an index without wrapping.
std::array<int, 512> NoisePerm{};
std::array<float, 512> NoiseValues{};

namespace {

// The permutation of the improved Perlin noise reference, as the built-in data list holds it.
constexpr std::array<int, 256> kPermutationList = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Floor as an int that saturates instead of overflowing.
int FloorInt(float x) { return SaturatingTrunc(std::floor(x)); }

float RandomIn(float low, float high) {
  return static_cast<float>(rt::Rnd(static_cast<double>(low), static_cast<double>(high)));
}

}  // namespace

// The amplitude bounds the lattice values, and as GradientNoise3D only blends between them, it
// bounds that noise too. Each call draws 512 new random values and so changes the pattern.
void InitNoise(float amplitude) {
  for (size_t i = 0; i < 256; ++i) {
    NoisePerm[i] = NoisePerm[i + 256] = kPermutationList[i];
    NoiseValues[i] = RandomIn(-amplitude, amplitude);
    NoiseValues[i + 256] = RandomIn(-amplitude, amplitude);
  }
}

float NoiseFade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The weight comes first: 0 gives a, 1 gives b.
float NoiseLerp(float t, float a, float b) { return a + t * (b - a); }

// Blends the stored values of the eight corners of the cell around the point; no gradient vectors
// take part. The seed is just a shift along all three axes: x = 3.25 with seed 2 is looked up in
// cell 5 at fraction 0.25.
float GradientNoise3D(float x, float y, float z, int seed) {
  const float fs = static_cast<float>(seed);
  x += fs, y += fs, z += fs;
  const int X = FloorInt(x), Y = FloorInt(y), Z = FloorInt(z);
  const float u = NoiseFade(x - std::floor(x));
  const float v = NoiseFade(y - std::floor(y));
  const float w = NoiseFade(z - std::floor(z));
  const auto& p = NoisePerm;
  const auto& n = NoiseValues;
  // The mask also brings negative cells into the table: -1 becomes 255.
  const size_t Xi = static_cast<size_t>(X & 255), Yi = static_cast<size_t>(Y & 255),
               Zi = static_cast<size_t>(Z & 255);
  // A and B hash the two x sides of the cell, the second letter adds the y side, and + 1 on the
  // final index picks the far z side.
  const size_t A = static_cast<size_t>(p[Xi]) + Yi;
  const size_t AA = static_cast<size_t>(p[A]) + Zi;
  const size_t AB = static_cast<size_t>(p[A + 1]) + Zi;
  const size_t B = static_cast<size_t>(p[Xi + 1]) + Yi;
  const size_t BA = static_cast<size_t>(p[B]) + Zi;
  const size_t BB = static_cast<size_t>(p[B + 1]) + Zi;
  return NoiseLerp(w, NoiseLerp(v, NoiseLerp(u, n[AA], n[BA]), NoiseLerp(u, n[AB], n[BB])),
                   NoiseLerp(v, NoiseLerp(u, n[AA + 1], n[BA + 1]), NoiseLerp(u, n[AB + 1], n[BB + 1])));
}

// Adds octaves of halving size, each weighted by its size, and divides by the size passed in.
// Octaves before first are skipped, at most last - first are added, and none is smaller than 1.
// Size 8 with first 1 and last 3 adds sizes 4 and 2 with weights 0.5 and 0.25.
float NoiseSum(float x, float y, float z, float size, int seed, int first, int last) {
  // Seed 0 takes the clock, so such calls do not repeat their result; pass another seed for a
  // stable pattern.
  if (seed == 0) seed = static_cast<int>(rt::Millisecs());
  const float fs = static_cast<float>(seed);
  x += fs, y += fs, z += fs;
  const float size0 = size;
  // Guards the division at the end.
  if (size0 == 0.0f) return 0.0f;
  for (int i = 0; i < first; ++i) size /= 2.0f;
  float sum = 0.0f;
  while (size >= 1.0f && last > first) {
    sum += GradientNoise3D(x / size, y / size, z / size, seed) * size;
    size /= 2.0f;
    --last;
  }
  return sum / size0;
}

float IntNoise3D(int x, int y, int z) {
  // Unsigned arithmetic, because the products are meant to wrap around, which signed integers may
  // not do.
  uint32_t n = static_cast<uint32_t>(x) + 57u * static_cast<uint32_t>(y) + static_cast<uint32_t>(z);
  n = (n << 13) ^ n;
  const uint32_t hashed = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
  // The mask leaves 31 bits, so the quotient lies between 0 and 2 and the result between -1 and 1.
  // For (0, 0, 0) the hash is 1376312589, which gives about -0.28.
  return static_cast<float>(1.0 - static_cast<double>(hashed) / 1073741824.0);
}

Grad& Grad::Create(float gx, float gy, float gz) {
  x = gx, y = gy, z = gz;
  return *this;
}

// F2 and F3 skew a point onto a grid of whole cells, G2 and G3 undo it for two and three
// dimensions. The twelve gradients point to the edge midpoints of a cube. Randomize comes last, so
// a new object is ready for use.
TSimplex::TSimplex()
    : F2(0.5f * (std::sqrt(3.0f) - 1.0f)),
      G2((3.0f - std::sqrt(3.0f)) / 6.0f),
      F3(1.0f / 3.0f),
      G3(1.0f / 6.0f) {
  const float g[12][3] = {{1, 1, 0},  {-1, 1, 0},  {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                          {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1},  {0, 1, -1}, {0, -1, -1}};
  for (size_t i = 0; i < 12; ++i) grad3[i].Create(g[i][0], g[i][1], g[i][2]);
  Randomize();
}

// Entries are drawn independently, so values may repeat. permMod12 caches the gradient number of
// each entry (200 gives 8) and must be refilled whenever perm changes.
void TSimplex::Randomize() {
  for (size_t i = 0; i < perm.size(); ++i) {
    perm[i] = rt::Rand(0, 255);
    permMod12[i] = perm[i] % 12;
  }
}

int TSimplex::FastFloor(float x) {
  return x > 0.0f ? SaturatingTrunc(x) : SaturatingTrunc(static_cast<double>(x) - 1.0);
}

float TSimplex::Dot3D(const Grad& g, float x, float y, float z) { return g.x * x + g.y * y + g.z * z; }

float TSimplex::Dot2D(const Grad& g, float x, float y) { return g.x * x + g.y * y; }

float TSimplex::Noise_2D(float xin, float yin) const {
  // Skewing turns the triangles into halves of square cells, so the cell can be found by rounding
  // down. For (1, 1) s is about 0.73 and the cell is (1, 1). t then takes the cell's origin back
  // to plain coordinates, and x0, y0 is the distance from there.
  const float s = (xin + yin) * F2;
  const int i = FastFloor(xin + s), j = FastFloor(yin + s);
  const float t = static_cast<float>(i + j) * G2;
  const float x0 = xin - (static_cast<float>(i) - t), y0 = yin - (static_cast<float>(j) - t);
  // The middle corner depends on the half of the cell the point is in: along x first when x0 is
  // larger, otherwise along y first.
  const int i1 = x0 > y0 ? 1 : 0, j1 = x0 > y0 ? 0 : 1;
  const float x1 = x0 - static_cast<float>(i1) + G2, y1 = y0 - static_cast<float>(j1) + G2;
  const float x2 = x0 - 1.0f + 2.0f * G2, y2 = y0 - 1.0f + 2.0f * G2;
  const size_t ii = static_cast<size_t>(i & 255), jj = static_cast<size_t>(j & 255);
  const size_t u1 = static_cast<size_t>(i1), v1 = static_cast<size_t>(j1);
  const int gi0 = permMod12[ii + static_cast<size_t>(perm[jj])];
  const int gi1 = permMod12[ii + u1 + static_cast<size_t>(perm[jj + v1])];
  const int gi2 = permMod12[ii + 1 + static_cast<size_t>(perm[jj + 1])];
  const auto corner = [&](int gi, float cx, float cy) {
    // A corner's influence ends where the squared distance reaches 0.5. The fourth power lets it
    // fade out smoothly, and cutting off negative values first keeps them from turning positive
    // when squared.
    float k = 0.5f - cx * cx - cy * cy;
    if (k < 0.0f) return 0.0f;
    k *= k;
    return k * k * Dot2D(grad3[static_cast<size_t>(gi)], cx, cy);
  };
  // The factor brings the sum to roughly -1 to 1.
  return 70.0f * (corner(gi0, x0, y0) + corner(gi1, x1, y1) + corner(gi2, x2, y2));
}

float TSimplex::Noise_3D(float xin, float yin, float zin) const {
  const float s = (xin + yin + zin) * F3;
  const int i = FastFloor(xin + s), j = FastFloor(yin + s), k = FastFloor(zin + s);
  const float t = static_cast<float>(i + j + k) * G3;
  const float x0 = xin - (static_cast<float>(i) - t);
  const float y0 = yin - (static_cast<float>(j) - t);
  const float z0 = zin - (static_cast<float>(k) - t);
  int i1, j1, k1, i2, j2, k2;
  // The order of the three offsets picks one of six tetrahedra: the path from the cell's origin
  // steps along the largest axis first, then the second largest. For (0.5, 0.1, 0.3) that is (1,
  // 0, 0), then (1, 0, 1).
  if (x0 >= y0) {
    if (y0 >= z0) {
      i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
    } else if (x0 >= z0) {
      i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
    } else {
      i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
    }
  } else {
    if (y0 < z0) {
      i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
    } else if (x0 < z0) {
      i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
    } else {
      i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
    }
  }
  const auto f = [](int v) { return static_cast<float>(v); };
  // Each unit step along an axis moves every coordinate by G3 once unskewed, hence one, two and
  // three times G3 for the successive corners.
  const float x1 = x0 - f(i1) + G3, y1 = y0 - f(j1) + G3, z1 = z0 - f(k1) + G3;
  const float x2 = x0 - f(i2) + 2.0f * G3, y2 = y0 - f(j2) + 2.0f * G3, z2 = z0 - f(k2) + 2.0f * G3;
  const float x3 = x0 - 1.0f + 3.0f * G3, y3 = y0 - 1.0f + 3.0f * G3, z3 = z0 - 1.0f + 3.0f * G3;
  const int ii = i & 255, jj = j & 255, kk = k & 255;
  const auto P = [this](int index) { return perm[static_cast<size_t>(index)]; };
  // Hashes z, then y, then x. The indices reach at most 255 + 1 + 255 = 511.
  const auto gradient = [&](int a, int b, int c) {
    return permMod12[static_cast<size_t>(ii + a + P(jj + b + P(kk + c)))];
  };
  const auto corner = [&](int gi, float cx, float cy, float cz) {
    float q = 0.6f - cx * cx - cy * cy - cz * cz;
    if (q < 0.0f) return 0.0f;
    q *= q;
    return q * q * Dot3D(grad3[static_cast<size_t>(gi)], cx, cy, cz);
  };
  return 32.0f * (corner(gradient(0, 0, 0), x0, y0, z0) + corner(gradient(i1, j1, k1), x1, y1, z1) +
                  corner(gradient(i2, j2, k2), x2, y2, z2) + corner(gradient(1, 1, 1), x3, y3, z3));
}

// Layers octaves of Noise_3D, starting at frequency Scale and doubling it, with amplitudes
// shrinking by persistence. Dividing by their total keeps the range independent of the octave
// count: three octaves at persistence 0.5 weigh 1, 0.5 and 0.25 over 1.75. No octaves give 0.
float TSimplex::Noise3D(float x, float y, float z, int mode) const {
  const float shift = static_cast<float>(seed + 1);
  x += shift, y += shift, z += shift;
  float sum = 0.0f, total = 0.0f, frequency = Scale, amplitude = 1.0f;
  for (int i = 0; i < octaves; ++i) {
    if (mode == 0) {
      sum += Noise_3D(x * frequency, y * frequency, z * frequency) * amplitude;
    } else {
      // Here the octave number also scales position and weight: octave 1 uses factors 2 and 0.5,
      // octave 2 uses 4 and 1, and octave 0 adds nothing.
      const float twoI = 2.0f * static_cast<float>(i);
      sum += Noise_3D(twoI * x * frequency, twoI * y * frequency, twoI * z * frequency) * 0.5f *
             static_cast<float>(i) * amplitude;
    }
    total += amplitude;
    amplitude *= persistence;
    frequency *= 2.0f;
  }
  return total != 0.0f ? sum / total : 0.0f;
}

// The fourth coordinate is no axis of its own: w and the seed together slide the point along the
// diagonal of the 3D noise. Changing w over time animates the pattern, and w = 2 with seed 3
// equals w = 5 with seed 0.
float TSimplex::Noise4D(float x, float y, float z, float w) const {
  const float m = w + static_cast<float>(seed);
  float sum = 0.0f, total = 0.0f, frequency = Scale, amplitude = 1.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += Noise_3D((x + m) * frequency, (y + m) * frequency, (z + m) * frequency) * amplitude;
    total += amplitude;
    amplitude *= persistence;
    frequency *= 2.0f;
  }
  return total != 0.0f ? sum / total : 0.0f;
}

namespace {

// The numbers of a definition, read forward like a data list.
class DefinitionReader {
 public:
  // Keeps only a view, so the text must outlive the reader.
  explicit DefinitionReader(std::string_view text) : text_(text) {}

  template <class T>
  std::optional<T> Next() {
    const std::string_view token = NextToken();
    if (token.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token has to be a number: "12a", or "1.5" read as an int, fails just as the end of
    // the text does.
    if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return value;
  }

 private:
  static bool Separator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  // Runs of separators count as one, so "1,,2" yields 1 and 2 with no empty field between.
  std::string_view NextToken() {
    while (pos_ < text_.size() && Separator(text_[pos_])) ++pos_;
    const size_t start = pos_;
    while (pos_ < text_.size() && !Separator(text_[pos_])) ++pos_;
    std::string_view token = text_.substr(start, pos_ - start);
    // from_chars does not accept a leading plus sign.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    return token;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

// One entry more than the maximum, because keys are stored from 1 and steps run from 0 up to and
// including the step count.
TGradient::TGradient()
    : R(kMaxGradientEntries + 1),
      G(kMaxGradientEntries + 1),
      B(kMaxGradientEntries + 1),
      GradientPercent(kMaxGradientEntries + 1),
      GradientRed(kMaxGradientEntries + 1),
      GradientGreen(kMaxGradientEntries + 1),
      GradientBlue(kMaxGradientEntries + 1) {}

// Expects the key count, step count, inverse flag and divisor, then percent, red, green and blue
// for each key. Returns false on a missing or malformed number, with the object left as it was.
bool TGradient::Generate(std::string_view definition) {
  DefinitionReader reader(definition);
  const std::optional<int> count = reader.Next<int>(), stepCount = reader.Next<int>();
  const std::optional<int> inverse = reader.Next<int>(), divisor = reader.Next<int>();
  if (!count || !stepCount || !inverse || !divisor) return false;
  const int keys = std::clamp(*count, 0, kMaxGradientEntries);
  struct Key {
    float percent;
    int red, green, blue;
  };
  std::vector<Key> read;
  read.reserve(static_cast<size_t>(keys));
  for (int k = 0; k < keys; ++k) {
    const std::optional<float> percent = reader.Next<float>();
    const std::optional<int> red = reader.Next<int>(), green = reader.Next<int>(), blue = reader.Next<int>();
    if (!percent || !red || !green || !blue) return false;
    // from_chars accepts "nan", which clamp would let through. Percents within 0 to 100 keep the
    // step indices inside the tables.
    read.push_back({std::isnan(*percent) ? 0.0f : std::clamp(*percent, 0.0f, 100.0f), *red, *green, *blue});
  }

  colors = keys;
  steps = std::clamp(*stepCount, 0, kMaxGradientEntries);
  Inverse = *inverse;
  div = *divisor;
  for (int k = 1; k <= keys; ++k) {
    const Key& key = read[static_cast<size_t>(k - 1)];
    // Inverting mirrors both position and order, so ascending keys stay ascending: the first of
    // three keys, at 30 percent, becomes entry 3 at 70.
    const size_t entry = static_cast<size_t>(Inverse != 0 ? keys - k + 1 : k);
    GradientPercent[entry] = Inverse != 0 ? 100.0f - key.percent : key.percent;
    GradientRed[entry] = key.red;
    GradientGreen[entry] = key.green;
    GradientBlue[entry] = key.blue;
  }
  const auto stepOf = [this](float percent) {
    return std::min(SaturatingTrunc(percent * static_cast<float>(steps) / 100.0f), steps);
  };
  const auto blend = [](int from, int to, int span, int j) {
    // Subtracted in 64 bits, as the difference of two ints may overflow. From 200 to 100 over 4
    // steps the step is 25, so j = 1 gives 175.
    const float step = static_cast<float>(int64_t{from} - to) / static_cast<float>(span);
    return SaturatingTrunc(static_cast<float>(from) - step * static_cast<float>(j));
  };
  // Entry 0 is not filled from the definition and keeps its initial zeros, so the stretch before
  // the first key rises from black at 0 percent. If the first key is itself at 0 and another
  // follows, the next segment overwrites step 0 with the key's colour.
  for (size_t i = 0; i < static_cast<size_t>(keys); ++i) {
    const int s0 = stepOf(GradientPercent[i]), s1 = stepOf(GradientPercent[i + 1]);
    // Both keys fall on one step; blending would divide by a span of zero.
    if (s1 == s0) {
      const size_t at = static_cast<size_t>(s0);
      R[at] = GradientRed[i], G[at] = GradientGreen[i], B[at] = GradientBlue[i];
      continue;
    }
    // Both ends are included, so the step shared by two segments is written twice, last by the
    // later one. A segment whose percents descend writes nothing.
    for (int j = 0; j <= s1 - s0; ++j) {
      const size_t at = static_cast<size_t>(s0 + j);
      R[at] = blend(GradientRed[i], GradientRed[i + 1], s1 - s0, j);
      G[at] = blend(GradientGreen[i], GradientGreen[i + 1], s1 - s0, j);
      B[at] = blend(GradientBlue[i], GradientBlue[i + 1], s1 - s0, j);
    }
  }
  return true;
}

}  // namespace game
