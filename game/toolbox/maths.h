// The toolbox's numeric functions: interpolation and easing, range mapping, clamps, angle
// wrapping, the camera zoom of a field of view, and 32-bit ARGB colour packing.
//
// Values are 32-bit floats and angles degrees unless said otherwise. Float-to-int conversions
// truncate toward zero and saturate (NaN gives 0), so no input is undefined behaviour.
// A packed colour holds alpha in bits 24-31, red 16-23, green 8-15 and blue 0-7.
#pragma once

#include <cstdint>
#include <span>

namespace game {

// Interpolation and easing.
float Lerp(float a, float b, float t);        // a (1 - t) + b t
float LerpSimple(float a, float b, float t);  // a + t (b - a)
float MixF(float a, float b, float t);        // a t + b (1 - t)
float CosineLerp(float a, float b, float t);
float CubicLerp(float y0, float y1, float y2, float y3, float t);
float HermiteLerp(float y0, float y1, float y2, float y3, float t, float tension, float bias);
// Eases x between from and to: type <= 1 sine, 2 one minus cosine, 3 sine squared, other linear;
// amount blends between linear (0) and the curve (1). A span of 0 eases nothing.
float EaseCurve(float x, float from, float to, int type, float amount);
// steps > 1: one steps-th of the way from current to target; otherwise target.
float Approach(float target, float current, int steps);
// Moves value up by step while below target, down by step while more than a step above it.
float StepToward(float value, float target, float step);

// Ranges, clamps and tests.
// Maps value from [inLow, inHigh] onto [outLow, outHigh]; clamp != 0 limits the result to it.
float MapRange(float value, float inLow, float inHigh, float outLow, float outHigh, int clamp);
// outLow + (value - low) / (high - low)^exponent * (outHigh - outLow), truncated.
int MapRangePow(int value, int low, float exponent, int high, int outLow, int outHigh);
// Limits to high first, then to low (low wins when low > high).
int ClampInt(int value, int low, int high);
float ClampF(float value, float low, float high);
float MinF(float a, float b);
float MaxF(float a, float b);
// 1 when low <= value < high, else 0.
int InRangeF(float value, float low, float high);
// 1 when value >= low and value > high, else 0.
float Step3(float value, float low, float high);
// The smallest element (last = 0) or the largest (any other last); 0 for an empty array.
int ArrayFirstLast(std::span<const int> values, int last);

// Angles and powers.
// The angle wrapped into [0, 360).
float WrapFraction(float angle);
// Direction from (x1, y1) to (x2, y2) in degrees.
float AngleOf(float x1, float y1, float x2, float y2);
float DegToRad(float degrees);
// The degree cosine and sine of x * 0.0174533: they take x as if it were radians and then apply
// the degree functions, so CosScaled(90) is about 0.9996.
float CosScaled(float x);
float SinScaled(float x);
// 1 / tan(fov / 2): the camera zoom of a field of view.
float FovToDistance(float fov);
int TruncToInt(float x);
float FracF(float x);
// 0.4 + 0.3 * 2^(n - 2).
float PowerSeries(int n);

// Colour packing. The channels are not masked: each must lie in 0-255.
uint32_t PackARGB(int red, int green, int blue, int alpha);
uint32_t PackRGB(int red, int green, int blue);
int ARGBAlpha(uint32_t argb);
int ARGBRed(uint32_t argb);
int ARGBGreen(uint32_t argb);
int ARGBBlue(uint32_t argb);
// 255 - 127.5 (mx - mn) / (255 - (mx - mn)) over the largest and smallest of red, green and
// blue, truncated; a colour spanning the full 0-255 range gives the lowest int.
int ColourSaturation(uint32_t argb);

// Truncates toward zero; NaN gives 0 and values beyond the int range give its nearest end.
int SaturatingTrunc(double x);

}  // namespace game
