// Per-vertex texture coordinates from per-corner ones, shared by the MD2, 3DS and ASE readers.
// Texture coordinates within 1/2560 of each other in both u and v are one: a corner's pair
// joins the first listed entry within that tolerance, else it is listed. Then every distinct
// (vertex, texture entry) pair, in order of first appearance over the corners, becomes an
// output vertex; vertices no corner uses disappear. A spatial hash finds the first listed
// entry, so the work grows linearly with the number of corners.
#pragma once

#include <cstdint>
#include <vector>

#include "modelforge/store/model_store.h"

namespace modelforge {

inline constexpr double kUnifyTolerance = 1.0 / 2560.0;

struct TexPair {
  float u = 0;
  float v = 0;
};

// One triangle corner: a vertex index of the object's current frames and its texture pair.
struct Corner {
  std::int32_t vertex = 0;
  TexPair tex;
};

// True when both components differ by less than the tolerance.
inline bool SameTexCoord(const TexPair& a, const TexPair& b) {
  const double du = static_cast<double>(a.u) - static_cast<double>(b.u);
  const double dv = static_cast<double>(a.v) - static_cast<double>(b.v);
  return du < kUnifyTolerance && -du < kUnifyTolerance && dv < kUnifyTolerance && -dv < kUnifyTolerance;
}

// For each pair, the index of its entry in `entries` (filled in order of listing).
std::vector<std::int32_t> UnifyTexCoords(const std::vector<TexPair>& pairs, std::vector<TexPair>& entries);

// Rebuilds `object` from its corners (three per triangle, in stored order; every vertex index
// below the size of each frame's arrays): m_triangles, m_texCoords, every frame's positions
// and normals, m_vertexCount and m_triangleCount.
void UnifyAndSplit(ModelObject& object, const std::vector<Corner>& corners);

}  // namespace modelforge
