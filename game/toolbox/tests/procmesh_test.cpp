// Procedural meshes and geometry helpers on the engine's CPU scene (null renderer).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/engine.h"
#include "game/toolbox/heightbank.h"
#include "game/toolbox/procmesh.h"

namespace {

using engine::Entity;
using engine::Surface;

// Every TEST_F gets a freshly started engine, and it is shut down again even when an ASSERT leaves
// the test early. The tests written with plain TEST run without the engine, so they must not
// create entities.
class ProcMesh : public testing::Test {
 protected:
  void SetUp() override { engine::StartNull(640, 480); }
  void TearDown() override { engine::EndGraphics(); }
};

// The bounds start inside out, so the first vertex replaces both ends on every axis. A mesh with
// no vertices keeps lo above hi.
struct Box {
  float lo[3] = {1e30f, 1e30f, 1e30f};
  float hi[3] = {-1e30f, -1e30f, -1e30f};
};

Box BoundsOf(Entity mesh) {
  Box box;
  // Surfaces are numbered from 1 and vertices from 0, so the two loops have different ends.
  for (int s = 1; s <= engine::CountSurfaces(mesh); ++s) {
    const Surface surface = engine::GetSurface(mesh, s);
    for (int v = 0; v < engine::CountVertices(surface); ++v) {
      const float p[3] = {engine::VertexX(surface, v), engine::VertexY(surface, v),
                          engine::VertexZ(surface, v)};
      for (int i = 0; i < 3; ++i)
        box.lo[i] = std::min(box.lo[i], p[i]), box.hi[i] = std::max(box.hi[i], p[i]);
    }
  }
  return box;
}

// The largest deviation of any vertex's distance from the origin from `radius`.
float RadiusError(Entity mesh, float radius) {
  float worst = 0.0f;
  for (int s = 1; s <= engine::CountSurfaces(mesh); ++s) {
    const Surface surface = engine::GetSurface(mesh, s);
    for (int v = 0; v < engine::CountVertices(surface); ++v) {
      const float x = engine::VertexX(surface, v), y = engine::VertexY(surface, v),
                  z = engine::VertexZ(surface, v);
      const float error = std::fabs(std::sqrt(x * x + y * y + z * z) - radius);
      // std::max(worst, NaN) would return worst and hide the bad vertex, so NaN is turned into
      // 1e30, which fails every limit the tests use.
      worst = std::isnan(error) ? 1e30f : std::max(worst, error);
    }
  }
  return worst;
}

TEST(Distances, KnownAnswers) {
  // The offsets are 3 and 4, giving 5. The next line has offsets 2, 3 and 6, where 4 + 9 + 36 = 49
  // gives 7.
  EXPECT_FLOAT_EQ(game::Distance2D(1, 2, 4, 6), 5.0f);
  EXPECT_FLOAT_EQ(game::Distance3D(1, 2, 3, 3, 5, 9), 7.0f);
  EXPECT_FLOAT_EQ(game::Distance3D(1, 1, 1, 1, 1, 1), 0.0f);
}

TEST_F(ProcMesh, ColorQuadCornersCoordinatesAndColour) {
  const Entity quad = game::CreateColorQuad(10, 20, 30, 0.5f, 1);
  ASSERT_EQ(engine::CountSurfaces(quad), 1);
  const Surface s = engine::GetSurface(quad, 1);
  ASSERT_EQ(engine::CountVertices(s), 4);
  // Each row holds x, y, u, v in vertex order. u falls as x rises, so the texture runs from right
  // to left across the quad.
  const float expected[4][4] = {
      {-0.5f, 0.5f, 1, 0}, {0.5f, 0.5f, 0, 0}, {-0.5f, -0.5f, 1, 1}, {0.5f, -0.5f, 0, 1}};
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(engine::VertexX(s, v), expected[v][0]) << v;
    EXPECT_FLOAT_EQ(engine::VertexY(s, v), expected[v][1]) << v;
    EXPECT_FLOAT_EQ(engine::VertexU(s, v), expected[v][2]) << v;
    EXPECT_FLOAT_EQ(engine::VertexV(s, v), expected[v][3]) << v;
    // Colour channels run 0 .. 255 while alpha runs 0 .. 1; both are stored as passed in.
    EXPECT_FLOAT_EQ(engine::VertexGreen(s, v), 20.0f);
    EXPECT_FLOAT_EQ(engine::VertexAlpha(s, v), 0.5f);
  }
  ASSERT_EQ(engine::CountTriangles(s), 2);
  EXPECT_EQ(engine::TriangleVertex(s, 1, 0), 3);
  EXPECT_EQ(engine::TriangleVertex(s, 1, 2), 1);
}

TEST_F(ProcMesh, BuilderCountsAndExtents) {
  struct Case {
    std::string name;
    Entity mesh;
    int surfaces, verticesPerSurface, trianglesPerSurface;
    float lo[3], hi[3];
  };
  // A side of n cells has (n + 1) * (n + 1) vertices and 2 * n * n triangles: grid 2 gives 9 and
  // 8, cube 4 gives 25 and 32 on each of its six surfaces. The sphere counts the same way with 8
  // by 8 cells. Ring quads share no vertices, so 360 quads take 1440 vertices and 720 triangles.
  // The rows with 0, 200 and 400 show the counts being clamped rather than refused.
  const Case cases[] = {
      {"grid 2", game::CreateGridMesh(2), 1, 9, 8, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
      {"grid 0 builds one cell", game::CreateGridMesh(0), 1, 4, 2, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
      {"grid 200 stops at 128",
       game::CreateGridMesh(200),
       1,
       129 * 129,
       2 * 128 * 128,
       {-0.5f, 0, -0.5f},
       {0.5f, 0, 0.5f}},
      {"cube 4", game::CreateSpherifiedCube(4, 0), 6, 25, 32, {-1, -1, -1}, {1, 1, 1}},
      {"spherified cube 4", game::CreateSpherifiedCube(4, 1), 6, 25, 32, {-1, -1, -1}, {1, 1, 1}},
      {"box 2", game::CreateSubdividedBox(2), 6, 9, 8, {-1, -1, -1}, {1, 1, 1}},
      {"box 0 builds one cell", game::CreateSubdividedBox(0), 6, 4, 2, {-1, -1, -1}, {1, 1, 1}},
      {"sphere 8",
       game::CreateSphereMesh(8, {}, -90, 90, -180, 180, 2, 1, 1),
       1,
       81,
       128,
       {-2, -2, -2},
       {2, 2, 2}},
      {"ring of 400 holds 360 quads",
       game::CreateRingMesh({}, 400, 1, 2, 0, 255, 255, 255, 1),
       1,
       1440,
       720,
       {-2, -2, 0},
       {2, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This has to be an ASSERT, because the loop below fetches surfaces by these numbers.
    ASSERT_EQ(engine::CountSurfaces(c.mesh), c.surfaces);
    for (int s = 1; s <= c.surfaces; ++s) {
      EXPECT_EQ(engine::CountVertices(engine::GetSurface(c.mesh, s)), c.verticesPerSurface);
      EXPECT_EQ(engine::CountTriangles(engine::GetSurface(c.mesh, s)), c.trianglesPerSurface);
    }
    const Box box = BoundsOf(c.mesh);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(box.lo[i], c.lo[i], 1e-3f) << "axis " << i;
      EXPECT_NEAR(box.hi[i], c.hi[i], 1e-3f) << "axis " << i;
    }
  }
}

TEST_F(ProcMesh, SphereBuildersPutEveryVertexOnTheRadius) {
  EXPECT_LT(RadiusError(game::CreateSpherifiedCube(4, 0), 1.0f), 1e-5f);
  EXPECT_LT(RadiusError(game::CreateSpherifiedCube(6, 1), 1.0f), 1e-5f);
  EXPECT_LT(RadiusError(game::CreateSphereMesh(8, {}, -90, 90, -180, 180, 2, 0.5f, 1), 2.0f), 1e-5f);
  // Odd and tiny counts give lopsided cubes, but never a vertex that is not a number.
  EXPECT_LT(RadiusError(game::CreateSpherifiedCube(1, 1), 0.0f), 1e29f);
  // Measured against radius 0, the error is just the distance from the origin. The huge limit lets
  // a lopsided shape through but not the 1e30 that RadiusError reports for NaN.
  EXPECT_LT(RadiusError(game::CreateSpherifiedCube(1, 0), 0.0f), 1e29f);
}

TEST_F(ProcMesh, SphereRowsComeFromTheRatioAndNeverZero) {
  // The ratio 0.5 turns 8 columns into 4 rows, so there are 5 lines of 9 vertices.
  const Entity half = game::CreateSphereMesh(8, {}, -90, 90, 0, 180, 1, 0.5f, 1);
  EXPECT_EQ(engine::CountVertices(engine::GetSurface(half, 1)), 5 * 9);
  // A ratio of 0 would mean no rows; one row is built instead, with 2 lines of 9 vertices. The NaN
  // check guards the texture coordinates, where dividing by a row count of zero would show.
  const Entity flat = game::CreateSphereMesh(8, {}, -90, 90, 0, 180, 1, 0.0f, 1);
  const Surface s = engine::GetSurface(flat, 1);
  EXPECT_EQ(engine::CountVertices(s), 2 * 9);
  for (int v = 0; v < engine::CountVertices(s); ++v) ASSERT_FALSE(std::isnan(engine::VertexU(s, v))) << v;
  // The pole of the last column and the set-1 coordinates of the first vertex.
  EXPECT_FLOAT_EQ(engine::VertexY(s, 8), 1.0f);
  EXPECT_FLOAT_EQ(engine::VertexU(s, 0, 1), 1.0f);
  EXPECT_FLOAT_EQ(engine::VertexV(s, 0, 1), 0.0f);
}

TEST_F(ProcMesh, SubdividedBoxFacesCoverTheSixSides) {
  const Entity box = game::CreateSubdividedBox(2);
  // Each face that lies wholly on one side adds a key such as "0+" or "2-". Repeated keys collapse
  // in the set, so six entries from six surfaces mean that no two faces share a side.
  std::set<std::string> sides;
  for (int s = 1; s <= 6; ++s) {
    const Surface surface = engine::GetSurface(box, s);
    // The face's side: the axis on which all its vertices sit at -1 or +1.
    for (int axis = 0; axis < 3; ++axis) {
      for (float sign : {-1.0f, 1.0f}) {
        bool all = true;
        for (int v = 0; v < engine::CountVertices(surface); ++v) {
          const float p[3] = {engine::VertexX(surface, v), engine::VertexY(surface, v),
                              engine::VertexZ(surface, v)};
          all = all && std::fabs(p[axis] - sign) < 1e-4f;
        }
        if (all) sides.insert(std::to_string(axis) + (sign > 0 ? "+" : "-"));
      }
    }
  }
  EXPECT_EQ(sides.size(), 6u);
}

TEST_F(ProcMesh, RingCornersAndZeroCount) {
  // Four quads are spaced 360 / 4 = 90 degrees apart, and each has its own four vertices, hence
  // 16.
  const Entity ring = game::CreateRingMesh({}, 4, 1, 2, 0, 10, 20, 30, 0.25f);
  const Surface s = engine::GetSurface(ring, 1);
  ASSERT_EQ(engine::CountVertices(s), 16);
  // Quad 1 (s = 90): inner corners at 0 and 180 degrees, outer ones at 135 and 45.
  EXPECT_NEAR(engine::VertexX(s, 0), 1.0f, 1e-5f);
  EXPECT_NEAR(engine::VertexX(s, 1), -1.0f, 1e-5f);
  // This is the outer corner at 135 degrees: the radius 2 times sin 135 gives 1.414.
  EXPECT_NEAR(engine::VertexY(s, 2), 2.0f * std::sqrt(0.5f), 1e-5f);
  EXPECT_FLOAT_EQ(engine::VertexU(s, 2), 1.0f);
  EXPECT_NEAR(engine::VertexU(s, 0, 1), 1.0f, 1e-5f);  // 0.5 + x / 2
  EXPECT_FLOAT_EQ(engine::VertexAlpha(s, 3), 0.25f);
  EXPECT_EQ(engine::TriangleVertex(s, 0, 0), 2);
  EXPECT_EQ(engine::TriangleVertex(s, 0, 2), 0);
  // A count of 0 must not reach the division of 360 by the count. The mesh still gets its surface,
  // only without vertices.
  const Entity none = game::CreateRingMesh({}, 0, 1, 2, 0, 255, 255, 255, 1);
  EXPECT_EQ(engine::CountVertices(engine::GetSurface(none, 1)), 0);
}

TEST_F(ProcMesh, BendRingLaysQuadsFlatAndStopsAtTheRingsQuads) {
  const Entity ring = game::CreateRingMesh({}, 4, 1, 2, 0, 255, 255, 255, 1);
  // The ring has 4 quads and 10 are asked for. The count is clipped before the spacing is worked
  // out, so the quads stay 90 degrees apart and close the circle instead of following a spacing of
  // 36.
  game::BendRingMesh(ring, 10, 1, 3, 0, 5, 6, 7, 0.5f);  // more quads than the ring has
  const Surface s = engine::GetSurface(ring, 1);
  ASSERT_EQ(engine::CountVertices(s), 16);
  for (int v = 0; v < 16; ++v) {
    // The ring was built upright in x and y; bending lays it in the x-z plane. The second
    // coordinate set is then a plain copy of x and z, with none of the halving and shifting that
    // CreateRingMesh applies.
    EXPECT_FLOAT_EQ(engine::VertexY(s, v), 0.0f) << v;
    EXPECT_FLOAT_EQ(engine::VertexU(s, v, 1), engine::VertexX(s, v)) << v;
    EXPECT_FLOAT_EQ(engine::VertexV(s, v, 1), engine::VertexZ(s, v)) << v;
    EXPECT_FLOAT_EQ(engine::VertexRed(s, v), 5.0f) << v;
  }
  // Quad 0 with n clipped to 4 (s = 90): outer corner 2 at 90 degrees.
  EXPECT_NEAR(engine::VertexZ(s, 2), 3.0f, 1e-5f);
  game::BendRingMesh(ring, 0, 1, 3, 0, 5, 6, 7, 0.5f);  // nothing to lay, no division by zero
}

TEST_F(ProcMesh, SpherifyMovesVerticesOntoTheUnitSphere) {
  const Entity mesh = engine::CreateMesh();
  const Surface s = engine::CreateSurface(mesh);
  // The length is 5, so 3 and 4 become 0.6 and 0.8. The normal takes the same values, since on a
  // unit sphere about the origin it equals the position.
  engine::AddVertex(s, 0, 3, 4);
  engine::AddVertex(s, 0, 0, 0);
  EXPECT_EQ(game::SpherifyMesh(mesh), mesh);
  EXPECT_FLOAT_EQ(engine::VertexY(s, 0), 0.6f);
  EXPECT_FLOAT_EQ(engine::VertexZ(s, 0), 0.8f);
  EXPECT_FLOAT_EQ(engine::VertexNY(s, 0), 0.6f);
  EXPECT_FLOAT_EQ(engine::VertexNZ(s, 0), 0.8f);
  EXPECT_FLOAT_EQ(engine::VertexX(s, 1), 0.0f);  // the origin has no direction: left alone
  EXPECT_FALSE(std::isnan(engine::VertexNX(s, 1)));
}

TEST_F(ProcMesh, TriangleNormalComponents) {
  const Entity mesh = engine::CreateMesh();
  const Surface s = engine::CreateSurface(mesh);
  engine::AddVertex(s, 0, 0, 0);
  engine::AddVertex(s, 2, 0, 0);
  engine::AddVertex(s, 0, 3, 0);
  engine::AddVertex(s, 0, 0, 1);
  engine::AddTriangle(s, 0, 1, 2);
  engine::AddTriangle(s, 0, 3, 1);
  // The product takes the edge from corner 0 to 1 and then the edge from 1 to 2. It is not
  // normalised, so its length is twice the area: this triangle has area 3 and gives 6. Listing the
  // corners in the opposite order would flip the sign.
  EXPECT_FLOAT_EQ(game::TriangleNormalZ(s, 0), 6.0f);  // (2,0,0) x (-2,3,0)
  EXPECT_FLOAT_EQ(game::TriangleNormalX(s, 0), 0.0f);
  EXPECT_FLOAT_EQ(game::TriangleNormalY(s, 1), 2.0f);  // (0,0,1) x (2,0,-1)
  EXPECT_FLOAT_EQ(game::TriangleNormalX(s, 1), 0.0f);
  EXPECT_FLOAT_EQ(game::TriangleNormalZ(s, 1), 0.0f);
}

TEST_F(ProcMesh, StoredColoursFadeTowardGrey) {
  const Entity quad = game::CreateColorQuad(255, 0, 127.9f, 1, 0);
  game::StoreVertexColors(quad);
  // The blue 127.9 is cut to 127 (0x7F). Alpha sits in the top byte as the whole number 1, not
  // scaled to 255.
  EXPECT_EQ(game::StoredVertexColor(2), 0x01FF007Fu);
  // Overwriting the mesh colours here proves that the fade starts from the stored table and not
  // from what the vertices hold now.
  game::SetMeshVertexColor(quad, 1, 2, 3, 0.5f);
  game::FadeVertexColors(quad, 1.0f);
  const Surface s = engine::GetSurface(quad, 1);
  // The results fit 127.5 + (stored - 127.5) * fade * 255 / 256. At fade 1 the red 255 gives 127.5
  // + 127.002 = 254.502, so even a full fade value does not quite restore the stored colour, and
  // at fade 0 every channel is mid grey. Alpha returns to the stored 1 rather than the 0.5 set
  // above.
  EXPECT_NEAR(engine::VertexRed(s, 0), 254.502f, 1e-3f);
  EXPECT_NEAR(engine::VertexGreen(s, 0), 0.498f, 1e-3f);
  EXPECT_NEAR(engine::VertexBlue(s, 0), 127.002f, 1e-3f);
  EXPECT_FLOAT_EQ(engine::VertexAlpha(s, 0), 1.0f);
  game::FadeVertexColors(quad, 0.0f);
  EXPECT_FLOAT_EQ(engine::VertexRed(s, 3), 127.5f);
}

TEST_F(ProcMesh, ColourTableStopsAtItsLastEntry) {
  const Entity mesh = engine::CreateMesh();
  const Surface s = engine::CreateSurface(mesh);
  // The <= adds one vertex more than the table has entries, so the last vertex has no slot.
  for (int v = 0; v <= game::kStoredColourEntries; ++v) engine::AddVertex(s, 0, 0, 0);
  game::SetMeshVertexColor(mesh, 200, 100, 50, 1);
  game::StoreVertexColors(mesh);
  // The extra vertex is marked after storing. If the fade touched it, its red would become 127.5
  // like the others instead of staying at 9.
  engine::VertexColor(s, game::kStoredColourEntries, 9, 9, 9, 0.5f);
  game::FadeVertexColors(mesh, 0.0f);
  EXPECT_FLOAT_EQ(engine::VertexRed(s, 0), 127.5f);
  EXPECT_FLOAT_EQ(engine::VertexRed(s, game::kStoredColourEntries), 9.0f);  // no entry: unchanged
  // The index one past the end reads as 0 instead of running off the table.
  EXPECT_EQ(game::StoredVertexColor(game::kStoredColourEntries), 0u);
}

TEST_F(ProcMesh, VertexAlphaKeepsTheColour) {
  const Entity quad = game::CreateColorQuad(10, 20, 30, 1, 0);
  game::SetMeshVertexAlpha(quad, 0.25f);
  const Surface s = engine::GetSurface(quad, 1);
  EXPECT_FLOAT_EQ(engine::VertexBlue(s, 1), 30.0f);
  EXPECT_FLOAT_EQ(engine::VertexAlpha(s, 1), 0.25f);
}

TEST_F(ProcMesh, AlignEntityToPointsTheForwardAxisAlongTheDirection) {
  const float directions[][3] = {{0, 0, 1},   {1, 0, 0},     {-1, 0, 0},   {0, 0, -1},    {1, 2, 3},
                                 {-2, 1, -1}, {0.5f, -1, 2}, {-1, -3, -1}, {3, -0.5f, 0}, {0.1f, 5, 0}};
  // One pivot serves all directions, so each alignment starts from the previous orientation and
  // must not depend on it.
  const Entity entity = engine::CreatePivot();
  for (const auto& d : directions) {
    game::AlignEntityTo(entity, d[0], d[1], d[2]);
    // Carries the pivot's own forward axis into world space. The result has unit length, so the
    // direction is divided by its length before comparing: (1, 2, 3) becomes about (0.267, 0.535,
    // 0.802).
    engine::TFormVector(0, 0, 1, entity, {});
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    EXPECT_NEAR(engine::TFormedX(), d[0] / length, 1e-4f) << d[0] << "," << d[1] << "," << d[2];
    EXPECT_NEAR(engine::TFormedY(), d[1] / length, 1e-4f) << d[0] << "," << d[1] << "," << d[2];
    EXPECT_NEAR(engine::TFormedZ(), d[2] / length, 1e-4f) << d[0] << "," << d[1] << "," << d[2];
  }
}

TEST_F(ProcMesh, SmoothTurnEasesPitchAndRollKeepsYaw) {
  const Entity entity = engine::CreatePivot();
  engine::RotateEntity(entity, 0, 30, 0);
  // Pitch starts at 0 and the rate 0.5 covers half of the way to 45, giving 22.5.
  game::SmoothTurnEntity(entity, 0, 1, 1, 0.5f);  // target pitch 45, roll 0
  EXPECT_NEAR(engine::EntityPitch(entity), 22.5f, 1e-3f);
  EXPECT_NEAR(engine::EntityYaw(entity), 30.0f, 1e-3f);
  EXPECT_NEAR(engine::EntityRoll(entity, true), 0.0f, 1e-3f);
  game::SmoothTurnEntity(entity, 1, 1, 0, 1.0f);  // target pitch 0, roll 45, reached at once
  EXPECT_NEAR(engine::EntityPitch(entity), 0.0f, 1e-3f);
  EXPECT_NEAR(engine::EntityRoll(entity, true), 45.0f, 1e-3f);
}

TEST_F(ProcMesh, OrbitDistanceAndScreenAngle) {
  const Entity a = engine::CreatePivot();
  const Entity b = engine::CreatePivot();
  engine::PositionEntity(b, 3, 4, 0);
  // The pivots are 5 apart, and the divisor 4 is the root of 5 * 5 - 3 * 3. With 5 as the last
  // argument that root is 0, and with 7 it would be taken of -24, so both return 0.
  EXPECT_FLOAT_EQ(game::OrbitDistance(a, b, 2, 3), 2.5f);  // 2 * 5 / 4
  EXPECT_FLOAT_EQ(game::OrbitDistance(a, b, 2, 5), 0.0f);  // D = d: undefined, 0
  EXPECT_FLOAT_EQ(game::OrbitDistance(a, b, 2, 7), 0.0f);
  engine::PositionEntity(b, 1, 0, 0);
  EXPECT_NEAR(game::EntityScreenAngle(a, b), engine::VectorYaw(1, 0, 0), 1e-4f);
  engine::PositionEntity(b, 0, 1, 5);  // the screen angle uses x and y, not z
  EXPECT_NEAR(game::EntityScreenAngle(a, b), engine::VectorYaw(0, 0, 1), 1e-4f);
}

TEST(HeightmapNormalColor, PacksTheCellNormal) {
  rt::Bank flat(9);
  for (int i = 0; i < 9; ++i) flat.PokeByte(i, 80);
  rt::Bank leftHigh(9);
  // Cells are stored row by row, so indices 0, 3 and 6 are the left column.
  for (int y = 0; y < 3; ++y) leftHigh.PokeByte(y * 3, 255);
  struct Case {
    const char* name;
    const rt::Bank* bank;
    int width, height, x, y;
    float strength;
    int flip, expected;
  };
  // A component in -1 .. 1 maps to 0 .. 255 with zero at 127 (0x7F), so a flat cell pointing along
  // z packs as 7F 7F FF. A slope shows in red, and the flip turns it from FF to 00. In the last
  // row the size 0 is raised to 1 and the position (5, -7) is clamped onto the single cell.
  const Case cases[] = {
      {"flat", &flat, 3, 3, 1, 1, 0, 0, 0x7F7FFF},
      {"flat flipped", &flat, 3, 3, 1, 1, 0, 1, 0x7F7FFF},
      {"flat with strength", &flat, 3, 3, 1, 1, 2, 0, 0x7F7FFF},
      {"flat corner, neighbours clamped", &flat, 3, 3, 0, 2, 0, 0, 0x7F7FFF},
      {"steep to the left", &leftHigh, 3, 3, 1, 1, 0, 0, 0xFF7F7F},
      {"steep to the left flipped", &leftHigh, 3, 3, 1, 1, 0, 1, 0x007F7F},
      {"zero width is one column", &flat, 0, 0, 5, -7, 0, 0, 0x7F7FFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::HeightmapNormalColor(*c.bank, c.width, c.height, c.x, c.y, c.strength, c.flip),
              c.expected)
        << c.name;
  }
}

TEST(HashNoise2D, RepeatableOverTheLow16Bits) {
  struct Case {
    int a, b;
    float expected;
  };
  const Case cases[] = {{0, 0, 0.0f}, {1, 0, 0.110407054f}, {0, 1, 0.291039050f}, {7, 3, 0.645874977f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(game::HashNoise2D(c.a, c.b, 0, 1), c.expected) << c.a << "," << c.b;
  EXPECT_EQ(game::HashNoise2D(7, 3, -2, 5), game::HashNoise2D(7, 3, -2, 5));
  // Adding or removing 65536 leaves the low 16 bits alone, and for the same reason -1 matches
  // 65535 on the next line.
  EXPECT_EQ(game::HashNoise2D(7, 3, 0, 1), game::HashNoise2D(7 + 65536, 3 - 65536, 0, 1));
  EXPECT_EQ(game::HashNoise2D(-1, 5, 0, 1), game::HashNoise2D(65535, 5, 0, 1));
  // The two limits may come in either order; the range is the same.
  EXPECT_EQ(game::HashNoise2D(7, 3, 10, 2), game::HashNoise2D(7, 3, 2, 10));
  // Negative and positive inputs are swept to check that the lower limit can be reached but the
  // upper one cannot.
  for (int a = -300; a < 300; a += 7) {
    const float value = game::HashNoise2D(a, a * 31, -3, 5);
    EXPECT_GE(value, -3.0f);
    EXPECT_LT(value, 5.0f);
  }
}

}  // namespace
