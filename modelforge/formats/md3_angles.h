// The angle steps of the MD3 normal code: the cosine and sine of step x 360/255 degrees (pi
// taken as 3.141592) for each of the 256 steps, as the C library's cos and sin give them when
// the program runs. Held as data because a compiler that folds the same formula rounds some of
// them differently in the last bit, and decoded normals must not depend on the build.
#pragma once

#include <array>

namespace modelforge {

struct Md3AngleStep {
  double cos;
  double sin;
};

extern const std::array<Md3AngleStep, 256> kMd3AngleSteps;

}  // namespace modelforge
