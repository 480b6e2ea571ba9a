/*
 * Edits vertex positions, normals and tag placements of a ModelStore in place. Both alignments
 * check the current object and frame, mark the objects to move in m_matched, and apply a move
 * derived from the current object to the current frame and, on request, the selected ones.
 * RebuildNormals works object by object and frame by frame from the triangles, and asks WeldMap
 * which vertices share a place when UV splits are to be ignored.
 */
#include "modelforge/ui/geometry.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace modelforge::ui {
namespace {

bool ValidCurrent(const ModelStore& s) {
  return s.m_currentObject >= 0 && s.m_currentObject < static_cast<int>(s.m_objects.size()) &&
         s.m_currentFrame >= 0 &&
         s.m_currentFrame < static_cast<int>(s.m_objects[s.m_currentObject]->m_frames.size());
}

// Marks the objects to change in m_matched.
void MarkObjects(ModelStore& s, bool selectedAlso) {
  // m_matched serves as scratch here: each object's old mark is overwritten, and the current
  // object is marked whether or not it is selected.
  for (std::size_t i = 0; i < s.m_objects.size(); ++i) {
    ModelObject& o = *s.m_objects[i];
    o.m_matched = (static_cast<int>(i) == s.m_currentObject || (selectedAlso && o.m_selected == 1)) ? 1 : 0;
  }
}

// A frame that is both current and selected is visited once; an object too short to have the
// current frame is not visited there, so the index stays in range.
template <typename Fn>
void ForFramesToChange(ModelObject& object, int currentFrame, bool selectedFramesAlso, Fn&& fn) {
  for (std::size_t k = 0; k < object.m_frames.size(); ++k)
    if (static_cast<int>(k) == currentFrame || (selectedFramesAlso && object.m_frames[k].m_selected))
      fn(static_cast<int>(k), object.m_frames[k]);
}

struct Placement {
  double o[3], ax[3], ay[3], az[3];
};

// Copies the placement into doubles. The copy also lets MapFrame overwrite a frame's tag while it
// still maps with the old origin and axes.
Placement FromTag(const TagPlacement& t) {
  Placement p{};
  for (int i = 0; i < 3; ++i) {
    p.o[i] = t.origin[i];
    p.ax[i] = t.axisX[i];
    p.ay[i] = t.axisY[i];
    p.az[i] = t.axisZ[i];
  }
  return p;
}

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Takes the offset from the tag's origin, measures it along each tag axis and adds pos. With
// origin (10, 0, 0), axisX (0, 1, 0), axisY (-1, 0, 0), axisZ (0, 0, 1) and pos zero, the point
// (10, 5, 0) has offset (0, 5, 0) and maps to (5, 0, 0).
Vec3 MapPoint(const Placement& t, const double pos[3], double x, double y, double z) {
  const double d[3] = {x - t.o[0], y - t.o[1], z - t.o[2]};
  return {Dot(d, t.ax) + pos[0], Dot(d, t.ay) + pos[1], Dot(d, t.az) + pos[2]};
}

Vec3 MapDirection(const Placement& t, double x, double y, double z) {
  const double d[3] = {x, y, z};
  return {Dot(d, t.ax), Dot(d, t.ay), Dot(d, t.az)};
}

std::array<float, 3> ToFloat(const Vec3& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

void MapFrame(ModelFrame& frame, bool isTag, const Placement& t, const double pos[3]) {
  for (Vec3& p : frame.m_positions) p = MapPoint(t, pos, p.x, p.y, p.z);
  for (Vec3& n : frame.m_normals) n = MapDirection(t, n.x, n.y, n.z);
  if (!isTag) return;
  TagPlacement& g = frame.m_tag;
  g.origin = ToFloat(MapPoint(t, pos, g.origin[0], g.origin[1], g.origin[2]));
  g.axisX = ToFloat(MapDirection(t, g.axisX[0], g.axisX[1], g.axisX[2]));
  g.axisY = ToFloat(MapDirection(t, g.axisY[0], g.axisY[1], g.axisY[2]));
  g.axisZ = ToFloat(MapDirection(t, g.axisZ[0], g.axisZ[1], g.axisZ[2]));
}

}  // namespace

void GroundPlaneAlign(ModelStore& s, const AlignOffsetValues& values) {
  if (!ValidCurrent(s)) return;
  const ModelObject& current = *s.m_objects[s.m_currentObject];
  const ModelFrame& frame = current.m_frames[s.m_currentFrame];
  double b = 3.4028235e38;
  if (current.m_type == kTagObject) {
    b = frame.m_tag.origin[1];
  } else {
    if (frame.m_positions.empty()) return;  // no lowest point: nothing to align
    for (const Vec3& p : frame.m_positions) b = std::min(b, p.y);
  }
  // One shift, taken before anything moves, serves each marked object and frame, so their relative
  // heights stay. A lowest y of -24 and a target of 0 give d = 24.
  const double d = double(values.position[1]) - b;
  MarkObjects(s, values.selectedObjectsAlso);
  for (auto& object : s.m_objects) {
    if (!object->m_matched) continue;
    const bool isTag = object->m_type == kTagObject;
    ForFramesToChange(*object, s.m_currentFrame, values.selectedFramesAlso, [&](int, ModelFrame& f) {
      for (Vec3& p : f.m_positions) p.y += d;
      if (isTag) f.m_tag.origin[1] = static_cast<float>(double(f.m_tag.origin[1]) + d);
    });
  }
}

bool AbsoluteTagAlign(ModelStore& s, const AlignOffsetValues& values) {
  if (!ValidCurrent(s)) return false;
  ModelObject& tag = *s.m_objects[s.m_currentObject];
  if (tag.m_type == kMeshObject) return false;
  const double pos[3] = {values.position[0], values.position[1], values.position[2]};
  MarkObjects(s, values.selectedObjectsAlso);
  // The current tag is left out here and moved last: the other objects read its placement frame by
  // frame, and would get the already aligned one if it moved first.
  for (std::size_t i = 0; i < s.m_objects.size(); ++i) {
    ModelObject& object = *s.m_objects[i];
    if (!object.m_matched || static_cast<int>(i) == s.m_currentObject) continue;
    const bool isTag = object.m_type != kMeshObject;
    ForFramesToChange(object, s.m_currentFrame, values.selectedFramesAlso, [&](int k, ModelFrame& f) {
      if (k >= static_cast<int>(tag.m_frames.size())) return;
      MapFrame(f, isTag, FromTag(tag.m_frames[k].m_tag), pos);
    });
  }
  ForFramesToChange(tag, s.m_currentFrame, values.selectedFramesAlso, [&](int, ModelFrame& f) {
    // Mapped by its own old placement, the tag's origin has a zero offset and lands on pos, and
    // perpendicular unit axes become the coordinate axes.
    const Placement before = FromTag(f.m_tag);
    MapFrame(f, true, before, pos);
  });
  return true;
}

namespace {

// Bits of a coordinate for hashing and comparing: -0 is +0.
std::uint64_t KeyBits(double v) {
  if (v == 0) v = 0;
  return std::bit_cast<std::uint64_t>(v);
}
std::uint32_t KeyBits(float v) {
  if (v == 0) v = 0;
  return std::bit_cast<std::uint32_t>(v);
}

// Has to agree with what WeldMap hashes: x in double, y and z rounded to float. If only one of the
// two changed, equal vertices could land under different hashes and stay unwelded.
bool SamePlace(const Vec3& a, const Vec3& b) {
  return a.x == b.x && static_cast<float>(a.y) == static_cast<float>(b.y) &&
         static_cast<float>(a.z) == static_cast<float>(b.z);
}

}  // namespace

// Each listed frame must exist and hold at least m_vertexCount positions; RebuildNormals filters
// its frames for this before calling.
std::vector<std::int32_t> WeldMap(const ModelObject& object, const std::vector<int>& frames) {
  const int v = object.m_vertexCount;
  std::vector<std::int32_t> w(static_cast<std::size_t>(std::max(v, 0)));
  // Equality in every considered frame is an equivalence (NaN aside), so the first earlier
  // vertex equal to j is the first vertex of j's class: a hash of the positions over the frames
  // finds it without comparing every pair.
  std::unordered_multimap<std::uint64_t, std::int32_t> firstOfClass;
  for (std::int32_t j = 0; j < v; ++j) {
    w[j] = j;
    bool hasNaN = false;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t bits) { h = (h ^ bits) * 1099511628211ull + (h >> 29); };
    for (int f : frames) {
      const Vec3& p = object.m_frames[f].m_positions[j];
      const float fy = static_cast<float>(p.y), fz = static_cast<float>(p.z);
      if (std::isnan(p.x) || std::isnan(fy) || std::isnan(fz)) hasNaN = true;
      mix(KeyBits(p.x));
      mix(KeyBits(fy));
      mix(KeyBits(fz));
    }
    if (hasNaN) continue;  // equal to no other vertex
    bool found = false;
    const auto range = firstOfClass.equal_range(h);
    for (auto it = range.first; it != range.second && !found; ++it) {
      const std::int32_t k = it->second;
      bool same = true;
      for (int f : frames)
        if (!SamePlace(object.m_frames[f].m_positions[k], object.m_frames[f].m_positions[j])) {
          same = false;
          break;
        }
      if (same) {
        // Only the first vertex of a class is stored, so w[k] is k itself: no chains arise, and
        // w[j] is below j.
        w[j] = w[k];
        found = true;
      }
    }
    if (!found) firstOfClass.emplace(h, j);
  }
  return w;
}

void RebuildNormals(ModelStore& s, const NormalsOptions& options) {
  for (auto& objectPtr : s.m_objects) {
    ModelObject& object = *objectPtr;
    if (options.selectedObjectsOnly && object.m_selected != 1) continue;
    const int v = object.m_vertexCount;
    std::vector<int> frames;
    for (std::size_t k = 0; k < object.m_frames.size(); ++k) {
      const ModelFrame& f = object.m_frames[k];
      if (options.selectedFramesOnly && !f.m_selected) continue;
      if (static_cast<int>(f.m_positions.size()) < v || static_cast<int>(f.m_normals.size()) < v) continue;
      frames.push_back(static_cast<int>(k));
    }
    // With an empty list WeldMap would find no frame in which two vertices differ, and would weld
    // them all to vertex 0.
    if (frames.empty()) continue;
    std::vector<std::int32_t> weld;
    if (options.ignoreUvSplits) weld = WeldMap(object, frames);
    std::vector<Vec3> sums(static_cast<std::size_t>(v));
    for (int k : frames) {
      ModelFrame& frame = object.m_frames[k];
      std::fill(sums.begin(), sums.end(), Vec3{});
      for (const Triangle& t : object.m_triangles) {
        if (t[0] < 0 || t[1] < 0 || t[2] < 0 || t[0] >= v || t[1] >= v || t[2] >= v) continue;
        const Vec3& a = frame.m_positions[t[0]];
        const Vec3& b = frame.m_positions[t[1]];
        const Vec3& c = frame.m_positions[t[2]];
        // The cross product of edges a to b and b to c follows the winding: corners (0, 0, 0), (1,
        // 0, 0), (0, 1, 0) give e1 = (1, 0, 0), e2 = (-1, 1, 0) and n = (0, 0, 1).
        const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const double e2[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
        const Vec3 n{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                     e1[0] * e2[1] - e1[1] * e2[0]};
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (len == 0) continue;
        for (int i : t) {
          // Unit normals are summed, so a large and a small triangle count the same at a shared
          // vertex.
          sums[i].x += n.x / len;
          sums[i].y += n.y / len;
          sums[i].z += n.z / len;
        }
      }
      auto length = [](const Vec3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
      if (!options.ignoreUvSplits) {
        for (int j = 0; j < v; ++j) {
          const double len = length(sums[j]);
          // A vertex whose sum is zero, such as one that no triangle uses, keeps the normal it
          // had; the welded branch below writes a zero vector instead.
          if (len != 0) frame.m_normals[j] = {sums[j].x / len, sums[j].y / len, sums[j].z / len};
        }
        continue;
      }
      for (int j = 0; j < v; ++j)
        if (weld[j] != j) {
          sums[weld[j]].x += sums[j].x;
          sums[weld[j]].y += sums[j].y;
          sums[weld[j]].z += sums[j].z;
        }
      for (int j = 0; j < v; ++j) {
        if (weld[j] == j) {
          const double len = length(sums[j]);
          frame.m_normals[j] = len == 0 ? Vec3{} : Vec3{sums[j].x / len, sums[j].y / len, sums[j].z / len};
        } else {
          // weld[j] is below j here, so that normal has already been written in this pass.
          frame.m_normals[j] = frame.m_normals[weld[j]];
        }
      }
    }
  }
}

}  // namespace modelforge::ui
