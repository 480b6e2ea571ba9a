/*
 * Lays a grid of cubic cells over the brushes' bounds, marks the cells whose centre is solid and
 * flood fills the open ones from the seeds. Reachable then looks up a point's cell. Until a Build
 * succeeds, or after a leak, it answers true for every point, so a caller that culls by it drops
 * nothing.
 */
#include "tools/mapcompiler/space_fill.h"

#include <algorithm>
#include <cmath>

namespace mapc {

bool SpaceFill::Build(const std::vector<std::vector<Plane>>& brushes, const std::vector<Bounds>& bounds,
                      const std::vector<Vec3>& seeds) {
  active_ = false;
  leaked_ = false;
  Bounds all;
  for (const Bounds& b : bounds) {
    all.Add(b.mins);
    all.Add(b.maxs);
  }
  if (all.Empty() || seeds.empty()) return false;
  constexpr int64_t kMaxCells = 1 << 24;
  for (size_ = 8;; size_ *= 2) {
    int64_t total = 1;
    for (int i = 0; i < 3; ++i) {
      // Two spare cells on each side keep an open rim around the brushes. Bounds from 0 to 256
      // with cells of 8 start at -16 and give ceil(272 / 8) + 2 = 36 cells.
      const double lo = std::floor(Axis(all.mins, i) / size_) * size_ - 2 * size_;
      SetAxis(origin_, i, lo);
      dims_[i] = static_cast<int>(std::ceil((Axis(all.maxs, i) - lo) / size_)) + 2;
      total *= dims_[i];
    }
    if (total <= kMaxCells) break;
    if (size_ > 4096) return false;
  }
  const auto dx = static_cast<size_t>(dims_[0]), dy = static_cast<size_t>(dims_[1]);
  cells_.assign(dx * dy * static_cast<size_t>(dims_[2]), 0);
  for (size_t b = 0; b < brushes.size(); ++b) {
    int lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
      // The 0.5 shifts from cell edges to centres, and rounding outward adds candidates that
      // PointInBrush then sorts out. A brush from 16 to 24 past the origin tries cells 1 to 3 and
      // marks only 2, centred at 20.
      lo[i] =
          std::clamp(static_cast<int>(std::floor((Axis(bounds[b].mins, i) - Axis(origin_, i)) / size_ - 0.5)),
                     0, dims_[i] - 1);
      hi[i] =
          std::clamp(static_cast<int>(std::ceil((Axis(bounds[b].maxs, i) - Axis(origin_, i)) / size_ - 0.5)),
                     0, dims_[i] - 1);
    }
    for (int z = lo[2]; z <= hi[2]; ++z)
      for (int y = lo[1]; y <= hi[1]; ++y)
        for (int x = lo[0]; x <= hi[0]; ++x) {
          const Vec3 c = origin_ + Vec3{(x + 0.5) * size_, (y + 0.5) * size_, (z + 0.5) * size_};
          if (PointInBrush(brushes[b], c, 0.0))
            cells_[(static_cast<size_t>(z) * dy + static_cast<size_t>(y)) * dx + static_cast<size_t>(x)] = 1;
        }
  }
  std::vector<int64_t> queue;
  for (const Vec3& s : seeds) {
    const int64_t i = Index(s);
    // Cells are marked when queued, so each is queued at most once. Seeds in a wall or off the
    // grid are passed over.
    if (i >= 0 && cells_[static_cast<size_t>(i)] == 0) {
      cells_[static_cast<size_t>(i)] = 2;
      queue.push_back(i);
    }
  }
  if (queue.empty()) return false;
  const int64_t stride[3] = {1, dims_[0], static_cast<int64_t>(dims_[0]) * dims_[1]};
  while (!queue.empty()) {
    const int64_t i = queue.back();
    queue.pop_back();
    int64_t rest = i;
    const int64_t coord[3] = {rest % dims_[0], (rest / dims_[0]) % dims_[1], rest / stride[2]};
    for (int a = 0; a < 3; ++a)
      for (int dir : {-1, 1}) {
        const int64_t c = coord[a] + dir;
        // Tested on the coordinate, since a step in the flat index would wrap into the next row.
        if (c < 0 || c >= dims_[a]) {
          leaked_ = true;
          continue;
        }
        const int64_t n = i + dir * stride[a];
        if (cells_[static_cast<size_t>(n)] != 0) continue;
        cells_[static_cast<size_t>(n)] = 2;
        queue.push_back(n);
      }
  }
  active_ = !leaked_;
  return active_;
}

int64_t SpaceFill::Index(Vec3 p) const {
  int64_t at = 0, mul = 1;
  for (int i = 0; i < 3; ++i) {
    const double rel = std::floor((Axis(p, i) - Axis(origin_, i)) / size_);
    if (rel < 0 || rel >= dims_[i]) return -1;
    at += static_cast<int64_t>(rel) * mul;
    mul *= dims_[i];
  }
  return at;
}

bool SpaceFill::Reachable(Vec3 p) const {
  if (!active_) return true;
  const int64_t i = Index(p);
  return i >= 0 && cells_[static_cast<size_t>(i)] == 2;
}

}  // namespace mapc
