// Mesh normals, UV welding and the debug drawers, on the engine's CPU scene with the recording
// 2D backend.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/toolbox/meshnormals.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/draw2d/recording.h"

namespace {

using engine::Entity;
using engine::Surface;

// Gives each test a fresh 640 by 480 null engine, a recorder for 2D calls and a mesh with one
// empty surface. The pixel positions expected below depend on that screen size.
class MeshNormals : public testing::Test {
 protected:
  void SetUp() override {
    engine::StartNull(640, 480);
    recorder = std::make_shared<rt::RecordingBackend>(640, 480);
    rt::SetDrawBackend(recorder);
    mesh = engine::CreateMesh();
    surface = engine::CreateSurface(mesh);
  }
  void TearDown() override {
    // The recorder is detached before the graphics end, the reverse of the order in SetUp.
    rt::SetDrawBackend(nullptr);
    engine::EndGraphics();
  }
  // Adds a triangle of three new vertices: x, y, z, u, v per corner.
  void AddCornerTriangle(Surface s, const std::array<std::array<float, 5>, 3>& corners) {
    // Keeps the indices AddVertex returns, so the triangle is right even when the surface already
    // holds vertices. Corners are never shared here, which leaves the duplicates that the weld
    // tests need.
    int v[3];
    for (int c = 0; c < 3; ++c) {
      v[c] = engine::AddVertex(s, corners[c][0], corners[c][1], corners[c][2], corners[c][3], corners[c][4]);
    }
    engine::AddTriangle(s, v[0], v[1], v[2]);
  }
  void ExpectNormal(Surface s, int v, float x, float y, float z) {
    EXPECT_NEAR(engine::VertexNX(s, v), x, 1e-5f) << "vertex " << v;
    EXPECT_NEAR(engine::VertexNY(s, v), y, 1e-5f) << "vertex " << v;
    EXPECT_NEAR(engine::VertexNZ(s, v), z, 1e-5f) << "vertex " << v;
  }

  std::shared_ptr<rt::RecordingBackend> recorder;
  Entity mesh;
  Surface surface;
};

TEST_F(MeshNormals, WeldMergesCornersOnTextureCoordinates) {
  struct Case {
    std::string name;
    std::vector<std::array<std::array<float, 5>, 3>> triangles;
    int vertices;
  };
  // NaN compares unequal even to itself, so two corners with the same NaN coordinate must stay
  // separate.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<std::array<std::array<float, 5>, 3>> cube;
  // Six faces of a cube, each two triangles over the texture corners (0,0) (1,0) (0,1) (1,1).
  for (int face = 0; face < 6; ++face) {
    // The face number only moves the x position. All six faces repeat the same four texture
    // corners, so 12 * 3 = 36 vertices weld down to 4 although their positions differ.
    const float f = static_cast<float>(face);
    cube.push_back({{{f, 0, 0, 0, 0}, {f, 1, 0, 1, 0}, {f, 1, 1, 1, 1}}});
    cube.push_back({{{f, 0, 0, 0, 0}, {f, 1, 1, 1, 1}, {f, 0, 1, 0, 1}}});
  }
  const Case cases[] = {
      {"two triangles sharing an edge",
       {{{{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}}},
        {{{0, 0, 0, 0, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}}}},
       4},
      {"one-surface cube collapses to one quad", cube, 4},
      {"minus zero equals zero", {{{{0, 0, 0, 0, 0}, {1, 0, 0, -0.0f, 0}, {1, 1, 0, 1, 1}}}}, 2},
      {"coordinates that are no number match nothing",
       {{{{0, 0, 0, nan, 0}, {1, 0, 0, nan, 0}, {1, 1, 0, 1, 1}}}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new mesh for each case keeps the counts free of vertices from earlier cases.
    const Entity m = engine::CreateMesh();
    const Surface s = engine::CreateSurface(m);
    for (const auto& t : c.triangles) AddCornerTriangle(s, t);
    game::WeldByUV(m);
    EXPECT_EQ(engine::CountVertices(s), c.vertices);
    // Welding redirects triangle corners but removes no triangle, even in the minus zero case,
    // where two corners of one triangle end up on the same vertex.
    EXPECT_EQ(engine::CountTriangles(s), static_cast<int>(c.triangles.size()));
  }
}

TEST_F(MeshNormals, WeldKeepsTheFirstPositionAndUpdatesNormals) {
  AddCornerTriangle(surface, {{{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}}});
  AddCornerTriangle(surface, {{{5, 5, 5, 0, 0}, {0, 0, 1, 0, 1}, {1, 0, 0, 1, 0}}});
  const Surface second = engine::CreateSurface(mesh);
  AddCornerTriangle(second, {{{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}}});
  game::WeldByUV(mesh);
  ASSERT_EQ(engine::CountVertices(surface), 3);
  EXPECT_FLOAT_EQ(engine::VertexX(surface, 0), 0.0f);  // (5,5,5) shared (0,0) and lost its place
  // The second triangle lists its texture corners as (0,0), (0,1), (1,0), which the first triangle
  // stored as vertices 0, 2 and 1.
  EXPECT_EQ(engine::TriangleVertex(surface, 1, 0), 0);
  EXPECT_EQ(engine::TriangleVertex(surface, 1, 1), 2);
  EXPECT_EQ(engine::CountVertices(second), 3);  // surfaces are welded each on its own
  // No normal was set by hand, so this one comes from the weld. The triangle lies in the XZ plane,
  // and the sign along Y is left open.
  EXPECT_NEAR(std::fabs(engine::VertexNY(second, 0)), 1.0f, 1e-5f);
}

TEST_F(MeshNormals, FindVertexByUV) {
  EXPECT_EQ(game::FindVertexByUV(surface, 0, 0), -1);
  engine::AddVertex(surface, 0, 0, 0, 0.5f, 0.25f);
  engine::AddVertex(surface, 0, 0, 0, 0.25f, 0.5f);
  engine::AddVertex(surface, 1, 0, 0, 0.25f, 0.5f);
  // Vertices 1 and 2 have the same coordinates, and the lowest index wins. Vertex 0 has them
  // swapped, which would expose a mix-up of u and v.
  EXPECT_EQ(game::FindVertexByUV(surface, 0.25f, 0.5f), 1);
  EXPECT_EQ(game::FindVertexByUV(surface, 0.5f, 0.25f), 0);
  EXPECT_EQ(game::FindVertexByUV(surface, 0.5f, 0.5f), -1);
}

TEST_F(MeshNormals, TriangleCentreAndUnitNormal) {
  AddCornerTriangle(surface, {{{0, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {0, 3, 0, 0, 0}}});
  AddCornerTriangle(surface, {{{1, 1, 1, 0, 0}, {2, 2, 2, 0, 0}, {3, 3, 3, 0, 0}}});  // degenerate
  // The first three values are the centre, (0 + 3 + 0) / 3 = 1 in x and y, and the last three are
  // the unit normal.
  const std::array<float, 6> a = game::TriangleCentreNormal(surface, 0);
  const std::array<float, 6> expected{1, 1, 0, 0, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(a[i], expected[i]) << i;
  const std::array<float, 6> b = game::TriangleCentreNormal(surface, 1);
  // The three points lie on one line, so they span no area and have no direction for a normal. The
  // centre is still computed, and only the normal falls back.
  EXPECT_FLOAT_EQ(b[0], 2.0f);
  EXPECT_EQ((std::array<float, 3>{b[3], b[4], b[5]}), game::kFallbackNormal);
}

TEST_F(MeshNormals, NormalizeBothFormsWithFallback) {
  // Both functions must give the same results: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8),
  // and a zero normal becomes (0, 1, 0) instead of being divided by zero. The second surface shows
  // that the whole mesh is processed.
  for (auto normalize : {game::NormalizeMeshNormals, game::NormalizeMeshNormals2}) {
    const Entity m = engine::CreateMesh();
    const Surface s = engine::CreateSurface(m);
    engine::AddVertex(s, 0, 0, 0);
    engine::VertexNormal(s, 0, 0, 3, 4);
    engine::AddVertex(s, 0, 0, 0);
    engine::VertexNormal(s, 1, 0, 0, 0);
    const Surface other = engine::CreateSurface(m);
    engine::AddVertex(other, 0, 0, 0);
    engine::VertexNormal(other, 0, -2, 0, 0);
    normalize(m);
    ExpectNormal(s, 0, 0, 0.6f, 0.8f);
    ExpectNormal(s, 1, 0, 1, 0);
    ExpectNormal(other, 0, -1, 0, 0);
  }
}

TEST_F(MeshNormals, SmoothSumsAreaWeightedFaceNormals) {
  engine::AddVertex(surface, 0, 0, 0);
  engine::AddVertex(surface, 0, 0, 1);
  engine::AddVertex(surface, 2, 0, 0);
  engine::AddVertex(surface, 0, 1, 0);
  engine::AddVertex(surface, 7, 7, 7);    // in no triangle
  engine::AddTriangle(surface, 0, 1, 2);  // face normal (0, 2, 0)
  engine::AddTriangle(surface, 0, 3, 1);  // face normal (1, 0, 0)
  game::SmoothMeshNormals(mesh);
  // Vertices 0 and 1 belong to both triangles, so their sum is (1, 2, 0) with length sqrt(5). Had
  // the face normals been made unit length first, x and y would come out equal.
  const float a = 1.0f / std::sqrt(5.0f);
  ExpectNormal(surface, 0, a, 2 * a, 0);
  ExpectNormal(surface, 1, a, 2 * a, 0);
  ExpectNormal(surface, 2, 0, 1, 0);
  ExpectNormal(surface, 3, 1, 0, 0);
  ExpectNormal(surface, 4, 0, 1, 0);
  // The normal is also written as a colour, with -1 to 1 mapped onto 0 to 255: 1 gives 255 and 0
  // gives 127.5. Alpha uses a scale where 1 is the full value.
  EXPECT_FLOAT_EQ(engine::VertexRed(surface, 3), 255.0f);
  EXPECT_FLOAT_EQ(engine::VertexGreen(surface, 3), 127.5f);
  EXPECT_FLOAT_EQ(engine::VertexGreen(surface, 4), 255.0f);
  EXPECT_FLOAT_EQ(engine::VertexAlpha(surface, 4), 1.0f);
}

TEST_F(MeshNormals, SmoothHandlesSurfacesBeyond32768Vertices) {
  // Enough vertices to push the indices past 32767, the limit of a signed 16-bit number. The
  // triangles use only the highest indices, so a narrowed index would leave the wrong vertices
  // smoothed.
  const int count = 40000;
  for (int v = 0; v < count; ++v) engine::AddVertex(surface, static_cast<float>(v), 0, 0);
  engine::AddVertex(surface, 0, 1, 0);
  engine::AddVertex(surface, 0, 0, 1);
  // One vertex in 40 triangles, more than a fixed table of 32 slots would hold.
  for (int t = 0; t < 40; ++t) engine::AddTriangle(surface, count - 1, count, count + 1);
  game::SmoothMeshNormals(mesh);
  // (P0 - P1) x (P1 - P2) with P0 = (39999,0,0), P1 = (0,1,0), P2 = (0,0,1): along (1, 39999, 39999).
  const float n = std::sqrt(1.0f + 2.0f * 39999.0f * 39999.0f);
  // The 40 triangles are identical, so their sum points the same way as one of them and
  // normalizing gives the same result.
  ExpectNormal(surface, count - 1, 1 / n, 39999 / n, 39999 / n);
  // Vertex 5 is in no triangle and gets the upward fallback.
  ExpectNormal(surface, 5, 0, 1, 0);
}

TEST_F(MeshNormals, UVLayoutLinesAndDots) {
  AddCornerTriangle(surface, {{{0, 0, 0, 0, 0}, {0, 0, 0, 0.5f, 0}, {0, 0, 0, 0, 0.25f}}});
  game::DrawUVLayout(surface, 5, 1);
  const std::vector<rt::DrawCall> lines = recorder->CallsOf(rt::DrawCall::Kind::Line);
  // Coordinates scale by the screen size: u 0.5 * 640 = 320 and v 0.25 * 480 = 120. The lines run
  // from corner 0 to 1, 1 to 2 and 2 back to 0, so the third starts at y 120.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FLOAT_EQ(lines[0].x2, 320.0f);
  EXPECT_FLOAT_EQ(lines[1].y2, 120.0f);
  EXPECT_FLOAT_EQ(lines[2].y, 120.0f);
  EXPECT_EQ(lines[0].state.green, 255);
  EXPECT_EQ(lines[0].state.red, 0);
  const std::vector<rt::DrawCall> dots = recorder->CallsOf(rt::DrawCall::Kind::Oval);
  ASSERT_EQ(dots.size(), 3u);
  EXPECT_FLOAT_EQ(dots[1].x, 318.0f);  // 320 - 5 / 2 in whole pixels
  EXPECT_FLOAT_EQ(dots[1].y, -2.0f);
  EXPECT_FLOAT_EQ(dots[1].width, 5.0f);
  EXPECT_EQ(dots[1].state.red, 255);
  // Without this, the ovals of the first drawing would still be in the list checked below.
  recorder->ClearCalls();
  game::DrawUVLayout(surface, 5, 0);
  EXPECT_TRUE(recorder->CallsOf(rt::DrawCall::Kind::Oval).empty());
}

TEST_F(MeshNormals, VertexNormalsDrawnOnlyWhenBothEndsAreOnScreen) {
  const Entity camera = engine::CreateCamera();
  // At depth 10 the screen spans x from -10 to 10. The second vertex at 9.5 lands on pixel 624,
  // but its normal ends at 10.5, which is pixel 656 and past the right edge. Only the first of the
  // three vertices can therefore be drawn.
  engine::AddVertex(surface, 0, 0, 10);  // projects to (320, 240)
  engine::VertexNormal(surface, 0, 1, 0, 0);
  engine::AddVertex(surface, 9.5f, 0, 10);  // on screen, but its normal's end is not
  engine::VertexNormal(surface, 1, 1, 0, 0);
  engine::AddVertex(surface, 0, 0, -5);  // behind the camera
  engine::VertexNormal(surface, 2, 1, 0, 0);
  struct Case {
    int lines, dots;
    int expectedLines, expectedOvals, ovalRed;
  };
  // The line needs the lines flag, while the oval appears when either flag is set. With both off
  // nothing is drawn.
  const Case cases[] = {{1, 0, 1, 1, 255}, {1, 1, 1, 1, 255}, {0, 1, 0, 1, 255}, {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + "/" + std::to_string(c.dots));
    recorder->ClearCalls();
    game::DrawVertexNormals(camera, surface, mesh, 256, 4, c.lines, c.dots);
    const std::vector<rt::DrawCall> lines = recorder->CallsOf(rt::DrawCall::Kind::Line);
    const std::vector<rt::DrawCall> ovals = recorder->CallsOf(rt::DrawCall::Kind::Oval);
    // These size checks stop the test before the lists are indexed below.
    ASSERT_EQ(static_cast<int>(lines.size()), c.expectedLines);
    ASSERT_EQ(static_cast<int>(ovals.size()), c.expectedOvals);
    if (!lines.empty()) {
      EXPECT_FLOAT_EQ(lines[0].x, 320.0f);
      EXPECT_FLOAT_EQ(lines[0].x2, 352.0f);  // one unit at depth 10: 640 / 2 / 10 pixels
      EXPECT_EQ(lines[0].state.red, 255);
      EXPECT_EQ(lines[0].state.green, 127);
    }
    if (!ovals.empty()) {
      EXPECT_FLOAT_EQ(ovals[0].x, 318.0f);
      EXPECT_EQ(ovals[0].state.red, c.ovalRed);
    }
  }
  // With lines and no dots the oval takes the line's colour; dots make it red.
  recorder->ClearCalls();
  game::DrawVertexNormals(camera, surface, mesh, 256, 4, 1, 0);
  // Red is 255 for both the line colour and the dot colour, so the table above cannot tell them
  // apart. Green can: 127 for the line colour and 0 for the dots.
  EXPECT_EQ(recorder->CallsOf(rt::DrawCall::Kind::Oval)[0].state.green, 127);
  recorder->ClearCalls();
  game::DrawVertexNormals(camera, surface, mesh, 256, 4, 1, 1);
  EXPECT_EQ(recorder->CallsOf(rt::DrawCall::Kind::Oval)[0].state.green, 0);
}

TEST_F(MeshNormals, FaceNormalsFromTheTriangleCentre) {
  const Entity camera = engine::CreateCamera();
  AddCornerTriangle(surface, {{{0, -1, 10, 0, 0}, {0, 1, 10, 0, 0}, {0, 0, 11, 0, 0}}});  // normal +X
  // The centre of this triangle projects to x 629, still on screen, but one unit further along +X
  // is x 660. The whole normal is then left out, its oval included.
  AddCornerTriangle(surface,
                    {{{10, -1, 10, 0, 0}, {10, 1, 10, 0, 0}, {10, 0, 11, 0, 0}}});  // end leaves the screen
  game::DrawFaceNormals(camera, surface, mesh, 256, 4);
  const std::vector<rt::DrawCall> lines = recorder->CallsOf(rt::DrawCall::Kind::Line);
  const std::vector<rt::DrawCall> ovals = recorder->CallsOf(rt::DrawCall::Kind::Oval);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(ovals.size(), 1u);
  EXPECT_FLOAT_EQ(ovals[0].x, 318.0f);
  EXPECT_FLOAT_EQ(lines[0].x, 320.0f);
  EXPECT_FLOAT_EQ(lines[0].x2, 350.0f);  // 320 + 320 / (31 / 3), whole pixels
  EXPECT_EQ(lines[0].state.red, 255);
  EXPECT_EQ(lines[0].state.blue, 127);
  // The drawing follows the entity: moved 100 units away, the normal is too short to leave the
  // centre pixel, but both ends are on screen.
  engine::PositionEntity(mesh, 0, 0, 100);
  recorder->ClearCalls();
  game::DrawFaceNormals(camera, surface, mesh, 256, 4);
  // At the new depth of 110 1/3 the second normal runs from about x 349 to 351, so both triangles
  // are now drawn.
  ASSERT_EQ(recorder->CallsOf(rt::DrawCall::Kind::Line).size(), 2u);
  // 320 + 320 / (331 / 3) is 322.9, cut to whole pixels.
  EXPECT_FLOAT_EQ(recorder->CallsOf(rt::DrawCall::Kind::Line)[0].x2, 322.0f);
}

}  // namespace
