#include "game/objects/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "game/core/flags.h"
#include "game/objects/camera.h"
#include "game/objects/debugoverlay.h"
#include "game/toolbox/maths.h"

namespace {

using namespace game;

class PlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::StartNull(1280, 800);
    TFlag::RemoveAddedFlags();
    AddDefaultFlags();
    PlayerFacing = 0;
    PlayerHeading = 0;
    StepFacing = StepDirection = 0;
    StepProgress = 0;
    TurnDirection = TurnSector = 0;
    LookYaw = LookPitch = MouseDeltaX = MouseDeltaY = 0;
    camera.Add();
    player = std::make_unique<TPlayer>();
    player->CAMERA = &camera;
    player->Y = 72;
    camera.parent = player->PIVOT;
    camera.width = 1280;
    camera.Height = 800;
  }
  void TearDown() override {
    player.reset();
    TFlag::RemoveAddedFlags();
    engine::EndGraphics();
  }

  void Frames(int n, float multi) {
    FrameCounter.multi = multi;
    for (int i = 0; i < n; ++i) player->PlayerMove();
  }
  float PX() const { return engine::EntityX(player->PIVOT); }
  float PZ() const { return engine::EntityZ(player->PIVOT); }
  float Yaw() const { return engine::EntityYaw(player->PIVOT); }

  TCam camera;
  std::unique_ptr<TPlayer> player;
};

TEST(PlayerAngles, FacingOfAngleSplitsAtTheDiagonals) {
  const struct {
    float yaw;
    int facing;
  } cases[] = {{0, 0},    {-90, 1}, {-180, 2}, {90, 3},  {45, 0},     {45.01f, 3}, {-45, 1},
               {-135, 2}, {135, 3}, {225, 2},  {360, 0}, {-44.9f, 0}, {-270, 3}};
  for (const auto& c : cases) EXPECT_EQ(FacingOfAngle(c.yaw), c.facing) << c.yaw;
  EXPECT_FLOAT_EQ(WrapFraction(-90), 270);
  EXPECT_FLOAT_EQ(WrapFraction(720), 0);
}

TEST(PlayerAngles, FacingOfAngleStaysAFacingNextToTheDiagonals) {
  // One float step beside a diagonal, 45 minus the yaw is a tiny negative angle; a wrap that
  // rounds it up to 360 would give the facing 4, which no step or turn knows.
  std::vector<float> yaws = {-0.0f, -1e-7f, -1e-30f};
  for (const float d : {-315.0f, -225.0f, -135.0f, -45.0f, 45.0f, 135.0f, 225.0f, 315.0f}) {
    yaws.push_back(std::nextafter(d, -1000.0f));
    yaws.push_back(std::nextafter(d, 1000.0f));
  }
  for (const float yaw : yaws) {
    const int facing = FacingOfAngle(yaw);
    EXPECT_GE(facing, 0) << yaw;
    EXPECT_LE(facing, 3) << yaw;
  }
}

TEST_F(PlayerTest, TeleportPutsThePlayerOnTheCellCentreFacingTheLetter) {
  const struct {
    const char* dir;
    float yaw;
    int facing;
  } cases[] = {{"N", 0, 0}, {"E", -90, 1}, {"S", -180, 2}, {"W", 90, 3}};
  for (const auto& c : cases) {
    player->TeleportCoordinates(3, 5, c.dir);
    EXPECT_FLOAT_EQ(PX(), 448);
    EXPECT_FLOAT_EQ(engine::EntityY(player->PIVOT), 72);
    EXPECT_FLOAT_EQ(PZ(), -704);
    EXPECT_NEAR(WrapFraction(Yaw()), WrapFraction(c.yaw), 1e-3) << c.dir;
    EXPECT_EQ(PlayerFacing, c.facing) << c.dir;
    EXPECT_EQ(camera.MX, 640);
    EXPECT_EQ(camera.MY, 400);
  }
  // Any other text, lower case included, keeps the facing.
  player->TeleportCoordinates(1, 1, "n");
  EXPECT_EQ(PlayerFacing, 3);
  EXPECT_FLOAT_EQ(player->Rotation, 90);
}

TEST_F(PlayerTest, TeleportEndsAStepUnderWay) {
  player->TeleportCoordinates(3, 5, "E");
  player->Zspeed = 1;
  Frames(3, 0.16f);
  ASSERT_NE(StepDirection, 0);
  player->TeleportCoordinates(0, 0, "N");
  EXPECT_EQ(StepDirection, 0);
  EXPECT_FLOAT_EQ(StepProgress, 0);
  EXPECT_FLOAT_EQ(StepOriginX, 64);
  EXPECT_FLOAT_EQ(StepOriginDepth, 64);
}

TEST_F(PlayerTest, StepsEndExactlyOnTheNextCellCentre) {
  const struct {
    float multi;
    float zspeed;
    int framesBefore;  // frames that leave the step short of the next centre
    float xAfterFirst;
    float xEnd;
  } cases[] = {
      {0.16f, 1, 15, 456, 576},   // 8 units a frame, the 16th frame arrives
      {0.6f, 1, 4, 478, 576},     // the clamped 60 ms frame: 30 units, the overshoot dropped
      {0.16f, -1, 15, 440, 320},  // S walks backwards along the facing
  };
  for (const auto& c : cases) {
    player->TeleportCoordinates(3, 5, "E");
    player->Zspeed = c.zspeed;
    Frames(1, c.multi);
    EXPECT_FLOAT_EQ(PX(), c.xAfterFirst) << c.multi;
    Frames(c.framesBefore - 1, c.multi);
    EXPECT_NE(PX(), c.xEnd);
    Frames(1, c.multi);
    EXPECT_FLOAT_EQ(PX(), c.xEnd);
    EXPECT_FLOAT_EQ(PZ(), -704);
    EXPECT_EQ(PlayerFacing, 1) << "backwards keeps the facing";
    player->Zspeed = 0;
    Frames(1, c.multi);
    EXPECT_FLOAT_EQ(PX(), c.xEnd) << "resting on a centre leaves the pivot alone";
  }
}

TEST_F(PlayerTest, WalkingHasPriorityOverTurning) {
  player->TeleportCoordinates(3, 5, "N");
  player->Zspeed = 1;
  player->Rspeed = 1;
  Frames(16, 0.16f);
  EXPECT_FLOAT_EQ(PZ(), -704 + 128);
  EXPECT_EQ(TurnDirection, 0);
  EXPECT_NEAR(WrapFraction(Yaw()), 0, 1e-3);
  // With W still held the next step starts before any turn.
  Frames(1, 0.16f);
  EXPECT_EQ(StepDirection, 1);
  EXPECT_EQ(TurnDirection, 0);
  player->Zspeed = 0;
  Frames(15, 0.16f);
  EXPECT_EQ(StepDirection, 0);
  Frames(1, 0.16f);
  EXPECT_EQ(TurnDirection, 1) << "the turn starts once the step is complete";
}

TEST_F(PlayerTest, QuarterTurnsSnapAndAReversedTurnLosesItsFirstFrame) {
  player->TeleportCoordinates(3, 5, "N");
  player->Rspeed = 1;
  Frames(14, 0.16f);
  EXPECT_EQ(TurnDirection, 1);
  EXPECT_NEAR(PlayerHeading, 89.6f, 1e-3);
  Frames(1, 0.16f);
  EXPECT_FLOAT_EQ(PlayerHeading, 90);
  EXPECT_EQ(TurnDirection, 0);
  EXPECT_EQ(TurnSector, 1);
  player->Rspeed = 0;
  Frames(1, 0.16f);
  EXPECT_NEAR(WrapFraction(Yaw()), 270, 1e-3);
  EXPECT_EQ(PlayerFacing, 1);

  // Left right after the right turn: the first frame drops into sector 0 and snaps back.
  player->Rspeed = -1;
  Frames(1, 0.16f);
  EXPECT_FLOAT_EQ(PlayerHeading, 90);
  EXPECT_EQ(TurnDirection, 0);
  Frames(14, 0.16f);
  EXPECT_GT(PlayerHeading, 0);
  Frames(1, 0.16f);
  EXPECT_FLOAT_EQ(PlayerHeading, 0);
  player->Rspeed = 0;
  Frames(1, 0.16f);
  EXPECT_EQ(PlayerFacing, 0);
}

TEST_F(PlayerTest, AnOffCentrePivotAtRestSnapsTowardTheNorthWest) {
  player->TeleportCoordinates(3, 5, "N");
  engine::PositionEntity(player->PIVOT, 449.5f, 72, -704);
  Frames(1, 0.16f);
  EXPECT_FLOAT_EQ(PX(), 448);
  EXPECT_FLOAT_EQ(PZ(), -704);
  engine::PositionEntity(player->PIVOT, 448, 72, -710.25f);
  Frames(1, 0.16f);
  EXPECT_FLOAT_EQ(PZ(), -704);
}

TEST_F(PlayerTest, SidewaysKeysHoldThePlayerAndKeepTheFacing) {
  player->TeleportCoordinates(3, 5, "N");
  // Walk one step north so that the frozen step facing is North.
  player->Zspeed = 1;
  Frames(16, 0.16f);
  player->Zspeed = 0;
  // Turn to the east.
  player->Rspeed = 1;
  Frames(15, 0.16f);
  player->Rspeed = 0;
  Frames(1, 0.16f);
  ASSERT_EQ(PlayerFacing, 1);
  const float x = PX(), z = PZ();
  player->Xspeed = -1;
  Frames(5, 0.16f);
  EXPECT_FLOAT_EQ(PX(), x);
  EXPECT_FLOAT_EQ(PZ(), z);
  EXPECT_EQ(PlayerFacing, 1);
  // A step started while Q is held goes the way the player faces.
  player->Zspeed = 1;
  Frames(16, 0.16f);
  EXPECT_FLOAT_EQ(PX(), x + 128);
  EXPECT_FLOAT_EQ(PZ(), z);
}

TEST_F(PlayerTest, TheFacingOfAStepIsFrozenWhenItStarts) {
  player->TeleportCoordinates(3, 5, "E");
  player->Zspeed = 1;
  Frames(4, 0.16f);
  // Mouse look turns the player north in the middle of the step.
  engine::RotateEntity(player->PIVOT, 0, 0, 0);
  PlayerFacing = 0;
  Frames(12, 0.16f);
  EXPECT_FLOAT_EQ(PX(), 576);
  EXPECT_FLOAT_EQ(PZ(), -704);
}

TEST_F(PlayerTest, MouseLookTurnsWithTheMouseAndSnapsBackWhenSwitchedOff) {
  player->TeleportCoordinates(3, 5, "N");
  GameFlags.Set("MOUSELOOK", 1);
  FrameCounter.multi = 0.16f;
  player->MouseMode();  // switch on: level view at the facing
  EXPECT_EQ(player->ML_OLD, 1);
  // The pointer moved 200 pixels to the right of the centre.
  for (int i = 0; i < 2; ++i) {
    camera.MX = 640 + 200;
    camera.MY = 400;
    player->MouseMode();
  }
  EXPECT_LT(LookYaw, -45) << "moving the mouse right turns the view right";
  EXPECT_EQ(PlayerFacing, 1);
  EXPECT_FLOAT_EQ(PlayerHeading, 90);
  EXPECT_EQ(camera.MX, 640) << "the pointer was put back on the centre";
  // Key turning is cancelled while mouse look is on.
  player->Rspeed = 1;
  player->PlayerMove();
  EXPECT_EQ(TurnDirection, 0);
  player->Rspeed = 0;

  GameFlags.Set("MOUSELOOK", 0);
  player->MouseMode();
  EXPECT_EQ(player->ML_OLD, 0);
  EXPECT_NEAR(WrapFraction(Yaw()), 270, 1e-3);
  EXPECT_NEAR(engine::EntityPitch(camera.cam), 0, 1e-3);
}

}  // namespace
