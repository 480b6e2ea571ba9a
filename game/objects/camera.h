// TCam: the game's camera. It wraps the engine camera the level is rendered through, keeps the
// camera settings (range, fog, zoom or field of view, viewport, clear colour), the latest mouse
// positions from the event hook, the position of the entity the camera hangs on and the screen
// position of the last projected point; Update pushes the settings into the engine once a frame.
// Its turning routine composes rotations as quaternions (the toolbox's quaternion turning).
#pragma once

#include <memory>

#include "engine/engine.h"

namespace game {

class TCam {
 public:
  // width and Height start as the engine's graphics size.
  TCam();

  // Creates the engine camera (no parent); a camera made by an earlier Add is freed first.
  void Add();
  void Show();
  void Hide();
  // Parents the camera to parent (keeping its world place), notes parent's position and the
  // camera's angles, and pushes range, fog, clear colour, zoom (or the field of view when it is
  // not 90) and viewport, and the engine's render size.
  void Update();
  // Positions parent at (X, Y, Z) in its parent's space.
  void UpdatePosition();
  // True when (X, Y, Z) differs from the position noted by the last Update.
  bool Moved() const;
  // Projects a world point; PX, PY are its screen pixels (truncated).
  void Project(float x, float y, float z);
  // Reads parent's position (world space when global != 0) into X, Y, Z.
  void GetCameraPosition(int global);

  // Turns an entity: global != 0 adds to its own pitch and yaw and its world roll; global == 0
  // turns about its own axes through quaternions.
  static void Turn(engine::Entity entity, float pitch, float yaw, float roll, int global);
  static engine::TQuaternion EulerToQuat(float pitch, float yaw, float roll);
  static void QuatToEuler2(float x, float y, float z, float w, float& pitch, float& yaw, float& roll);
  static engine::TQuaternion MultiplyQuats(const engine::TQuaternion& a, const engine::TQuaternion& b);
  static engine::TQuaternion& NormalizeQuat(engine::TQuaternion& q);

  engine::Entity cam;
  engine::Entity parent;
  float X = 0, Y = 0, Z = 0;
  float OX = 0, OY = 0, OZ = 0;
  float OPitch = 0, OYaw = 0, ORoll = 0;
  float Pitch = 0, Yaw = 0, Roll = 0;
  int CLScolor[3] = {0, 0, 0};
  int FOGcolor[3] = {0, 0, 0};
  // Field of view in degrees; at 90 the Zoom setting applies. Values outside (0, 180) have no
  // zoom and leave Zoom in force.
  float FOV = 90;
  int FOGmode = 1;
  float Zoom = 1;
  float RangeMin = 1, RangeMax = 2500;
  float FOGrangeMin = 500, FOGrangeMax = 1500;
  int ViewX = 0, ViewY = 0;
  int width = 0, Height = 0;
  int MX = 0, MY = 0;
  int OMX = 0, OMY = 0;
  int PX = 0, PY = 0;
  float Speed = 1, RollSpeed = 1;
  float TurnSpeed = 200;
  float Xspeed = 0, Yspeed = 0, Zspeed = 0;
  int Glob = 0;
};

// The game's camera, which the player carries; made by the start-up.
extern std::unique_ptr<TCam> MainCamera;

}  // namespace game
