/*
 * Orders a surface's triangles back to front for a view along a coordinate axis. Zorderize sorts
 * one record list per axis in advance; ZorderUpdate then reduces the camera direction to a signed
 * axis code and, when that differs from the stored one, refills the surface from the matching
 * list, forward or backward. Sorting thus happens once per mesh, and a change of view costs one
 * pass over the list.
 */
#include "game/toolbox/sortedtris.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace game {
namespace {

constexpr int kRecordBytes = 6;
constexpr int kDepthBytes = 4;

int Sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

float Coordinate(engine::Surface s, int v, int axis) {
  switch (axis) {
    case 0: return engine::VertexX(s, v);
    case 1: return engine::VertexY(s, v);
    default: return engine::VertexZ(s, v);
  }
}

// One triangle bank for an axis: the records in triangle order, then sorted by the sums.
rt::Bank BuildAxis(engine::Surface s, int triangles, int axis, rt::Bank& depths) {
  rt::Bank tris(static_cast<size_t>(triangles) * kRecordBytes);
  for (int t = 0; t < triangles; ++t) {
    float sum = 0.0f;
    for (int c = 0; c < 3; ++c) {
      const int v = engine::TriangleVertex(s, t, c);
      tris.PokeShort(int64_t{t} * kRecordBytes + 2 * c, v);
      // The sum orders triangles like the average would, without a division: corners at 1, 2, 3
      // give 6 and sort ahead of corners at 0, 0, 1, which give 1.
      sum += Coordinate(s, v, axis);
    }
    depths.PokeFloat(int64_t{t} * kDepthBytes, sum);
  }
  if (depths.Size() > 0) ZorderSort(depths, tris, 0, triangles - 1);
  return tris;
}

// Indices and depth move together; a depth left behind would make later comparisons judge the
// wrong triangle.
void SwapRecords(rt::Bank& depths, rt::Bank& tris, int i, int j) {
  for (int c = 0; c < 3; ++c) {
    const int64_t a = int64_t{i} * kRecordBytes + 2 * c, b = int64_t{j} * kRecordBytes + 2 * c;
    const int va = tris.PeekShort(a);
    tris.PokeShort(a, tris.PeekShort(b));
    tris.PokeShort(b, va);
  }
  const float da = depths.PeekFloat(int64_t{i} * kDepthBytes);
  depths.PokeFloat(int64_t{i} * kDepthBytes, depths.PeekFloat(int64_t{j} * kDepthBytes));
  depths.PokeFloat(int64_t{j} * kDepthBytes, da);
}

}  // namespace

TZorder Zorderize(engine::Entity mesh, int include_y) {
  const engine::Surface surf = engine::GetSurface(mesh, 1);
  if (!surf) throw RuntimeError("Zorderize(): No surface found!");
  if (engine::CountVertices(surf) > kMaxZorderVertices)
    throw RuntimeError("Zorderize(): More than 65535 vertices!");
  TZorder z;
  z.mesh = mesh;
  z.surf = surf;
  z.include_y = include_y;
  const int triangles = engine::CountTriangles(surf);
  z.n_tris = triangles - 1;
  // Scratch shared by the axis builds: BuildAxis rewrites every entry before it sorts, so the
  // order left by the previous axis does not matter.
  rt::Bank depths(static_cast<size_t>(triangles) * kDepthBytes);
  z.x = BuildAxis(surf, triangles, 0, depths);
  if (include_y != 0) z.y = BuildAxis(surf, triangles, 1, depths);
  z.z = BuildAxis(surf, triangles, 2, depths);
  return z;
}

// Depths 1, 5, 3 take pivot 5: the first pass swaps records 0 and 1 to give 5, 1, 3, then the loop
// goes on with records 1 .. 2 and ends at 5, 3, 1. Equal depths may change places.
void ZorderSort(rt::Bank& depths, rt::Bank& tris, int lo, int hi) {
  const int64_t records = static_cast<int64_t>(tris.Size()) / kRecordBytes;
  const int64_t depthCount = static_cast<int64_t>(depths.Size()) / kDepthBytes;
  if (lo < 0 || hi >= records || hi >= depthCount) return;
  const auto depth = [&](int i) { return depths.PeekFloat(int64_t{i} * kDepthBytes); };
  // Hoare partitioning around the middle record; the smaller side recurses and the larger one
  // loops, which sorts the same ranges as plain recursion with a stack depth of log n.
  while (lo < hi) {
    const float pivot = depth(static_cast<int>((int64_t{lo} + hi) / 2));
    int i = lo, j = hi;
    for (;;) {
      // The scans stay inside lo .. hi: on a whole list they never leave it, and on a part of
      // one they must not run into the records around it.
      while (i < hi && depth(i) > pivot) ++i;
      while (j > lo && pivot > depth(j)) --j;
      // When i equals j the record is swapped with itself, so that both indices step past it and
      // it belongs to neither remaining part.
      if (i > j) break;
      SwapRecords(depths, tris, i, j);
      ++i;
      --j;
      if (j < 0) break;
    }
    const bool left = lo < j, right = i < hi;
    if (left && right) {
      if (j - lo < hi - i) {
        ZorderSort(depths, tris, lo, j);
        lo = i;
      } else {
        ZorderSort(depths, tris, i, hi);
        hi = j;
      }
    } else if (left) {
      hi = j;
    } else if (right) {
      lo = i;
    } else {
      break;
    }
  }
}

int ZorderViewCode(float dx, float dy, float dz, int include_y) {
  if (include_y == 0) dy = 0.0f;
  const float ax = std::abs(dx), ay = std::abs(dy), az = std::abs(dz);
  if (ax > az && ax > ay) return Sign(dx);
  // Ties fall to the later axis: (1, 1, 0) gives 2 and (1, 0, 1) gives 3. With include_y 0, ay is
  // 0 and this branch cannot be taken, so the unbuilt Y list is not used.
  if (ay > az) return 2 * Sign(dy);
  return 3 * Sign(dz);
}

void ZorderUpdate(TZorder& zorder, engine::Entity camera) {
  engine::TFormVector(0.0f, 0.0f, 1.0f, camera, {});
  const int code =
      ZorderViewCode(engine::TFormedX(), engine::TFormedY(), engine::TFormedZ(), zorder.include_y);
  if (code == zorder.prev) return;
  zorder.prev = code;
  // Drops the triangles but keeps the vertices, which the stored indices refer to. A change to
  // code 0 therefore leaves the surface without triangles.
  engine::ClearSurface(zorder.surf, false, true);
  const int axis = code < 0 ? -code : code;
  const rt::Bank& bank = axis == 1 ? zorder.x : (axis == 2 ? zorder.y : zorder.z);
  const auto add = [&](int r) {
    const int64_t at = int64_t{r} * kRecordBytes;
    engine::AddTriangle(zorder.surf, bank.PeekShort(at), bank.PeekShort(at + 2), bank.PeekShort(at + 4));
  };
  // Looking along the positive axis, the largest sums are farthest away and come first, so
  // blending runs from back to front; looking the other way, the smallest sums are farthest.
  if (code > 0) {
    for (int r = 0; r <= zorder.n_tris; ++r) add(r);
  } else if (code < 0) {
    for (int r = zorder.n_tris; r >= 0; --r) add(r);
  }
}

}  // namespace game
