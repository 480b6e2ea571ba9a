// Degree trigonometry for the toolbox's routines: sine, cosine, tangent and the two-argument arc
// tangent taking and giving degrees, in the precision of the argument (float or double).
#pragma once

#include <cmath>
#include <concepts>
#include <numbers>

namespace game::deg {

template <std::floating_point T>
inline constexpr T kRadiansPerDegree = std::numbers::pi_v<T> / T{180};

template <std::floating_point T>
T Sin(T degrees) {
  return std::sin(degrees * kRadiansPerDegree<T>);
}
template <std::floating_point T>
T Cos(T degrees) {
  return std::cos(degrees * kRadiansPerDegree<T>);
}
template <std::floating_point T>
T Tan(T degrees) {
  return std::tan(degrees * kRadiansPerDegree<T>);
}
// The angle of the point (x, y), as the runtime's ATan2(y, x).
template <std::floating_point T>
T Atan2(T y, T x) {
  return std::atan2(y, x) / kRadiansPerDegree<T>;
}

}  // namespace game::deg
