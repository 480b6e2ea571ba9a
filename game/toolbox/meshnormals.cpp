/*
 * Rebuilds and repairs vertex normals of engine meshes and draws normals and texture layouts as 2D
 * overlays for inspection. The mesh functions visit each surface through ForEachSurface and write
 * results straight back into it, replacing a normal that has no usable length with a fixed
 * fallback. The drawing functions change no mesh data: they bring local positions and normals to
 * world space, project them through the camera, and draw with the current 2D backend. They leave
 * the 2D drawing colour changed.
 */
#include "game/toolbox/meshnormals.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "runtime/draw2d/draw2d.h"

namespace game {
namespace {

using engine::Entity;
using engine::Surface;

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

Vec3 Position(Surface s, int v) {
  return {engine::VertexX(s, v), engine::VertexY(s, v), engine::VertexZ(s, v)};
}
Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

Vec3 Fallback() { return {kFallbackNormal[0], kFallbackNormal[1], kFallbackNormal[2]}; }

Vec3 UnitOrFallback(Vec3 n) {
  const float length = Length(n);
  // The negated test also catches NaN, and an overflowed length is infinite; a triangle without
  // area arrives here with length 0.
  if (!(length > 0.0f) || std::isinf(length)) return Fallback();
  return {n.x / length, n.y / length, n.z / length};
}

template <class F>
void ForEachSurface(Entity mesh, F f) {
  const int count = engine::CountSurfaces(mesh);
  // Surfaces are numbered from 1, unlike vertices and triangles, which start at 0.
  for (int i = 1; i <= count; ++i) f(engine::GetSurface(mesh, i));
}

template <class F>
void ForEachNormal(Entity mesh, F unit) {
  ForEachSurface(mesh, [&](Surface s) {
    const int vertices = engine::CountVertices(s);
    for (int v = 0; v < vertices; ++v) {
      const Vec3 n{engine::VertexNX(s, v), engine::VertexNY(s, v), engine::VertexNZ(s, v)};
      const float length = Length(n);
      // The callback is called only with a positive, finite length, so it may divide by it without
      // a check.
      const Vec3 r = length > 0.0f && !std::isinf(length) ? unit(n, length) : Fallback();
      engine::VertexNormal(s, v, r.x, r.y, r.z);
    }
  });
}

// The graphics size that the 2D layer draws into.
std::pair<int, int> ScreenSize() {
  const rt::DrawBackend* backend = rt::CurrentDrawBackend();
  // Without a backend the size is 0 x 0, which makes Inside reject every point.
  return backend != nullptr ? std::make_pair(backend->Width(), backend->Height()) : std::make_pair(0, 0);
}

struct ScreenPoint {
  int x = 0, y = 0;
};

ScreenPoint Project(Entity camera, Vec3 p) {
  engine::CameraProject(camera, p.x, p.y, p.z);
  const auto toInt = [](float f) {
    // Casting a non-finite or huge float to int is undefined, so such coordinates become -1, which
    // Inside rejects.
    return std::isfinite(f) && std::fabs(f) < 1e9f ? static_cast<int>(f) : -1;
  };
  return {toInt(engine::ProjectedX()), toInt(engine::ProjectedY())};
}

bool Inside(ScreenPoint p, std::pair<int, int> screen) {
  // The comparisons are strict, so pixel row 0 and column 0 count as outside.
  return p.x > 0 && p.x < screen.first && p.y > 0 && p.y < screen.second;
}

void SetNormalColour(Vec3 n) {
  // Maps each component from -1..1 to 0..255: 0 becomes 127 and 1 becomes 255.
  rt::SetColor(static_cast<int>((n.x + 1.0f) * 127.5f), static_cast<int>((n.y + 1.0f) * 127.5f),
               static_cast<int>((n.z + 1.0f) * 127.5f));
}

void DrawDot(ScreenPoint at, int size) {
  rt::DrawOval(static_cast<float>(at.x - size / 2), static_cast<float>(at.y - size / 2),
               static_cast<float>(size), static_cast<float>(size));
}

Vec3 PointToWorld(Vec3 p, Entity from) {
  // A point, unlike a normal, also takes on the entity's position, hence the separate helpers.
  engine::TFormPoint(p.x, p.y, p.z, from, {});
  return {engine::TFormedX(), engine::TFormedY(), engine::TFormedZ()};
}

Vec3 NormalToWorld(Vec3 n, Entity from) {
  engine::TFormNormal(n.x, n.y, n.z, from, {});
  return {engine::TFormedX(), engine::TFormedY(), engine::TFormedZ()};
}

// The key of a texture coordinate pair for exact matching (-0 and 0 are equal).
std::pair<float, float> UVKey(float u, float v) { return {u + 0.0f, v + 0.0f}; }

}  // namespace

// Merges vertices by texture coordinate alone: corners sharing a (u, v) pair all take the position
// of the first one met, even where their own positions differ. Only position and the one
// coordinate pair are carried over; other vertex data of the old surface is not saved.
void WeldByUV(Entity mesh) {
  ForEachSurface(mesh, [](Surface s) {
    std::vector<TTris> tris;
    const int triangles = engine::CountTriangles(s);
    tris.reserve(static_cast<size_t>(triangles));
    for (int t = 0; t < triangles; ++t) {
      TTris record;
      // Pointers to the three named fields let the loop fill them by corner index.
      std::array<float, 5>* corners[3] = {&record.v0, &record.v1, &record.v2};
      for (int c = 0; c < 3; ++c) {
        const int v = engine::TriangleVertex(s, t, c);
        *corners[c] = {engine::VertexX(s, v), engine::VertexY(s, v), engine::VertexZ(s, v),
                       engine::VertexU(s, v), engine::VertexV(s, v)};
      }
      tris.push_back(record);
    }
    // The triangles must all be copied out by now, since this removes the vertices they are read
    // from.
    engine::ClearSurface(s, true, true);
    // First vertex of each (u, v), as FindVertexByUV would find it in the rebuilt surface; a
    // coordinate that is not a number equals nothing, so it always gets a vertex of its own.
    std::map<std::pair<float, float>, int> first;
    for (const TTris& record : tris) {
      int k[3];
      const std::array<float, 5>* corners[3] = {&record.v0, &record.v1, &record.v2};
      for (int c = 0; c < 3; ++c) {
        const auto& p = *corners[c];
        // NaN must stay out of the map, because it breaks the ordering that the map's lookups rely
        // on.
        const bool comparable = !std::isnan(p[3]) && !std::isnan(p[4]);
        auto found = comparable ? first.find(UVKey(p[3], p[4])) : first.end();
        if (found != first.end()) {
          k[c] = found->second;
        } else {
          k[c] = engine::AddVertex(s, p[0], p[1], p[2], p[3], p[4], 0.0f);
          if (comparable) first.emplace(UVKey(p[3], p[4]), k[c]);
        }
      }
      // Triangles keep their order and winding, though one whose corners were merged may lose its
      // area.
      engine::AddTriangle(s, k[0], k[1], k[2]);
    }
  });
  // Runs once after every surface is rebuilt, since AddVertex was given no normals.
  engine::UpdateNormals(mesh);
}

int FindVertexByUV(Surface surface, float u, float v) {
  const int vertices = engine::CountVertices(surface);
  for (int i = 0; i < vertices; ++i) {
    // Matching is exact, with no tolerance, and the lowest matching index is returned.
    if (engine::VertexU(surface, i) == u && engine::VertexV(surface, i) == v) return i;
  }
  return -1;
}

std::array<float, 6> TriangleCentreNormal(Surface surface, int triangle) {
  const Vec3 p0 = Position(surface, engine::TriangleVertex(surface, triangle, 0));
  const Vec3 p1 = Position(surface, engine::TriangleVertex(surface, triangle, 1));
  const Vec3 p2 = Position(surface, engine::TriangleVertex(surface, triangle, 2));
  // Two successive edges give the winding's normal: (0, 0, 0), (1, 0, 0), (0, 1, 0) yields (0, 0,
  // 1). Centre and normal are both in the mesh's local space.
  const Vec3 n = UnitOrFallback(Cross(Sub(p1, p0), Sub(p2, p1)));
  return {
      (p0.x + p1.x + p2.x) / 3.0f, (p0.y + p1.y + p2.y) / 3.0f, (p0.z + p1.z + p2.z) / 3.0f, n.x, n.y, n.z};
}

void NormalizeMeshNormals(Entity mesh) {
  ForEachNormal(mesh, [](Vec3 n, float length) {
    // Multiplying by the reciprocal rounds twice, so results may differ in the last bits from
    // NormalizeMeshNormals2, which divides directly.
    const float inverse = 1.0f / length;
    return Vec3{n.x * inverse, n.y * inverse, n.z * inverse};
  });
}

void NormalizeMeshNormals2(Entity mesh) {
  ForEachNormal(mesh, [](Vec3 n, float length) { return Vec3{n.x / length, n.y / length, n.z / length}; });
}

void SmoothMeshNormals(Entity mesh) {
  ForEachSurface(mesh, [](Surface s) {
    const int vertices = engine::CountVertices(s);
    const int triangles = engine::CountTriangles(s);
    // Sums are kept per vertex index, so separate vertices at the same position are not smoothed
    // together.
    std::vector<Vec3> sums(static_cast<size_t>(vertices));
    for (int t = 0; t < triangles; ++t) {
      int corner[3];
      for (int c = 0; c < 3; ++c) corner[c] = engine::TriangleVertex(s, t, c);
      const Vec3 p0 = Position(s, corner[0]), p1 = Position(s, corner[1]), p2 = Position(s, corner[2]);
      // Both edges are reversed compared with TriangleCentreNormal, which cancels out. The product
      // is left unnormalised: its length is twice the triangle's area, so larger faces weigh more.
      const Vec3 face = Cross(Sub(p0, p1), Sub(p1, p2));
      for (int v : corner) {
        if (v < 0 || v >= vertices) continue;
        Vec3& sum = sums[static_cast<size_t>(v)];
        sum = {sum.x + face.x, sum.y + face.y, sum.z + face.z};
      }
    }
    for (int v = 0; v < vertices; ++v) {
      // A vertex that no triangle uses still has a zero sum and gets the fallback.
      const Vec3 n = UnitOrFallback(sums[static_cast<size_t>(v)]);
      engine::VertexNormal(s, v, n.x, n.y, n.z);
      // Replaces any existing vertex colour with the normal shown as a colour, fully opaque.
      engine::VertexColor(s, v, (n.x + 1.0f) * 127.5f, (n.y + 1.0f) * 127.5f, (n.z + 1.0f) * 127.5f, 1.0f);
    }
  });
}

void DrawUVLayout(Surface surface, int size, int dots) {
  const auto [width, height] = ScreenSize();
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  const int triangles = engine::CountTriangles(surface);
  for (int t = 0; t < triangles; ++t) {
    float px[3], py[3];
    for (int c = 0; c < 3; ++c) {
      const int v = engine::TriangleVertex(surface, t, c);
      // The 0..1 texture range fills the whole screen; coordinates beyond it are not clipped here.
      px[c] = engine::VertexU(surface, v) * W;
      py[c] = engine::VertexV(surface, v) * H;
    }
    // Set again for each triangle because the dots below switch the colour to red.
    rt::SetColor(0, 255, 0);
    // The remainder joins the last corner back to the first.
    for (int c = 0; c < 3; ++c) rt::DrawLine(px[c], py[c], px[(c + 1) % 3], py[(c + 1) % 3]);
    if (dots == 1) {
      rt::SetColor(255, 0, 0);
      for (int c = 0; c < 3; ++c) {
        rt::DrawOval(px[c] - static_cast<float>(size / 2), py[c] - static_cast<float>(size / 2),
                     static_cast<float>(size), static_cast<float>(size));
      }
    }
  }
}

void DrawVertexNormals(Entity camera, Surface surface, Entity entity, int length, int size, int lines,
                       int dots) {
  const auto screen = ScreenSize();
  // A length of 256 draws a unit normal one world unit long.
  const float scale = static_cast<float>(length) / 256.0f;
  const int vertices = engine::CountVertices(surface);
  for (int v = 0; v < vertices; ++v) {
    const Vec3 normal{engine::VertexNX(surface, v), engine::VertexNY(surface, v),
                      engine::VertexNZ(surface, v)};
    const Vec3 p = PointToWorld(Position(surface, v), entity);
    const Vec3 n = NormalToWorld(normal, entity);
    const ScreenPoint s = Project(camera, p);
    const ScreenPoint e = Project(camera, {p.x + n.x * scale, p.y + n.y * scale, p.z + n.z * scale});
    // A normal is skipped entirely unless both of its ends are on screen.
    if (!Inside(s, screen) || !Inside(e, screen)) continue;
    if (lines == 1) {
      // Coloured by the local normal, so the colour stays the same when the entity turns.
      SetNormalColour(normal);
      rt::DrawLine(static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(e.x),
                   static_cast<float>(e.y));
      // With dots 0 the dot takes the normal's colour; with dots 1 the block below draws it in
      // red, even when lines are off.
      if (dots == 0) DrawDot(s, size);
    }
    if (dots == 1) {
      rt::SetColor(255, 0, 0);
      DrawDot(s, size);
    }
  }
}

void DrawFaceNormals(Entity camera, Surface surface, Entity entity, float length, int size) {
  const auto screen = ScreenSize();
  const float scale = length / 256.0f;
  const int triangles = engine::CountTriangles(surface);
  for (int t = 0; t < triangles; ++t) {
    // Centre and normal are computed from the triangle's corners, so stored vertex normals have no
    // influence here.
    const std::array<float, 6> cn = TriangleCentreNormal(surface, t);
    const Vec3 normal{cn[3], cn[4], cn[5]};
    const Vec3 c = PointToWorld({cn[0], cn[1], cn[2]}, entity);
    const Vec3 n = NormalToWorld(normal, entity);
    const ScreenPoint s = Project(camera, c);
    const ScreenPoint e = Project(camera, {c.x + n.x * scale, c.y + n.y * scale, c.z + n.z * scale});
    if (!Inside(s, screen) || !Inside(e, screen)) continue;
    SetNormalColour(normal);
    // Drawn before the line so that the line lies on top of the dot.
    DrawDot(s, size);
    rt::DrawLine(static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(e.x),
                 static_cast<float>(e.y));
  }
}

}  // namespace game
