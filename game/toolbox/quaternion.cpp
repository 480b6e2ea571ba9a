/*
 * Turns an entity either by adding increments to its angles or by a round trip through
 * quaternions: angles to quaternion, product, normalisation, back to angles. Pitch goes into y,
 * yaw into z and the negated roll into x, so both conversions must keep the same layout and signs.
 * No state is kept between calls.
 */
#include "game/toolbox/quaternion.h"

#include <cmath>

namespace game {
namespace {

constexpr float kRadians = 0.017453292519943295f;
constexpr float kDegrees = 57.29577951308232f;
constexpr float kEpsilon = 4.656613e-10f;  // 2^-31

float SinDeg(float a) { return std::sin(a * kRadians); }
float CosDeg(float a) { return std::cos(a * kRadians); }
float ATan2Deg(float a, float b) { return std::atan2(a, b) * kDegrees; }

}  // namespace

engine::TQuaternion EulerToQuatRec(float pitch, float yaw, float roll) {
  // Half angles, with the roll negated here and negated back in QuatToEulerAngles. Pitch 60 alone
  // gives w = cos 30 = 0.866 and y = sin 30 = 0.5.
  const float cr = CosDeg(-roll / 2.0f), sr = SinDeg(-roll / 2.0f);
  const float cp = CosDeg(pitch / 2.0f), sp = SinDeg(pitch / 2.0f);
  const float cy = CosDeg(yaw / 2.0f), sy = SinDeg(yaw / 2.0f);
  engine::TQuaternion q;
  q.w = cr * cp * cy + sr * sp * sy;
  q.x = sr * cp * cy - cr * sp * sy;
  q.y = cr * sp * cy + sr * cp * sy;
  q.z = cr * cp * sy - sr * sp * cy;
  return q;
}

engine::TQuaternion QuatMultiply(const engine::TQuaternion& a, const engine::TQuaternion& b) {
  engine::TQuaternion q;
  q.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
  q.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
  q.y = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
  q.z = a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x;
  return q;
}

engine::TQuaternion& QuatNormalize(engine::TQuaternion& q) {
  const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // The negated test also catches a NaN length, and the second one an infinite length from
  // overflowing squares; neither can be divided by.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    q = {0.0f, 0.0f, 0.0f, 1.0f};
    return q;
  }
  q.w /= length;
  q.x /= length;
  q.y /= length;
  q.z /= length;
  return q;
}

void QuatToEulerAngles(float x, float y, float z, float w, float& pitch, float& yaw, float& roll) {
  const float s = 2.0f * w * y - 2.0f * x * z;
  const float t = 1.0f - s * s;
  // t below zero only from rounding (|s| a hair above 1): that is the pole.
  const float c = t > kEpsilon ? std::sqrt(t) : 0.0f;
  float a, b, cc, d;
  // Here c is the positive cosine of the pitch, so the pitch stays between -90 and 90. With w
  // 0.866 and y 0.5, s is 0.866, c is 0.5 and the pitch comes out as 60.
  if (std::fabs(c) > kEpsilon) {
    a = (2.0f * y * x + 2.0f * z * w) / c;
    b = (1.0f - 2.0f * y * y - 2.0f * z * z) / c;
    cc = (2.0f * z * y + 2.0f * x * w) / c;
    d = (1.0f - 2.0f * x * x - 2.0f * y * y) / c;
  } else {
    a = 0.0f;
    b = 1.0f;
    cc = 2.0f * x * w - 2.0f * z * y;
    d = 1.0f - 2.0f * x * x - 2.0f * z * z;
  }
  pitch = ATan2Deg(s, c);
  yaw = ATan2Deg(a, b);
  roll = -ATan2Deg(cc, d);
}

void TurnEntityQuat(engine::Entity entity, float pitch, float yaw, float roll, int plain) {
  if (!engine::EntityExists(entity)) return;
  if (plain != 0) {
    engine::RotateEntity(entity, engine::EntityPitch(entity) + pitch, engine::EntityYaw(entity) + yaw,
                         engine::EntityRoll(entity, true) + roll);
    return;
  }
  const engine::TQuaternion q1 = EulerToQuatRec(
      engine::EntityPitch(entity, true), engine::EntityYaw(entity, true), engine::EntityRoll(entity, true));
  const engine::TQuaternion q2 = EulerToQuatRec(pitch, yaw, roll);
  // The increment is the right-hand factor, which applies it about the entity's own axes; swapped
  // factors would turn about the world axes.
  engine::TQuaternion q = QuatMultiply(q1, q2);
  QuatNormalize(q);
  float p = 0, y = 0, r = 0;
  QuatToEulerAngles(q.x, q.y, q.z, q.w, p, y, r);
  engine::RotateEntity(entity, p, y, r);
}

}  // namespace game
