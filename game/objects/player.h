// TPlayer: the player's body on the level grid. It walks one 128-unit cell per step and turns in
// quarter turns from the keys, or looks around freely with the mouse; every speed is scaled by
// the frame counter's `multi`. The event hook only sets the inputs (Zspeed, Xspeed, Rspeed and
// the camera's mouse position); PlayerMove, MouseMode and MouseLook move the pivot once a frame.
//
// The screen size the mouse is centred on is the size of the player's camera (CAMERA->width and
// Height, which the resolution change keeps equal to the graphics size).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/objects/camera.h"

namespace game {

// Facing index: 0 North, 1 East, 2 South, 3 West.
extern int PlayerFacing;
// Clockwise heading in degrees for key turning; the pivot's yaw is -PlayerHeading.
extern float PlayerHeading;
extern int StepFacing;
extern int StepDirection;
extern float StepProgress;
extern float StepOriginX;
extern float StepOriginY;
extern float StepOriginDepth;
extern int TurnDirection;
extern int TurnSector;
extern float LookYaw;
extern float LookPitch;
extern float MouseDeltaX;
extern float MouseDeltaY;
extern float MouseSensitivity;

// The facing index of a yaw: 0 -> 0, -90 -> 1, -180 -> 2, 90 -> 3 (boundaries at the diagonals).
int FacingOfAngle(float angle);

class TPlayer {
 public:
  // Creates the pivot (no parent).
  TPlayer();
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  // Puts the player on the centre of cell (col, row) facing "N", "E", "S" or "W" (any other text
  // keeps the facing); ends a step under way. PlayerHeading is left to the caller.
  void TeleportCoordinates(int col, int row, const std::string& dir);
  // One frame of walking and key turning.
  void PlayerMove();
  // Reads the MOUSELOOK flag, snaps the view when it changed, runs MouseLook while it is on.
  void MouseMode();
  // One frame of free mouse look for the camera wrapper's engine camera.
  void MouseLook(engine::Entity camera);

  TCam* CAMERA = nullptr;
  float X = 0, Y = 0, Z = 0;
  float Rotation = 0;
  float Xspeed = 0, Yspeed = 0, Zspeed = 0, Rspeed = 0;
  float MOVESPEED = 50;
  float TURNSPEED = 5;
  engine::Entity PIVOT;
  std::array<std::string, 4> ORIENTATION{"N", "E", "S", "W"};
  std::array<std::string, 4> TRANSLATOR{"E", "N", "W", "S"};
  std::array<std::array<int, 35>, 35> MOVEMATRIX{};
  engine::Entity TORCH;
  int TORCH_LIGHTRANGE = 10000;
  std::array<int, 3> TORCH_LIGHTCOLOR_ON{255, 224, 175};
  std::array<int, 3> TORCH_LIGHTCOLOR_OFF{16, 24, 32};
  engine::Entity AMBIENT;
  int AMBIENT_LIGHTRANGE = 10000;
  std::array<int, 3> AMBIENT_LIGHTCOLOR{8, 12, 16};
  int ML = 0;
  int ML_OLD = 0;

 private:
  int ScreenHalfWidth() const;
  int ScreenHalfHeight() const;
  void CentreCameraMouse();
};

// The game's player; made by the start-up.
extern std::unique_ptr<TPlayer> ThePlayer;

}  // namespace game
