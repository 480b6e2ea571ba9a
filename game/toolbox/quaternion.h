// Quaternion turning: turns an engine entity by pitch, yaw and roll increments, either by adding
// the angles or by composing the rotations as quaternions (which turns about the entity's own
// axes and does not lock up near straight up or down); with the conversions between Euler angles
// and quaternions, the quaternion product and normalisation. Angles are degrees.
//
// The quaternion components follow the engine's Euler order (yaw, then pitch, then roll):
// EulerToQuatRec(p, y, r) composed with EulerToQuatRec(dp, dy, dr) and converted back gives the
// angles of the engine rotation Rotation(p, y, r) * Rotation(dp, dy, dr).
#pragma once

#include "engine/engine.h"

namespace game {

// plain != 0: rotate to (own pitch + pitch, own yaw + yaw, world roll + roll);
// plain == 0: compose the world rotation with the increments as quaternions.
void TurnEntityQuat(engine::Entity entity, float pitch, float yaw, float roll, int plain);
engine::TQuaternion EulerToQuatRec(float pitch, float yaw, float roll);
// The Hamilton product a * b.
engine::TQuaternion QuatMultiply(const engine::TQuaternion& a, const engine::TQuaternion& b);
// Scales q to unit length in place and returns it; a zero quaternion becomes the identity.
engine::TQuaternion& QuatNormalize(engine::TQuaternion& q);
// Euler angles of a unit quaternion; at straight up or down (|2wy - 2xz| = 1) the heading goes
// into the roll and yaw is 0. Rounding that puts 2wy - 2xz slightly outside [-1, 1] is clamped.
void QuatToEulerAngles(float x, float y, float z, float w, float& pitch, float& yaw, float& roll);

}  // namespace game
