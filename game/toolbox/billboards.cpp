/*
 * Builds and updates camera-facing or freely oriented sprites as four consecutive vertices in a
 * batch surface. Add must run first: it fixes surf and v, and the other methods rewrite the
 * vertices v to v + 3 through them. The orienting methods turn the two half sizes into world-space
 * vectors and pass them to SetCorners, while colour changes go through ColourCorners. UpdateScale
 * and AlignToTarget also need QuadPivot, one pivot shared by all quads, so each sets its pose
 * afresh before use.
 */
#include "game/toolbox/billboards.h"

#include "game/toolbox/degrees.h"
#include "game/toolbox/procmesh.h"

namespace game {
namespace {

struct Vec {
  float x, y, z;
};

// The vector transformed from the space of `from` to world space.
Vec ToWorld(float x, float y, float z, engine::Entity from) {
  // The result stays in engine-wide state that the TFormed getters read, so it is copied out
  // before another transform can replace it.
  engine::TFormVector(x, y, z, from, {});
  return {engine::TFormedX(), engine::TFormedY(), engine::TFormedZ()};
}

}  // namespace

void TQuad::Add(int a, int b) {
  if (!surf || engine::CountVertices(surf) + 4 > kQuadSurfaceVertices) {
    // The new surface keeps the look (atlas texture, blend) of the one it continues.
    const engine::Brush brush = engine::GetSurfaceBrush(surf);
    surf = engine::CreateSurface(mesh, brush);
    engine::FreeBrush(brush);
  }
  const float coords[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  int c[4];
  for (int i = 0; i < 4; ++i) {
    // All four corners start at the origin, so the quad has no area until an orienting method
    // places them.
    c[i] = engine::AddVertex(surf, 0, 0, 0, coords[i][0], coords[i][1]);
    engine::VertexColor(surf, c[i], static_cast<float>(RGB[0]), static_cast<float>(RGB[1]),
                        static_cast<float>(RGB[2]), Alpha);
  }
  engine::AddTriangle(surf, c[0], c[1], c[2]);
  engine::AddTriangle(surf, c[0], c[2], c[3]);
  // Later calls address the corners as v + i, so v must be set before UpdateAnimation runs.
  v = c[0];
  UpdateAnimation(b, a);  // Add's cell (a, b) is UpdateAnimation's (b, a)
}

void TQuad::UpdateAnimation(int a, int b) {
  const float fa = static_cast<float>(a), fb = static_cast<float>(b);
  // Coordinates count whole cells: Add(2, 5) arrives here as (5, 2) and gives (3, 5), (3, 6), (2,
  // 6), (2, 5).
  const float coords[4][2] = {{fb + 1, fa}, {fb + 1, fa + 1}, {fb, fa + 1}, {fb, fa}};
  for (int i = 0; i < 4; ++i) engine::VertexTexCoords(surf, v + i, coords[i][0], coords[i][1]);
}

void TQuad::Hide() {
  // The fields x, y and z stay as they are, so a later Update brings the quad back; UpdateDistance
  // would overwrite this marker.
  distance = kHiddenQuadDistance;
  for (int i = 0; i < 4; ++i) {
    engine::VertexCoords(surf, v + i, kHiddenQuadDistance, kHiddenQuadDistance, kHiddenQuadDistance);
  }
}

void TQuad::Update(engine::Entity entity) {
  const Vec A = ToWorld(scalex, 0, 0, entity);
  const Vec B = ToWorld(0, scaley, 0, entity);
  SetCorners(x, y, z, A.x, A.y, A.z, B.x, B.y, B.z);
  ColourCorners(RGB[0], RGB[1], RGB[2], {Alpha, Alpha, Alpha, Alpha});
}

void TQuad::UpdateScale() {
  engine::PositionEntity(QuadPivot, x, y, z);
  engine::RotateEntity(QuadPivot, pitch, yaw, roll);
  const Vec A = ToWorld(scalex, 0, 0, QuadPivot);
  const Vec B = ToWorld(0, scaley, 0, QuadPivot);
  SetCorners(x, y, z, A.x, A.y, A.z, B.x, B.y, B.z);
}

bool TQuad::AlignToTarget(float px, float py, float pz, float extraRoll, int mode) {
  // Checked before the shared pivot or a vertex is touched.
  if (mode < 1 || mode > 3) return false;
  engine::PositionEntity(QuadPivot, px, py, pz);
  const float turnYaw = -deg::Atan2(px, pz);
  // Undoing the yaw leaves x1 near 0 and z1 as the horizontal distance: (3, 5, 4) gives z1 = 5,
  // hence a pitch of -45.
  const float x1 = pz * deg::Sin(turnYaw) + px * deg::Cos(turnYaw);
  const float y1 = py;
  const float z1 = pz * deg::Cos(turnYaw) - px * deg::Sin(turnYaw);
  const float turnPitch = -deg::Atan2(y1, z1);
  const float y2 = y1 * deg::Cos(turnPitch) - z1 * deg::Sin(turnPitch);
  float turnRoll = -deg::Atan2(x1, y2);
  // With x1 near 0, a negative y2 makes the arc tangent about 180 or -180; the half turn cancels
  // that for points below the origin.
  if (py < 0.0f) turnRoll += 180.0f;
  turnRoll += extraRoll;
  engine::RotateEntity(QuadPivot, turnPitch, turnYaw, turnRoll);
  Vec A{}, B{};
  switch (mode) {
    // Negating both half extents turns the quad half a turn in its plane and keeps its winding.
    case 1: A = ToWorld(-scalex, 0, 0, QuadPivot), B = ToWorld(0, -scaley, 0, QuadPivot); break;
    case 2: A = ToWorld(0, -scalex, 0, QuadPivot), B = ToWorld(0, 0, -scaley, QuadPivot); break;
    default: A = ToWorld(0, 0, -scalex, QuadPivot), B = ToWorld(-scaley, 0, 0, QuadPivot); break;
  }
  SetCorners(px, py, pz, A.x, A.y, A.z, B.x, B.y, B.z);
  ColourCorners(RGB[0], RGB[1], RGB[2], {Alpha, Alpha, Alpha, Alpha});
  return true;
}

void TQuad::UpdateAlpha(float f) {
  ColourCorners(RGB[0], RGB[1], RGB[2], {Alpha1 * f, Alpha2 * f, Alpha3 * f, Alpha4 * f});
}

void TQuad::UpdateAllAlpha(float alpha) {
  ColourCorners(RGB[0], RGB[1], RGB[2], {alpha, alpha, alpha, alpha});
}

void TQuad::UpdateVertexColors(int r, int g, int b, float f) {
  const float alpha = f * Alpha;
  ColourCorners(r, g, b, {alpha, alpha, alpha, alpha});
}

void TQuad::UpdateDistance(engine::Entity entity) {
  distance = Distance3D(x, y, z, engine::EntityX(entity, true), engine::EntityY(entity, true),
                        engine::EntityZ(entity, true));
}

void TQuad::SetCorners(float cx, float cy, float cz, float ax, float ay, float az, float bx, float by,
                       float bz) {
  // This order must match the texture coordinates and the triangles set in Add.
  engine::VertexCoords(surf, v, cx - ax - bx, cy - ay - by, cz - az - bz);
  engine::VertexCoords(surf, v + 1, cx - ax + bx, cy - ay + by, cz - az + bz);
  engine::VertexCoords(surf, v + 2, cx + ax + bx, cy + ay + by, cz + az + bz);
  engine::VertexCoords(surf, v + 3, cx + ax - bx, cy + ay - by, cz + az - bz);
}

void TQuad::ColourCorners(int r, int g, int b, const std::array<float, 4>& alphas) {
  for (int i = 0; i < 4; ++i) {
    engine::VertexColor(surf, v + i, static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                        alphas[i]);
  }
}

}  // namespace game
