/*
 * Carries the camera's settings from its fields into the engine and reads positions back. Two
 * entities are involved: cam renders, and parent is the one that gets moved and measured. Add has
 * to create cam before the other methods use it. Update notes parent's position in OX, OY and OZ,
 * and Moved compares X, Y and Z with that note. The rotation helpers pass straight on to the
 * toolbox.
 */
#include "game/objects/camera.h"

#include "game/toolbox/maths.h"
#include "game/toolbox/quaternion.h"

namespace game {

std::unique_ptr<TCam> MainCamera;

TCam::TCam() : width(engine::GraphicsWidth()), Height(engine::GraphicsHeight()) {}

void TCam::Add() {
  // Freed so that an earlier camera does not keep rendering into its viewport.
  engine::FreeEntity(cam);
  cam = engine::CreateCamera();
}

void TCam::Show() { engine::ShowEntity(cam); }
void TCam::Hide() { engine::HideEntity(cam); }

void TCam::Update() {
  if (engine::EntityExists(parent)) engine::EntityParent(cam, parent, true);
  // Read in the space of parent's own parent, as UpdatePosition writes it. X, Y and Z filled with
  // world coordinates compare correctly in Moved only if that space is the world.
  OX = engine::EntityX(parent);
  OY = engine::EntityY(parent);
  OZ = engine::EntityZ(parent);
  // Pitch and yaw are relative to parent, so they are read after the parenting above; roll is read
  // in world space.
  OPitch = engine::EntityPitch(cam);
  OYaw = engine::EntityYaw(cam);
  ORoll = engine::EntityRoll(cam, true);
  engine::CameraRange(cam, RangeMin, RangeMax);
  engine::CameraFogRange(cam, FOGrangeMin, FOGrangeMax);
  engine::CameraClsColor(cam, static_cast<float>(CLScolor[0]), static_cast<float>(CLScolor[1]),
                         static_cast<float>(CLScolor[2]));
  engine::CameraZoom(cam, Zoom);
  engine::CameraViewport(cam, ViewX, ViewY, width, Height);
  engine::CameraFogMode(cam, FOGmode);
  engine::SetGraphicsSize(width, Height);
  // Comes after CameraZoom so that it can override Zoom: 60 replaces it, while 90, 0 and 180 leave
  // it in force.
  if (FOV != 90.0f && FOV > 0.0f && FOV < 180.0f) engine::CameraZoom(cam, FovToDistance(FOV));
}

void TCam::UpdatePosition() { engine::PositionEntity(parent, X, Y, Z); }

// Compares exactly, without tolerance, so the smallest difference counts as movement.
bool TCam::Moved() const { return OX != X || OY != Y || OZ != Z; }

void TCam::Project(float x, float y, float z) {
  engine::CameraProject(cam, x, y, z);
  // The engine keeps the result of the latest projection only, so it is fetched at once.
  // Truncation goes towards zero: 12.9 becomes 12 and -0.5 becomes 0.
  PX = TruncToInt(engine::ProjectedX());
  PY = TruncToInt(engine::ProjectedY());
}

void TCam::GetCameraPosition(int global) {
  X = engine::EntityX(parent, global != 0);
  Y = engine::EntityY(parent, global != 0);
  Z = engine::EntityZ(parent, global != 0);
}

void TCam::Turn(engine::Entity entity, float pitch, float yaw, float roll, int global) {
  TurnEntityQuat(entity, pitch, yaw, roll, global);
}

engine::TQuaternion TCam::EulerToQuat(float pitch, float yaw, float roll) {
  return EulerToQuatRec(pitch, yaw, roll);
}

void TCam::QuatToEuler2(float x, float y, float z, float w, float& pitch, float& yaw, float& roll) {
  QuatToEulerAngles(x, y, z, w, pitch, yaw, roll);
}

engine::TQuaternion TCam::MultiplyQuats(const engine::TQuaternion& a, const engine::TQuaternion& b) {
  return QuatMultiply(a, b);
}

engine::TQuaternion& TCam::NormalizeQuat(engine::TQuaternion& q) { return QuatNormalize(q); }

}  // namespace game
