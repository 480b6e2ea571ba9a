/*
 * Supplies the small numeric helpers for blending, easing, range mapping, angles and packed
 * colours. The functions keep no state and depend only on their arguments, so they can be called
 * in any order. Several compute in double and narrow the result to float, while conversions that
 * may leave the int range go through SaturatingTrunc.
 */
#include "game/toolbox/maths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "game/toolbox/degrees.h"

namespace game {

// NaN is tested first because it fails both comparisons; the limits then keep the cast within int,
// outside which it would be undefined.
int SaturatingTrunc(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

// For finite inputs this form gives exactly b at t = 1, whereas LerpSimple can miss it by
// rounding.
float Lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }

float LerpSimple(float a, float b, float t) { return a + t * (b - a); }

float MixF(float a, float b, float t) { return a * t + b * (1.0f - t); }

float CosineLerp(float a, float b, float t) {
  // The weight m follows half a cosine wave, flat at both ends: t = 0.25 gives about 0.146 and t =
  // 0.5 gives 0.5.
  const float m = static_cast<float>((1.0 - deg::Cos(double{t} * 180.0)) / 2.0);
  return a * (1.0f - m) + b * m;
}

float CubicLerp(float y0, float y1, float y2, float y3, float t) {
  // The curve runs from y1 at t = 0 to y2 at t = 1, where the four coefficients add up to y2; y0
  // and y3 only shape it.
  const float a0 = y3 - y2 - y0 + y1;
  const float a1 = y0 - y1 - a0;
  const float a2 = y2 - y0;
  const float a3 = y1;
  const double td = t;
  return static_cast<float>(double{a0} * std::pow(td, 3.0) + double{a1} * std::pow(td, 2.0) + double{a2 * t} +
                            double{a3});
}

float HermiteLerp(float y0, float y1, float y2, float y3, float t, float tension, float bias) {
  // Scales the slopes m0 at y1 and m1 at y2; a tension of 1 makes both zero.
  const float k = (1.0f + bias) * (1.0f - tension) / 2.0f;
  const float m0 = (y2 - y0) * k;
  const float m1 = (y3 - y1) * k;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h0 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float h1 = t3 - 2.0f * t2 + t;
  const float h2 = t3 - t2;
  const float h3 = 3.0f * t2 - 2.0f * t3;
  return h0 * y1 + h1 * m0 + h2 * m1 + h3 * y2;
}

float EaseCurve(float x, float from, float to, int type, float amount) {
  const float lin = x - from;
  const float span = to - from;
  // A zero span has no curve to follow: the angle stays 0 instead of becoming NaN.
  const double a = span != 0.0f ? double{lin / span * 90.0f} : 0.0;
  float eased;
  if (type <= 1) {
    eased = static_cast<float>(double{span} * deg::Sin(a));
  } else if (type == 2) {
    eased = static_cast<float>(double{span} * (1.0 - deg::Cos(a)));
  } else if (type == 3) {
    const double s = deg::Sin(a);
    eased = static_cast<float>(double{span} * s * s);
  } else {
    eased = lin;
  }
  if (amount == 1.0f) return from + eased;
  return from + lin + amount * (eased - lin);
}

float Approach(float target, float current, int steps) {
  // Counting steps down on successive calls gives equal moves: a gap of 8 with steps 4, 3, 2, 1
  // becomes 6, 4, 2, 0.
  if (steps > 1) return current - (current - target) / static_cast<float>(steps);
  return target;
}

float StepToward(float value, float target, float step) {
  if (value < target) return value + step;
  // The band of one step above the target stops oscillation: with target 10 and step 3, 8 moves to
  // 11 and stays there.
  if (value > target + step) return value - step;
  return value;
}

float MapRange(float value, float inLow, float inHigh, float outLow, float outHigh, int clamp) {
  // inLow and inHigh must differ, and the clamp below expects outLow not to exceed outHigh.
  const float r = outLow + (value - inLow) / (inHigh - inLow) * (outHigh - outLow);
  if (clamp == 0) return r;
  if (r <= outLow) return outLow;
  if (r >= outHigh) return outHigh;
  return r;
}

int MapRangePow(int value, int low, float exponent, int high, int outLow, int outHigh) {
  // The exponent bends only the divisor: a span of 10 with exponent 2 divides by 100. Working in
  // double avoids int overflow in the differences.
  const double span = std::pow(static_cast<double>(high) - low, double{exponent});
  return SaturatingTrunc(outLow +
                         (static_cast<double>(value) - low) / span * (static_cast<double>(outHigh) - outLow));
}

int ClampInt(int value, int low, int high) {
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}

float ClampF(float value, float low, float high) {
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}

float MinF(float a, float b) { return a < b ? a : b; }

float MaxF(float a, float b) { return a > b ? a : b; }

int InRangeF(float value, float low, float high) { return low <= value && value < high ? 1 : 0; }

float Step3(float value, float low, float high) { return value >= low && value > high ? 1.0f : 0.0f; }

int ArrayFirstLast(std::span<const int> values, int last) {
  if (values.empty()) return 0;
  // Sorting a copy leaves the caller's array in its order.
  std::vector<int> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  return last == 0 ? sorted.front() : sorted.back();
}

float WrapFraction(float angle) {
  // Floor makes negative angles wrap upward: -90 gives q = -0.25, then 0.75 * 360 = 270.
  const double q = double{angle} / 360.0;
  const float wrapped = static_cast<float>((q - std::floor(q)) * 360.0);
  // A tiny negative angle lands a hair below 360 and rounds up to it in float.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

float AngleOf(float x1, float y1, float x2, float y2) {
  return static_cast<float>(deg::Atan2(double{y2 - y1}, double{x2 - x1}));
}

float DegToRad(float degrees) { return static_cast<float>(double{degrees} * std::numbers::pi / 180.0); }

float CosScaled(float x) { return static_cast<float>(deg::Cos(double{x * 0.0174533f})); }

float SinScaled(float x) { return static_cast<float>(deg::Sin(double{x * 0.0174533f})); }

float FovToDistance(float fov) { return static_cast<float>(1.0 / deg::Tan(double{fov / 2.0f})); }

int TruncToInt(float x) { return SaturatingTrunc(x >= 0.0f ? std::floor(double{x}) : std::ceil(double{x})); }

// Measured from the floor, so -0.25 gives 0.75.
float FracF(float x) { return static_cast<float>(double{x} - std::floor(double{x})); }

float PowerSeries(int n) {
  return static_cast<float>(0.4 + 0.3 * std::pow(2.0, static_cast<double>(n) - 2.0));
}

uint32_t PackARGB(int red, int green, int blue, int alpha) {
  // Converting before the shift avoids signed overflow for an alpha of 128 or more.
  return static_cast<uint32_t>(blue) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(red) << 16 |
         static_cast<uint32_t>(alpha) << 24;
}

uint32_t PackRGB(int red, int green, int blue) {
  // The alpha bits stay 0.
  return static_cast<uint32_t>(blue) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(red) << 16;
}

int ARGBAlpha(uint32_t argb) { return static_cast<int>(argb >> 24 & 255u); }
int ARGBRed(uint32_t argb) { return static_cast<int>(argb >> 16 & 255u); }
int ARGBGreen(uint32_t argb) { return static_cast<int>(argb >> 8 & 255u); }
int ARGBBlue(uint32_t argb) { return static_cast<int>(argb & 255u); }

int ColourSaturation(uint32_t argb) {
  const int r = ARGBRed(argb);
  const int g = ARGBGreen(argb);
  const int b = ARGBBlue(argb);
  const int gap = std::max({r, g, b}) - std::min({r, g, b});
  // The divisor 255 - gap would be zero here.
  if (gap == 255) return std::numeric_limits<int>::min();
  // Greys give 255, a gap of 170 gives 0, and wider gaps go negative.
  return SaturatingTrunc(255.0f - 127.5f * static_cast<float>(gap) / static_cast<float>(255 - gap));
}

}  // namespace game
