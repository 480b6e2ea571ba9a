// The MD2 format's table of 162 precomputed unit normals (file axes), indexed by the normal
// byte of each packed vertex.
#pragma once

#include <array>

namespace modelforge {

inline constexpr int kMd2NormalCount = 162;
extern const std::array<std::array<float, 3>, kMd2NormalCount> kMd2Normals;

}  // namespace modelforge
