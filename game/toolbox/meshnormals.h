// Mesh repair and inspection: rebuilding surfaces so that corners with equal texture coordinates
// share one vertex, normalising and smoothing vertex normals, triangle centres and normals, and
// three debug drawers that paint a surface's texture layout or its vertex and face normals over
// the 3D view through the 2D layer.
//
// A normal or a sum of face normals of zero length (degenerate triangles, vertices in no
// triangle) becomes kFallbackNormal, (0, 1, 0), as the engine's UpdateNormals does.
#pragma once

#include <array>

#include "engine/engine.h"

namespace game {

inline constexpr std::array<float, 3> kFallbackNormal{0.0f, 1.0f, 0.0f};

// One triangle's corners during welding: x, y, z, u, v each.
struct TTris {
  std::array<float, 5> v0{};
  std::array<float, 5> v1{};
  std::array<float, 5> v2{};
};

// Rebuilds every surface from its triangles, merging corners on their set-0 texture coordinates
// alone (the first corner seen with a (u, v) supplies the position for all of them), then
// updates the mesh's normals. Normals, colours and set-1 coordinates are not kept.
void WeldByUV(engine::Entity mesh);
// The first vertex whose set-0 coordinates equal (u, v) exactly, or -1.
int FindVertexByUV(engine::Surface surface, float u, float v);
// Centre (P0 + P1 + P2) / 3 and unit normal of (P1 - P0) x (P2 - P1): x, y, z, nx, ny, nz.
std::array<float, 6> TriangleCentreNormal(engine::Surface surface, int triangle);
// Every vertex normal scaled to unit length: n * (1 / |n|), and n / |n| for the second form.
void NormalizeMeshNormals(engine::Entity mesh);
void NormalizeMeshNormals2(engine::Entity mesh);
// Each vertex normal becomes the unit sum of the face normals (P0 - P1) x (P1 - P2) of the
// triangles it is a corner of (large triangles weigh more); its colour shows the normal as
// ((n + 1) * 127.5) per axis, alpha 1. Surfaces of any size.
void SmoothMeshNormals(engine::Entity mesh);

// Green lines between each triangle's corners placed at (u * W, v * H) of the graphics size;
// with dots = 1 a red size x size oval at every corner.
void DrawUVLayout(engine::Surface surface, int size, int dots);
// Each vertex normal (of the surface on the entity) as a line from the projected vertex toward
// the projected vertex + normal / 256 * length, coloured by the normal; drawn only when both
// ends lie strictly inside the screen. lines = 1 draws the line (and, with dots = 0, an oval in
// the line's colour); dots = 1 a red oval at the vertex.
void DrawVertexNormals(engine::Entity camera, engine::Surface surface, engine::Entity entity, int length,
                       int size, int lines, int dots);
// Each triangle's normal from its centre, with an oval at the centre, drawn as above.
void DrawFaceNormals(engine::Entity camera, engine::Surface surface, engine::Entity entity, float length,
                     int size);

}  // namespace game
