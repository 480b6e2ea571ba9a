/*
 * Tests the tag geometry in both directions, the refusals of the placement rule, the consistency
 * checks and the freeing of the two object lists. Triangle1 builds a one-frame mesh for the
 * placement tests, and GoodStore builds a consistent two-object model that the check tests break
 * one way at a time. Many tests walk a table of cases and pass the case's text to the expectation,
 * so a failure names its case. Computed placements are compared with a tolerance, and values that
 * must be untouched or repeatable are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "modelforge/store/model_store.h"

namespace modelforge {
namespace {

using F3 = std::array<float, 3>;

// The tolerance is absolute, 1e-5 per component. EXPECT does not stop the test, so one call can
// report all three components.
void ExpectNear(const F3& a, const F3& b, const char* what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)], 1e-5)
        << what << " component " << i;
  }
}

// Narrows both vectors to float first, so differences below float precision vanish before the
// comparison.
void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
  ExpectNear(F3{float(a.x), float(a.y), float(a.z)}, F3{float(b.x), float(b.y), float(b.z)}, what);
}

TagPlacement Placement(F3 origin, F3 x, F3 y, F3 z) {
  TagPlacement p;
  p.origin = origin;
  p.axisX = x;
  p.axisY = y;
  p.axisZ = z;
  return p;
}

// The third case has axes that are neither unit nor perpendicular, to pin down that the marker is
// not normalised: axisX (-2, 0, 0) puts vertex 2 at (2, 0, 0), and axisZ (0.5, 0.5, 0) puts vertex
// 1 at (1, 1, 0).
TEST(TagMarker, FollowsThePlacement) {
  struct Case {
    const char* what;
    TagPlacement placement;
    Vec3 v0, v1, v2, normal;
  };
  const Case cases[] = {
      {"identity at the origin",
       Placement({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}),
       {0, 0, 0},
       {0, 0, 2},
       {-1, 0, 0},
       {0, 1, 0}},
      {"moved and turned",
       Placement({1, 2, 3}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}),
       {1, 2, 3},
       {3, 2, 3},
       {1, 2, 4},
       {0, 1, 0}},
      {"not orthogonal, negative axes",
       Placement({0, 0, 0}, {-2, 0, 0}, {0, -1, 0}, {0.5f, 0.5f, 0}),
       {0, 0, 0},
       {1, 1, 0},
       {2, 0, 0},
       {0, -1, 0}},
  };
  for (const Case& c : cases) {
    ModelFrame frame;
    frame.m_tag = c.placement;
    UpdateTagMarker(frame);
    // ASSERT rather than EXPECT, because the next lines index three positions.
    ASSERT_EQ(frame.m_positions.size(), 3u);
    ExpectNear(frame.m_positions[0], c.v0, c.what);
    ExpectNear(frame.m_positions[1], c.v1, c.what);
    ExpectNear(frame.m_positions[2], c.v2, c.what);
    for (const Vec3& n : frame.m_normals) {
      ExpectNear(n, c.normal, c.what);
    }
  }
}

TEST(TagObject, IsAOneTriangleMeshWithOneFramePerPlacement) {
  const auto tag = MakeTagObject("tag_head", {Placement({1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}),
                                              Placement({2, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1})});
  EXPECT_EQ(tag->m_type, kTagObject);
  EXPECT_EQ(tag->m_name, "tag_head");
  EXPECT_EQ(tag->m_shader, "");
  EXPECT_EQ(tag->m_triangles, (std::vector<Triangle>{{0, 2, 1}}));
  ASSERT_EQ(tag->m_texCoords.size(), 3u);
  EXPECT_EQ(tag->m_texCoords[1].v, 1);
  EXPECT_EQ(tag->m_texCoords[2].u, 1);
  // Passing 2 also makes CheckObject compare the number of frames with the number of placements.
  EXPECT_EQ(CheckObject(*tag, 2), "");
  EXPECT_EQ(tag->m_frames[1].m_positions[0].x, 2);
  EXPECT_EQ(tag->m_matchIndex, -1);
}

// A mesh of one triangle over the given vertices in one frame.
ModelObject Triangle1(std::vector<Vec3> vertices, Triangle triangle) {
  // Counts, texture coordinates and normals are sized from the vertices, so the object passes
  // CheckObject as long as the triangle's indices are in range. Tests can add vertices that the
  // triangle does not use.
  ModelObject object;
  object.m_vertexCount = static_cast<int>(vertices.size());
  object.m_triangleCount = 1;
  object.m_triangles = {triangle};
  object.m_texCoords.resize(vertices.size());
  ModelFrame frame;
  frame.m_positions = vertices;
  frame.m_normals.assign(vertices.size(), Vec3{0, 1, 0});
  object.m_frames.push_back(frame);
  return object;
}

// Squared edges are 4, 5 and 1, so A is vertex 1, B is vertex 2 and O is vertex 0. That gives X =
// (0, 0, 1), Y = (-1, 0, 0) and Z = Y x X = (0, 1, 0), which are stored as axisZ, negated axisX
// and axisY.
TEST(TagPlacementRule, WorkedExample) {
  ModelObject object = Triangle1({{0, 0, 0}, {0, 0, 2}, {-1, 0, 0}}, {0, 1, 2});
  ASSERT_TRUE(DeriveTagPlacements(object, 0));
  const TagPlacement& t = object.m_frames[0].m_tag;
  ExpectNear(t.origin, {0, 0, 0}, "origin");
  ExpectNear(t.axisX, {1, 0, 0}, "x");
  ExpectNear(t.axisY, {0, 1, 0}, "y");
  ExpectNear(t.axisZ, {0, 0, 1}, "z");
  // Positions are left alone.
  EXPECT_EQ(object.m_frames[0].m_positions[1].z, 2);
}

TEST(TagPlacementRule, GivesBackAReaderMadeTagsPlacements) {
  // A fixed seed repeats the same 20 placements on each run with a given standard library.
  std::mt19937 random(3);
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
  std::uniform_real_distribution<float> offset(-50, 50);
  std::vector<TagPlacement> placements;
  for (int k = 0; k < 20; ++k) {
    // An orthonormal right-handed basis from two rotations.
    const float a = angle(random);
    const float b = angle(random);
    const F3 x{std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
    const F3 y{-std::sin(a), std::cos(a), 0};
    // z = x cross y makes the basis right-handed. The rule rebuilds axisY as (-axisX) x axisZ,
    // which equals the original axisY only for such a basis; a left-handed one would come back
    // with axisY reversed.
    const F3 z{x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    placements.push_back(Placement({offset(random), offset(random), offset(random)}, x, y, z));
  }
  auto tag = MakeTagObject("t", placements);
  // The rule does not look at m_type; a plain mesh is what it meets when a tag is first made from
  // a triangle.
  tag->m_type = kMeshObject;
  // Frame 7 is an arbitrary choice: the marker's sides are 1, 2 and the square root of 5 in each
  // frame, so any of the 20 yields the same roles.
  ASSERT_TRUE(DeriveTagPlacements(*tag, 7));
  for (std::size_t k = 0; k < placements.size(); ++k) {
    const TagPlacement& got = tag->m_frames[k].m_tag;
    ExpectNear(got.origin, placements[k].origin, "origin");
    ExpectNear(got.axisX, placements[k].axisX, "x");
    ExpectNear(got.axisY, placements[k].axisY, "y");
    ExpectNear(got.axisZ, placements[k].axisZ, "z");
  }
}

TEST(TagPlacementRule, UsesTheTrianglesOwnCorners) {
  // Five vertices; the triangle uses 4, 2, 3. The first three vertices are far away decoys.
  ModelObject object = Triangle1({{100, 100, 100}, {-50, 7, 7}, {0, 0, 2}, {-1, 0, 0}, {0, 0, 0}}, {4, 2, 3});
  // Corners 4, 2, 3 form the same triangle as in WorkedExample, so the same placement must come
  // out. Using vertex numbers 0, 1, 2 in place of the triangle's indices would put the origin far
  // from (0, 0, 0).
  ASSERT_TRUE(DeriveTagPlacements(object, 0));
  const TagPlacement& t = object.m_frames[0].m_tag;
  ExpectNear(t.origin, {0, 0, 0}, "origin");
  ExpectNear(t.axisX, {1, 0, 0}, "x");
  ExpectNear(t.axisZ, {0, 0, 1}, "z");
}

// Equal lengths leave the choice to the edges' place. With squared edges 4, 10, 10 the order stays
// 0, 1, 2 and the origin is corner 1, at (2, 0, 0); with 4, 1.04, 1.04 it becomes 1, 2, 0 and the
// origin is corner 2. If one edge served as both shortest and longest, two roles would share a
// corner and an axis would come from a fallback.
TEST(TagPlacementRule, EqualEdgesStillGiveThreeDifferentRoles) {
  const float h = std::sqrt(3.0f) / 2;
  struct Case {
    const char* what;
    std::vector<Vec3> vertices;
  };
  const Case cases[] = {
      {"equilateral", {{0, 0, 0}, {1, 0, 0}, {0.5, 0, h}}},
      {"isosceles, two long edges", {{0, 0, 0}, {2, 0, 0}, {1, 0, 3}}},
      {"isosceles, two short edges", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0.2}}},
  };
  for (const Case& c : cases) {
    ModelObject object = Triangle1(c.vertices, {0, 1, 2});
    ASSERT_TRUE(DeriveTagPlacements(object, 0)) << c.what;
    const TagPlacement& t = object.m_frames[0].m_tag;
    // Three different corners give unit, non-parallel axes: the derived frame is orthonormal.
    auto length = [](const F3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    EXPECT_NEAR(length(t.axisX), 1, 1e-5) << c.what;
    EXPECT_NEAR(length(t.axisY), 1, 1e-5) << c.what;
    EXPECT_NEAR(length(t.axisZ), 1, 1e-5) << c.what;
    // The origin is one of the corners.
    bool cornerOrigin = false;
    // Comparing x and z is enough because each case lies in the plane y = 0.
    for (const Vec3& v : c.vertices) {
      cornerOrigin |=
          std::fabs(double(t.origin[0]) - v.x) < 1e-6 && std::fabs(double(t.origin[2]) - v.z) < 1e-6;
    }
    EXPECT_TRUE(cornerOrigin) << c.what;
    // Deterministic: the same input gives the same placement.
    ModelObject again = Triangle1(c.vertices, {0, 1, 2});
    DeriveTagPlacements(again, 0);
    // Exact float equality is intended: the same input must take the same path through the sort
    // and the arithmetic.
    EXPECT_EQ(again.m_frames[0].m_tag.axisZ, t.axisZ) << c.what;
  }
}

// All edges have length 0, so X and Y take their fallbacks (1, 0, 0) and (0, -1, 0). Their product
// Y x X is already (0, 0, 1), the same value Z's own fallback holds.
TEST(TagPlacementRule, DegenerateTriangleFallsBackToFixedAxes) {
  ModelObject object = Triangle1({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {0, 1, 2});
  ASSERT_TRUE(DeriveTagPlacements(object, 0));
  const TagPlacement& t = object.m_frames[0].m_tag;
  ExpectNear(t.origin, {1, 2, 3}, "origin");
  ExpectNear(t.axisZ, {1, 0, 0}, "z = X fallback");
  ExpectNear(t.axisX, {0, 1, 0}, "x = -Y fallback");
  ExpectNear(t.axisY, {0, 0, 1}, "y = Z fallback");
}

TEST(TagPlacementRule, RefusesObjectsItCannotPlace) {
  struct Case {
    const char* what;
    std::function<void(ModelObject&)> change;
    int frame;
  };
  const Case cases[] = {
      {"two triangles",
       [](ModelObject& o) {
         // m_triangleCount stays 1 here; the refusal comes from the size of the array, which is
         // what the rule reads.
         o.m_triangles.push_back({0, 1, 2});
       },
       0},
      {"index beyond the vertices", [](ModelObject& o) { o.m_triangles[0][2] = 3; }, 0},
      {"negative index", [](ModelObject& o) { o.m_triangles[0][0] = -1; }, 0},
      {"fewer than three vertices", [](ModelObject& o) { o.m_frames[0].m_positions.resize(2); }, 0},
      {"frame beyond the frames", [](ModelObject&) {}, 1},
      {"negative frame", [](ModelObject&) {}, -1},
  };
  for (const Case& c : cases) {
    ModelObject object = Triangle1({{0, 0, 0}, {0, 0, 2}, {-1, 0, 0}}, {0, 1, 2});
    // A marker value that no case would produce: finding it intact afterwards shows that a refused
    // call wrote no origin.
    object.m_frames[0].m_tag.origin = {9, 9, 9};
    c.change(object);
    EXPECT_FALSE(DeriveTagPlacements(object, c.frame)) << c.what;
    EXPECT_EQ(object.m_frames[0].m_tag.origin, (F3{9, 9, 9})) << c.what;
  }
}

// ---- Invariant checks -----------------------------------------------------------------------

ModelStore GoodStore() {
  // One mesh and one tag, two frames each. The current frame is 1, the last valid one, so the case
  // that sets it to 2 tests the exact boundary.
  ModelStore store;
  auto object = std::make_unique<ModelObject>(Triangle1({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
  // A vector may push a copy of its own element, even when it has to reallocate.
  object->m_frames.push_back(object->m_frames[0]);
  store.m_objects.push_back(std::move(object));
  store.m_objects.push_back(MakeTagObject("tag", {TagPlacement{}, TagPlacement{}}));
  store.m_frameCount = 2;
  store.m_frameNames = {"a", "b"};
  store.m_currentObject = 0;
  store.m_currentFrame = 1;
  return store;
}

TEST(StoreCheck, FlagsEachBrokenRule) {
  EXPECT_EQ(CheckStore(GoodStore()), "");
  // A default store is consistent: it has no objects and its current object is -1.
  EXPECT_EQ(CheckStore(ModelStore{}), "");
  struct Case {
    const char* what;
    std::function<void(ModelStore&)> change;
  };
  const Case cases[] = {
      {"object with a frame too few", [](ModelStore& s) { s.m_objects[1]->m_frames.pop_back(); }},
      {"index equal to the vertex count", [](ModelStore& s) { s.m_objects[0]->m_triangles[0][1] = 3; }},
      {"triangle count off", [](ModelStore& s) { s.m_objects[0]->m_triangleCount = 2; }},
      {"frame with too few positions",
       [](ModelStore& s) { s.m_objects[0]->m_frames[1].m_positions.pop_back(); }},
      {"frame with too few normals", [](ModelStore& s) { s.m_objects[0]->m_frames[0].m_normals.clear(); }},
      {"texture coordinates off", [](ModelStore& s) { s.m_objects[0]->m_texCoords.pop_back(); }},
      {"a frame name too few", [](ModelStore& s) { s.m_frameNames.pop_back(); }},
      {"current frame beyond the frames", [](ModelStore& s) { s.m_currentFrame = 2; }},
      {"current object beyond the objects", [](ModelStore& s) { s.m_currentObject = 2; }},
      {"objects without frame count", [](ModelStore& s) { s.m_frameCount = -1; }},
      {"empty slot", [](ModelStore& s) { s.m_objects[0].reset(); }},
      {"tag with two triangles",
       [](ModelStore& s) {
         // The count is raised along with the array, and the new indices are in range, so the
         // earlier tests in CheckObject pass and the one-triangle rule for tags is what fails.
         s.m_objects[1]->m_triangles.push_back({0, 1, 2});
         s.m_objects[1]->m_triangleCount = 2;
       }},
  };
  for (const Case& c : cases) {
    // Each case needs a newly built store, since the unique_ptr lists make ModelStore movable but
    // not copyable.
    ModelStore store = GoodStore();
    c.change(store);
    // Any non-empty text passes; the wording is not compared, so messages can change freely.
    EXPECT_NE(CheckStore(store), "") << c.what;
  }
}

// The model's two objects must survive FreeTransfer, and FreeModel then empties that list
// separately.
TEST(Store, FreeingTheTransferListLeavesTheModel) {
  ModelStore store = GoodStore();
  store.m_transferObjects.push_back(MakeTagObject("t", {TagPlacement{}}));
  store.m_transferFrameNames = {"x"};
  store.FreeTransfer();
  EXPECT_TRUE(store.m_transferObjects.empty());
  EXPECT_TRUE(store.m_transferFrameNames.empty());
  EXPECT_EQ(store.m_objects.size(), 2u);
  store.FreeModel();
  EXPECT_TRUE(store.m_objects.empty());
}

}  // namespace
}  // namespace modelforge
