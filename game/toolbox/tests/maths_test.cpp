/*
 * Pins the toolbox's interpolation, range, angle and colour helpers to results worked out by hand.
 * Float results go into tables of FloatCase that ExpectAll compares within a tolerance, while
 * integer and packed colour results must match exactly. The tests share no state and can run in
 * any order. Many rows fix edge behaviour, such as empty ranges, swapped limits and values beyond
 * the int range.
 */
#include "game/toolbox/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace game {
namespace {

// Known answers worked out by hand from the formulas; kTight for exact arithmetic, looser where
// a sine or cosine is involved.
constexpr float kTight = 1e-6f;
constexpr float kTrig = 1e-5f;

struct FloatCase {
  const char* what;
  float actual;
  float expected;
  // Absolute, not relative to the expected value. Neighbouring floats near 270 are about 3e-5
  // apart, so kTight there accepts only the exact float.
  float tolerance;
};

// The helpers have already run when the table is built, so this only compares. A mismatch does not
// stop the loop, and the label tells which row failed. A NaN result fails too, because its
// difference is never within the tolerance.
void ExpectAll(const std::vector<FloatCase>& cases) {
  for (const FloatCase& c : cases) EXPECT_NEAR(c.actual, c.expected, c.tolerance) << c.what;
}

TEST(ToolboxMaths, Interpolation) {
  // Lerp and MixF weight opposite ends: with t = 0.25, Lerp gives 2 + 4 * 0.25 = 3, while MixF
  // gives 2 * 0.25 + 6 * 0.75 = 5. The cosine quarter is 10 * (1 - cos 45°) / 2 = 1.4644661.
  ExpectAll({
      {"Lerp mid", Lerp(2, 6, 0.25f), 3, kTight},
      {"Lerp beyond", Lerp(0, 10, 1.5f), 15, kTight},
      {"LerpSimple", LerpSimple(2, 6, 0.25f), 3, kTight},
      {"MixF weights a by t", MixF(2, 6, 0.25f), 5, kTight},
      {"CosineLerp half", CosineLerp(0, 10, 0.5f), 5, kTrig},
      {"CosineLerp quarter", CosineLerp(0, 10, 0.25f), 1.4644661f, kTrig},
      {"CosineLerp end", CosineLerp(0, 10, 1), 10, kTrig},
      {"CubicLerp line", CubicLerp(0, 1, 2, 3, 0.5f), 1.5f, kTight},
      {"CubicLerp curve", CubicLerp(0, 0, 1, 0, 0.5f), 0.625f, kTight},
      {"CubicLerp at 0 is y1", CubicLerp(4, 7, 1, 9, 0), 7, kTight},
      {"HermiteLerp line", HermiteLerp(0, 1, 2, 3, 0.5f, 0, 0), 1.5f, kTight},
      // k = (1 + 1)(1 - 0)/2 = 1 on both tangents: m0 = 2, m1 = 2.
      {"HermiteLerp bias", HermiteLerp(0, 1, 2, 3, 0.5f, 0, 1), 1.5f, kTight},
      // k = 0.25: m0 = 0.25, m1 = 0; h0 = h3 = 0.5, h1 = 0.125, h2 = -0.125.
      {"HermiteLerp tension", HermiteLerp(0, 0, 1, 0, 0.5f, 0.5f, 0), 0.53125f, kTight},
  });
}

TEST(ToolboxMaths, EaseCurve) {
  // At the midpoint, type 1 gives sin 45° and type 2 gives 1 - cos 45°. An amount of 0.5 averages
  // the curve with the straight line: (0.7071 + 0.5) / 2 = 0.6036. The offset range gives 10 + 10
  // * sin 45° = 17.071.
  ExpectAll({
      {"type 1 sine", EaseCurve(0.5f, 0, 1, 1, 1), 0.70710677f, kTrig},
      {"type 0 counts as 1", EaseCurve(0.5f, 0, 1, 0, 1), 0.70710677f, kTrig},
      {"type 2", EaseCurve(0.5f, 0, 1, 2, 1), 0.29289322f, kTrig},
      {"type 3", EaseCurve(0.5f, 0, 1, 3, 1), 0.5f, kTrig},
      {"other type linear", EaseCurve(0.5f, 0, 1, 9, 1), 0.5f, kTrig},
      {"amount blends", EaseCurve(0.5f, 0, 1, 1, 0.5f), 0.60355339f, kTrig},
      {"amount 0 is linear", EaseCurve(0.5f, 0, 1, 2, 0), 0.5f, kTrig},
      {"offset range", EaseCurve(15, 10, 20, 1, 1), 17.071068f, 1e-4f},
      {"empty span stays at from", EaseCurve(3, 3, 3, 1, 1), 3, kTight},
  });
}

TEST(ToolboxMaths, ApproachAndStepToward) {
  // The target comes first and the current value second: from 0 towards 10 in 4 steps moves by 10
  // / 4 = 2.5.
  ExpectAll({
      {"Approach quarter", Approach(10, 0, 4), 2.5f, kTight},
      {"Approach one step jumps", Approach(10, 0, 1), 10, kTight},
      {"Approach zero steps jumps", Approach(10, 0, 0), 10, kTight},
      {"Approach downward", Approach(0, 10, 2), 5, kTight},
  });
  float v = StepToward(0, 1, 0.75f);
  EXPECT_FLOAT_EQ(v, 0.75f);
  // A whole step is taken even when it passes the target, so 0.75 becomes 1.5 and not 1.
  v = StepToward(v, 1, 0.75f);
  EXPECT_FLOAT_EQ(v, 1.5f);
  // Not more than one step above the target: it stays.
  EXPECT_FLOAT_EQ(StepToward(v, 1, 0.75f), 1.5f);
  // From above, the value falls by one step because 3 is more than 0.75 over the target.
  EXPECT_FLOAT_EQ(StepToward(3, 1, 0.75f), 2.25f);
  EXPECT_FLOAT_EQ(StepToward(1, 1, 0.75f), 1);
}

TEST(ToolboxMaths, RangesAndClamps) {
  // The last MapRange argument turns clamping on: 2 in the range 0 to 1 maps to 30 without it and
  // to 20 with it. ClampF, like ClampInt, returns the low limit when the limits are swapped.
  ExpectAll({
      {"MapRange torch", MapRange(0.5f, 0, 1, 0.75f, 1, 0), 0.875f, kTight},
      {"MapRange zoom", MapRange(-2, -2, 2, 0.2f, 1, 0), 0.2f, kTight},
      {"MapRange unclamped beyond", MapRange(2, 0, 1, 10, 20, 0), 30, kTight},
      {"MapRange clamped high", MapRange(2, 0, 1, 10, 20, 1), 20, kTight},
      {"MapRange clamped low", MapRange(-1, 0, 1, 10, 20, 1), 10, kTight},
      {"MapRange clamped inside", MapRange(0.5f, 0, 1, 10, 20, 1), 15, kTight},
      {"ClampF high first", ClampF(5, 8, 2), 8, kTight},
      {"ClampF inside", ClampF(1.5f, 1, 2), 1.5f, kTight},
      {"MinF", MinF(1, 2), 1, kTight},
      {"MaxF", MaxF(1, 2), 2, kTight},
      {"Step3 above both", Step3(3, 1, 2), 1, kTight},
      {"Step3 at high", Step3(2, 1, 2), 0, kTight},
      {"Step3 below low", Step3(0, 1, -1), 0, kTight},
  });
  // In the exponent row, 5 / 10^2 * 100 = 5. If the exponent applied to the whole fraction, the
  // result would be 25.
  const struct {
    int actual;
    int expected;
  } ints[] = {
      {ClampInt(5, 8, 2), 8},      // low wins when low > high
      {ClampInt(-3, 0, 10), 0},    //
      {ClampInt(11, 0, 10), 10},   //
      {ClampInt(4, 0, 10), 4},     //
      {InRangeF(1, 0, 1), 0},      // the high end is excluded
      {InRangeF(0, 0, 1), 1},      //
      {InRangeF(-0.5f, 0, 1), 0},  //
      {MapRangePow(5, 0, 1, 10, 0, 100), 50},
      {MapRangePow(5, 0, 2, 10, 0, 100), 5},  // the exponent applies to (high - low) alone
      {MapRangePow(3, 0, 1, 4, 0, -10), -7},  // -7.5 truncated toward zero
      {MapRangePow(5, 5, 1, 5, 0, 100), 0},   // no range: a defined value, no crash
  };
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(ints[i].actual, ints[i].expected) << "case " << i;
}

TEST(ToolboxMaths, ArrayFirstLast) {
  const std::vector<int> values = {5, -2, 9, 0};
  // Sorted, the values are -2, 0, 5, 9. Index 0 picks the smallest, while both 1 and -1 pick the
  // largest.
  EXPECT_EQ(ArrayFirstLast(values, 0), -2);
  EXPECT_EQ(ArrayFirstLast(values, 1), 9);
  EXPECT_EQ(ArrayFirstLast(values, -1), 9);
  EXPECT_EQ(values, (std::vector<int>{5, -2, 9, 0}));  // the array itself is not sorted
  EXPECT_EQ(ArrayFirstLast({}, 0), 0);
}

TEST(ToolboxMaths, Angles) {
  // AngleOf measures from the first point to the second and can be negative, unlike WrapFraction.
  // CosScaled converts to radians twice, so 90 becomes about 0.0274 before the cosine is taken.
  // FracF measures from the next lower whole number: -2.25 - (-3) = 0.75.
  ExpectAll({
      {"WrapFraction -90", WrapFraction(-90), 270, kTight},
      {"WrapFraction 360", WrapFraction(360), 0, kTight},
      {"WrapFraction 450", WrapFraction(450), 90, kTight},
      {"WrapFraction -720", WrapFraction(-720), 0, kTight},
      {"WrapFraction 0", WrapFraction(0), 0, kTight},
      {"AngleOf up", AngleOf(1, 1, 1, 5), 90, kTrig},
      {"AngleOf left", AngleOf(0, 0, -1, 0), 180, kTrig},
      {"AngleOf diagonal down", AngleOf(0, 0, 1, -1), -45, kTrig},
      {"DegToRad", DegToRad(180), 3.14159265f, kTight},
      {"CosScaled takes degrees twice", CosScaled(90), 0.99962422f, kTrig},
      {"SinScaled takes degrees twice", SinScaled(90), 0.027412f, kTrig},
      {"FovToDistance 90", FovToDistance(90), 1, kTrig},
      {"FovToDistance 120", FovToDistance(120), 0.57735027f, kTrig},
      {"FracF positive", FracF(2.75f), 0.75f, kTight},
      {"FracF negative", FracF(-2.25f), 0.75f, kTight},
      {"PowerSeries 2", PowerSeries(2), 0.7f, kTight},
      {"PowerSeries 0", PowerSeries(0), 0.475f, kTight},
      {"PowerSeries 4", PowerSeries(4), 1.6f, kTight},
  });
  // A tiny negative angle must not come back as 360, which is outside [0, 360).
  const float tiny = WrapFraction(-1e-9f);
  // Adding 360 to -1e-9 in float rounds to exactly 360, so a plain wrap would break the upper
  // bound.
  EXPECT_GE(tiny, 0.0f);
  EXPECT_LT(tiny, 360.0f);
}

TEST(ToolboxMaths, TruncToIntAndSaturation) {
  // Converting a float outside the int range, or NaN, with a plain cast is undefined in C++, so
  // these rows fix the saturated results and 0.
  const struct {
    float x;
    int expected;
  } cases[] = {{-2.7f, -2},
               {2.7f, 2},
               {-0.5f, 0},
               {0, 0},
               {3e9f, std::numeric_limits<int>::max()},
               {-3e9f, std::numeric_limits<int>::min()},
               {std::nanf(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(TruncToInt(c.x), c.expected) << c.x;
}

TEST(ToolboxMaths, ColourPacking) {
  // Alpha is the last argument but lands in the top byte.
  EXPECT_EQ(PackARGB(1, 2, 3, 4), 0x04010203u);
  EXPECT_EQ(PackARGB(255, 255, 255, 255), 0xFFFFFFFFu);
  EXPECT_EQ(PackRGB(0x10, 0x20, 0x30), 0x00102030u);
  const uint32_t c = 0xFF102030u;
  EXPECT_EQ(ARGBAlpha(c), 255);
  EXPECT_EQ(ARGBRed(c), 0x10);
  EXPECT_EQ(ARGBGreen(c), 0x20);
  EXPECT_EQ(ARGBBlue(c), 0x30);
  // Each channel gets a different formula so that swapped channels show up: 128 packs red 128,
  // green 127, blue 64 and alpha 213. Alpha stays at 170 or more, so its top bit is set and a
  // sign-extended read would fail.
  for (int v : {0, 1, 127, 128, 255}) {
    const uint32_t packed = PackARGB(v, 255 - v, v / 2, 255 - v / 3);
    EXPECT_EQ(ARGBRed(packed), v);
    EXPECT_EQ(ARGBGreen(packed), 255 - v);
    EXPECT_EQ(ARGBBlue(packed), v / 2);
    EXPECT_EQ(ARGBAlpha(packed), 255 - v / 3);
  }
}

TEST(ToolboxMaths, ColourSaturation) {
  // The gap between the largest and smallest channel is divided by 255 minus that gap. For 200
  // this is 255 - 127.5 * 200 / 55 = -208.6, truncated to -208. A gap of 255 makes the divisor
  // zero.
  const struct {
    uint32_t colour;
    int expected;
  } cases[] = {
      {PackRGB(100, 50, 0), 172},                             // 255 - 127.5 * 100 / 155
      {PackRGB(80, 80, 80), 255},                             // grey
      {PackARGB(9, 9, 9, 200), 255},                          // alpha does not count
      {PackRGB(200, 0, 0), -208},                             // gaps above 170 go below zero
      {PackRGB(255, 0, 0), std::numeric_limits<int>::min()},  // full span: lowest int, no fault
  };
  for (const auto& c : cases) EXPECT_EQ(ColourSaturation(c.colour), c.expected) << std::hex << c.colour;
}

}  // namespace
}  // namespace game
