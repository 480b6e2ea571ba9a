/*
 * Checks the conversion between Euler angles in degrees and quaternions, the quaternion product
 * and normalisation, and the entity turn built on them. The QuaternionMaths tests use plain
 * numbers and need no engine, while the fixture tests start the null engine because they turn real
 * entities. Angles go through EulerToQuatRec and come back through ToAngles. The turn is compared
 * with the engine's own parent and child rotation, which ties the two angle conventions together.
 */
#include "game/toolbox/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/engine.h"

namespace {

using engine::TQuaternion;

constexpr float kTol = 1e-3f;

struct Angles {
  float pitch, yaw, roll;
};

Angles ToAngles(const TQuaternion& q) {
  Angles a{};
  game::QuatToEulerAngles(q.x, q.y, q.z, q.w, a.pitch, a.yaw, a.roll);
  return a;
}

class QuaternionTest : public testing::Test {
 protected:
  void SetUp() override { engine::StartNull(640, 480); }
  void TearDown() override { engine::EndGraphics(); }
};

TEST(QuaternionMaths, IdentityAnglesGiveIdentityQuaternionAndBack) {
  const TQuaternion q = game::EulerToQuatRec(0, 0, 0);
  EXPECT_FLOAT_EQ(q.w, 1.0f);
  EXPECT_FLOAT_EQ(q.x, 0.0f);
  EXPECT_FLOAT_EQ(q.y, 0.0f);
  EXPECT_FLOAT_EQ(q.z, 0.0f);
  const Angles a = ToAngles(q);
  EXPECT_FLOAT_EQ(a.pitch, 0.0f);
  EXPECT_FLOAT_EQ(a.yaw, 0.0f);
  EXPECT_FLOAT_EQ(a.roll, 0.0f);
}

TEST(QuaternionMaths, IdentityIsNeutralInTheProduct) {
  const TQuaternion id{0, 0, 0, 1};
  const TQuaternion q = game::EulerToQuatRec(20, 40, 60);
  // The product depends on the order of its factors, so the identity is tried on both sides,
  // against a rotation in which all three angles are non-zero.
  for (const TQuaternion& r : {game::QuatMultiply(id, q), game::QuatMultiply(q, id)}) {
    EXPECT_FLOAT_EQ(r.x, q.x);
    EXPECT_FLOAT_EQ(r.y, q.y);
    EXPECT_FLOAT_EQ(r.z, q.z);
    EXPECT_FLOAT_EQ(r.w, q.w);
  }
}

TEST(QuaternionMaths, RoundTripsAwayFromThePoles) {
  // Pitch stays inside -90 .. 90 and the other angles inside -180 .. 180, where the angles of a
  // rotation are unique. Outside that range a correct conversion could return a different but
  // equal triple.
  const Angles table[] = {{10, 20, 30}, {20, 40, 60}, {-45, 120, -10}, {-45, 120, -60},
                          {89, 10, 5},  {0, -90, 0},  {0, 179, 0},     {-30, 0, 170}};
  for (const Angles& in : table) {
    const Angles out = ToAngles(game::EulerToQuatRec(in.pitch, in.yaw, in.roll));
    EXPECT_NEAR(out.pitch, in.pitch, kTol) << in.pitch << " " << in.yaw << " " << in.roll;
    EXPECT_NEAR(out.yaw, in.yaw, kTol) << in.pitch << " " << in.yaw << " " << in.roll;
    EXPECT_NEAR(out.roll, in.roll, kTol) << in.pitch << " " << in.yaw << " " << in.roll;
  }
}

// Straight up or down (2wy - 2xz exactly +-1): the second branch puts the heading into the roll.
// (Float quaternions made from angles rarely land exactly on the pole, so the table holds exact
// ones: a quarter turn of pitch combined with a quarter turn of heading.)
TEST(QuaternionMaths, ThePoleTakesTheSecondBranchAndMovesHeadingIntoRoll) {
  struct Case {
    TQuaternion q;
    Angles expected;
  };
  // For the first row 2wy - 2xz = 0.5 + 0.5 = 1, and for the second it is -1. The third is not of
  // unit length but still gives exactly 1.
  const Case table[] = {
      {{-0.5f, 0.5f, 0.5f, 0.5f}, {90, 0, 90}},
      {{0.5f, -0.5f, 0.5f, 0.5f}, {-90, 0, -90}},
      {{0.0f, 0.5f, 0.0f, 1.0f}, {90, 0, 0}},
  };
  for (const Case& c : table) {
    const Angles a = ToAngles(c.q);
    EXPECT_NEAR(a.pitch, c.expected.pitch, kTol);
    EXPECT_NEAR(a.yaw, c.expected.yaw, kTol);
    EXPECT_NEAR(a.roll, c.expected.roll, kTol);
  }
}

TEST(QuaternionMaths, RoundingPastThePoleGivesNoNaN) {
  // 2wy - 2xz a little above 1: t is slightly negative.
  const float h = std::sqrt(0.5f) * 1.00001f;
  float pitch = 0, yaw = 0, roll = 0;
  // Here 2wy = 2 * h * h, about 1.00002. One minus its square is about -0.00004, and an unguarded
  // square root of that would be NaN.
  game::QuatToEulerAngles(0, h, 0, h, pitch, yaw, roll);
  EXPECT_FALSE(std::isnan(pitch));
  EXPECT_FALSE(std::isnan(yaw));
  EXPECT_FALSE(std::isnan(roll));
  EXPECT_NEAR(pitch, 90.0f, kTol);
}

TEST(QuaternionMaths, NormalizeScalesToUnitLengthInPlaceAndGuardsZero) {
  TQuaternion q{0, 0, 3, 4};
  TQuaternion& r = game::QuatNormalize(q);
  // The returned reference is the argument itself, so calls can be chained without working on a
  // copy.
  EXPECT_EQ(&r, &q);
  EXPECT_FLOAT_EQ(q.z, 0.6f);
  EXPECT_FLOAT_EQ(q.w, 0.8f);
  TQuaternion zero{0, 0, 0, 0};
  // A zero quaternion has no direction and dividing by its length would give NaN, so it becomes
  // the identity, with w = 1.
  game::QuatNormalize(zero);
  EXPECT_FLOAT_EQ(zero.w, 1.0f);
  EXPECT_FALSE(std::isnan(zero.x));
}

TEST_F(QuaternionTest, TurnAboutOwnAxesFromIdentity) {
  const engine::Entity e = engine::CreatePivot();
  game::TurnEntityQuat(e, 0, 30, 0, 0);
  EXPECT_NEAR(engine::EntityYaw(e), 30.0f, kTol);
  EXPECT_NEAR(engine::EntityPitch(e), 0.0f, kTol);
  EXPECT_NEAR(engine::EntityRoll(e), 0.0f, kTol);
}

TEST_F(QuaternionTest, PlainTurnAddsOwnPitchYawAndWorldRoll) {
  const engine::Entity parent = engine::CreatePivot();
  // The rolled parent makes the child's world roll differ from its local roll; without it the test
  // could not tell which one the turn starts from.
  engine::RotateEntity(parent, 0, 0, 20);
  const engine::Entity e = engine::CreatePivot(parent);
  engine::RotateEntity(e, 10, 40, 0);
  const float pitch = engine::EntityPitch(e), yaw = engine::EntityYaw(e);
  const float world_roll = engine::EntityRoll(e, true);
  ASSERT_GT(std::fabs(world_roll - engine::EntityRoll(e)), 1.0f);  // the two rolls differ here
  game::TurnEntityQuat(e, 5, 10, 15, 1);
  EXPECT_NEAR(engine::EntityPitch(e), pitch + 5, kTol);
  EXPECT_NEAR(engine::EntityYaw(e), yaw + 10, kTol);
  // The new local roll is built from the old world roll, unlike pitch and yaw, which build on the
  // local values.
  EXPECT_NEAR(engine::EntityRoll(e), world_roll + 15, kTol);
}

// The quaternion formulas and the engine's Euler order agree: the quaternion turn equals the
// engine rotation of the current angles times the rotation of the increments.
TEST_F(QuaternionTest, QuaternionTurnMatchesTheEngineMatrixProduct) {
  // The fixed seed repeats the same 50 cases on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(-80.0f, 80.0f);
  for (int i = 0; i < 50; ++i) {
    const float p = angle(random), y = angle(random) * 2, r = angle(random) * 2;
    const float dp = angle(random) / 4, dy = angle(random) / 4, dr = angle(random) / 4;
    const engine::Entity turned = engine::CreatePivot();
    engine::RotateEntity(turned, p, y, r);
    game::TurnEntityQuat(turned, dp, dy, dr, 0);
    // Reference: a child rotated by the increments under a parent rotated by the angles.
    const engine::Entity parent = engine::CreatePivot();
    engine::RotateEntity(parent, p, y, r);
    const engine::Entity child = engine::CreatePivot(parent);
    // Under the parent, the increments act about the already turned axes, which is what a turn
    // about the entity's own axes means.
    engine::RotateEntity(child, dp, dy, dr);
    // Axis vectors are compared instead of angles: the summed pitch can pass 90, where equal
    // rotations may read as different angles. Three matching axes settle the whole rotation.
    for (const auto& axis : {std::array<float, 3>{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}) {
      engine::TFormVector(axis[0], axis[1], axis[2], turned, {});
      const float tx = engine::TFormedX(), ty = engine::TFormedY(), tz = engine::TFormedZ();
      engine::TFormVector(axis[0], axis[1], axis[2], child, {});
      EXPECT_NEAR(tx, engine::TFormedX(), 1e-3f) << i;
      EXPECT_NEAR(ty, engine::TFormedY(), 1e-3f) << i;
      EXPECT_NEAR(tz, engine::TFormedZ(), 1e-3f) << i;
    }
    engine::FreeEntity(turned);
    engine::FreeEntity(parent);
  }
}

TEST_F(QuaternionTest, NullEntityIsIgnored) {
  game::TurnEntityQuat({}, 10, 10, 10, 0);
  game::TurnEntityQuat({}, 10, 10, 10, 1);
  // Both modes must return without creating anything; the fixture made no entity, so the count
  // stays at 0.
  EXPECT_EQ(engine::LiveObjectCount(), 0);
}

}  // namespace
