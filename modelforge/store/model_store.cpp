/*
 * Turns tag placements into marker triangles and triangles back into placements, and tests whether
 * a model's counts, arrays and indices agree. MakeTagObject stores each placement in a frame and
 * has UpdateTagMarker derive three vertices from it; DeriveTagPlacements goes the other way,
 * reading one triangle's corners in each frame and writing m_tag. Geometry is computed in double,
 * while placements are held as float. CheckStore runs CheckObject on each object before its own
 * tests of names and current indices, and both return the first problem found.
 */
#include "modelforge/store/model_store.h"

#include <algorithm>
#include <cmath>

namespace modelforge {

// The unique_ptrs free the objects. Because the counters stay, CheckStore reports a problem
// afterwards until m_currentObject is back at -1.
void ModelStore::FreeModel() { m_objects.clear(); }

void ModelStore::FreeTransfer() {
  m_transferObjects.clear();
  m_transferFrameNames.clear();
}

namespace {

Vec3 ToVec(const std::array<float, 3>& a) {
  return {static_cast<double>(a[0]), static_cast<double>(a[1]), static_cast<double>(a[2])};
}

std::array<float, 3> ToFloats(const Vec3& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// v divided by its length, or `fallback` when the length is 0.
Vec3 UnitOr(const Vec3& v, const Vec3& fallback) {
  // Only a length of exactly 0 takes the fallback, which keeps the division below from producing
  // NaN for coinciding points.
  const double length = std::sqrt(Dot(v, v));
  if (length == 0) {
    return fallback;
  }
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

void UpdateTagMarker(ModelFrame& frame) {
  const Vec3 o = ToVec(frame.m_tag.origin);
  const Vec3 x = ToVec(frame.m_tag.axisX);
  const Vec3 y = ToVec(frame.m_tag.axisY);
  const Vec3 z = ToVec(frame.m_tag.axisZ);
  // The axes are used at their given length: origin (1, 2, 3) with axisZ (1, 0, 0) and axisX (0,
  // 0, -1) gives vertices (1, 2, 3), (3, 2, 3) and (1, 2, 4).
  frame.m_positions = {o, {o.x + 2 * z.x, o.y + 2 * z.y, o.z + 2 * z.z}, Sub(o, x)};
  frame.m_normals = {y, y, y};
}

std::unique_ptr<ModelObject> MakeTagObject(const std::string& name,
                                           const std::vector<TagPlacement>& placements) {
  auto tag = std::make_unique<ModelObject>();
  tag->m_name = name;
  tag->m_type = kTagObject;
  tag->m_vertexCount = 3;
  tag->m_triangleCount = 1;
  // With unit, perpendicular axes the sides measure 1 (0 to 2), 2 (0 to 1) and the square root of
  // 5 (1 to 2). Three different lengths let DeriveTagPlacements tell the corners apart and find
  // vertex 0 as the origin again.
  tag->m_triangles = {Triangle{0, 2, 1}};
  tag->m_texCoords = {{0, 0}, {0, 1}, {1, 0}};
  tag->m_frames.reserve(placements.size());
  for (const TagPlacement& placement : placements) {
    ModelFrame frame;
    frame.m_tag = placement;
    UpdateTagMarker(frame);
    tag->m_frames.push_back(std::move(frame));
  }
  return tag;
}

bool DeriveTagPlacements(ModelObject& object, int referenceFrame) {
  if (object.m_triangles.size() != 1 || referenceFrame < 0 ||
      referenceFrame >= static_cast<int>(object.m_frames.size())) {
    return false;
  }
  const Triangle& corners = object.m_triangles[0];
  // All frames are tested before any is written, so a bad index in the last frame still leaves
  // each m_tag as it was.
  for (const ModelFrame& frame : object.m_frames) {
    for (std::int32_t index : corners) {
      if (index < 0 || static_cast<std::size_t>(index) >= frame.m_positions.size()) {
        return false;
      }
    }
  }

  // Edge e joins corner e and corner e + 1; the corner opposite it is e + 2.
  const std::vector<Vec3>& p = object.m_frames[static_cast<std::size_t>(referenceFrame)].m_positions;
  std::array<double, 3> edge{};
  for (int e = 0; e < 3; ++e) {
    // Squared lengths order the edges just as lengths do, so no root is needed.
    const Vec3 d =
        Sub(p[static_cast<std::size_t>(corners[(e + 1) % 3])], p[static_cast<std::size_t>(corners[e])]);
    edge[e] = Dot(d, d);
  }
  // Order the edges by length, equal lengths by their place, so shortest and longest differ.
  std::array<int, 3> order{0, 1, 2};
  // For squared edges 4, 5, 1 the order is 2, 0, 1, which makes a corner 1, b corner 2 and o
  // corner 0. The roles are fixed here once, from the reference frame; choosing them anew per
  // frame could swap axes as the triangle deforms.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return edge[a] < edge[b]; });
  const std::int32_t a = corners[(order[0] + 2) % 3];
  const std::int32_t b = corners[(order[1] + 2) % 3];
  const std::int32_t o = corners[(order[2] + 2) % 3];

  for (ModelFrame& frame : object.m_frames) {
    const Vec3& po = frame.m_positions[static_cast<std::size_t>(o)];
    const Vec3 x = UnitOr(Sub(frame.m_positions[static_cast<std::size_t>(a)], po), {1, 0, 0});
    const Vec3 y = UnitOr(Sub(frame.m_positions[static_cast<std::size_t>(b)], po), {0, -1, 0});
    // The operand order sets the sign: Y (-1, 0, 0) and X (0, 0, 1) give (0, 1, 0). Corners on one
    // line make the product zero and take the fallback. X and Y themselves keep the angle the
    // triangle has at O.
    const Vec3 z = UnitOr(Cross(y, x), {0, 0, 1});
    frame.m_tag.origin = ToFloats(po);
    frame.m_tag.axisX = ToFloats({-y.x, -y.y, -y.z});
    frame.m_tag.axisY = ToFloats(z);
    frame.m_tag.axisZ = ToFloats(x);
  }
  return true;
}

std::string CheckObject(const ModelObject& object, int frameCount) {
  const std::string who = "object \"" + object.m_name + "\": ";
  // Negative counts must go first, since the comparisons below cast the counts to an unsigned
  // type.
  if (object.m_vertexCount < 0 || object.m_triangleCount < 0) {
    return who + "negative count";
  }
  if (object.m_triangles.size() != static_cast<std::size_t>(object.m_triangleCount)) {
    return who + "triangle count differs from its triangles";
  }
  if (object.m_texCoords.size() != static_cast<std::size_t>(object.m_vertexCount)) {
    return who + "vertex count differs from its texture coordinates";
  }
  for (const Triangle& triangle : object.m_triangles) {
    for (std::int32_t index : triangle) {
      if (index < 0 || index >= object.m_vertexCount) {
        return who + "triangle index " + std::to_string(index) + " out of range";
      }
    }
  }
  if (frameCount >= 0 && object.m_frames.size() != static_cast<std::size_t>(frameCount)) {
    return who + "has " + std::to_string(object.m_frames.size()) + " frames, not " +
           std::to_string(frameCount);
  }
  for (const ModelFrame& frame : object.m_frames) {
    if (frame.m_positions.size() != static_cast<std::size_t>(object.m_vertexCount) ||
        frame.m_normals.size() != static_cast<std::size_t>(object.m_vertexCount)) {
      return who + "frame vertex count differs from the object's";
    }
  }
  // A tag is any object of one triangle (the Tag toggle makes one of every such object); its
  // placement comes from that triangle's three corners, whatever other vertices it holds.
  if (object.m_type == kTagObject && object.m_triangleCount != 1) {
    return who + "tag is not a one-triangle object";
  }
  return {};
}

std::string CheckStore(const ModelStore& store) {
  if (store.m_objects.empty()) {
    if (store.m_currentObject != -1) {
      return "current object set in an empty model";
    }
    return {};
  }
  // This has to precede CheckObject, which takes a negative frame count as a request to skip the
  // frame comparison.
  if (store.m_frameCount < 0) {
    return "objects in a model without frame count";
  }
  for (const auto& object : store.m_objects) {
    if (!object) {
      return "empty object slot in the model";
    }
    std::string problem = CheckObject(*object, store.m_frameCount);
    if (!problem.empty()) {
      return problem;
    }
  }
  if (store.m_frameNames.size() != static_cast<std::size_t>(store.m_frameCount)) {
    return "frame name count differs from the frame count";
  }
  if (store.m_currentObject < 0 || store.m_currentObject >= static_cast<int>(store.m_objects.size())) {
    return "current object out of range";
  }
  // A model with 0 frames has no valid current frame, so the index is not tested then.
  if (store.m_frameCount > 0 && (store.m_currentFrame < 0 || store.m_currentFrame >= store.m_frameCount)) {
    return "current frame out of range";
  }
  return {};
}

}  // namespace modelforge
