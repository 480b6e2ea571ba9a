/*
 * Copies, colours and paints mesh surfaces through the engine. MergeMeshInto moves geometry from
 * one entity's space into another's and colours it on the way, while the other functions change a
 * surface or texture in place. They keep no state of their own, but the merge depends on the
 * engine's last transformed point.
 */
#include "game/map/mesh_merge.h"

#include <cmath>
#include <numbers>

namespace game {

void MergeMeshInto(engine::Entity source, engine::Entity destination, int red, int green, int blue,
                   float alpha) {
  const engine::Surface from = engine::GetSurface(source, 1);
  if (!from) return;
  // Surface numbers start at 1, so the count is also the number of the last surface. A destination
  // without surfaces gets its first one below.
  engine::Surface to = engine::GetSurface(destination, engine::CountSurfaces(destination));
  if (!to || engine::CountVertices(to) + engine::CountVertices(from) > MergeSurfaceLimit) {
    to = engine::CreateSurface(destination);
  }
  if (!to) return;
  const int triangles = engine::CountTriangles(from);
  for (int t = 0; t < triangles; ++t) {
    int corner[3];
    for (int j = 0; j < 3; ++j) {
      const int v = engine::TriangleVertex(from, t, j);
      // The result is held by the engine until the next TFormPoint, so it has to be read back
      // before the next corner. Going from source space to destination space keeps the point at
      // its place in the world.
      engine::TFormPoint(engine::VertexX(from, v), engine::VertexY(from, v), engine::VertexZ(from, v), source,
                         destination);
      // AddVertex returns the index in the destination, which differs from v; the normal, the
      // colour and the triangle must use that one.
      corner[j] = engine::AddVertex(to, engine::TFormedX(), engine::TFormedY(), engine::TFormedZ(),
                                    engine::VertexU(from, v), engine::VertexV(from, v), 0.0f);
      engine::VertexNormal(to, corner[j], engine::VertexNX(from, v), engine::VertexNY(from, v),
                           engine::VertexNZ(from, v));
      engine::VertexColor(to, corner[j], float(red), float(green), float(blue), alpha);
    }
    // Keeping the corner order keeps the side the triangle faces.
    engine::AddTriangle(to, corner[0], corner[1], corner[2]);
  }
}

void SetSurfaceVertexColor(engine::Surface surface, int red, int green, int blue, float alpha) {
  const int count = engine::CountVertices(surface);
  for (int v = 0; v < count; ++v) {
    engine::VertexColor(surface, v, float(red), float(green), float(blue), alpha);
  }
}

void PaintSurfaceWith(engine::Surface surface, engine::Texture texture, int textureIndex, int, int blend,
                      int red, int green, int blue, float alpha) {
  // The brush must be complete before PaintSurface, because the surface copies its settings at
  // that moment. The unnamed int parameter has no effect.
  const engine::Brush brush = engine::CreateBrush(float(red), float(green), float(blue));
  engine::BrushAlpha(brush, alpha);
  engine::BrushBlend(brush, blend);
  engine::BrushTexture(brush, texture, 0, textureIndex);
  engine::PaintSurface(surface, brush);
  // The surface keeps a copy of the brush's settings, so the brush is not needed afterwards.
  engine::FreeBrush(brush);
}

void RotateSpriteUV(engine::Texture texture, float angle, float scale) {
  engine::ScaleTexture(texture, scale, scale);
  engine::RotateTexture(texture, angle);
  // RotateTexture is given the angle as it stands, but the standard cosine and sine need radians.
  const float radians = angle * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians) / scale / 2.0f;
  const float s = std::sin(radians) / scale / 2.0f;
  // The shift makes up for scaling and turning about the corner instead of the centre. With scale
  // 1 and angle 0 it is (0, 0); at 90 degrees it is (-1, 0). The scale must not be 0, as it
  // divides both terms.
  engine::PositionTexture(texture, c - 0.5f - s, s - 0.5f + c);
}

}  // namespace game
