// Noise and colour ramps: known answers of the hashes and blends, the permutation table, the
// octave sums, simplex noise properties and the ramp tables with their guards.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/toolbox/noise.h"
#include "runtime/core/random.h"

namespace {

TEST(Noise, FadeAndLerp) {
  // The last pair is 6t^5 - 15t^4 + 10t^3 at t = 0.25: 0.005859375 - 0.05859375 + 0.15625 =
  // 0.103515625.
  const float cases[][2] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0.25f, 0.103515625f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(game::NoiseFade(c[0]), c[1]) << c[0];
  // The weight comes first: 2 + 0.25 * (10 - 2) = 4.
  EXPECT_FLOAT_EQ(game::NoiseLerp(0.25f, 2, 10), 4.0f);
}

TEST(Noise, IntNoiseKnownAnswers) {
  struct Case {
    int x, y, z;
    float expected;
  };
  const Case cases[] = {{0, 0, 0, -0.2817910f},
                        {1, 0, 0, -0.2263731f},
                        {0, 1, 0, 0.2043440f},
                        {-1, 2, 3, -0.5769988f},
                        {1000, -5000, 77, -0.7282123f}};
  for (const Case& c : cases)
    EXPECT_NEAR(game::IntNoise3D(c.x, c.y, c.z), c.expected, 1e-6f) << c.x << "," << c.y;
  // The first row worked out exactly: 1376312589 / 2^30 is about 1.28179, and 1 minus that is
  // -0.28179.
  EXPECT_FLOAT_EQ(game::IntNoise3D(0, 0, 0), static_cast<float>(1.0 - 1376312589.0 / 1073741824.0));
  // Large inputs wrap as 32-bit arithmetic does and stay in range.
  const float far = game::IntNoise3D(2147483647, 2147483647, -2147483647 - 1);
  // The result is 1 minus a quotient that starts at 0 and stays below 2, so 1 itself can be
  // reached but -1 cannot.
  EXPECT_GT(far, -1.0f);
  EXPECT_LE(far, 1.0f);
}

TEST(Noise, InitNoiseReadsTheReferencePermutation) {
  // InitNoise draws its values from the runtime's random generator, so a fixed seed makes the test
  // repeatable.
  rt::SeedRnd(3);
  game::InitNoise(2.0f);
  std::set<int> values;
  for (size_t i = 0; i < 256; ++i) {
    values.insert(game::NoisePerm[i]);
    // The table is stored twice in a row, so a sum such as NoisePerm[X] + Y, at most 510, can
    // index it without wrapping.
    EXPECT_EQ(game::NoisePerm[i + 256], game::NoisePerm[i]) << i;
    // The argument of InitNoise is the amplitude: 2 gives values from -2 up to but not including
    // 2.
    EXPECT_GE(game::NoiseValues[i], -2.0f);
    EXPECT_LT(game::NoiseValues[i], 2.0f);
  }
  // 256 different values with 0 as the smallest and 255 as the largest mean that each byte occurs
  // exactly once.
  EXPECT_EQ(values.size(), 256u);
  EXPECT_EQ(*values.begin(), 0);
  EXPECT_EQ(*values.rbegin(), 255);
  const int first[] = {151, 160, 137, 91, 90, 15}, last[] = {215, 61, 156, 180};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(game::NoisePerm[i], first[i]);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(game::NoisePerm[252 + i], last[i]);
  // The upper half gets values of its own, not copies.
  EXPECT_NE(game::NoiseValues[0], game::NoiseValues[256]);
  // A seed repeats the values.
  const float v7 = game::NoiseValues[7];
  rt::SeedRnd(3);
  game::InitNoise(2.0f);
  EXPECT_EQ(game::NoiseValues[7], v7);
}

TEST(Noise, GradientNoiseAtLatticePointsIsTheHashedValue) {
  rt::SeedRnd(11);
  game::InitNoise(1.0f);
  const auto& p = game::NoisePerm;
  struct Case {
    int x, y, z, seed;
  };
  const Case cases[] = {{0, 0, 0, 0}, {3, 1, 2, 0}, {1, 1, 1, 4}, {-2, 0, 7, 0}, {300, -1, 0, 1}};
  for (const Case& c : cases) {
    // The mask wraps negative coordinates too: -2 becomes 254, and 300 with seed 1 becomes 45.
    const int X = (c.x + c.seed) & 255, Y = (c.y + c.seed) & 255, Z = (c.z + c.seed) & 255;
    // Repeats the hash for the cell's own corner. At whole coordinates the fractions are 0, so the
    // blend returns this corner's value unchanged and exact equality can be asked for. The sum
    // reaches 510 at most, inside the 512 values.
    const int AA = p[static_cast<size_t>(p[static_cast<size_t>(X)] + Y)] + Z;
    EXPECT_EQ(game::GradientNoise3D(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z),
                                    c.seed),
              game::NoiseValues[static_cast<size_t>(AA)])
        << c.x << "," << c.y << "," << c.z;
  }
  // Between lattice points the result is a blend of corner values, so it cannot leave their range
  // of -1 to 1.
  for (float x = -3.0f; x < 3.0f; x += 0.37f) {
    const float value = game::GradientNoise3D(x, x * 0.5f, 1.3f - x, 2);
    EXPECT_LE(std::fabs(value), 1.0f);
  }
}

TEST(Noise, NoiseSumOctaves) {
  rt::SeedRnd(5);
  game::InitNoise(1.0f);
  const float x = 0.3f, y = 1.7f, z = -2.2f;
  // The arguments after the position are size, seed, first octave and octave limit. The seed both
  // shifts the position and goes to the noise itself; with size 1 and one octave nothing is
  // scaled.
  EXPECT_EQ(game::NoiseSum(x, y, z, 1, 5, 0, 1), game::GradientNoise3D(x + 5, y + 5, z + 5, 5));
  // Two octaves: size 4 then 2, divided by 4.
  const float two = (game::GradientNoise3D((x + 3) / 4, (y + 3) / 4, (z + 3) / 4, 3) * 4 +
                     game::GradientNoise3D((x + 3) / 2, (y + 3) / 2, (z + 3) / 2, 3) * 2) /
                    4;
  // Each octave is weighted by its size, but the sum is divided by the starting size 4, not by the
  // weights' total of 6. The divisor stays 4 in the next check, where only the octave of size 2 is
  // left.
  EXPECT_FLOAT_EQ(game::NoiseSum(x, y, z, 4, 3, 0, 2), two);
  // first halves the size before the octaves; a size below 1 adds none.
  EXPECT_FLOAT_EQ(game::NoiseSum(x, y, z, 4, 3, 1, 2),
                  game::GradientNoise3D((x + 3) / 2, (y + 3) / 2, (z + 3) / 2, 3) * 2 / 4);
  EXPECT_EQ(game::NoiseSum(x, y, z, 0.5f, 3, 0, 5), 0.0f);
  // A size of 0 must give 0 before anything is divided by it.
  EXPECT_EQ(game::NoiseSum(x, y, z, 0, 3, 0, 5), 0.0f);
}

TEST(Simplex, FieldsAfterCreation) {
  rt::SeedRnd(9);
  const game::TSimplex s;
  // F2, about 0.366, skews a 2D point onto the simplex grid, and G2, about 0.211, takes it back.
  EXPECT_FLOAT_EQ(s.F2, 0.5f * (std::sqrt(3.0f) - 1.0f));
  EXPECT_FLOAT_EQ(s.G2, (3.0f - std::sqrt(3.0f)) / 6.0f);
  EXPECT_EQ(s.seed, 1);
  EXPECT_EQ(s.octaves, 7);
  EXPECT_FLOAT_EQ(s.persistence, 0.7f);
  EXPECT_EQ(s.grad3[5].x, -1.0f);
  EXPECT_EQ(s.grad3[5].z, 1.0f);
  EXPECT_EQ(s.grad3[11].y, -1.0f);
  for (size_t i = 0; i < 512; ++i) {
    ASSERT_GE(s.perm[i], 0);
    ASSERT_LE(s.perm[i], 255);
    // permMod12 is a stored remainder that picks one of the twelve gradients, so it must agree
    // with perm at every index.
    ASSERT_EQ(s.permMod12[i], s.perm[i] % 12);
  }
  // A copy is shuffled so that the original stays as the reference. Randomize has to rebuild both
  // tables, or the remainders would belong to the old permutation.
  game::TSimplex other = s;
  other.Randomize();
  EXPECT_NE(other.perm, s.perm);
  for (size_t i = 0; i < 512; ++i) ASSERT_EQ(other.permMod12[i], other.perm[i] % 12);
  game::Grad g;
  // Create returns the object it was called on, not a new one, hence the comparison of addresses.
  EXPECT_EQ(&g.Create(1, 2, 3), &g);
  // With all ones the products are just the components: 1 + 2 + 3 = 6, and 1 + 2 = 3 without z.
  EXPECT_FLOAT_EQ(game::TSimplex::Dot3D(g, 1, 1, 1), 6.0f);
  EXPECT_FLOAT_EQ(game::TSimplex::Dot2D(g, 1, 1), 3.0f);
}

TEST(Simplex, FastFloorTruncatesBelowOne) {
  // Differs from a true floor at 0 and at negative whole numbers. Values above 0 are truncated,
  // the others are truncated and lowered by 1: -0.5 gives 0 - 1 = -1, but 0 also gives -1 and -1
  // gives -2.
  const float cases[][2] = {{1.5f, 1}, {2, 2}, {0, -1}, {-0.5f, -1}, {-1, -2}, {-1.5f, -2}};
  for (const auto& c : cases) EXPECT_EQ(game::TSimplex::FastFloor(c[0]), static_cast<int>(c[1])) << c[0];
}

TEST(Simplex, NoiseIsZeroAtTheOriginAndBounded) {
  rt::SeedRnd(21);
  const game::TSimplex s;
  EXPECT_EQ(s.Noise_2D(0, 0), 0.0f);
  float largest2 = 0, largest3 = 0;
  bool varies = false;
  // The uneven steps make the samples fall at many different places within the cells.
  for (float x = -4.0f; x < 4.0f; x += 0.173f) {
    for (float y = -4.0f; y < 4.0f; y += 0.219f) {
      const float a = s.Noise_2D(x, y), b = s.Noise_3D(x, y, x - y);
      largest2 = std::max(largest2, std::fabs(a));
      largest3 = std::max(largest3, std::fabs(b));
      varies = varies || a != s.Noise_2D(0.5f, 0.5f);
    }
  }
  EXPECT_LE(largest2, 1.0f);
  EXPECT_LE(largest3, 1.0f);
  // The upper bounds alone would also pass for noise that is almost flat, so the peak must exceed
  // 0.1 as well.
  EXPECT_GT(largest2, 0.1f);
  EXPECT_GT(largest3, 0.1f);
  EXPECT_TRUE(varies);
  // Far coordinates wrap through the tables without leaving them.
  EXPECT_LE(std::fabs(s.Noise_3D(1e9f, -1e9f, 3e8f)), 1.0f);
}

TEST(Simplex, OctaveSums) {
  rt::SeedRnd(4);
  game::TSimplex s;
  s.octaves = 1;
  // The seed is 1 after creation, so the shift is 2 and 0.3 becomes 2.3. A single octave has
  // weight 1 and is divided by 1.
  EXPECT_EQ(s.Noise3D(0.3f, 0.4f, 0.5f, 0), s.Noise_3D(2.3f, 2.4f, 2.5f));  // shifted by seed + 1
  EXPECT_EQ(s.Noise3D(0.3f, 0.4f, 0.5f, 1), 0.0f);                          // octave 0 adds nothing
  EXPECT_EQ(s.Noise4D(0.3f, 0.4f, 0.5f, 2), s.Noise_3D(3.3f, 3.4f, 3.5f));  // m = w + seed
  s.octaves = 2;
  s.Scale = 0.5f;
  // Scale is the frequency of octave 0 and doubles to 1 for octave 1. The weights are 1 and the
  // persistence 0.7, and their sum 1.7 brings the result back into range.
  const float expected =
      (s.Noise_3D(2.3f * 0.5f, 2.4f * 0.5f, 2.5f * 0.5f) + s.Noise_3D(2.3f, 2.4f, 2.5f) * 0.7f) / 1.7f;
  EXPECT_FLOAT_EQ(s.Noise3D(0.3f, 0.4f, 0.5f, 0), expected);
  // Octave 0 adds nothing in this mode, yet its weight of 1 still counts in the divisor 1.7.
  const float linear =
      s.Noise_3D(2 * 2.3f, 2 * 2.4f, 2 * 2.5f) * 0.5f * 0.7f / 1.7f;  // octave 1: 2i = 2, 0.5i = 0.5
  EXPECT_FLOAT_EQ(s.Noise3D(0.3f, 0.4f, 0.5f, 1), linear);
  // Without octaves the sum of weights is 0 too; the result must be 0 and not the NaN of 0 / 0.
  s.octaves = 0;
  EXPECT_EQ(s.Noise3D(0.3f, 0.4f, 0.5f, 0), 0.0f);
  EXPECT_EQ(s.Noise4D(0.3f, 0.4f, 0.5f, 1), 0.0f);
}

TEST(Gradient, TwoKeysBlackToWhite) {
  game::TGradient ramp;
  // Four header numbers come first, starting with the key count and the steps, then percent, red,
  // green and blue for each key. Commas and spaces both separate numbers, as the next test shows.
  ASSERT_TRUE(ramp.Generate("2, 100, 0, 0, 0, 0, 0, 0, 100, 255, 255, 255"));
  EXPECT_EQ(ramp.colors, 2);
  EXPECT_EQ(ramp.steps, 100);
  EXPECT_EQ(ramp.R[0], 0);
  EXPECT_EQ(ramp.R[50], 127);  // 0 - (-2.55f * 50), truncated
  // 100 steps fill 101 entries, 0 to 100, so the last key has an entry of its own.
  EXPECT_EQ(ramp.G[100], 255);
  // 2.55 truncated; rounding would give 3.
  EXPECT_EQ(ramp.B[1], 2);
  EXPECT_FLOAT_EQ(ramp.GradientPercent[2], 100.0f);
}

TEST(Gradient, InverseReversesTheKeys) {
  game::TGradient ramp;
  ASSERT_TRUE(ramp.Generate("2 100 1 0  0 0 0 0  100 255 255 255"));
  // The white key from 100 % becomes key 1 at 0 %. Keys are mirrored and also renumbered, so their
  // percentages still rise.
  EXPECT_FLOAT_EQ(ramp.GradientPercent[1], 0.0f);  // 100 - 100
  EXPECT_EQ(ramp.GradientRed[1], 255);
  EXPECT_FLOAT_EQ(ramp.GradientPercent[2], 100.0f);
  EXPECT_EQ(ramp.R[0], 255);
  // 255 - 127.5 = 127.5, truncated to 127.
  EXPECT_EQ(ramp.R[50], 127);
  EXPECT_EQ(ramp.R[100], 0);
}

TEST(Gradient, SegmentsFromBlackAndSharedEnds) {
  game::TGradient ramp;
  // Entry 0 is (0 %, black): a ramp whose first key is at 50 % rises from black to it.
  ASSERT_TRUE(ramp.Generate("2 10 0 0  50 100 0 0  100 0 0 200"));
  // The key at 50 % of 10 steps lies on step 5, so steps 0 to 5 climb from 0 to 100 in red.
  EXPECT_EQ(ramp.R[0], 0);
  EXPECT_EQ(ramp.R[5], 100);
  EXPECT_EQ(ramp.B[5], 0);  // the shared end step belongs to the later segment
  EXPECT_EQ(ramp.R[10], 0);
  EXPECT_EQ(ramp.B[10], 200);
  // Two keys on one step: the colour of the earlier key, then overwritten by the next segment.
  ASSERT_TRUE(ramp.Generate("3 10 0 0  40 10 10 10  40 90 90 90  100 90 90 90"));
  // Both keys at 40 % fall on step 4, where the later one's 90 replaces the 10.
  EXPECT_EQ(ramp.R[4], 90);
}

TEST(Gradient, OutOfRangeKeysAndStepsAreClamped) {
  struct Case {
    std::string name;
    std::string definition;
    int steps, colors;
  };
  // Numbers that parse but are out of range are clamped and Generate still succeeds; only text
  // that cannot be read makes it fail.
  const Case cases[] = {
      {"negative percent", "2 100 0 0  -50 255 0 0  100 0 0 255", 100, 2},
      {"percent beyond 100", "2 100 0 0  0 255 0 0  250 0 0 255", 100, 2},
      {"steps beyond the tables", "2 100000 0 0  0 0 0 0  100 255 255 255", 65536, 2},
      {"negative steps", "2 -5 0 0  0 0 0 0  100 255 255 255", 0, 2},
      {"negative count", "-3 100 0 0", 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::TGradient ramp;
    ASSERT_TRUE(ramp.Generate(c.definition));
    EXPECT_EQ(ramp.steps, c.steps);
    EXPECT_EQ(ramp.colors, c.colors);
    // Starts at 0 because entry 0, the black start of the ramp, has to stay in range like the
    // keys.
    for (int k = 0; k <= ramp.colors; ++k) {
      EXPECT_GE(ramp.GradientPercent[static_cast<size_t>(k)], 0.0f);
      EXPECT_LE(ramp.GradientPercent[static_cast<size_t>(k)], 100.0f);
    }
  }
  game::TGradient wide;
  ASSERT_TRUE(wide.Generate("2 100000 0 0  0 0 0 0  100 255 255 255"));
  // The largest step count is itself a valid index, so the tables need 65537 entries.
  EXPECT_EQ(wide.R[65536], 255);
}

TEST(Gradient, BrokenDefinitionsChangeNothing) {
  game::TGradient ramp;
  // A good ramp is loaded first, so there is something a failed call could damage.
  ASSERT_TRUE(ramp.Generate("2 100 0 0  0 0 0 0  100 255 255 255"));
  // Among these are a header cut short, a last key without blue, a word in place of a number, a
  // number with two points and a key count of 2.5.
  const char* broken[] = {"",
                          "2 100 0",
                          "2 100 0 0  0 0 0 0  100 255 255",
                          "2 100 0 0  0 0 zero 0  100 255 255 255",
                          "2 100 0 0  0.5.5 0 0 0  100 255 255 255",
                          "2.5 100 0 0"};
  for (const char* definition : broken) {
    EXPECT_FALSE(ramp.Generate(definition)) << definition;
    // The old ramp must survive in full, so Generate has to read the whole definition before it
    // changes a field; the fault in the third text comes only at its very end.
    EXPECT_EQ(ramp.colors, 2) << definition;
    EXPECT_EQ(ramp.R[50], 127) << definition;
  }
}

}  // namespace
