// Procedural meshes and geometry helpers: distances, turning entities toward a direction,
// recolouring meshes (with a stored per-vertex colour table), and builders of simple meshes
// (colour quad, grid, cube sphere, subdivided box, sphere segment, ring) on the 3D engine's
// meshes and surfaces; triangle normals, height-map normal colours and a 2D hash noise.
//
// Angles are degrees. Loops over a mesh run over its surfaces 1 .. CountSurfaces and their
// vertices 0 .. CountVertices - 1. Builders keep their counts in range: a count below 1 builds
// one cell (rings: no quad), the grid takes at most 128 cells a side, the other builders at most
// kMaxProceduralCells, rings at most 360 quads.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "runtime/core/bank.h"

namespace game {

inline constexpr int kMaxGridCells = 128;
inline constexpr int kMaxProceduralCells = 1024;
inline constexpr int kMaxRingQuads = 360;
// Entries of the stored colour table: vertices with a higher index are not stored or faded.
inline constexpr int kStoredColourEntries = 65536;

float Distance2D(float x1, float y1, float x2, float y2);
float Distance3D(float x1, float y1, float z1, float x2, float y2, float z2);
// VectorYaw(px, 0, py) of the entity's origin (px, py, pz) expressed in the space of `space`.
float EntityScreenAngle(engine::Entity space, engine::Entity entity);
// Turns the entity (relative to its parent) so that its +Z faces the direction (x, y, z).
void AlignEntityTo(engine::Entity entity, float x, float y, float z);
// Eases the entity's local pitch toward |atan2(z, y)| and its global roll toward |atan2(x, y)|
// by LerpSimple with the factor; the local yaw stays.
void SmoothTurnEntity(engine::Entity entity, float x, float y, float z, float factor);
// Every vertex moved to its own direction at length 1, its normal the same vector. A vertex at
// the origin has no direction and stays as it is. Returns the mesh.
engine::Entity SpherifyMesh(engine::Entity mesh);
// c * D / sqrt(D^2 - d^2) with D the distance of the two entities; 0 where D <= |d|.
float OrbitDistance(engine::Entity a, engine::Entity b, float c, float d);

// Stores each vertex colour (channels truncated, alpha 0 or 1) in the colour table at the
// vertex index; the surfaces of a mesh share the table, so later surfaces overwrite earlier ones.
void StoreVertexColors(engine::Entity mesh);
// Each vertex gets, per channel c of its stored colour, 255 - (1 - ((c - 127.5) / 128) * f) * 127.5,
// alpha 1.
void FadeVertexColors(engine::Entity mesh, float f);
// The stored table entry of a vertex index (0 outside the table).
uint32_t StoredVertexColor(int vertex);
void SetMeshVertexColor(engine::Entity mesh, float red, float green, float blue, float alpha);
void SetMeshVertexAlpha(engine::Entity mesh, float alpha);

// A unit quad in the XY plane (z 0), four coloured vertices, two triangles, with the FX.
engine::Entity CreateColorQuad(float red, float green, float blue, float alpha, int fx);
// A flat n x n grid spanning -0.5 .. 0.5 in x and z, normals updated.
engine::Entity CreateGridMesh(int n);
// Six n x n faces pushed onto the unit sphere, by normalising (spherify 0) or by the
// cube-to-sphere mapping (spherify != 0); normals equal the positions.
engine::Entity CreateSpherifiedCube(int n, int spherify);
// A box of six n x n faces spanning -1 .. 1.
engine::Entity CreateSubdividedBox(int n, engine::Entity parent = {});
// A segment of a sphere of the radius: n columns from latitude lat0 to lat1, int(ratio * n)
// rows (at least 1) from longitude lon0 to lon1; set-1 coordinates map the whole sphere.
engine::Entity CreateSphereMesh(int n, engine::Entity parent, float lat0, float lat1, float lon0, float lon1,
                                float radius, float ratio, float utile);
// A flat ring of n quads (at most 360) between the two radii in the XY plane, coloured, set-1
// coordinates (0.5 + x / 2, 0.5 - y / 2), with the FX.
engine::Entity CreateRingMesh(engine::Entity parent, int n, float inner, float outer, int fx, float red,
                              float green, float blue, float alpha);
// Lays the first n quads (at most 360, at most the quads surface 1 holds) of a ring into the
// XZ plane, recoloured; every vertex gets set-1 coordinates (x, z); sets the FX.
void BendRingMesh(engine::Entity mesh, int n, float inner, float outer, int fx, float red, float green,
                  float blue, float alpha);

// Components of (Q - P) x (R - Q) for the triangle's corners P, Q, R, not normalised.
float TriangleNormalX(engine::Surface surface, int triangle);
float TriangleNormalY(engine::Surface surface, int triangle);
float TriangleNormalZ(engine::Surface surface, int triangle);

// The normal of height-map cell (x, y) of a width x height field (read with HeightBankPeek,
// neighbours clamped to the field) packed as red * 65536 + green * 256 + blue. A flat field
// gives 0x7F7FFF. A width or height below 1 is taken as 1.
int HeightmapNormalColor(const rt::Bank& heights, int width, int height, int x, int y, float strength,
                         int flip);
// A repeatable value in [min(lo, hi), max(lo, hi)) for the low 16 bits of a and b.
float HashNoise2D(int a, int b, float lo, float hi);

}  // namespace game
