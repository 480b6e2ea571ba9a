// The MD3 normal code's tables, shared by the reader and the writer (the codec itself is
// declared in md3.h): the 256 angle steps, every code's decoded normal, and an encoder that
// gives the rule's code without atan2 and acos.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "modelforge/formats/md3.h"

namespace modelforge {

inline constexpr double kMd3Pi = 3.141592;  // the format's own value of pi, in both directions

// The cosine and sine of step x 360/255 degrees (pi taken as 3.141592) for each of the 256 steps,
// as the C library's cos and sin give them when the program runs. Held as data because a
// compiler that folds the same formula rounds some of them differently in the last bit, and
// decoded normals must not depend on the build.
struct Md3AngleStep {
  double cos;
  double sin;
};
extern const std::array<Md3AngleStep, 256> kMd3AngleSteps;

// The decoded normal of latitude `lat` and longitude `lng` steps, in file axes.
inline Vec3 Md3FileNormal(std::size_t lat, std::size_t lng) {
  const Md3AngleStep& a = kMd3AngleSteps[lat];
  const Md3AngleStep& b = kMd3AngleSteps[lng];
  return {a.cos * b.sin, a.sin * b.sin, b.cos};
}

// Every code's decoded normal in internal axes (file (x, y, z) is internal (y, z, x)), made
// once: latitude = high byte, longitude = low byte.
const std::vector<Vec3>& Md3InternalNormals();

// The rule's code without atan2 and acos, from tables made once.
//
// Longitude: it falls from 127 at z = -1 to 0 at z = 1, one step at a time; the z where it
// steps are found by bisection over the rule itself. z falls into one of 4096 buckets, narrower
// than any step, so that a bucket holds at most one of them: the longitude is the count of
// steps above the bucket, plus one when z lies at or below the bucket's own step. This is the
// rule's value for every z.
//
// Latitude: atan of the smaller over the larger of |x| and |y| comes from 256 intervals, each a
// quadratic (what it leaves out is below 2 / 6 / 256^3 radians, 1e-6 steps); the octant gives
// the angle. Away from a whole step by well over that error, its truncation is the rule's; on
// a step the rule decides.
//
// Decoded normals: the normals decoded from a file, those that every export of an imported
// model writes, lie on latitude steps. Each one with a longitude of 1 to 127 steps (the others
// are the poles, or point the other way) is kept in a table by the hash of its bits, with the
// rule's code of it, so that they are found before any angle is taken.
class Md3NormalEncoder {
 public:
  Md3NormalEncoder();

  // The rule's code of `n` (file axes), as EncodeMd3NormalByRule gives it.
  std::uint16_t Encode(const Vec3& n) const {
    const Decoded& slot = decoded_[Slot(Hash(n))];
    const Vec3 decoded = Md3FileNormal(slot.code >> 8, slot.code & 0xFF);
    if (slot.code != 0 && SameBits(n.x, decoded.x) && SameBits(n.y, decoded.y) && SameBits(n.z, decoded.z)) {
      return slot.rule;
    }
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z) || (n.x == 0 && n.y == 0)) {
      return EncodeMd3NormalByRule(n);
    }
    const double steps = LatitudeSteps(n.y, n.x);
    const int nearest = static_cast<int>(steps + 128.5) - 128;
    if (std::fabs(steps - nearest) <= 1e-4) {
      return EncodeMd3NormalByRule(n);
    }
    const auto lat = static_cast<int>(steps);
    const int lng = Longitude(std::clamp(n.z, -1.0, 1.0));
    return static_cast<std::uint16_t>(((lat & 0xFF) << 8) | (lng & 0xFF));
  }

 private:
  static constexpr double kIntervals = 256;
  struct Node {
    double value;  // atan(t) at the interval's start
    double slope;  // its first derivative
    double curve;  // half its second derivative
  };

  static bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  }

  struct Decoded {
    std::uint16_t code;  // 0: an empty slot (no decoded normal of longitude 0 is kept)
    std::uint16_t rule;  // the rule's code of the decoded normal
  };

  static std::uint64_t Hash(const Vec3& n) {
    return std::bit_cast<std::uint64_t>(n.x) * 0x9E3779B97F4A7C15ull ^
           std::bit_cast<std::uint64_t>(n.y) * 0xC2B2AE3D27D4EB4Full ^
           std::bit_cast<std::uint64_t>(n.z) * 0x165667B19E3779F9ull;
  }
  // A normal's slot: its hash picks one of 8192 groups, whose displacement moves the normal to a
  // slot of its own (hash and displace), so that one look finds it.
  std::size_t Slot(std::uint64_t hash) const {
    return (static_cast<std::size_t>(hash >> 16) ^ displacement_[hash >> 51]) & 0xFFFF;
  }

  // Finds each group, largest first, a displacement that puts all its normals into free slots.
  // A group that finds none is left out, and its normals simply take the longer way.
  void PlaceDecodedNormals();

  static std::size_t Bucket(double z) {
    return std::min(static_cast<std::size_t>((z + 1) * 2048), std::size_t{4095});
  }

  int Longitude(double z) const {
    const std::size_t bucket = Bucket(z);
    return above_[bucket] + (z <= steps_[stepIn_[bucket]] ? 1 : 0);
  }

  // atan2(y, x) as steps, for finite x and y not both zero.
  double LatitudeSteps(double y, double x) const {
    constexpr double kHalf = 1.57079632679489661923;   // pi / 2
    constexpr double kWhole = 3.14159265358979323846;  // pi
    constexpr double kStepsPerRadian = 180 / kMd3Pi * 255 / 360;
    // By octant the angle is base + sign * atan(t).
    static constexpr double kBase[4] = {0, kHalf, kWhole, kHalf};
    static constexpr double kSign[4] = {1, -1, -1, 1};
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double t = std::min(ax, ay) / std::max(ax, ay);  // in [0, 1]
    const auto i = static_cast<std::size_t>(t * kIntervals);
    const Node& node = nodes_[i];
    const double d = t - static_cast<double>(i) / kIntervals;
    const double atanT = node.value + d * (node.slope + d * node.curve);
    const std::size_t octant = (x < 0 ? 2u : 0u) | (ay > ax ? 1u : 0u);
    return std::copysign(kBase[octant] + kSign[octant] * atanT, y) * kStepsPerRadian;
  }

  std::array<double, 128> steps_{-2};        // [k]: the largest z of longitude k or more; [0]: none
  std::array<std::uint8_t, 4096> stepIn_{};  // the step in each bucket, 0 for none
  std::array<std::uint8_t, 4096> above_{};   // the steps above each bucket
  std::array<Node, 257> nodes_{};
  std::vector<std::uint16_t> displacement_ = std::vector<std::uint16_t>(8192, 0);
  std::vector<Decoded> decoded_ = std::vector<Decoded>(65536, Decoded{0, 0});
};

// The one encoder, made at its first use.
const Md3NormalEncoder& Md3Encoder();

}  // namespace modelforge
