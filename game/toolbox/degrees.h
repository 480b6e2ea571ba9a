// Degree trigonometry for the toolbox's mesh and billboard routines: sine, cosine, tangent and
// the two-argument arc tangent taking and giving degrees, in single precision.
#pragma once

#include <cmath>
#include <numbers>

namespace game::deg {

inline constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

inline float Sin(float degrees) { return std::sin(degrees * kRadiansPerDegree); }
inline float Cos(float degrees) { return std::cos(degrees * kRadiansPerDegree); }
inline float Tan(float degrees) { return std::tan(degrees * kRadiansPerDegree); }
// The angle of the point (x, y), as the runtime's ATan2(y, x).
inline float Atan2(float y, float x) { return std::atan2(y, x) / kRadiansPerDegree; }

}  // namespace game::deg
