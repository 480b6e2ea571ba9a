// The open space of a level: the world is cut into voxels, those whose centre lies in a solid
// brush are walls, and the open voxels reachable from the point entities (start, lights,
// models) are the inside. A face whose front looks only into space that no entity reaches
// faces the void and is not drawn. A level that leaks lets the fill reach everything, so then
// every face stays.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mapcompiler/geometry.h"

namespace mapc {

class SpaceFill {
 public:
  // Returns false (and Reachable says true everywhere) when there are no brushes or seeds.
  bool Build(const std::vector<std::vector<Plane>>& brushes, const std::vector<Bounds>& bounds,
             const std::vector<Vec3>& seeds);
  bool Reachable(Vec3 p) const;
  double VoxelSize() const { return size_; }
  // True when the fill leaked out of the level's box.
  bool Leaked() const { return leaked_; }

 private:
  int64_t Index(Vec3 p) const;
  Vec3 origin_;
  int dims_[3] = {0, 0, 0};
  double size_ = 8;
  bool active_ = false, leaked_ = false;
  std::vector<uint8_t> cells_;  // 0 open, 1 solid, 2 reached
};

}  // namespace mapc
