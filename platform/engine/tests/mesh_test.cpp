// Meshes, surfaces and brushes without a display.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"

namespace {

using namespace engine;

// Every test gets its own engine without a renderer and one empty mesh. EndGraphics closes that
// engine afterwards, so the tests mostly leave their objects unfreed.
class MeshTest : public testing::Test {
 protected:
  void SetUp() override {
    StartNull(640, 480);
    // The mesh has to come after StartNull, because a start leaves handles from before it dead.
    mesh = CreateMesh();
  }
  void TearDown() override { EndGraphics(); }

  // A unit quad in the XY plane at z 0, wound clockwise seen from -Z (its front).
  Surface Quad(Entity m) {
    // Corners run top left, top right, bottom right, bottom left. The tests rely on these indices,
    // for example vertex 1 being (1, 1, 0).
    const Surface s = CreateSurface(m);
    AddVertex(s, -1, 1, 0, 0, 0);
    AddVertex(s, 1, 1, 0, 1, 0);
    AddVertex(s, 1, -1, 0, 1, 1);
    AddVertex(s, -1, -1, 0, 0, 1);
    AddTriangle(s, 0, 1, 2);
    AddTriangle(s, 0, 2, 3);
    return s;
  }

  Entity mesh;
};

TEST_F(MeshTest, SurfacesCountFromOneAndVerticesFromZero) {
  const Surface a = CreateSurface(mesh);
  const Surface b = CreateSurface(mesh);
  EXPECT_EQ(CountSurfaces(mesh), 2);
  EXPECT_EQ(GetSurface(mesh, 1), a);
  EXPECT_EQ(GetSurface(mesh, 2), b);
  EXPECT_FALSE(GetSurface(mesh, 0));
  EXPECT_FALSE(GetSurface(mesh, 3));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AddVertex(a, static_cast<float>(i), 0, 0), i);
  EXPECT_EQ(AddVertex(b, 0, 0, 0), 0);  // each surface counts on its own
  EXPECT_EQ(CountVertices(a), 5);
  EXPECT_EQ(AddTriangle(a, 0, 1, 2), 0);
  EXPECT_EQ(AddTriangle(a, 2, 3, 4), 1);
  EXPECT_EQ(CountTriangles(a), 2);
  // Triangle 1 was added as (2, 3, 4), so its corner 2 is vertex 4.
  EXPECT_EQ(TriangleVertex(a, 1, 2), 4);
}

TEST_F(MeshTest, OutOfRangeIndicesAreRefused) {
  const Surface s = Quad(mesh);
  struct Case {
    int v0, v1, v2;
  };
  // The quad has vertices 0 to 3, so 4 is the first index past the end. The cases put a bad index
  // in the last, first and middle corner in turn.
  for (const Case& c : {Case{0, 1, 4}, Case{-1, 0, 1}, Case{0, 99, 1}}) {
    EXPECT_EQ(AddTriangle(s, c.v0, c.v1, c.v2), -1);
  }
  // A refused triangle adds nothing, so only the quad's own two remain.
  EXPECT_EQ(CountTriangles(s), 2);
  EXPECT_EQ(TriangleVertex(s, 2, 0), -1);
  EXPECT_EQ(TriangleVertex(s, 0, 3), -1);
  EXPECT_EQ(TriangleVertex(s, -1, 0), -1);
  VertexCoords(s, 4, 9, 9, 9);  // no such vertex: nothing happens
  EXPECT_EQ(VertexX(s, 4), 0.0f);
  // Coordinate sets are 0 and 1; reading set 2 gives zero.
  EXPECT_EQ(VertexU(s, 0, 2), 0.0f);
}

TEST_F(MeshTest, VertexAttributesAndTwoCoordinateSets) {
  const Surface s = CreateSurface(mesh);
  const int v = AddVertex(s, 1, 2, 3, 0.25f, 0.5f);
  VertexNormal(s, v, 0, 1, 0);
  VertexColor(s, v, 255, 128, 0, 0.5f);
  // The last argument picks the set. Writing set 1 must leave the pair that AddVertex stored in
  // set 0.
  VertexTexCoords(s, v, 0.75f, 0.125f, 0, 1);
  EXPECT_FLOAT_EQ(VertexZ(s, v), 3.0f);
  EXPECT_FLOAT_EQ(VertexNY(s, v), 1.0f);
  EXPECT_FLOAT_EQ(VertexGreen(s, v), 128.0f);
  EXPECT_FLOAT_EQ(VertexAlpha(s, v), 0.5f);
  EXPECT_FLOAT_EQ(VertexU(s, v, 0), 0.25f);
  EXPECT_FLOAT_EQ(VertexV(s, v, 0), 0.5f);
  EXPECT_FLOAT_EQ(VertexU(s, v, 1), 0.75f);
  EXPECT_FLOAT_EQ(VertexV(s, v, 1), 0.125f);
  // A new vertex is white and opaque.
  const int w = AddVertex(s, 0, 0, 0);
  EXPECT_FLOAT_EQ(VertexRed(s, w), 255.0f);
  EXPECT_FLOAT_EQ(VertexAlpha(s, w), 1.0f);
}

TEST_F(MeshTest, ClearSurfaceKeepsVerticesWhenAsked) {
  const Surface s = Quad(mesh);
  // The first flag is for vertices, the second for triangles. The kept vertices can be indexed
  // again, and triangle numbers restart at 0.
  ClearSurface(s, false, true);
  EXPECT_EQ(CountVertices(s), 4);
  EXPECT_EQ(CountTriangles(s), 0);
  EXPECT_EQ(AddTriangle(s, 0, 1, 2), 0);
  ClearSurface(s);
  EXPECT_EQ(CountVertices(s), 0);
  EXPECT_EQ(CountTriangles(s), 0);
  EXPECT_EQ(AddVertex(s, 0, 0, 0), 0);
}

TEST_F(MeshTest, UpdateNormalsPointTowardTheClockwiseSide) {
  const Surface s = Quad(mesh);
  UpdateNormals(mesh);
  for (int v = 0; v < 4; ++v) {
    EXPECT_NEAR(VertexNZ(s, v), -1.0f, 1e-6f);
    EXPECT_NEAR(VertexNX(s, v), 0.0f, 1e-6f);
  }
  // Vertices at one position but split by UV share the smoothed normal.
  const Surface roof = CreateSurface(mesh);
  // Two slopes meet at a ridge point stored twice, as vertices 0 and 3. Their face normals are (1,
  // 1, 0) and (-1, 1, 0) over sqrt(2), which sum to straight up. Vertex 1 lies on one slope only
  // and keeps that slope's normal.
  AddVertex(roof, 0, 1, 0);
  AddVertex(roof, 1, 0, 1);
  AddVertex(roof, 1, 0, -1);
  AddVertex(roof, 0, 1, 0, 0.5f);
  AddVertex(roof, -1, 0, -1);
  AddVertex(roof, -1, 0, 1);
  AddTriangle(roof, 0, 1, 2);
  AddTriangle(roof, 3, 4, 5);
  UpdateNormals(mesh);
  EXPECT_NEAR(VertexNY(roof, 0), 1.0f, 1e-6f);
  EXPECT_NEAR(VertexNY(roof, 3), 1.0f, 1e-6f);
  EXPECT_NEAR(VertexNX(roof, 1), 1.0f / std::sqrt(2.0f), 1e-6f);
}

TEST_F(MeshTest, FitMeshPlainAndUniform) {
  Quad(mesh);  // spans -1..1 in x and y, 0 in z
  // The box starts at the origin and is 4 x 2 x 2. The quad is 2 wide, so x doubles and -1..1
  // becomes 0..4.
  FitMesh(mesh, 0, 0, 0, 4, 2, 2);
  Surface s = GetSurface(mesh, 1);
  EXPECT_FLOAT_EQ(VertexX(s, 0), 0.0f);
  EXPECT_FLOAT_EQ(VertexX(s, 1), 4.0f);
  EXPECT_FLOAT_EQ(VertexY(s, 2), 0.0f);
  EXPECT_FLOAT_EQ(VertexY(s, 0), 2.0f);
  EXPECT_FLOAT_EQ(VertexZ(s, 0), 1.0f);  // a flat axis lands in the middle of the box
  // Uniform: the smaller factor for every axis, centred in the box.
  FitMesh(mesh, -0.5f, 0, -0.5f, 1, 8, 1, true);
  // The mesh is now 4 x 2, so the factors are 1/4 for x and 8/2 for y. The smaller, 0.25, makes it
  // 0.5 high, centred at y 4: 3.75 to 4.25.
  EXPECT_FLOAT_EQ(VertexX(s, 0), -0.5f);
  EXPECT_FLOAT_EQ(VertexX(s, 1), 0.5f);
  EXPECT_FLOAT_EQ(VertexY(s, 0), 4.25f);
  EXPECT_FLOAT_EQ(VertexY(s, 2), 3.75f);
}

TEST_F(MeshTest, MeshTransformsChangeSharedVertices) {
  const Surface s = Quad(mesh);
  const Entity copy = CopyEntity(mesh);
  // The copy shares the original's surface, so the changes show through s: vertex 1 goes from (1,
  // 1, 0) to (2, 3, 0), then to (12, 3, 0).
  ScaleMesh(copy, 2, 3, 1);
  PositionMesh(copy, 10, 0, 0);
  EXPECT_FLOAT_EQ(VertexX(s, 1), 12.0f);
  EXPECT_FLOAT_EQ(VertexY(s, 1), 3.0f);
  RotateMesh(mesh, 0, 90, 0);
  // Yaw 90 carries +X to +Z, so the 12 moves from x to z.
  EXPECT_NEAR(VertexX(s, 1), 0.0f, 1e-4f);
  EXPECT_NEAR(VertexZ(s, 1), 12.0f, 1e-4f);
}

TEST_F(MeshTest, PaintingCopiesTheBrush) {
  const Texture texture = CreateTexture(4, 4);
  const Brush brush = CreateBrush(10, 20, 30);
  BrushAlpha(brush, 0.5f);
  BrushFX(brush, 16);
  BrushTexture(brush, texture, 0, 1);
  const Surface s = CreateSurface(mesh, brush);
  // The surface must keep its texture after the brush is gone; the second call covers a handle
  // already freed.
  FreeBrush(brush);
  FreeBrush(brush);
  const Brush read = GetSurfaceBrush(s);
  EXPECT_EQ(GetBrushTexture(read, 1), texture);
  EXPECT_FALSE(GetBrushTexture(read, 0));
  EXPECT_FALSE(GetBrushTexture(read, 8));
  FreeBrush(read);
}

TEST_F(MeshTest, PrimitivesAreClosedAndFaceOutward) {
  for (const Entity m : {CreateSphere(8), CreateCone(8)}) {
    for (int i = 1; i <= CountSurfaces(m); ++i) {
      const Surface s = GetSurface(m, i);
      // Without this check an empty surface would pass, since the loop below would never run.
      ASSERT_GT(CountTriangles(s), 0);
      for (int t = 0; t < CountTriangles(s); ++t) {
        // The clockwise face normal points away from the centre.
        const int a = TriangleVertex(s, t, 0), b = TriangleVertex(s, t, 1), c = TriangleVertex(s, t, 2);
        const float ax = VertexX(s, a), ay = VertexY(s, a), az = VertexZ(s, a);
        const float ux = VertexX(s, b) - ax, uy = VertexY(s, b) - ay, uz = VertexZ(s, b) - az;
        const float vx = VertexX(s, c) - ax, vy = VertexY(s, c) - ay, vz = VertexZ(s, c) - az;
        // The cross product of the two edges from corner a, the same winding rule that gives the
        // quad above a normal toward -Z.
        const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const float cx = (ax + VertexX(s, b) + VertexX(s, c)) / 3;
        const float cy = (ay + VertexY(s, b) + VertexY(s, c)) / 3;
        const float cz = (az + VertexZ(s, b) + VertexZ(s, c)) / 3;
        // The centre is the mesh origin, so a positive dot product with the triangle's centroid
        // means the face looks outward. A triangle without area gives zero and fails too.
        EXPECT_GT(nx * cx + ny * cy + nz * cz, 0.0f) << "surface " << i << " triangle " << t;
      }
    }
  }
}

TEST_F(MeshTest, SpriteIsATwoByTwoQuadWithOneSurface) {
  const Entity sprite = CreateSprite();
  ASSERT_EQ(CountSurfaces(sprite), 1);
  const Surface s = GetSurface(sprite, 1);
  EXPECT_EQ(CountVertices(s), 4);
  // Corners run in the same order as in Quad. The half width of 1 is why ScaleSprite takes half
  // extents.
  EXPECT_FLOAT_EQ(VertexX(s, 0), -1.0f);
  EXPECT_FLOAT_EQ(VertexX(s, 1), 1.0f);
  EXPECT_FLOAT_EQ(VertexY(s, 0), 1.0f);
  EXPECT_FLOAT_EQ(VertexY(s, 2), -1.0f);
}

}  // namespace
