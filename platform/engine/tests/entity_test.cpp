// Entities without a display: conventions, transforms, TForm, the tree, handles, projection.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"

namespace {

using namespace engine;

constexpr float kTol = 1e-4f;

class EntityTest : public testing::Test {
 protected:
  void SetUp() override { StartNull(640, 480); }
  void TearDown() override { EndGraphics(); }

  static void ExpectTFormed(float x, float y, float z, const char* what) {
    EXPECT_NEAR(TFormedX(), x, kTol) << what;
    EXPECT_NEAR(TFormedY(), y, kTol) << what;
    EXPECT_NEAR(TFormedZ(), z, kTol) << what;
  }
};

// The forward (+Z) axis of an entity rotated by single angles: Y up, left-handed, positive yaw
// turns left, positive pitch looks down.
TEST_F(EntityTest, RotationConventions) {
  struct Case {
    float pitch, yaw, roll;
    float fx, fy, fz;  // the entity's +Z in world space
    float ux, uy, uz;  // the entity's +Y in world space
  };
  const Case table[] = {
      {0, 0, 0, 0, 0, 1, 0, 1, 0},     {0, 90, 0, -1, 0, 0, 0, 1, 0},  // yaw 90 faces -X (turned left)
      {0, -90, 0, 1, 0, 0, 0, 1, 0},                                   // the game's East
      {0, 180, 0, 0, 0, -1, 0, 1, 0},  {90, 0, 0, 0, -1, 0, 0, 0, 1},  // pitch 90 looks down
      {0, 0, 90, 0, 0, 1, -1, 0, 0},                                   // roll 90 tilts the top to the left
      {90, 90, 0, 0, -1, 0, -1, 0, 0},                                 // yaw applied after pitch
  };
  for (const Case& c : table) {
    const Entity e = CreatePivot();
    RotateEntity(e, c.pitch, c.yaw, c.roll);
    TFormVector(0, 0, 1, e, {});
    ExpectTFormed(c.fx, c.fy, c.fz, "forward");
    TFormVector(0, 1, 0, e, {});
    ExpectTFormed(c.ux, c.uy, c.uz, "up");
    FreeEntity(e);
  }
}

TEST_F(EntityTest, AnglesReadBackAsSet) {
  const float table[][3] = {{10, 20, 30}, {-45, 120, -60}, {89, -170, 5}, {0, 0, 0}, {-30, 0, 170}};
  for (const auto& a : table) {
    const Entity e = CreatePivot();
    RotateEntity(e, a[0], a[1], a[2]);
    EXPECT_NEAR(EntityPitch(e), a[0], 1e-3f);
    EXPECT_NEAR(EntityYaw(e), a[1], 1e-3f);
    EXPECT_NEAR(EntityRoll(e), a[2], 1e-3f);
  }
}

TEST_F(EntityTest, TFormPointThroughParentsScaleAndRotation) {
  const Entity parent = CreatePivot();
  PositionEntity(parent, 10, 0, 0);
  RotateEntity(parent, 0, 90, 0);
  const Entity child = CreatePivot(parent);
  PositionEntity(child, 0, 0, 5);
  ScaleEntity(child, 2, 2, 2);
  struct Case {
    float x, y, z;
    Entity src, dest;
    float ex, ey, ez;
  };
  const Case table[] = {
      // The child sits 5 along the parent's +Z, which points to world -X.
      {0, 0, 0, child, {}, 5, 0, 0}, {1, 0, 0, child, {}, 5, 0, 2},  // child +X (scaled 2) is world +Z
      {0, 1, 0, child, {}, 5, 2, 0}, {5, 0, 0, {}, child, 0, 0, 0},  // and back
      {5, 0, 2, {}, child, 1, 0, 0}, {0, 0, 0, child, parent, 0, 0, 5}, {0, 0, 0, parent, child, 0, 0, -2.5f},
      {3, 4, 5, {}, {}, 3, 4, 5},
  };
  for (const Case& c : table) {
    TFormPoint(c.x, c.y, c.z, c.src, c.dest);
    ExpectTFormed(c.ex, c.ey, c.ez, "point");
  }
}

TEST_F(EntityTest, TFormVectorIgnoresTranslationAndNormalIsUnitInverseTranspose) {
  const Entity e = CreatePivot();
  PositionEntity(e, 100, 100, 100);
  ScaleEntity(e, 2, 1, 1);
  TFormVector(1, 0, 0, e, {});
  ExpectTFormed(2, 0, 0, "vector");
  // A 45-degree normal under a stretch along X tilts toward Y.
  TFormNormal(1, 1, 0, e, {});
  const float n = std::sqrt(0.25f + 1.0f);
  ExpectTFormed(0.5f / n, 1.0f / n, 0, "normal");
}

TEST_F(EntityTest, GlobalAndLocalPositionRotationScale) {
  const Entity parent = CreatePivot();
  PositionEntity(parent, 0, 10, 0);
  RotateEntity(parent, 0, 90, 0);
  ScaleEntity(parent, 2, 2, 2);
  const Entity child = CreatePivot(parent);
  PositionEntity(child, 0, 0, 0, true);
  EXPECT_NEAR(EntityY(child), -5.0f, kTol);  // 10 below the parent, in its half-size units
  PositionEntity(child, 4, 10, 0, true);
  EXPECT_NEAR(EntityX(child, true), 4.0f, kTol);
  EXPECT_NEAR(EntityZ(child), -2.0f, kTol);  // world +X is the parent's -Z
  RotateEntity(child, 0, 0, 0, true);
  EXPECT_NEAR(EntityYaw(child), -90.0f, 1e-3f);
  EXPECT_NEAR(EntityYaw(child, true), 0.0f, 1e-3f);
  ScaleEntity(child, 1, 1, 1, true);
  EXPECT_NEAR(EntityScaleX(child), 0.5f, kTol);
  EXPECT_NEAR(EntityScaleX(child, true), 1.0f, kTol);
}

// A parent flattened to zero thickness (the HUD's crystal disc) still places its children.
TEST_F(EntityTest, FlatParentGivesFiniteResults) {
  const Entity disc = CreatePivot();
  PositionEntity(disc, 0, 1, 0);
  ScaleEntity(disc, 0.3f, 0.33f, 0);
  const Entity child = CreatePivot(disc);
  PositionEntity(child, 3, 1, 5, true);
  EXPECT_NEAR(EntityX(child), 10.0f, 1e-3f);
  EXPECT_NEAR(EntityY(child), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(EntityZ(child), 0.0f);  // the collapsed axis
  EXPECT_NEAR(EntityX(child, true), 3.0f, 1e-3f);
  TFormPoint(1, 2, 3, {}, disc);
  EXPECT_TRUE(std::isfinite(TFormedX()) && std::isfinite(TFormedY()) && std::isfinite(TFormedZ()));
  const Entity other = CreatePivot();
  EntityParent(other, disc, true);
  EXPECT_TRUE(std::isfinite(EntityX(other)) && std::isfinite(EntityYaw(other)));
}

TEST_F(EntityTest, ParentingKeepsWorldPlaceOnlyWithGlobal) {
  const Entity parent = CreatePivot();
  PositionEntity(parent, 10, 0, 0);
  RotateEntity(parent, 0, 45, 0);
  const Entity a = CreatePivot();
  PositionEntity(a, 1, 2, 3);
  EntityParent(a, parent, true);
  EXPECT_NEAR(EntityX(a, true), 1.0f, kTol);
  EXPECT_NEAR(EntityZ(a, true), 3.0f, kTol);
  EXPECT_NEAR(EntityYaw(a, true), 0.0f, 1e-3f);
  const Entity b = CreatePivot();
  PositionEntity(b, 1, 2, 3);
  EntityParent(b, parent, false);
  EXPECT_NEAR(EntityX(b), 1.0f, kTol);
  EXPECT_NEAR(EntityYaw(b, true), 45.0f, 1e-3f);
  // Back to the world keeping the world place.
  EntityParent(b, {}, true);
  EXPECT_FALSE(GetParent(b));
  EXPECT_NEAR(EntityYaw(b), 45.0f, 1e-3f);
  // A loop is refused.
  EntityParent(parent, a, true);
  EXPECT_FALSE(GetParent(parent));
}

TEST_F(EntityTest, TurnMoveAndPoint) {
  const Entity e = CreatePivot();
  TurnEntity(e, 0, 30, 0);
  TurnEntity(e, 0, 30, 0);
  EXPECT_NEAR(EntityYaw(e), 60.0f, 1e-3f);
  RotateEntity(e, 0, 90, 0);
  MoveEntity(e, 0, 0, 2);  // along its own +Z, which is world -X
  EXPECT_NEAR(EntityX(e), -2.0f, kTol);
  EXPECT_NEAR(EntityZ(e), 0.0f, kTol);
  // A global turn is about the world axes.
  const Entity g = CreatePivot();
  RotateEntity(g, 0, 90, 0);
  TurnEntity(g, 30, 0, 0, true);  // about world X, with the entity facing -X: a roll for it
  TFormVector(0, 0, 1, g, {});
  ExpectTFormed(-1, 0, 0, "forward unchanged");
  const Entity target = CreatePivot();
  PositionEntity(target, 0, -10, 10);
  PointEntity(e, target);
  TFormVector(0, 0, 1, e, {});
  const float n = std::sqrt(4.0f + 100.0f + 100.0f);
  ExpectTFormed(2 / n, -10 / n, 10 / n, "pointed");
  EXPECT_NEAR(VectorYaw(-1, 0, 0), 90.0f, kTol);
  EXPECT_NEAR(VectorPitch(0, -1, 1), 45.0f, kTol);
  EXPECT_NEAR(EntityDistance(e, target), n, kTol);
}

TEST_F(EntityTest, HidingAParentHidesItsChildren) {
  const Entity parent = CreatePivot();
  const Entity child = CreatePivot(parent);
  const Entity grandchild = CreatePivot(child);
  HideEntity(parent);
  EXPECT_TRUE(EntityHidden(grandchild));
  ShowEntity(parent);
  EXPECT_FALSE(EntityHidden(grandchild));
  HideEntity(child);
  EXPECT_FALSE(EntityHidden(parent));
  EXPECT_TRUE(EntityHidden(grandchild));
}

TEST_F(EntityTest, FreeingFreesChildrenAndTwiceDoesNothing) {
  const int baseline = LiveObjectCount();
  const Entity parent = CreatePivot();
  const Entity child = CreateMesh(parent);
  CreateSurface(child);
  const Entity grandchild = CreateCamera(child);
  FreeEntity(parent);
  EXPECT_FALSE(EntityExists(parent));
  EXPECT_FALSE(EntityExists(child));
  EXPECT_FALSE(EntityExists(grandchild));
  EXPECT_EQ(LiveObjectCount(), baseline);
  FreeEntity(parent);
  FreeEntity(child);
  FreeEntity({});
  EXPECT_EQ(LiveObjectCount(), baseline);
}

TEST_F(EntityTest, StaleHandleDoesNotReachTheObjectInItsSlot) {
  const Entity old = CreatePivot();
  FreeEntity(old);
  const Entity fresh = CreatePivot();  // may reuse the slot
  PositionEntity(fresh, 1, 2, 3);
  PositionEntity(old, 9, 9, 9);
  FreeEntity(old);
  EXPECT_TRUE(EntityExists(fresh));
  EXPECT_FLOAT_EQ(EntityX(fresh), 1.0f);
}

TEST_F(EntityTest, HandlesFromBeforeARestartStayDead) {
  const Entity old = CreatePivot();
  const Texture texture = CreateTexture(2, 2);
  StartNull(640, 480);
  const Entity fresh = CreatePivot();
  EXPECT_FALSE(EntityExists(old));
  EXPECT_FALSE(TextureExists(texture));
  FreeEntity(old);
  EXPECT_TRUE(EntityExists(fresh));
}

TEST_F(EntityTest, NullHandleOperationsReturnZero) {
  const Entity none;
  PositionEntity(none, 1, 1, 1);
  RotateEntity(none, 1, 1, 1);
  EntityParent(none, none);
  EXPECT_EQ(EntityX(none), 0.0f);
  EXPECT_EQ(EntityYaw(none, true), 0.0f);
  EXPECT_EQ(EntityDistance(none, CreatePivot()), 0.0f);
  EXPECT_FALSE(CopyEntity(none));
  EXPECT_FALSE(GetSurface(none, 1));
  EXPECT_EQ(CountSurfaces(none), 0);
  EXPECT_EQ(AddVertex({}, 0, 0, 0), -1);
  EXPECT_EQ(CountVertices({}), 0);
  EXPECT_FALSE(CreateSurface(none));
  CameraProject(none, 0, 0, 1);
  EXPECT_LT(ProjectedX(), 0.0f);
}

TEST_F(EntityTest, CopySharesMeshDataThatOutlivesTheOriginal) {
  const int baseline = LiveObjectCount();
  const Entity original = CreateMesh();
  NameEntity(original, "chest");
  const Surface s = CreateSurface(original);
  AddVertex(s, 1, 2, 3);
  const Entity child = CreatePivot(original);
  PositionEntity(child, 0, 5, 0);
  const Entity copy = CopyEntity(original);
  EXPECT_EQ(GetSurface(copy, 1), s);
  EXPECT_EQ(EntityName(copy), "chest");
  EXPECT_EQ(CountChildren(copy), 1);
  EXPECT_NE(GetChild(copy, 1), child);
  EXPECT_FLOAT_EQ(EntityY(GetChild(copy, 1)), 5.0f);
  FreeEntity(original);
  EXPECT_EQ(CountVertices(GetSurface(copy, 1)), 1);
  EXPECT_FLOAT_EQ(VertexY(GetSurface(copy, 1), 0), 2.0f);
  FreeEntity(copy);
  EXPECT_FALSE(CountVertices(s));
  EXPECT_EQ(LiveObjectCount(), baseline);
}

TEST_F(EntityTest, FindChildSearchesDescendants) {
  const Entity root = CreatePivot();
  const Entity a = CreatePivot(root);
  const Entity b = CreatePivot(a);
  NameEntity(b, "hand");
  EXPECT_EQ(FindChild(root, "hand"), b);
  EXPECT_FALSE(FindChild(root, "foot"));
}

// One world unit at depth d covers width * zoom / 2 / d pixels on both axes; pixels from the
// top left of the graphics area.
TEST_F(EntityTest, CameraProjectKnownPixels) {
  const Entity cam = CreateCamera();
  struct Case {
    float zoom;
    int vx, vy, vw, vh;
    float x, y, z;
    float px, py;
  };
  const Case table[] = {
      {1, 0, 0, 640, 480, 0, 0, 10, 320, 240},    {1, 0, 0, 640, 480, 10, 0, 10, 640, 240},
      {1, 0, 0, 640, 480, 0, 5, 10, 320, 80},  // square pixels: 32 px per unit on y too
      {2, 0, 0, 640, 480, 1, -1, 10, 384, 304},   {1, 100, 50, 200, 100, 0, 0, 10, 200, 100},
      {1, 100, 50, 200, 100, 10, 10, 10, 300, 0},
  };
  for (const Case& c : table) {
    CameraZoom(cam, c.zoom);
    CameraViewport(cam, c.vx, c.vy, c.vw, c.vh);
    CameraProject(cam, c.x, c.y, c.z);
    EXPECT_NEAR(ProjectedX(), c.px, 1e-3f);
    EXPECT_NEAR(ProjectedY(), c.py, 1e-3f);
    EXPECT_NEAR(ProjectedZ(), c.z, 1e-3f);
  }
}

TEST_F(EntityTest, CameraProjectBehindIsOffScreenAndFollowsTheCamera) {
  const Entity cam = CreateCamera();
  for (float z : {0.0f, -5.0f}) {
    CameraProject(cam, 0, 0, z);
    EXPECT_LT(ProjectedX(), -10000.0f);
    EXPECT_LT(ProjectedY(), -10000.0f);
  }
  // Turned to face -X, the point at (-10, 0, 0) is straight ahead.
  RotateEntity(cam, 0, 90, 0);
  CameraProject(cam, -10, 0, 0);
  EXPECT_NEAR(ProjectedX(), 320.0f, 1e-3f);
  CameraProject(cam, -10, 0, 10);  // world +Z (ahead before the turn) is now on the right
  EXPECT_NEAR(ProjectedX(), 640.0f, 1e-3f);
}

}  // namespace
