// Merging meshes into one and colouring surfaces, on the engine's CPU meshes.
#include "game/map/mesh_merge.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Builds small meshes by hand, merges or colours them, and reads the resulting vertices back.
// SharedQuad supplies a source with shared vertices, colour tests included, while SurfaceOf
// supplies bare vertex counts for the surface limit. The calls under test write into the target or
// surface they are given, so the checks read that same handle afterwards. The graphics state is
// started and ended around each test, so handles must not be kept from one test to the next.
class MapMeshMerge : public ::testing::Test {
 protected:
  void SetUp() override { engine::StartNull(64, 64); }
  void TearDown() override { engine::EndGraphics(); }
};

// A mesh whose first surface holds two triangles sharing two of four vertices.
engine::Entity SharedQuad() {
  const engine::Entity mesh = engine::CreateMesh();
  const engine::Surface s = engine::CreateSurface(mesh);
  // Vertex 0 alone gets texture coordinates and a normal, values a merge has to carry over to the
  // first corner it writes.
  engine::AddVertex(s, 0, 0, 0, 0.25f, 0.5f);
  engine::AddVertex(s, 1, 0, 0);
  engine::AddVertex(s, 1, 1, 0);
  engine::AddVertex(s, 0, 1, 0);
  engine::VertexNormal(s, 0, 0, 0, -1);
  engine::AddTriangle(s, 0, 1, 2);
  engine::AddTriangle(s, 0, 2, 3);
  return mesh;
}

// A surface of n vertices (and no triangles) in a new mesh or an existing one.
engine::Surface SurfaceOf(engine::Entity mesh, int n) {
  const engine::Surface s = engine::CreateSurface(mesh);
  for (int i = 0; i < n; ++i) engine::AddVertex(s, 0, 0, 0);
  return s;
}

TEST_F(MapMeshMerge, EveryCornerBecomesAVertexWithOneColour) {
  const engine::Entity source = SharedQuad();
  const engine::Entity target = engine::CreateMesh();
  // The target already has an empty surface, so a count of one afterwards shows the merge filled
  // that surface instead of opening another.
  engine::CreateSurface(target);
  MergeMeshInto(source, target, 10, 20, 30, 0.5f);
  ASSERT_EQ(engine::CountSurfaces(target), 1);
  const engine::Surface d = engine::GetSurface(target, 1);
  EXPECT_EQ(engine::CountTriangles(d), 2);
  // Shared vertices are split: two triangles with three corners give six vertices, though the
  // source stores four.
  EXPECT_EQ(engine::CountVertices(d), 6);
  for (int v = 0; v < 6; ++v) {
    EXPECT_FLOAT_EQ(engine::VertexRed(d, v), 10);
    EXPECT_FLOAT_EQ(engine::VertexBlue(d, v), 30);
    EXPECT_FLOAT_EQ(engine::VertexAlpha(d, v), 0.5f);
  }
  EXPECT_FLOAT_EQ(engine::VertexU(d, 0), 0.25f);
  EXPECT_FLOAT_EQ(engine::VertexV(d, 0), 0.5f);
  EXPECT_FLOAT_EQ(engine::VertexNZ(d, 0), -1);
  EXPECT_EQ(engine::CountVertices(engine::GetSurface(source, 1)), 4);  // the source is unchanged
}

TEST_F(MapMeshMerge, SurfaceLimitTable) {
  // The 42 source vertices are added to what the target holds: 31958 + 42 = 32000 still fits in
  // one surface, 31990 + 42 = 32032 opens a second.
  const std::pair<int, int> cases[] = {{31990, 2}, {31958, 1}, {0, 1}};
  for (const auto& [filled, surfaces] : cases) {
    const engine::Entity source = engine::CreateMesh();
    SurfaceOf(source, 42);
    const engine::Entity target = engine::CreateMesh();
    SurfaceOf(target, filled);
    MergeMeshInto(source, target, 0, 0, 0, 1);
    EXPECT_EQ(engine::CountSurfaces(target), surfaces) << filled;
    engine::FreeEntity(source);
    engine::FreeEntity(target);
  }
}

TEST_F(MapMeshMerge, MeshWithoutSurfacesGetsOne) {
  const engine::Entity source = SharedQuad();
  const engine::Entity target = engine::CreateMesh();
  MergeMeshInto(source, target, 1, 2, 3, 1);
  ASSERT_EQ(engine::CountSurfaces(target), 1);
  EXPECT_EQ(engine::CountTriangles(engine::GetSurface(target, 1)), 2);
}

TEST_F(MapMeshMerge, SourceLandsWhereItStandsInTheWorld) {
  const engine::Entity source = SharedQuad();
  engine::PositionEntity(source, 10, 0, 0);
  engine::ScaleEntity(source, 2, 2, 2);
  engine::RotateEntity(source, 0, 90, 0);
  const engine::Entity target = engine::CreateMesh();
  // The target is moved too, so the merge has to convert into the target's own space, not just
  // into world space.
  engine::PositionEntity(target, -5, 3, 0);
  MergeMeshInto(source, target, 0, 0, 0, 1);
  const engine::Surface d = engine::GetSurface(target, 1);
  for (int v = 0; v < 6; ++v) {
    // Merged vertices follow triangle order: v = 4 is triangle 1, corner 1, which is source vertex
    // 2.
    const int corner = engine::TriangleVertex(engine::GetSurface(source, 1), v / 3, v % 3);
    const engine::Surface s = engine::GetSurface(source, 1);
    engine::TFormPoint(engine::VertexX(s, corner), engine::VertexY(s, corner), engine::VertexZ(s, corner),
                       source, engine::Entity{});
    // The engine keeps one last result, so it is copied before the next TFormPoint overwrites it.
    const float wx = engine::TFormedX(), wy = engine::TFormedY(), wz = engine::TFormedZ();
    engine::TFormPoint(engine::VertexX(d, v), engine::VertexY(d, v), engine::VertexZ(d, v), target,
                       engine::Entity{});
    EXPECT_NEAR(engine::TFormedX(), wx, 1e-4) << v;
    EXPECT_NEAR(engine::TFormedY(), wy, 1e-4) << v;
    EXPECT_NEAR(engine::TFormedZ(), wz, 1e-4) << v;
  }
}

TEST_F(MapMeshMerge, SurfaceColour) {
  const engine::Entity mesh = SharedQuad();
  const engine::Surface s = engine::GetSurface(mesh, 1);
  SetSurfaceVertexColor(s, 1, 2, 3, 0.25f);
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(engine::VertexGreen(s, v), 2);
    EXPECT_FLOAT_EQ(engine::VertexAlpha(s, v), 0.25f);
  }
  SetSurfaceVertexColor(SurfaceOf(mesh, 0), 1, 2, 3, 1);  // no vertices: nothing to do
  // An empty surface handle has to be accepted as well; returning normally is the whole check.
  SetSurfaceVertexColor(engine::Surface{}, 1, 2, 3, 1);
}

TEST_F(MapMeshMerge, PaintSurfaceWithLeavesNoBrush) {
  const engine::Entity mesh = SharedQuad();
  const engine::Texture texture = engine::CreateTexture(2, 2);
  // Counted after the texture is made, so a difference can come only from the painting.
  const int before = engine::LiveObjectCount();
  PaintSurfaceWith(engine::GetSurface(mesh, 1), texture, 1, 0, 3, 10, 20, 30, 0.5f);
  EXPECT_EQ(engine::LiveObjectCount(), before);
  const engine::Brush brush = engine::GetSurfaceBrush(engine::GetSurface(mesh, 1));
  EXPECT_EQ(engine::GetBrushTexture(brush, 1), texture);
  // GetSurfaceBrush hands out a brush the caller has to free.
  engine::FreeBrush(brush);
}

}  // namespace
}  // namespace game
