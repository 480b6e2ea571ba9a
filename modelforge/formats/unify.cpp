#include "modelforge/formats/unify.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace modelforge {

namespace {

// Cells of twice the tolerance: two coordinates within the tolerance always lie in the same
// or in neighbouring cells, with room to spare for rounding.
constexpr double kCellsPerUnit = 1.0 / (2 * kUnifyTolerance);
// Beyond this magnitude floats are more than the tolerance apart, so only equal values match;
// they are keyed by their bits, in a range apart from the cells.
constexpr double kGridLimit = 1u << 30;
constexpr std::int64_t kExactKeys = std::int64_t{1} << 50;

// The cell of one coordinate; false for NaN and infinities, which never match anything.
bool CellOf(float value, std::int64_t& cell) {
  if (!std::isfinite(value)) {
    return false;
  }
  if (std::fabs(static_cast<double>(value)) < kGridLimit) {
    cell = static_cast<std::int64_t>(std::floor(static_cast<double>(value) * kCellsPerUnit));
  } else {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    cell = kExactKeys + bits;
  }
  return true;
}

struct CellKey {
  std::int64_t u;
  std::int64_t v;
  bool operator==(const CellKey&) const = default;
};

struct CellHash {
  std::size_t operator()(const CellKey& key) const {
    const auto h = static_cast<std::uint64_t>(key.u) * 0x9E3779B97F4A7C15ull ^
                   static_cast<std::uint64_t>(key.v) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

}  // namespace

std::vector<std::int32_t> UnifyTexCoords(const std::vector<TexPair>& pairs, std::vector<TexPair>& entries) {
  entries.clear();
  std::vector<std::int32_t> result(pairs.size());
  // Each cell holds the first entry listed in it; `next` chains the later ones in listing order.
  std::unordered_map<CellKey, std::int32_t, CellHash> firstInCell;
  std::vector<std::int32_t> next;
  // Entries are only ever added after the others, so a pair seen before finds what it found
  // then: the answer is kept by the pair's exact bits.
  std::unordered_map<std::uint64_t, std::int32_t> seen;
  firstInCell.reserve(pairs.size());
  seen.reserve(pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const TexPair& pair = pairs[i];
    CellKey key{};
    const bool hashed = CellOf(pair.u, key.u) && CellOf(pair.v, key.v);
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof pair);
    std::memcpy(&bits, &pair, sizeof bits);
    if (hashed) {
      const auto known = seen.find(bits);
      if (known != seen.end()) {
        result[i] = known->second;
        continue;
      }
    }
    std::int32_t found = -1;
    if (hashed) {
      for (std::int64_t du = -1; du <= 1; ++du) {
        for (std::int64_t dv = -1; dv <= 1; ++dv) {
          const auto cell = firstInCell.find({key.u + du, key.v + dv});
          if (cell == firstInCell.end()) {
            continue;
          }
          for (std::int32_t e = cell->second; e >= 0; e = next[static_cast<std::size_t>(e)]) {
            if (found >= 0 && e > found) {
              break;
            }
            if (SameTexCoord(pair, entries[static_cast<std::size_t>(e)])) {
              found = e;
              break;
            }
          }
        }
      }
    }
    if (found < 0) {
      found = static_cast<std::int32_t>(entries.size());
      entries.push_back(pair);
      next.push_back(-1);
      if (hashed) {
        auto [cell, inserted] = firstInCell.try_emplace(key, found);
        if (!inserted) {
          std::int32_t last = cell->second;
          while (next[static_cast<std::size_t>(last)] >= 0) {
            last = next[static_cast<std::size_t>(last)];
          }
          next[static_cast<std::size_t>(last)] = found;
        }
      }
    }
    if (hashed) {
      seen.emplace(bits, found);
    }
    result[i] = found;
  }
  return result;
}

void UnifyAndSplit(ModelObject& object, const std::vector<Corner>& corners) {
  std::vector<TexPair> pairs;
  pairs.reserve(corners.size());
  for (const Corner& corner : corners) {
    pairs.push_back(corner.tex);
  }
  std::vector<TexPair> entries;
  const std::vector<std::int32_t> texIndex = UnifyTexCoords(pairs, entries);

  // Distinct (vertex, texture entry) pairs in order of first appearance.
  std::unordered_map<std::uint64_t, std::int32_t> newIndex;
  newIndex.reserve(corners.size());
  std::vector<std::int32_t> oldVertex;
  std::vector<std::int32_t> vertexTex;
  std::vector<std::int32_t> cornerVertex(corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(corners[i].vertex)) << 32) |
        static_cast<std::uint32_t>(texIndex[i]);
    auto [slot, inserted] = newIndex.try_emplace(key, static_cast<std::int32_t>(oldVertex.size()));
    if (inserted) {
      oldVertex.push_back(corners[i].vertex);
      vertexTex.push_back(texIndex[i]);
    }
    cornerVertex[i] = slot->second;
  }

  object.m_triangles.resize(corners.size() / 3);
  for (std::size_t t = 0; t < object.m_triangles.size(); ++t) {
    object.m_triangles[t] = {cornerVertex[3 * t], cornerVertex[3 * t + 1], cornerVertex[3 * t + 2]};
  }
  object.m_texCoords.resize(oldVertex.size());
  for (std::size_t k = 0; k < oldVertex.size(); ++k) {
    const TexPair& tex = entries[static_cast<std::size_t>(vertexTex[k])];
    object.m_texCoords[k] = {static_cast<double>(tex.u), static_cast<double>(tex.v)};
  }
  for (ModelFrame& frame : object.m_frames) {
    std::vector<Vec3> positions(oldVertex.size());
    std::vector<Vec3> normals(oldVertex.size());
    for (std::size_t k = 0; k < oldVertex.size(); ++k) {
      positions[k] = frame.m_positions[static_cast<std::size_t>(oldVertex[k])];
      normals[k] = frame.m_normals[static_cast<std::size_t>(oldVertex[k])];
    }
    frame.m_positions = std::move(positions);
    frame.m_normals = std::move(normals);
  }
  object.m_vertexCount = static_cast<int>(oldVertex.size());
  object.m_triangleCount = static_cast<int>(object.m_triangles.size());
}

}  // namespace modelforge
