/*
 * Checks the camera wrapper TCam against the null engine, which records render passes instead of
 * needing a screen. The fixture tests set fields on the wrapper, call Update to push them, and
 * then read the result back from the engine or from the recorded frame. The quaternion test at the
 * end calls static helpers and starts no engine.
 */
#include "game/objects/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/renderer.h"

namespace {

using game::TCam;

// The member cam is constructed before SetUp starts the engine and destroyed after TearDown has
// ended it, so the engine camera is made by Add within SetUp. The parent is a plain pivot at the
// origin.
class CameraTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::StartNull(640, 480);
    cam.Add();
    cam.parent = engine::CreatePivot();
  }
  void TearDown() override { engine::EndGraphics(); }

  // The zoom the engine camera uses, measured through projection: a point one unit to the right
  // at depth 10 lands 640 * zoom / 2 / 10 pixels right of the centre.
  float EngineZoom() {
    // Inverts the projection formula: a zoom of 2 puts the point 64 pixels right of 320, and 64 *
    // 10 * 2 / 640 is 2 again. The offsets follow the world axes, so the camera must not be
    // rotated.
    const float x = engine::EntityX(cam.cam, true), y = engine::EntityY(cam.cam, true);
    const float z = engine::EntityZ(cam.cam, true);
    engine::CameraProject(cam.cam, x + 1, y, z + 10);
    return (engine::ProjectedX() - 320.0f) * 10.0f * 2.0f / 640.0f;
  }

  TCam cam;
};

TEST_F(CameraTest, ViewportStartsAtTheGraphicsSize) {
  EXPECT_EQ(cam.width, 640);
  EXPECT_EQ(cam.Height, 480);
}

// Inside the open range the zoom is 1 / tan(FOV / 2): 60 degrees gives 1 / tan(30) = 1.732. The
// formula would give 1 at 90 degrees, so a Zoom of 2 shows that the field was kept there. It is
// set again for each row so that no row depends on the one before.
TEST_F(CameraTest, FieldOfViewReplacesZoomExceptAtNinetyAndOutsideTheOpenRange) {
  struct Case {
    float fov;
    float expected_zoom;
  };
  const Case table[] = {{90, 2.0f},  {120, 0.57735f}, {60, 1.7320508f}, {0, 2.0f},
                        {180, 2.0f}, {-10, 2.0f},     {270, 2.0f}};
  for (const Case& c : table) {
    cam.Zoom = 2.0f;
    cam.FOV = c.fov;
    cam.Update();
    const float zoom = EngineZoom();
    EXPECT_FALSE(std::isnan(zoom)) << c.fov;
    EXPECT_NEAR(zoom, c.expected_zoom, 1e-3f) << c.fov;
  }
}

TEST_F(CameraTest, UpdatePushesViewportAndRenderSize) {
  cam.ViewX = 10;
  cam.ViewY = 20;
  cam.width = 300;
  cam.Height = 200;
  cam.Update();
  EXPECT_EQ(engine::GraphicsWidth(), 300);
  EXPECT_EQ(engine::GraphicsHeight(), 200);
  engine::RenderWorld();
  const engine::NullRecord* record = engine::GetNullRecord();
  // Stops the test here if nothing was rendered, since the next line reads element 0.
  ASSERT_EQ(record->last_frame.size(), 1u);
  const engine::RecordedPass& pass = record->last_frame[0];
  EXPECT_EQ(pass.view_x, 10);
  EXPECT_EQ(pass.view_y, 20);
  EXPECT_EQ(pass.view_width, 300);
  EXPECT_EQ(pass.view_height, 200);
}

// The camera stays at world x 5 although its new parent stands at 10, while OX and OY take the
// parent's position.
TEST_F(CameraTest, UpdateParentsTheCameraKeepingItsWorldPlace) {
  engine::PositionEntity(cam.cam, 5, 0, 0);
  engine::PositionEntity(cam.parent, 10, 2, 0);
  cam.Update();
  EXPECT_EQ(engine::GetParent(cam.cam), cam.parent);
  EXPECT_NEAR(engine::EntityX(cam.cam, true), 5.0f, 1e-5f);
  EXPECT_NEAR(engine::EntityY(cam.cam, true), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(cam.OX, 10.0f);
  EXPECT_FLOAT_EQ(cam.OY, 2.0f);
}

TEST_F(CameraTest, UpdateWithoutParentLeavesTheCameraWhereItIs) {
  cam.parent = {};
  engine::PositionEntity(cam.cam, 3, 4, 5);
  cam.Update();
  EXPECT_FALSE(engine::GetParent(cam.cam));
  EXPECT_FLOAT_EQ(engine::EntityX(cam.cam), 3.0f);
}

// UpdatePosition followed by Update sets the baseline that Moved compares with. The loop restores
// it after each field, so a change in X, Y or Z is shown to count by itself.
TEST_F(CameraTest, MovedTracksChangesSinceTheLastUpdate) {
  cam.X = 1;
  cam.UpdatePosition();
  cam.Update();
  EXPECT_FALSE(cam.Moved());
  for (float* field : {&cam.X, &cam.Y, &cam.Z}) {
    *field += 0.5f;
    EXPECT_TRUE(cam.Moved());
    cam.UpdatePosition();
    cam.Update();
    EXPECT_FALSE(cam.Moved());
  }
  // Moving the parent in the engine only shows after GetCameraPosition.
  engine::PositionEntity(cam.parent, 9, 9, 9);
  EXPECT_FALSE(cam.Moved());
  cam.GetCameraPosition(0);
  EXPECT_TRUE(cam.Moved());
}

// The parent sits at local x 1 under a base at 100, so mode 0 reads 1 and mode 1 reads 101.
TEST_F(CameraTest, GetCameraPositionReadsLocalOrGlobal) {
  const engine::Entity base = engine::CreatePivot();
  engine::PositionEntity(base, 100, 0, 0);
  engine::EntityParent(cam.parent, base, false);
  engine::PositionEntity(cam.parent, 1, 2, 3);
  cam.GetCameraPosition(0);
  EXPECT_FLOAT_EQ(cam.X, 1.0f);
  cam.GetCameraPosition(1);
  EXPECT_FLOAT_EQ(cam.X, 101.0f);
  EXPECT_FLOAT_EQ(cam.Z, 3.0f);
}

// The horizontal result tells truncation from rounding: 320 + 17.6 = 337.6 must give 337, not 338.
// Screen y grows downwards, so the other is 240 - 17.6 = 222.4.
TEST_F(CameraTest, ProjectTruncatesToPixels) {
  cam.Update();
  cam.Project(0.55f, 0.55f, 10.0f);  // 17.6 pixels right and up of the centre
  EXPECT_EQ(cam.PX, 337);
  EXPECT_EQ(cam.PY, 222);
  cam.Project(0, 0, -10);  // behind the camera: off screen
  EXPECT_LT(cam.PX, 0);
  EXPECT_LT(cam.PY, 0);
}

TEST_F(CameraTest, AddAgainReplacesTheEngineCamera) {
  const engine::Entity first = cam.cam;
  cam.Add();
  EXPECT_FALSE(engine::EntityExists(first));
  engine::RenderWorld();
  EXPECT_EQ(engine::GetNullRecord()->last_frame.size(), 1u);
}

TEST_F(CameraTest, HideStopsRendering) {
  cam.Hide();
  engine::RenderWorld();
  EXPECT_TRUE(engine::GetNullRecord()->last_frame.empty());
  cam.Show();
  engine::RenderWorld();
  EXPECT_EQ(engine::GetNullRecord()->last_frame.size(), 1u);
}

// With a last argument of 1 the angles are simply added, 30 + 5 and 90 + 10; a turn about the
// tilted own axes would not give these plain sums.
TEST_F(CameraTest, TurnAboutOwnAxesAndAdditive) {
  const engine::Entity e = engine::CreatePivot();
  TCam::Turn(e, 0, 90, 0, 0);
  EXPECT_NEAR(engine::EntityYaw(e), 90.0f, 1e-3f);
  TCam::Turn(e, 30, 0, 0, 0);  // pitch about the turned entity's own X axis
  EXPECT_NEAR(engine::EntityPitch(e), 30.0f, 1e-3f);
  EXPECT_NEAR(engine::EntityYaw(e), 90.0f, 1e-3f);
  EXPECT_NEAR(engine::EntityRoll(e), 0.0f, 1e-3f);
  TCam::Turn(e, 5, 10, 0, 1);
  EXPECT_NEAR(engine::EntityPitch(e), 35.0f, 1e-3f);
  EXPECT_NEAR(engine::EntityYaw(e), 100.0f, 1e-3f);
}

TEST(CameraQuaternion, IdentityAndPole) {
  // The outputs start at 1, so the zeros expected below prove that they were written.
  float p = 1, y = 1, r = 1;
  TCam::QuatToEuler2(0, 0, 0, 1, p, y, r);
  EXPECT_FLOAT_EQ(p, 0.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);
  EXPECT_FLOAT_EQ(r, 0.0f);
  // 2wy - 2xz = 1: the pole branch, pitch 90.
  TCam::QuatToEuler2(0, 0.5f, 0, 1, p, y, r);
  EXPECT_NEAR(p, 90.0f, 1e-4f);
  EXPECT_NEAR(y, 0.0f, 1e-4f);
  engine::TQuaternion zero;
  TCam::NormalizeQuat(zero);
  EXPECT_FALSE(std::isnan(zero.w));
}

}  // namespace
