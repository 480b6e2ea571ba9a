// Billboard quads on the engine's CPU scene: atlas coordinates, the surface's vertex limit, the
// bookkeeping of several quads in one surface, and the corner geometry of each orientation.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "game/toolbox/billboards.h"

namespace {

using engine::Surface;

// Gives each test a fresh engine scene with one mesh and one surface, which the quads share unless
// a test swaps the surface. QuadPivot is static and outlives a test, so it is set up and cleared
// here as well.
class Quads : public testing::Test {
 protected:
  void SetUp() override {
    engine::StartNull(640, 480);
    mesh = engine::CreateMesh();
    surface = engine::CreateSurface(mesh);
    game::TQuad::QuadPivot = engine::CreatePivot();
  }
  void TearDown() override {
    // The static handle is cleared before the scene ends, so that it does not carry over into the
    // next test.
    game::TQuad::QuadPivot = {};
    engine::EndGraphics();
  }
  // The quad has no vertices of its own until Add is called, so corners may be read only after
  // that.
  game::TQuad NewQuad() {
    game::TQuad q;
    q.mesh = mesh;
    q.surf = surface;
    return q;
  }
  struct P {
    float x, y, z;
  };
  // Corner numbers 0 .. 3 count from q.v, so the check follows the quad when Add gives it other
  // vertices.
  static P Corner(const game::TQuad& q, int i) {
    return {engine::VertexX(q.surf, q.v + i), engine::VertexY(q.surf, q.v + i),
            engine::VertexZ(q.surf, q.v + i)};
  }
  static void ExpectCorner(const game::TQuad& q, int i, P expected) {
    const P p = Corner(q, i);
    EXPECT_NEAR(p.x, expected.x, 1e-4f) << "corner " << i;
    EXPECT_NEAR(p.y, expected.y, 1e-4f) << "corner " << i;
    EXPECT_NEAR(p.z, expected.z, 1e-4f) << "corner " << i;
  }

  engine::Entity mesh;
  Surface surface;
};

// The unequal arguments 2 and 3 reveal their order: Add takes the u cell first, giving u 2 .. 3
// and v 3 .. 4, while UpdateAnimation takes the v cell first, giving u 3 .. 4 and v 2 .. 3.
TEST_F(Quads, AtlasCoordinatesOfAddAndUpdateAnimation) {
  game::TQuad q = NewQuad();
  q.Add(2, 3);
  const float added[4][2] = {{3, 3}, {3, 4}, {2, 4}, {2, 3}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(engine::VertexU(surface, q.v + i), added[i][0]) << i;
    EXPECT_FLOAT_EQ(engine::VertexV(surface, q.v + i), added[i][1]) << i;
  }
  q.UpdateAnimation(2, 3);
  const float animated[4][2] = {{4, 2}, {4, 3}, {3, 3}, {3, 2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(engine::VertexU(surface, q.v + i), animated[i][0]) << i;
    EXPECT_FLOAT_EQ(engine::VertexV(surface, q.v + i), animated[i][1]) << i;
  }
  ASSERT_EQ(engine::CountTriangles(surface), 2);
  EXPECT_EQ(engine::TriangleVertex(surface, 1, 1), 2);
  EXPECT_EQ(engine::TriangleVertex(surface, 1, 2), 3);
}

TEST_F(Quads, EachQuadKeepsPointingAtItsOwnVertices) {
  game::TQuad first = NewQuad();
  game::TQuad second = NewQuad();
  first.Add(0, 0);
  second.Add(0, 0);
  EXPECT_EQ(first.v, 0);
  EXPECT_EQ(second.v, 4);
  first.Add(5, 5);  // a second Add: the quad now owns vertices 8..11
  EXPECT_EQ(first.v, 8);
  first.UpdateAnimation(7, 7);
  // Add(0, 0) left these coordinates between 0 and 1, while cell (7, 7) writes 7 and 8, so a write
  // to the wrong quad would show.
  for (int i = 4; i < 8; ++i) {
    EXPECT_LE(engine::VertexU(surface, i), 1.0f) << "the other quad's vertex " << i << " was changed";
  }
  EXPECT_FLOAT_EQ(engine::VertexU(surface, 8), 8.0f);
  // Three Add calls of four vertices each: the second Add on the first quad appends and leaves its
  // old vertices 0 .. 3 in the surface.
  EXPECT_EQ(engine::CountVertices(surface), 12);
}

TEST_F(Quads, VertexLimitOfTheSurfaceStartsANewOne) {
  struct Case {
    int filled;
    bool newSurface;
  };
  // The cases sit on both sides of the limit: 32764 + 4 = 32768 vertices still fit, 32765 + 4 =
  // 32769 do not. An empty surface is used as it is.
  const Case cases[] = {{32764, false}, {32765, true}, {0, false}};
  const engine::Texture atlas = engine::CreateTexture(4, 4);
  for (const Case& c : cases) {
    const Surface s = engine::CreateSurface(mesh);
    const engine::Brush look = engine::CreateBrush(10, 20, 30);
    engine::BrushTexture(look, atlas);
    engine::PaintSurface(s, look);
    engine::FreeBrush(look);
    for (int i = 0; i < c.filled; ++i) engine::AddVertex(s, 0, 0, 0);
    // Counted anew per case, because the surfaces of the earlier cases stay in the mesh.
    const int surfacesBefore = engine::CountSurfaces(mesh);
    game::TQuad q = NewQuad();
    q.surf = s;
    q.v = 0;  // a fresh quad: the surface's own count decides, not the quad's v
    q.Add(1, 1);
    SCOPED_TRACE(c.filled);
    if (c.newSurface) {
      EXPECT_EQ(engine::CountSurfaces(mesh), surfacesBefore + 1);
      EXPECT_NE(q.surf, s);
      EXPECT_EQ(q.v, 0);
      // The full surface must keep its count: a quad may not be split between two surfaces.
      EXPECT_EQ(engine::CountVertices(s), c.filled);
      // The new surface keeps the old one's look.
      const engine::Brush kept = engine::GetSurfaceBrush(q.surf);
      EXPECT_EQ(engine::GetBrushTexture(kept), atlas);
      engine::FreeBrush(kept);
    } else {
      EXPECT_EQ(engine::CountSurfaces(mesh), surfacesBefore);
      EXPECT_EQ(q.surf, s);
      EXPECT_EQ(q.v, c.filled);
      EXPECT_EQ(engine::CountVertices(s), c.filled + 4);
    }
  }
}

TEST_F(Quads, AddWithoutASurfaceMakesOne) {
  game::TQuad q = NewQuad();
  // With no surface to append to, Add has to make one in the quad's mesh.
  q.surf = {};
  q.Add(0, 0);
  EXPECT_TRUE(static_cast<bool>(q.surf));
  EXPECT_EQ(engine::CountVertices(q.surf), 4);
}

TEST_F(Quads, UpdateFacesTheEntityAndHideThenUpdateBringsItBack) {
  game::TQuad q = NewQuad();
  q.Add(0, 0);
  q.x = 1, q.y = 2, q.z = 3;
  q.scalex = 2, q.scaley = 0.5f;
  q.RGB = {10, 20, 30, 255};
  q.Alpha = 0.5f;
  const engine::Entity camera = engine::CreateCamera();
  q.Update(camera);
  // The unturned camera leaves the quad in the XY plane: x = 1 -+ 2, y = 2 -+ 0.5, and z stays 3.
  ExpectCorner(q, 0, {-1, 1.5f, 3});
  ExpectCorner(q, 1, {-1, 2.5f, 3});
  ExpectCorner(q, 2, {3, 2.5f, 3});
  ExpectCorner(q, 3, {3, 1.5f, 3});
  EXPECT_FLOAT_EQ(engine::VertexBlue(surface, 2), 30.0f);
  EXPECT_FLOAT_EQ(engine::VertexAlpha(surface, 2), 0.5f);
  q.Hide();
  EXPECT_FLOAT_EQ(q.distance, 4294967296.0f);
  // Hiding moves the corner to 2^32. Neighbouring floats are 512 apart there, so the tolerance
  // amounts to an exact match.
  ExpectCorner(q, 1, {4294967296.0f, 4294967296.0f, 4294967296.0f});
  // A camera turned 90 degrees left (facing -X): its X axis points along world +Z.
  engine::RotateEntity(camera, 0, 90, 0);
  q.Update(camera);
  // The width now runs along Z: z = 3 -+ 2 gives 1 and 5, while x stays at the centre's 1. It also
  // shows that Update rebuilds the corners that Hide moved away.
  ExpectCorner(q, 0, {1, 1.5f, 1});
  ExpectCorner(q, 2, {1, 2.5f, 5});
}

TEST_F(Quads, UpdateScaleUsesTheQuadsOwnTurnAndLeavesColours) {
  game::TQuad q = NewQuad();
  q.Add(0, 0);
  q.UpdateVertexColors(1, 2, 3, 1);
  q.z = 10;
  q.roll = 90;  // the X axis tilts onto Y
  q.UpdateScale();
  const P a = Corner(q, 3), b = Corner(q, 0);  // corner 3 - corner 0 = 2A
  EXPECT_NEAR(a.x - b.x, 0.0f, 1e-4f);
  // The length is 2 for a half width of 1. The absolute value leaves open which way the roll tilts
  // the axis.
  EXPECT_NEAR(std::fabs(a.y - b.y), 2.0f, 1e-4f);
  // The colour set before UpdateScale must survive it, since only the corner positions are to
  // change.
  EXPECT_FLOAT_EQ(engine::VertexRed(surface, 0), 1.0f);
}

TEST_F(Quads, AlignToTargetTurnsSquareToTheDirectionAndFlipsBelowTheOrigin) {
  game::TQuad q = NewQuad();
  q.Add(0, 0);
  for (float py : {5.0f, -5.0f}) {
    SCOPED_TRACE(py);
    // The second pass reuses the quad, so each call must place the corners afresh from the target
    // and not from the last result.
    ASSERT_TRUE(q.AlignToTarget(3, py, 10, 0, 1));
    const float p[3] = {3, py, 10};
    float centre[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      const P c = Corner(q, i);
      // Every corner lies in the plane through the target square to its direction.
      EXPECT_NEAR((c.x - p[0]) * p[0] + (c.y - p[1]) * p[1] + (c.z - p[2]) * p[2], 0.0f, 1e-3f);
      centre[0] += c.x / 4, centre[1] += c.y / 4, centre[2] += c.z / 4;
    }
    EXPECT_NEAR(centre[1], py, 1e-4f);
    // Corner 1 - corner 0 = 2B with B = -scaley along the pivot's Y: above and below the origin
    // alike it points downward, which needs the extra half turn of roll below.
    EXPECT_LT(Corner(q, 1).y - Corner(q, 0).y, 0.0f);
  }
  // Modes 1, 2 and 3 succeed in these tests; an unknown mode is reported by returning false.
  EXPECT_FALSE(q.AlignToTarget(3, 5, 10, 0, 4));
}

TEST_F(Quads, AlignToTargetModesSpanOtherAxes) {
  game::TQuad q = NewQuad();
  q.Add(0, 0);
  // Unequal scales make an exchange of the two axes visible in the corners.
  q.scalex = 1, q.scaley = 2;
  ASSERT_TRUE(q.AlignToTarget(0, 0, 10, 0, 2));  // straight ahead: the pivot is not turned
  ExpectCorner(q, 0, {0, 1, 12});                // centre - A - B with A = (0,-1,0), B = (0,0,-2)
  ASSERT_TRUE(q.AlignToTarget(0, 0, 10, 0, 3));
  ExpectCorner(q, 0, {2, 0, 11});                 // A = (0,0,-1), B = (-2,0,0)
  ASSERT_TRUE(q.AlignToTarget(0, 0, 10, 90, 1));  // extra roll turns the square in its plane
  // The roll has exchanged the sides: corner 0 lies 2 off in X, from scaley, and 1 off in Y, from
  // scalex.
  ExpectCorner(q, 0, {-2, 1, 10});
}

TEST_F(Quads, ColourOperations) {
  game::TQuad q = NewQuad();
  q.Add(0, 0);
  q.RGB = {10, 20, 30, 255};
  q.Alpha = 0.5f;
  q.Alpha1 = 1, q.Alpha2 = 0.5f, q.Alpha3 = 0.25f, q.Alpha4 = 0;
  q.UpdateAlpha(0.8f);
  // The argument is multiplied by the corner's own factor: 0.8 * 0.5 = 0.4 and 0.8 * 0.25 = 0.2.
  // Alpha 0.5 does not enter, or corner 0 would be 0.4.
  const float expected[4] = {0.8f, 0.4f, 0.2f, 0.0f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(engine::VertexAlpha(surface, i), expected[i]) << i;
  EXPECT_FLOAT_EQ(engine::VertexGreen(surface, 3), 20.0f);
  q.UpdateAllAlpha(0.3f);
  // Corner 3 has the factor 0, so a value of 0.3 shows that UpdateAllAlpha skips the corner
  // factors.
  EXPECT_FLOAT_EQ(engine::VertexAlpha(surface, 3), 0.3f);
  q.UpdateVertexColors(1, 2, 3, 0.5f);
  EXPECT_FLOAT_EQ(engine::VertexRed(surface, 0), 1.0f);
  // The passed 0.5 times the quad's Alpha 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(engine::VertexAlpha(surface, 0), 0.25f);
}

TEST_F(Quads, DistanceToAnEntitysWorldPosition) {
  game::TQuad q = NewQuad();
  q.x = 1, q.y = 2, q.z = 3;
  const engine::Entity parent = engine::CreatePivot();
  engine::PositionEntity(parent, 1, 2, 0);
  const engine::Entity child = engine::CreatePivot(parent);
  // The child stands at (4, 6, 3) in the world, so the offset from the quad is (3, 4, 0) and the
  // distance 5. Its local position (3, 4, 3) would give about 2.83.
  engine::PositionEntity(child, 3, 4, 3);
  q.UpdateDistance(child);
  EXPECT_FLOAT_EQ(q.distance, 5.0f);
}

}  // namespace
