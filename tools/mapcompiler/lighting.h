// Lightmaps: each drawn face gets a block of luxels (one sample point and normal per luxel),
// the blocks are packed into 128 x 128 pages, and every luxel is lit by the point lights with
// linear distance falloff and the cosine of the incidence angle, shadowed by ray casts against
// the solid brushes, over an ambient floor.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mapcompiler/geometry.h"

namespace mapc {

struct PointLight {
  Vec3 pos;
  double colour[3] = {0, 0, 0};  // 0..1
  double radius = 0;
};

// The shadow casters: convex brushes in a uniform grid.
class Occluders {
 public:
  void Build(std::vector<std::vector<Plane>> brushes, const std::vector<Bounds>& bounds);
  // True when a brush that holds neither end blocks the segment from `from` to `to`.
  bool Blocked(Vec3 from, Vec3 to) const;

 private:
  std::vector<std::vector<Plane>> brushes_;
  std::vector<Bounds> bounds_;
  Vec3 origin_;
  int dims_[3] = {0, 0, 0};
  std::vector<std::vector<int>> cells_;
  static constexpr double kCell = 128.0;
};

// A block's luxels are surrounded by a gutter of one luxel that repeats its edge, so that the
// smaller mipmap levels of a page do not mix neighbouring blocks at a face's border.
inline constexpr int kLuxelGutter = 1;
inline constexpr int kMaxBlockSize = 128 - 2 * kLuxelGutter;

struct LuxelBlock {
  int width = 0, height = 0;
  std::vector<Vec3> samples;  // row-major, width * height
  std::vector<Vec3> normals;
  Bounds bounds;
  // Set by packing: the page and the corner of the luxels (inside the gutter).
  int page = 0, x = 0, y = 0;
};

// Packs the blocks (each at most kMaxBlockSize a side) with their gutters into 128 x 128 pages,
// setting page, x and y; returns the number of pages. Pages fill in order, so the numbers have
// no gaps.
int PackBlocks(std::vector<LuxelBlock>& blocks);

// Lights every block into its place on the pages (RGB, rows top to bottom).
void LightBlocks(const std::vector<LuxelBlock>& blocks, const std::vector<PointLight>& lights,
                 const Occluders& occluders, double ambient, std::vector<std::vector<uint8_t>>& pages);

}  // namespace mapc
