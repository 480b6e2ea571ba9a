/*
 * Moves the player's pivot over cells 128 units wide, by key-driven steps and quarter turns or by
 * free mouse look. The state of a step or turn lives in the namespace globals and carries over
 * between frames, so a teleport has to clear the step. MouseMode sets ML, which PlayerMove reads
 * to cancel key turning, and runs MouseLook while the flag is on. Depth is stored as the negative
 * of the engine's Z, so it grows towards the south.
 */
#include "game/objects/player.h"

#include <algorithm>
#include <cmath>

#include "game/core/flags.h"
#include "game/objects/debugoverlay.h"
#include "game/toolbox/maths.h"
#include "game/toolbox/mousemodes.h"
#include "runtime/graphics/input.h"

namespace game {

int PlayerFacing = 0;
float PlayerHeading = 0;
int StepFacing = 0;
// The step under way as a signed factor, positive along StepFacing and negative backwards; 0 means
// at rest, which a new step or turn needs before it can start.
int StepDirection = 0;
float StepProgress = 0;
float StepOriginX = 0;
float StepOriginY = 0;
float StepOriginDepth = 0;
int TurnDirection = 0;
int TurnSector = 0;
float LookYaw = 0;
float LookPitch = 0;
float MouseDeltaX = 0;
float MouseDeltaY = 0;
float MouseSensitivity = 1.0f;

std::unique_ptr<TPlayer> ThePlayer;

namespace {
constexpr float kCell = 128.0f;
constexpr int kHalfCell = 64;
}  // namespace

// Shifting by 45 degrees puts the quarter borders on the diagonals. A yaw of -90 wraps to 270, 45
// - 270 = -225 wraps to 135, and 135 / 90 floors to 1, East.
int FacingOfAngle(float angle) {
  return static_cast<int>(std::floor(WrapFraction(45.0f - WrapFraction(angle)) / 90.0f));
}

TPlayer::TPlayer() : PIVOT(engine::CreatePivot()) {}

int TPlayer::ScreenHalfWidth() const { return CAMERA != nullptr ? CAMERA->width / 2 : 0; }
int TPlayer::ScreenHalfHeight() const { return CAMERA != nullptr ? CAMERA->Height / 2 : 0; }

void TPlayer::CentreCameraMouse() { rt::MoveMouse(ScreenHalfWidth(), ScreenHalfHeight()); }

void TPlayer::TeleportCoordinates(int col, int row, const std::string& dir) {
  X = static_cast<float>(col * 128 + 128 / 2);
  Z = -static_cast<float>(row * 128 + 64);
  if (dir == "N") {
    Rotation = 0;
    PlayerFacing = 0;
  } else if (dir == "E") {
    Rotation = -90;
    PlayerFacing = 1;
  } else if (dir == "S") {
    Rotation = -180;
    PlayerFacing = 2;
  } else if (dir == "W") {
    Rotation = 90;
    PlayerFacing = 3;
  }
  // PlayerMove places the pivot relative to this origin, so without the update the next step would
  // pull the player back to the old cell.
  StepOriginX = X;
  StepOriginY = Y;
  StepOriginDepth = -Z;
  StepDirection = 0;
  StepProgress = 0;
  engine::PositionEntity(PIVOT, X, Y, Z);
  engine::RotateEntity(PIVOT, 0, Rotation, 0);
  LookYaw = Rotation;
  LookPitch = 0;
  MouseDeltaX = MouseDeltaY = 0;
  CentreMouseReset();
  CentreMouse();
  if (CAMERA != nullptr) {
    CAMERA->MX = CAMERA->OMX = ScreenHalfWidth();
    CAMERA->MY = CAMERA->OMY = ScreenHalfHeight();
    CAMERA->Xspeed = CAMERA->Yspeed = 0;
  }
}

void TPlayer::PlayerMove() {
  const float walk = Zspeed;
  const int side = static_cast<int>(Xspeed);
  const int turn = static_cast<int>(Rspeed);
  const float multi = FrameCounter.multi;

  // The facing of a step is frozen when the step starts, so that mouse look turning during the
  // step cannot re-aim it.
  if (walk != 0 && TurnDirection == 0 && StepDirection == 0) {
    StepFacing = PlayerFacing;
    StepDirection = static_cast<int>(walk);
  }
  // Comes after the walk test, so with both keys held the step wins and the turn waits until it
  // has ended.
  if (turn != 0 && StepDirection == 0) TurnDirection = turn;
  if (ML != 0) TurnDirection = 0;
  if (StepDirection == 0) PlayerFacing = FacingOfAngle(engine::EntityYaw(PIVOT));

  if (StepDirection != 0 || side != 0) {
    // The sideways keys only hold the player on the step origin; the facing stays what the
    // pivot shows unless a step is under way.
    if (StepDirection != 0) PlayerFacing = StepFacing;
    StepProgress += MOVESPEED * static_cast<float>(StepDirection) * multi;
    // At multi 0.16 and the default MOVESPEED a step gains 8 units a frame and ends on the 16th.
    // Overshoot is dropped: at 30 units a frame the fifth reaches 150, yet the origin moves by
    // exactly 128. Backward progress is negative, hence the absolute value.
    if (std::fabs(StepProgress) >= kCell) {
      const float d = kCell * static_cast<float>(StepDirection);
      switch (StepFacing) {
        case 1: StepOriginX += d; break;
        case 3: StepOriginX -= d; break;
        case 0: StepOriginDepth -= d; break;
        case 2: StepOriginDepth += d; break;
        default: break;
      }
      StepProgress = 0;
      StepDirection = 0;
    }
    const float p = StepProgress;
    switch (PlayerFacing) {
      case 1: engine::PositionEntity(PIVOT, StepOriginX + p, StepOriginY, -StepOriginDepth); break;
      case 3: engine::PositionEntity(PIVOT, StepOriginX - p, StepOriginY, -StepOriginDepth); break;
      case 0: engine::PositionEntity(PIVOT, StepOriginX, StepOriginY, -StepOriginDepth + p); break;
      default: engine::PositionEntity(PIVOT, StepOriginX, StepOriginY, -StepOriginDepth - p); break;
    }
  } else {
    StepProgress = 0;
    // On a centre the quotient is whole: x = 448 gives 512 / 128 = 4, and 4 * 128 - 64 is 448
    // again. Otherwise truncation picks the centre to the west or north, not the nearest: 449.5
    // goes to 448, but 447 goes to 320.
    double cx = std::fmod((static_cast<double>(engine::EntityX(PIVOT)) + 64.0) * 1.0 / 128.0, 128.0);
    double cz = std::fmod((-static_cast<double>(engine::EntityZ(PIVOT)) - 64.0) * 1.0 / 128.0, 128.0);
    bool offCentre = false;
    if (cx != std::trunc(cx)) {
      cx = std::trunc(cx);
      offCentre = true;
    }
    if (cz != std::trunc(cz)) {
      cz = std::trunc(cz);
      offCentre = true;
    }
    StepOriginX = static_cast<float>(static_cast<int>(cx) * 128 - kHalfCell);
    StepOriginY = engine::EntityY(PIVOT);
    StepOriginDepth = static_cast<float>(static_cast<int>(cz) * 128 + kHalfCell);
    if (offCentre) engine::PositionEntity(PIVOT, StepOriginX, StepOriginY, -StepOriginDepth);
  }

  if (TurnDirection != 0) {
    PlayerHeading += multi * 8.0f * TURNSPEED * static_cast<float>(TurnDirection);
    const int previous = TurnSector;
    // At multi 0.16 and the default TURNSPEED the heading gains 6.4 degrees a frame. From 0 the
    // 15th frame reaches 96, sector 1, and the heading snaps: FacingOfAngle(96) is 3, and 360 -
    // 270 = 90.
    TurnSector = static_cast<int>(WrapFraction(PlayerHeading)) / 90;
    if (TurnSector != previous) {
      PlayerHeading = static_cast<float>((360 - 90 * FacingOfAngle(PlayerHeading)) % 360);
      TurnDirection = 0;
    }
    if (ML == 0) engine::RotateEntity(PIVOT, 0, -PlayerHeading, 0);
  }
}

void TPlayer::MouseMode() {
  ML = GameFlags.Get("MOUSELOOK");
  const engine::Entity camera = CAMERA != nullptr ? CAMERA->cam : engine::Entity{};
  if (ML != 0) {
    if (ML != ML_OLD) {
      ML_OLD = ML;
      LookPitch = 0;
      LookYaw = -90.0f * static_cast<float>(PlayerFacing);
      CentreCameraMouse();
      engine::RotateEntity(PIVOT, 0, -90.0f * static_cast<float>(PlayerFacing), 0);
      engine::RotateEntity(camera, 0, 0, 0);
    }
    MouseLook(camera);
  } else if (ML != ML_OLD) {
    ML_OLD = 0;
    LookPitch = 0;
    LookYaw = -90.0f * static_cast<float>(PlayerFacing);
    CentreCameraMouse();
    engine::RotateEntity(camera, 0, 0, 0);
    engine::RotateEntity(PIVOT, 0, -90.0f * static_cast<float>(PlayerFacing), 0);
  }
}

void TPlayer::MouseLook(engine::Entity camera) {
  const int mx = CAMERA != nullptr ? CAMERA->MX : 0;
  const int my = CAMERA != nullptr ? CAMERA->MY : 0;
  const float dx = static_cast<float>(mx - ScreenHalfWidth());
  const float dy = static_cast<float>(my - ScreenHalfHeight());
  // The GUI scale factors of the screen; a camera without a size counts as 1 pixel wide.
  const float scaleX = static_cast<float>(std::max(ScreenHalfWidth() * 2, 1)) / 2560.0f;
  const float scaleY = static_cast<float>(std::max(ScreenHalfHeight() * 2, 1)) / 1440.0f;
  const float multi = FrameCounter.multi;
  // At width 1280, multi 0.16 and sensitivity 1 the factor is 0.16 / 0.5 = 0.32, so from rest an
  // offset of 200 gives 64, halved below to 32 degrees. That remainder carries into the next
  // frame, which smooths the turn.
  MouseDeltaX += (dx - MouseDeltaX) * multi * MouseSensitivity / scaleX;
  MouseDeltaY += (dy - MouseDeltaY) * multi * MouseSensitivity / scaleY;
  CentreCameraMouse();
  // The pointer is on the centre now; the camera's copy of it follows at once, so a warp that
  // brings no movement event cannot make the view keep turning.
  if (CAMERA != nullptr) {
    CAMERA->MX = ScreenHalfWidth();
    CAMERA->MY = ScreenHalfHeight();
  }
  MouseDeltaX *= 0.5f;
  MouseDeltaY *= 0.5f;
  if (MouseDeltaX != 0 || MouseDeltaY != 0) CentreMouseReset();
  LookYaw -= MouseDeltaX;
  LookPitch += MouseDeltaY;
  engine::RotateEntity(camera, LookPitch, 0, 0);
  engine::RotateEntity(PIVOT, 0, LookYaw, 0);
  PlayerFacing = FacingOfAngle(engine::EntityYaw(PIVOT));
  // Key turning resumes from this heading, so it is kept on the quarter that MouseMode snaps the
  // pivot to when mouse look ends.
  PlayerHeading = static_cast<float>(PlayerFacing * 90);
}

}  // namespace game
