/*
 * Places luxel blocks on lightmap pages and computes their colours from point lights with brush
 * shadows. Occluders::Build sorts the brushes into a uniform grid, and Blocked walks that grid to
 * see whether a brush cuts the line to a light. PackBlocks must run before LightBlocks, because it
 * assigns the page and position each block is written to. LightBlocks then spreads the blocks over
 * threads, which share the occluders read-only.
 */
#include "tools/mapcompiler/lighting.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

#include "tools/mapcompiler/compiled_map.h"

namespace mapc {

// bounds must run parallel to brushes: entry b of one describes entry b of the other, and the
// cells store only that index.
void Occluders::Build(std::vector<std::vector<Plane>> brushes, const std::vector<Bounds>& bounds) {
  brushes_ = std::move(brushes);
  bounds_ = bounds;
  cells_.clear();
  Bounds all;
  for (const Bounds& b : bounds_) {
    all.Add(b.mins);
    all.Add(b.maxs);
  }
  // Without brushes cells_ stays empty, which Blocked takes as nothing in the way.
  if (all.Empty()) {
    dims_[0] = dims_[1] = dims_[2] = 0;
    return;
  }
  // A unit of margin on each side gives even a flat box some extent.
  origin_ = all.mins - Vec3{1, 1, 1};
  for (int i = 0; i < 3; ++i)
    dims_[i] =
        std::clamp(static_cast<int>(std::ceil((Axis(all.maxs, i) + 1 - Axis(origin_, i)) / kCell)), 1, 512);
  cells_.resize(static_cast<size_t>(dims_[0]) * static_cast<size_t>(dims_[1]) *
                static_cast<size_t>(dims_[2]));
  for (size_t b = 0; b < bounds_.size(); ++b) {
    // A brush is listed in every cell of this range, not just the one at its centre, so the walk
    // in Blocked meets it from whichever side the segment comes.
    int lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::clamp(static_cast<int>(std::floor((Axis(bounds_[b].mins, i) - Axis(origin_, i)) / kCell)),
                         0, dims_[i] - 1);
      hi[i] = std::clamp(static_cast<int>(std::floor((Axis(bounds_[b].maxs, i) - Axis(origin_, i)) / kCell)),
                         0, dims_[i] - 1);
    }
    for (int z = lo[2]; z <= hi[2]; ++z)
      for (int y = lo[1]; y <= hi[1]; ++y)
        for (int x = lo[0]; x <= hi[0]; ++x)
          cells_[(static_cast<size_t>(z) * static_cast<size_t>(dims_[1]) + static_cast<size_t>(y)) *
                     static_cast<size_t>(dims_[0]) +
                 static_cast<size_t>(x)]
              .push_back(static_cast<int>(b));
  }
}

// All positions along the segment are fractions of the full length from from to to, including t0
// and t1 after clipping, so they compare directly with next.
bool Occluders::Blocked(Vec3 from, Vec3 to) const {
  if (cells_.empty()) return false;
  // Clip the segment to the grid box.
  double t0 = 0, t1 = 1;
  const Vec3 d = to - from;
  for (int i = 0; i < 3; ++i) {
    const double lo = Axis(origin_, i), hi = lo + dims_[i] * kCell;
    const double f = Axis(from, i), di = Axis(d, i);
    // Parallel to this pair of grid faces: dividing would blow up, and the segment is either
    // between them all the way or never.
    if (std::fabs(di) < 1e-12) {
      if (f < lo || f > hi) return false;
      continue;
    }
    double a = (lo - f) / di, b = (hi - f) / di;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  // Walk the cells along the segment (3D DDA); each brush is tested once.
  const Vec3 start = from + d * t0;
  int cell[3], step[3];
  double next[3], delta[3];
  for (int i = 0; i < 3; ++i) {
    // rel is the position in cells. At rel = 2.25 going up, the first boundary is 0.75 cells away;
    // if the segment spans two cells on this axis, delta is 0.5 and next is t0 + 0.375.
    const double rel = (Axis(start, i) - Axis(origin_, i)) / kCell;
    cell[i] = std::clamp(static_cast<int>(std::floor(rel)), 0, dims_[i] - 1);
    const double di = Axis(d, i);
    if (di > 0) {
      step[i] = 1;
      delta[i] = kCell / di;
      next[i] = t0 + ((cell[i] + 1) - rel) * delta[i];
    } else if (di < 0) {
      step[i] = -1;
      delta[i] = -kCell / di;
      next[i] = t0 + (rel - cell[i]) * delta[i];
    } else {
      step[i] = 0;
      // Far beyond t1, so this axis is never the next one to step along.
      delta[i] = next[i] = 1e30;
    }
  }
  // Marks the brushes already tested by the current ray, so nothing needs clearing between rays.
  // Being per thread, it lets several threads call Blocked on one object at once.
  thread_local std::vector<uint32_t> stamp;
  thread_local uint32_t ray = 0;
  if (stamp.size() != brushes_.size()) {
    stamp.assign(brushes_.size(), 0);
    ray = 0;
  }
  // After the counter wraps, old stamps could match new rays. They are cleared, and counting
  // restarts at 1 because 0 stands for not yet tested.
  if (++ray == 0) {
    std::fill(stamp.begin(), stamp.end(), 0);
    ray = 1;
  }
  for (;;) {
    const auto& list =
        cells_[(static_cast<size_t>(cell[2]) * static_cast<size_t>(dims_[1]) + static_cast<size_t>(cell[1])) *
                   static_cast<size_t>(dims_[0]) +
               static_cast<size_t>(cell[0])];
    for (int b : list) {
      // The test below covers the whole segment, not just the part in this cell, so a second test
      // of the same brush could bring nothing new.
      if (stamp[static_cast<size_t>(b)] == ray) continue;
      stamp[static_cast<size_t>(b)] = ray;
      const auto& planes = brushes_[static_cast<size_t>(b)];
      // A sample or a light sunk into a brush (an edge luxel, a light in a ceiling prefab) is
      // not shadowed by that brush.
      if (PointInBrush(planes, from, 0.05) || PointInBrush(planes, to, 0.05)) continue;
      if (SegmentHitsBrush(planes, from, to)) return true;
    }
    // The smallest value is the cell boundary reached first. If it lies past t1, the segment ends
    // within the current cell.
    int axis = 0;
    if (next[1] < next[axis]) axis = 1;
    if (next[2] < next[axis]) axis = 2;
    if (next[axis] > t1) return false;
    cell[axis] += step[axis];
    if (cell[axis] < 0 || cell[axis] >= dims_[axis]) return false;
    next[axis] += delta[axis];
  }
}

// Fills each page with shelves from top to bottom and returns the number of pages. The vector
// keeps its order; only page, x and y are written. The caller must keep every block, gutters
// included, within kLightmapSize.
int PackBlocks(std::vector<LuxelBlock>& blocks) {
  std::vector<size_t> order(blocks.size());
  std::iota(order.begin(), order.end(), 0);
  // With the tallest first, the first block of a shelf sets its height and the later ones fit
  // under it. The stable sort keeps the layout repeatable for equal heights.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return blocks[a].height > blocks[b].height; });
  int page = 0, x = 0, y = 0, shelf = 0;
  bool used = false;
  for (size_t i : order) {
    LuxelBlock& b = blocks[i];
    const int w = b.width + 2 * kLuxelGutter, h = b.height + 2 * kLuxelGutter;
    if (x + w > kLightmapSize) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    if (y + h > kLightmapSize) {
      ++page;
      x = y = shelf = 0;
    }
    b.page = page;
    // The stored position is that of the first real luxel; the gutter lies before it, which is why
    // LightBlock can write at negative offsets.
    b.x = x + kLuxelGutter;
    b.y = y + kLuxelGutter;
    x += w;
    shelf = std::max(shelf, h);
    used = true;
  }
  return used ? page + 1 : 0;
}

namespace {

// Gathers the lights that can reach the block, lights each luxel, then fills the gutter from the
// finished luxels.
void LightBlock(const LuxelBlock& b, const std::vector<PointLight>& lights, const Occluders& occ,
                double ambient, std::vector<uint8_t>& page) {
  std::vector<const PointLight*> near;
  for (const PointLight& l : lights) {
    if (l.radius <= 0) continue;
    double dist2 = 0;
    for (int i = 0; i < 3; ++i) {
      const double p = Axis(l.pos, i);
      // The nearest point of the block's box to the light. On an axis where the box spans 0 to 10,
      // a light at 14 adds 16 to the squared distance and one at 5 adds nothing.
      const double c = std::clamp(p, Axis(b.bounds.mins, i), Axis(b.bounds.maxs, i));
      dist2 += (p - c) * (p - c);
    }
    if (dist2 < l.radius * l.radius) near.push_back(&l);
  }
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x);
      const Vec3 p = b.samples[i], n = b.normals[i];
      double c[3] = {ambient, ambient, ambient};
      // The shadow ray starts one unit off the surface, so that the face's own brush does not
      // block it. Distance and angle are still measured from the surface itself.
      const Vec3 from = p + n * 1.0;
      for (const PointLight* l : near) {
        const Vec3 to = l->pos - p;
        const double dist = Length(to);
        // Past the radius the falloff would turn negative and darken the luxel; at almost zero
        // distance the division below would fail.
        if (dist >= l->radius || dist < 1e-6) continue;
        const double cosine = Dot(n, to) / dist;
        // Lights behind the surface are dropped before the much dearer shadow test.
        if (cosine <= 0) continue;
        if (occ.Blocked(from, l->pos)) continue;
        // Falls off linearly: at half the radius a light straight ahead gives 0.5, and one at a
        // cosine of 0.5 gives 0.25.
        const double k = (1.0 - dist / l->radius) * cosine;
        for (int j = 0; j < 3; ++j) c[j] += l->colour[j] * k;
      }
      uint8_t* out =
          page.data() + (static_cast<size_t>(b.y + y) * kLightmapSize + static_cast<size_t>(b.x + x)) * 3;
      // Several lights may add up to more than 1, so each channel is clamped. An ambient of 0.12
      // alone gives 30.6, stored as 31.
      for (int j = 0; j < 3; ++j)
        out[j] = static_cast<uint8_t>(std::lround(std::clamp(c[j], 0.0, 1.0) * 255.0));
    }
  // The gutter repeats the nearest luxel.
  for (int y = -kLuxelGutter; y < b.height + kLuxelGutter; ++y)
    for (int x = -kLuxelGutter; x < b.width + kLuxelGutter; ++x) {
      if (x >= 0 && y >= 0 && x < b.width && y < b.height) continue;
      // Clamping picks the closest edge luxel, or the corner one for a gutter corner. Blending
      // across the edge then meets the block's own colour rather than its neighbour's.
      const int sx = std::clamp(x, 0, b.width - 1), sy = std::clamp(y, 0, b.height - 1);
      const uint8_t* from =
          page.data() + (static_cast<size_t>(b.y + sy) * kLightmapSize + static_cast<size_t>(b.x + sx)) * 3;
      uint8_t* to =
          page.data() + (static_cast<size_t>(b.y + y) * kLightmapSize + static_cast<size_t>(b.x + x)) * 3;
      std::copy(from, from + 3, to);
    }
}

}  // namespace

// pages must already hold every page that PackBlocks counted, each with kLightmapSize squared
// times 3 bytes; the threads write into them and never resize.
void LightBlocks(const std::vector<LuxelBlock>& blocks, const std::vector<PointLight>& lights,
                 const Occluders& occluders, double ambient, std::vector<std::vector<uint8_t>>& pages) {
  // Each block writes only its own rectangle, so the blocks light in parallel.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::thread> threads;
  for (size_t w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      // Blocks are dealt out in turn: with 4 workers, worker 1 takes blocks 1, 5, 9 and so on,
      // which spreads large and small ones without a lock.
      for (size_t i = w; i < blocks.size(); i += workers) {
        const LuxelBlock& b = blocks[i];
        LightBlock(b, lights, occluders, ambient, pages[static_cast<size_t>(b.page)]);
      }
    });
  // The threads hold references to the arguments, so all must finish before the function returns.
  for (std::thread& t : threads) t.join();
}

}  // namespace mapc
