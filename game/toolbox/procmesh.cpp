/*
 * Builds meshes through the engine's surface calls, and recolours, reshapes or measures meshes and
 * entities it is handed. The grid-like builders limit the cell count, lay out rows of vertices,
 * join them into triangles by index arithmetic and return the new mesh. Edits of a whole mesh go
 * through one vertex walker. Vertex colours can be saved in a single table shared by all meshes;
 * the fade reads that table, so the save has to come first. Angles are in degrees. The rest turns
 * heights into packed normal colours and hashes grid points into repeatable noise.
 */
#include "game/toolbox/procmesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "game/toolbox/degrees.h"
#include "game/toolbox/heightbank.h"
#include "game/toolbox/maths.h"

namespace game {
namespace {

using engine::Entity;
using engine::Surface;

// One table for all callers, zero until the first save. It is indexed by vertex number alone, so
// the same number in another surface or mesh shares the entry and the last save wins.
std::array<uint32_t, kStoredColourEntries>& ColourTable() {
  static std::array<uint32_t, kStoredColourEntries> table{};
  return table;
}

// Surfaces count from 1, vertices from 0. The vertex count is read once per surface, so f must not
// add or remove vertices.
void ForEachVertex(Entity mesh, const std::function<void(Surface, int)>& f) {
  const int surfaces = engine::CountSurfaces(mesh);
  for (int s = 1; s <= surfaces; ++s) {
    const Surface surface = engine::GetSurface(mesh, s);
    const int vertices = engine::CountVertices(surface);
    for (int v = 0; v < vertices; ++v) f(surface, v);
  }
}

// Truncates, then limits: 254.9 becomes 254 and -3 becomes 0.
int Channel(float value) { return std::clamp(SaturatingTrunc(value), 0, 255); }

// Adds a vertex with its normal and set-0 coordinates.
int AddNormalVertex(Surface surface, float x, float y, float z, float nx, float ny, float nz, float u,
                    float v) {
  const int index = engine::AddVertex(surface, x, y, z, u, v);
  engine::VertexNormal(surface, index, nx, ny, nz);
  return index;
}

// Corners 0, 1 and 2 of one triangle as p, q and r; their order sets the sign of the normal.
struct Corners {
  float px, py, pz, qx, qy, qz, rx, ry, rz;
};

Corners TriangleCorners(Surface surface, int triangle) {
  Corners c{};
  // Pointers into c let one loop fill all nine fields: a row per corner, a column per axis.
  float* out[3][3] = {{&c.px, &c.py, &c.pz}, {&c.qx, &c.qy, &c.qz}, {&c.rx, &c.ry, &c.rz}};
  for (int corner = 0; corner < 3; ++corner) {
    const int v = engine::TriangleVertex(surface, triangle, corner);
    *out[corner][0] = engine::VertexX(surface, v);
    *out[corner][1] = engine::VertexY(surface, v);
    *out[corner][2] = engine::VertexZ(surface, v);
  }
  return c;
}

// The corner point of cube face `face` (1 .. 6) at row j, column k.
void CubeFacePoint(int face, int j, int k, int g, int h, float& x, float& y, float& z) {
  // g is half the cell count and h its negative. Each face fixes one axis at g or h (1: z = g, 2:
  // y = h, 3: z = h, 4: x = h, 5: x = g, 6: y = g) and sweeps the other two with j and k. For n =
  // 4 the swept values run from -2 to 2.
  const float fj = static_cast<float>(j), fk = static_cast<float>(k);
  const float fg = static_cast<float>(g), fh = static_cast<float>(h);
  switch (face) {
    case 1:
      x = fk - fg;
      y = fg - fj;
      z = fg;
      break;
    case 2:
      x = fk - fg;
      y = fh;
      z = fg - fj;
      break;
    case 3:
      x = fk - fg;
      y = fj - fg;
      z = fh;
      break;
    case 4:
      x = fh;
      y = fg - fk;
      z = fg - fj;
      break;
    case 5:
      x = fg;
      y = fk - fg;
      z = fg - fj;
      break;
    default:
      x = fg - fk;
      y = fg;
      z = fg - fj;
      break;
  }
}

// A negative argument gives 0 instead of a NaN that would spread into positions and normals.
float SafeSqrt(float x) { return std::sqrt(std::max(x, 0.0f)); }

}  // namespace

float Distance2D(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2, dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

float Distance3D(float x1, float y1, float z1, float x2, float y2, float z2) {
  const float dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float EntityScreenAngle(Entity space, Entity entity) {
  // Brings the entity's origin into the local space of `space`. The resulting y is then passed as
  // the z of VectorYaw, so the angle is measured in the x-y plane of that space.
  engine::TFormPoint(0.0f, 0.0f, 0.0f, entity, space);
  return engine::VectorYaw(engine::TFormedX(), 0.0f, engine::TFormedY());
}

void AlignEntityTo(Entity entity, float x, float y, float z) {
  const float yaw = -deg::Atan2(x, z);
  // With this yaw, q works out as the horizontal length sqrt(x * x + z * z) and p as about 0, so
  // pitch is the elevation of the direction. For (3, 4, 0): yaw = -90, q = 3, pitch = -53.13 and c
  // = 4.8, which leaves roll at 0.
  const float q = z * deg::Cos(yaw) - x * deg::Sin(yaw);
  const float p = z * deg::Sin(yaw) + x * deg::Cos(yaw);
  const float pitch = -deg::Atan2(y, q);
  const float c = y * deg::Cos(pitch) - q * deg::Sin(pitch);
  float roll = -deg::Atan2(p, c);
  // For y < 0, c is negative and the arc tangent gives a half turn; adding 180 makes it no turn or
  // a full one, so the entity isn't left rolled over.
  if (y < 0.0f) roll += 180.0f;
  engine::RotateEntity(entity, pitch, yaw, roll);
}

void SmoothTurnEntity(Entity entity, float x, float y, float z, float factor) {
  // Both targets measure how far the direction leans from +y, so (0, 1, 0) asks for 0 and 0. The
  // absolute value drops the side: (1, 1, 0) and (-1, 1, 0) both ask for a roll of 45. Yaw is
  // written back as it was.
  const float targetPitch = std::fabs(deg::Atan2(z, y));
  const float targetRoll = std::fabs(deg::Atan2(x, y));
  const float pitch = LerpSimple(engine::EntityPitch(entity), targetPitch, factor);
  const float roll = LerpSimple(engine::EntityRoll(entity, true), targetRoll, factor);
  engine::RotateEntity(entity, pitch, engine::EntityYaw(entity), roll);
}

Entity SpherifyMesh(Entity mesh) {
  ForEachVertex(mesh, [](Surface s, int v) {
    const float x = engine::VertexX(s, v), y = engine::VertexY(s, v), z = engine::VertexZ(s, v);
    const float length = std::sqrt(x * x + y * y + z * z);
    // A vertex at the origin has no direction and stays put; the negated test also catches NaN.
    if (!(length > 0.0f)) return;
    engine::VertexCoords(s, v, x / length, y / length, z / length);
    // On a unit sphere around the origin the position is also the normal.
    engine::VertexNormal(s, v, x / length, y / length, z / length);
  });
  return mesh;
}

float OrbitDistance(Entity a, Entity b, float c, float d) {
  const float distance = engine::EntityDistance(a, b);
  // The root of this is the tangent length from a point at `distance` to a circle of radius d. For
  // distance 5, d = 3 and c = 8 the result is 8 * 5 / 4 = 10. At or inside the radius there is no
  // tangent, and the result is 0.
  const float under = distance * distance - d * d;
  if (!(under > 0.0f)) return 0.0f;
  return c * distance / std::sqrt(under);
}

void StoreVertexColors(Entity mesh) {
  ForEachVertex(mesh, [](Surface s, int v) {
    if (v >= kStoredColourEntries) return;
    ColourTable()[static_cast<size_t>(v)] =
        PackARGB(Channel(engine::VertexRed(s, v)), Channel(engine::VertexGreen(s, v)),
                 Channel(engine::VertexBlue(s, v)), Channel(engine::VertexAlpha(s, v)));
  });
}

void FadeVertexColors(Entity mesh, float f) {
  ForEachVertex(mesh, [f](Surface s, int v) {
    if (v >= kStoredColourEntries) return;
    // Starts from the saved colour, not the current one, so repeated calls don't build on each
    // other.
    const uint32_t stored = ColourTable()[static_cast<size_t>(v)];
    const auto fade = [f](int c) {
      // Scales the distance from mid grey by f: f = 0 gives 127.5 for any colour, and f = 1 nearly
      // the saved one (255 becomes about 254.5).
      return 255.0f - (1.0f - ((static_cast<float>(c) - 127.5f) / 128.0f) * f) * 127.5f;
    };
    engine::VertexColor(s, v, fade(ARGBRed(stored)), fade(ARGBGreen(stored)), fade(ARGBBlue(stored)), 1.0f);
  });
}

uint32_t StoredVertexColor(int vertex) {
  // An entry that was never saved also reads 0, so the result doesn't tell the two cases apart.
  if (vertex < 0 || vertex >= kStoredColourEntries) return 0;
  return ColourTable()[static_cast<size_t>(vertex)];
}

void SetMeshVertexColor(Entity mesh, float red, float green, float blue, float alpha) {
  ForEachVertex(mesh, [=](Surface s, int v) { engine::VertexColor(s, v, red, green, blue, alpha); });
}

void SetMeshVertexAlpha(Entity mesh, float alpha) {
  ForEachVertex(mesh, [alpha](Surface s, int v) {
    // VertexColor writes all four values, so red, green and blue are read back to keep them.
    engine::VertexColor(s, v, engine::VertexRed(s, v), engine::VertexGreen(s, v), engine::VertexBlue(s, v),
                        alpha);
  });
}

Entity CreateColorQuad(float red, float green, float blue, float alpha, int fx) {
  const Entity mesh = engine::CreateMesh();
  const Surface surface = engine::CreateSurface(mesh);
  // x, y, u, v of each corner; u falls as x rises and v falls as y rises.
  const float corners[4][4] = {{-0.5f, 0.5f, 1.0f, 0.0f},
                               {0.5f, 0.5f, 0.0f, 0.0f},
                               {-0.5f, -0.5f, 1.0f, 1.0f},
                               {0.5f, -0.5f, 0.0f, 1.0f}};
  for (const auto& c : corners) {
    const int v = engine::AddVertex(surface, c[0], c[1], 0.0f, c[2], c[3]);
    engine::VertexColor(surface, v, red, green, blue, alpha);
  }
  // The triangles share the edge between vertices 1 and 2 and wind the same way, so both face the
  // same side.
  engine::AddTriangle(surface, 0, 1, 2);
  engine::AddTriangle(surface, 3, 2, 1);
  engine::EntityFX(mesh, fx);
  return mesh;
}

Entity CreateGridMesh(int n) {
  n = std::clamp(n, 1, kMaxGridCells);
  const Entity mesh = engine::CreateMesh();
  const Surface surface = engine::CreateSurface(mesh);
  const float fn = static_cast<float>(n), half = fn / 2.0f;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      const float fi = static_cast<float>(i), fj = static_cast<float>(j);
      engine::AddVertex(surface, fj - half, 0.0f, fi - half, fj / fn, -fi / fn);
    }
  }
  // Must match the order in which the vertices were added, n + 1 to a row. For n = 2, cell (1, 1)
  // has a = 4, b = 7, c = 8 and d = 5.
  const auto index = [n](int i, int j) { return i * (n + 1) + j; };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
      engine::AddTriangle(surface, a, c, d);
      engine::AddTriangle(surface, a, b, c);
    }
  }
  // Shrinks the n x n cells to a unit square around the origin, so n changes the detail but not
  // the size.
  engine::FitMesh(mesh, -0.5f, 0.0f, -0.5f, 1.0f, 0.0f, 1.0f, true);
  engine::UpdateNormals(mesh);
  return mesh;
}

Entity CreateSpherifiedCube(int n, int spherify) {
  n = std::clamp(n, 1, kMaxProceduralCells);
  const Entity mesh = engine::CreateMesh();
  const int g = n / 2, h = -n / 2;
  const float fn = static_cast<float>(n);
  for (int face = 1; face <= 6; ++face) {
    // Each face has its own surface and its own edge vertices, so texture coordinates run 0..1 on
    // every face and indices restart at 0.
    const Surface surface = engine::CreateSurface(mesh);
    for (int j = 0; j <= n; ++j) {
      for (int k = 0; k <= n; ++k) {
        float x = 0, y = 0, z = 0;
        CubeFacePoint(face, j, k, g, h, x, y, z);
        if (spherify == 0) {
          // Plain projection onto the unit sphere; a point at the origin is left there to avoid
          // dividing by zero.
          const float length = std::sqrt(x * x + y * y + z * z);
          if (length > 0.0f) x /= length, y /= length, z /= length;
        } else {
          // Scales the cube to -1..1 and maps it to the sphere by a formula that spreads the
          // points more evenly than plain projection. The corner (1, 1, 1) goes to 0.577 on each
          // axis, as it would by projection, but (1, 0.5, 0) goes to (0.935, 0.354, 0) instead of
          // (0.894, 0.447, 0).
          const float X = 2.0f * x / fn, Y = 2.0f * y / fn, Z = 2.0f * z / fn;
          const float X2 = X * X, Y2 = Y * Y, Z2 = Z * Z;
          x = X * SafeSqrt(1.0f - Y2 / 2.0f - Z2 / 2.0f + Y2 * Z2 / 3.0f);
          y = Y * SafeSqrt(1.0f - Z2 / 2.0f - X2 / 2.0f + Z2 * X2 / 3.0f);
          z = Z * SafeSqrt(1.0f - X2 / 2.0f - Y2 / 2.0f + X2 * Y2 / 3.0f);
        }
        AddNormalVertex(surface, x, y, z, x, y, z, static_cast<float>(k) / fn, static_cast<float>(j) / fn);
      }
    }
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        // t is the cell's first corner, t + 1 the next column, t + n + 1 the next row and t + n +
        // 2 the opposite corner.
        const int t = k + j * (n + 1);
        engine::AddTriangle(surface, t, t + 1, t + n + 2);
        engine::AddTriangle(surface, t, t + n + 2, t + n + 1);
      }
    }
  }
  return mesh;
}

Entity CreateSubdividedBox(int n, Entity parent) {
  n = std::clamp(n, 1, kMaxProceduralCells);
  const Entity mesh = engine::CreateMesh(parent);
  const float fn = static_cast<float>(n);
  for (int face = 1; face <= 6; ++face) {
    const Surface surface = engine::CreateSurface(mesh);
    for (int j = 0; j <= n; ++j) {
      for (int k = 0; k <= n; ++k) {
        const float u = static_cast<float>(k) / fn, v = static_cast<float>(j) / fn;
        // Every face is built in the same place, the plane z = 0.5; the turns of the whole mesh
        // below move the finished faces away before the next is added.
        engine::AddVertex(surface, -0.5f + u, -0.5f + v, 0.5f, u, v);
      }
    }
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        const int t = (n + 1) * j + k, u = (n + 1) * (j + 1) + k;
        engine::AddTriangle(surface, t, t + 1, u + 1);
        engine::AddTriangle(surface, t, u + 1, u);
      }
    }
    // Four quarter turns about y leave faces 1 to 4 as a closed band.
    if (face <= 4) engine::RotateMesh(mesh, 0.0f, 90.0f, 0.0f);
    // Tips the band so that its open ends lie along z, where faces 5 and 6 close it; the half turn
    // between those two puts them on opposite ends.
    if (face == 4) engine::RotateMesh(mesh, 0.0f, 90.0f, 90.0f);
    if (face >= 5) engine::RotateMesh(mesh, 180.0f, 0.0f, 0.0f);
  }
  engine::FitMesh(mesh, -1.0f, -1.0f, -1.0f, 2.0f, 2.0f, 2.0f, true);
  engine::RotateMesh(mesh, -90.0f, 0.0f, 0.0f);
  return mesh;
}

Entity CreateSphereMesh(int n, Entity parent, float lat0, float lat1, float lon0, float lon1, float radius,
                        float ratio, float utile) {
  n = std::clamp(n, 1, kMaxProceduralCells);
  // Longitude gets its own cell count: n = 16 with a ratio of 1.5 gives 24. At least 1 keeps the
  // step below from dividing by zero.
  const int rows = std::clamp(SaturatingTrunc(ratio * static_cast<float>(n)), 1, kMaxProceduralCells);
  const Entity mesh = engine::CreateMesh(parent);
  const Surface surface = engine::CreateSurface(mesh);
  const float fn = static_cast<float>(n), frows = static_cast<float>(rows);
  const float lonStep = (lon1 - lon0) / frows, latStep = (lat1 - lat0) / fn;
  for (int i = 0; i <= rows; ++i) {
    // The last step takes the exact limit, so rounding can't leave a seam; likewise for the
    // latitude, where the pole test needs exactly 90.
    const float a = i == rows ? lon1 : lon0 + static_cast<float>(i) * lonStep;
    for (int j = 0; j <= n; ++j) {
      const float e = j == n ? lat1 : lat0 + static_cast<float>(j) * latStep;
      // The direction at a pole, straight up or down, where the tangent has no finite value.
      float dx = 0.0f, dy = e > 0.0f ? 1.0f : -1.0f, dz = 0.0f;
      if (std::fabs(e) != 90.0f) {
        // Dividing by the length turns this into (sin a cos e, sin e, cos a cos e): for a = 0 and
        // e = 45 it is (0, 0.707, 0.707). Radius scales the position only, so the normal stays of
        // unit length.
        dx = deg::Sin(a), dy = deg::Tan(e), dz = deg::Cos(a);
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        dx /= length, dy /= length, dz /= length;
      }
      const int v =
          AddNormalVertex(surface, radius * dx, radius * dy, radius * dz, dx, dy, dz,
                          1.0f - (utile / frows) * static_cast<float>(i), 1.0f - static_cast<float>(j) / fn);
      // Set 1 depends on the angles themselves, not on the cell, so a partial sphere gets the same
      // coordinates as that part of a whole one.
      engine::VertexTexCoords(surface, v, 0.5f + (180.0f + a) / 360.0f, (90.0f + e) / 180.0f, 0.0f, 1);
      // Joins the cell behind the vertex just added; by now its other three corners exist.
      if (i > 0 && j > 0) {
        const int s = j + (n + 1) * i, t = j + (n + 1) * (i - 1);
        engine::AddTriangle(surface, s, t - 1, s - 1);
        engine::AddTriangle(surface, s, t, t - 1);
      }
    }
  }
  return mesh;
}

Entity CreateRingMesh(Entity parent, int n, float inner, float outer, int fx, float red, float green,
                      float blue, float alpha) {
  n = std::min(n, kMaxRingQuads);
  const Entity mesh = engine::CreateMesh(parent);
  const Surface surface = engine::CreateSurface(mesh);
  if (n >= 1) {
    const float s = 360.0f / static_cast<float>(n);
    for (int i = 1; i <= n; ++i) {
      const float at = static_cast<float>(i) * s;
      // Radius, angle, u and v. The inner edge spans two steps and the outer edge one, so
      // neighbours overlap inside and just meet outside. For n = 4, quad 1 covers 0 to 180 degrees
      // inside and 45 to 135 outside.
      const float corners[4][4] = {{inner, at - s, 0.0f, 0.0f},
                                   {inner, at + s, 0.0f, 0.0f},
                                   {outer, at + s / 2.0f, 1.0f, 1.0f},
                                   {outer, at - s / 2.0f, 1.0f, 1.0f}};
      int v[4];
      for (int c = 0; c < 4; ++c) {
        const float rho = corners[c][0], phi = corners[c][1];
        v[c] = engine::AddVertex(surface, rho * deg::Cos(phi), rho * deg::Sin(phi), 0.0f, corners[c][2],
                                 corners[c][3]);
        engine::VertexColor(surface, v[c], red, green, blue, alpha);
      }
      engine::AddTriangle(surface, v[2], v[1], v[0]);
      engine::AddTriangle(surface, v[0], v[3], v[2]);
    }
  }
  const int vertices = engine::CountVertices(surface);
  for (int v = 0; v < vertices; ++v) {
    // Set 1 is a flat projection of the ring: x and y from -1 to 1 map to 0..1, with y reversed.
    engine::VertexTexCoords(surface, v, 0.5f + engine::VertexX(surface, v) / 2.0f,
                            0.5f - engine::VertexY(surface, v) / 2.0f, 0.0f, 1);
  }
  engine::EntityFX(mesh, fx);
  return mesh;
}

void BendRingMesh(Entity mesh, int n, float inner, float outer, int fx, float red, float green, float blue,
                  float alpha) {
  const Surface surface = engine::GetSurface(mesh, 1);
  const int vertices = engine::CountVertices(surface);
  // Four vertices in a row belong to each quad, as CreateRingMesh adds them. Limiting n to
  // vertices / 4 keeps 4 * i + c inside the surface; vertices beyond the last quad keep their
  // place.
  n = std::min({n, kMaxRingQuads, vertices / 4});
  if (n >= 1) {
    const float s = 360.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      const float at = static_cast<float>(i) * s;
      const float corners[4][2] = {{inner, at - s}, {inner, at + s}, {outer, at + s}, {outer, at - s}};
      for (int c = 0; c < 4; ++c) {
        const int v = 4 * i + c;
        const float rho = corners[c][0], phi = corners[c][1];
        // Moves the existing vertices into the x-z plane; the triangles are untouched and follow
        // by index.
        engine::VertexCoords(surface, v, rho * deg::Cos(phi), 0.0f, rho * deg::Sin(phi));
        engine::VertexColor(surface, v, red, green, blue, alpha);
      }
    }
  }
  for (int v = 0; v < vertices; ++v) {
    engine::VertexTexCoords(surface, v, engine::VertexX(surface, v), engine::VertexZ(surface, v), 0.0f, 1);
  }
  engine::EntityFX(mesh, fx);
}

// The x part of the cross product (q - p) x (r - q); the next two functions give y and z. It isn't
// normalised: its length is twice the area. For (0, 0, 0), (1, 0, 0), (0, 1, 0) the three parts
// are 0, 0, 1, and swapping two corners flips the sign.
float TriangleNormalX(Surface surface, int triangle) {
  const Corners c = TriangleCorners(surface, triangle);
  return (c.qy - c.py) * (c.rz - c.qz) - (c.qz - c.pz) * (c.ry - c.qy);
}

float TriangleNormalY(Surface surface, int triangle) {
  const Corners c = TriangleCorners(surface, triangle);
  return (c.qz - c.pz) * (c.rx - c.qx) - (c.qx - c.px) * (c.rz - c.qz);
}

float TriangleNormalZ(Surface surface, int triangle) {
  const Corners c = TriangleCorners(surface, triangle);
  return (c.qx - c.px) * (c.ry - c.qy) - (c.qy - c.py) * (c.rx - c.qx);
}

int HeightmapNormalColor(const rt::Bank& heights, int width, int height, int x, int y, float strength,
                         int flip) {
  const int lastX = std::max(width, 1) - 1, lastY = std::max(height, 1) - 1;
  const int rowWidth = std::max(width, 1);
  const auto H = [&](int hx, int hy) {
    // Neighbours outside the map read the nearest border cell, so a border pixel compares against
    // its own row or column.
    return static_cast<float>(
        HeightBankPeek(heights, std::clamp(hx, 0, lastX), std::clamp(hy, 0, lastY), rowWidth, 0));
  };
  // Neighbour coordinates computed in 64 bits so that x +- 1 cannot overflow.
  const auto at = [](int v, int d) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{v} + d, INT32_MIN, INT32_MAX));
  };
  // Diagonal neighbours are sqrt(2) further away and weigh d = 0.707; C is the sum of one side's
  // weights, about 2.414. Dividing by C and 255 brings height differences of up to 255 into -1..1.
  const float d = 1.0f / std::sqrt(2.0f);
  const float C = 2.0f * d + 1.0f;
  const int xm = at(x, -1), xp = at(x, 1), ym = at(y, -1), yp = at(y, 1);
  float dx =
      ((d * H(xm, ym) + H(xm, y) + d * H(xm, yp)) - (d * H(xp, ym) + H(xp, y) + d * H(xp, yp))) / C / 255.0f;
  float dy =
      ((d * H(xm, ym) + H(x, ym) + d * H(xp, ym)) - (d * H(xm, yp) + H(x, yp) + d * H(xp, yp))) / C / 255.0f;
  // Completes a unit vector; the limit to 1 keeps the root real when both slopes are steep.
  float nz = std::sqrt(1.0f - std::min(std::max(dx * dx + dy * dy, 0.0f), 1.0f));
  if (strength != 0.0f) {
    // A strength above 1 shortens nz, which steepens the slope once the length is restored: dx =
    // 0.6, nz = 0.8 at strength 2 becomes about 0.83 and 0.55.
    nz /= strength;
    const float length = std::sqrt(dx * dx + dy * dy + nz * nz);
    if (length > 0.0f) dx /= length, dy /= length, nz /= length;
  }
  // Maps -1..1 to 0..255, with flip reversing the sign of dx. Flat ground gives 127, 127, 255.
  const int red = SaturatingTrunc(flip != 0 ? (1.0f - dx) * 127.5f : 255.0f - (1.0f - dx) * 127.5f);
  const int green = SaturatingTrunc((1.0f - dy) * 127.5f);
  const int blue = SaturatingTrunc(255.0f - (1.0f - nz) * 127.5f);
  return red * 65536 + green * 256 + blue;
}

float HashNoise2D(int a, int b, float lo, float hi) {
  // Only the low 16 bits count, so the pattern repeats every 65536 in a and b, negative values
  // included.
  const uint32_t A = static_cast<uint32_t>(a) & 0xFFFFu, B = static_cast<uint32_t>(b) & 0xFFFFu;
  const uint32_t h1 = ((((A * 0x9B59u) & 0xFFFFu) * 0x5CC3u + B) & 0xFFFFu) * 0x4A81u & 0xFFFFu;
  const uint32_t h1b = (h1 * 0x6409u) & 0xFFFFu;
  const uint32_t h2 = (((A * 0x5CC3u) & 0xFFFFu) + B) * 0x4A81u & 0xFFFFu;
  // h2 supplies the upper 16 bits of the fraction and the low byte of h1b the next 8, so m has 24
  // bits, fits a float exactly and stays below 1.
  const float m = static_cast<float>(h1b % 256u) / 16777216.0f + static_cast<float>(h2) / 65536.0f;
  // lo and hi may come in either order.
  return std::min(lo, hi) + m * std::fabs(hi - lo);
}

}  // namespace game
