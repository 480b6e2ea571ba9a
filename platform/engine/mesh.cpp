// Meshes, surfaces, brushes, primitives and sprites.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace engine {
namespace detail {

// Builds and edits the geometry and brushes that the scene draws. An entity points to a mesh that
// counts its users, the mesh holds surface handles, and a surface holds vertices, triangle indices
// and its own copy of a brush. Shapes are made by adding a surface, then vertices, then triangles,
// because a triangle may only name vertices already there. Surfaces and brushes live in pools of
// the shared World, so a handle is looked up afresh and a dead one is quietly ignored. Edits to
// vertices or indices raise the surface's version. A new mesh starts with one user, its creator,
// which ReleaseMeshData later takes away.
std::shared_ptr<MeshData> NewMeshData() {
  auto mesh = std::make_shared<MeshData>();
  mesh->users = 1;
  ++GetWorld().mesh_data_live;
  return mesh;
}

Surface NewSurface(MeshData& mesh) {
  World& world = GetWorld();
  auto data = std::make_unique<SurfaceData>();
  // The id comes from a counter that goes up with each surface, so it is not tied to the pool
  // slot, which can be used again.
  data->id = world.next_id++;
  const Surface surface = world.surfaces.Add(std::move(data));
  mesh.surfaces.push_back(surface);
  return surface;
}

// Gives up one user's share of the mesh; the last user also takes the surfaces with it. The
// pointer must not be null on entry and is null afterwards, whether or not others still use the
// mesh.
void ReleaseMeshData(std::shared_ptr<MeshData>& mesh) {
  World& world = GetWorld();
  if (--mesh->users == 0) {
    for (Surface surface : mesh->surfaces) {
      // The renderer has to hear of the surface before Remove, while its data can still be read.
      if (const SurfaceData* s = world.surfaces.Get(surface); s != nullptr && world.renderer) {
        world.renderer->ReleaseSurface(*s);
      }
      world.surfaces.Remove(surface);
    }
    mesh->surfaces.clear();
    --world.mesh_data_live;
  }
  mesh.reset();
}

// Runs when the last shared pointer to the set goes, so textures shared by copies of an entity are
// freed once.
TextureSet::~TextureSet() {
  for (Texture texture : textures) FreeTexture(texture);
}

SurfaceData* GetSurfaceData(Surface surface) { return GetWorld().surfaces.Get(surface); }

}  // namespace detail

using detail::GetEntity;
using detail::GetSurfaceData;
using detail::GetWorld;
using detail::SurfaceData;
using detail::Vertex;

namespace {

// Gives null both for a dead handle and for an entity that has no mesh, so callers need just one
// test.
detail::MeshData* MeshOf(Entity mesh) {
  detail::EntityData* e = GetEntity(mesh);
  return e != nullptr && e->mesh ? e->mesh.get() : nullptr;
}

Entity NewMeshEntity(detail::EntityKind kind, Entity parent) {
  const Entity entity = detail::NewEntity(kind, parent);
  GetEntity(entity)->mesh = detail::NewMeshData();
  return entity;
}

// The pointer leads into the vertex vector, so it must not be kept across AddVertex or
// ClearSurface, which may move or destroy the elements.
Vertex* VertexAt(Surface surface, int vertex) {
  SurfaceData* s = GetSurfaceData(surface);
  if (s == nullptr || vertex < 0 || vertex >= static_cast<int>(s->vertices.size())) return nullptr;
  return &s->vertices[static_cast<size_t>(vertex)];
}

// Marks the geometry as changed. Painting a surface does not come through here, since the brush is
// not part of the vertices or indices.
void Touch(SurfaceData& s) { ++s.version; }

// Applies f to every vertex of every surface of the mesh.
template <class F>
void ForEachVertex(Entity mesh, F f) {
  // The callback must not add or remove vertices, as the loop is walking that vector. Surfaces are
  // touched once each, after their last vertex.
  detail::MeshData* m = MeshOf(mesh);
  if (m == nullptr) return;
  for (Surface surface : m->surfaces) {
    if (SurfaceData* s = GetSurfaceData(surface)) {
      for (Vertex& v : s->vertices) f(v);
      Touch(*s);
    }
  }
}

}  // namespace

Entity CreateMesh(Entity parent) { return NewMeshEntity(detail::EntityKind::Mesh, parent); }

// Makes a sphere of radius 1 from a grid of rings and columns. With 2 segments there are 2 rings
// and 4 columns, so 3 rows of 5 vertices: 15 vertices and 8 triangles.
Entity CreateSphere(int segments, Entity parent) {
  segments = std::clamp(segments, 2, 100);
  const Entity mesh = CreateMesh(parent);
  const Surface s = CreateSurface(mesh);
  const int rings = segments, around = segments * 2;
  constexpr float kPi = 3.14159265358979f;
  for (int i = 0; i <= rings; ++i) {
    const float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);  // from the top
    // The last column lies where the first does but has u = 1 instead of 0, so the texture closes
    // without running backwards across the final strip.
    for (int j = 0; j <= around; ++j) {
      const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(around);
      const float x = std::sin(theta) * std::sin(phi), y = std::cos(theta);
      const float z = std::sin(theta) * std::cos(phi);
      const int v = AddVertex(s, x, y, z, static_cast<float>(j) / static_cast<float>(around),
                              static_cast<float>(i) / static_cast<float>(rings));
      // With radius 1 and the centre at the origin, the position is also the unit normal.
      VertexNormal(s, v, x, y, z);
    }
  }
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < around; ++j) {
      // Corners of one grid cell: a and b on the upper row, c and d below them. With around = 4, i
      // = 1, j = 2 they are 7, 8, 12 and 13.
      const int a = i * (around + 1) + j, b = a + 1, c = a + around + 1, d = c + 1;
      // At the poles a whole row falls on one point, so the top ring skips the triangle with the
      // edge a-b and the bottom ring skips the one with c-d; both would have no area.
      if (i > 0) AddTriangle(s, a, d, b);
      if (i < rings - 1) AddTriangle(s, a, c, d);
    }
  }
  return mesh;
}

Entity CreateCone(int segments, bool solid, Entity parent) {
  segments = std::clamp(segments, 3, 100);
  const Entity mesh = CreateMesh(parent);
  const Surface side = CreateSurface(mesh);
  constexpr float kPi = 3.14159265358979f;
  // The sides share a single apex vertex, so u there is fixed at the middle of the texture.
  const int apex = AddVertex(side, 0, 1, 0, 0.5f, 0);
  std::vector<int> rim;
  for (int j = 0; j <= segments; ++j) {
    const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    rim.push_back(AddVertex(side, std::sin(phi), -1, std::cos(phi),
                            static_cast<float>(j) / static_cast<float>(segments), 1));
  }
  for (int j = 0; j < segments; ++j)
    AddTriangle(side, apex, rim[static_cast<size_t>(j)], rim[static_cast<size_t>(j) + 1]);
  if (solid) {
    // The base is a surface of its own. UpdateNormals sums within one surface, so the rim stays a
    // sharp edge between side and base.
    const Surface base = CreateSurface(mesh);
    const int centre = AddVertex(base, 0, -1, 0, 0.5f, 0.5f);
    std::vector<int> ring;
    for (int j = 0; j <= segments; ++j) {
      const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      ring.push_back(AddVertex(base, std::sin(phi), -1, std::cos(phi), 0.5f + std::sin(phi) / 2,
                               0.5f + std::cos(phi) / 2));
    }
    // The ring is taken in the opposite order to the side, which turns these triangles to face
    // down.
    for (int j = 0; j < segments; ++j)
      AddTriangle(base, centre, ring[static_cast<size_t>(j) + 1], ring[static_cast<size_t>(j)]);
  }
  UpdateNormals(mesh);
  return mesh;
}

int CountSurfaces(Entity mesh) {
  const detail::MeshData* m = MeshOf(mesh);
  return m != nullptr ? static_cast<int>(m->surfaces.size()) : 0;
}

// Surfaces are numbered from 1 here: index 1 is the first, and 0 or anything past the count gives
// a null handle.
Surface GetSurface(Entity mesh, int index) {
  const detail::MeshData* m = MeshOf(mesh);
  if (m == nullptr || index < 1 || index > static_cast<int>(m->surfaces.size())) return {};
  return m->surfaces[static_cast<size_t>(index - 1)];
}

// Moves and scales the vertices to fill a box whose low corner is x, y, z. One pass finds the
// bounds and a second maps each vertex, so the bounds stay fixed while positions change.
void FitMesh(Entity mesh, float x, float y, float z, float width, float height, float depth, bool uniform) {
  glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  bool any = false;
  ForEachVertex(mesh, [&](Vertex& v) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
    any = true;
  });
  if (!any) return;
  const glm::vec3 size = high - low, box(width, height, depth), origin(x, y, z);
  glm::vec3 scale;
  // A flat axis has no size to divide by; its factor is left at 0 and the last loop puts it in the
  // middle of the box.
  for (int i = 0; i < 3; ++i) scale[i] = size[i] > 0.0f ? box[i] / size[i] : 0.0f;
  glm::vec3 offset(0.0f);
  if (uniform) {
    // The smallest axis factor for all axes, centred in the box.
    float factor = std::numeric_limits<float>::max();
    // For a mesh of 2 x 4 x 2 in a box of 4 x 4 x 4 the factors are 2, 1 and 2. The smallest, 1,
    // is used, and the offset becomes 1, 0, 1. Flat axes are left out, or their 0 would shrink the
    // whole mesh to a point.
    for (int i = 0; i < 3; ++i) {
      if (size[i] > 0.0f) factor = std::min(factor, scale[i]);
    }
    // Still at the maximum means that no axis had any size, as when all vertices share one point.
    if (factor == std::numeric_limits<float>::max()) factor = 0.0f;
    scale = glm::vec3(factor);
    offset = (box - size * factor) / 2.0f;
  }
  ForEachVertex(mesh, [&](Vertex& v) {
    glm::vec3 p;
    for (int i = 0; i < 3; ++i) {
      p[i] = size[i] > 0.0f ? origin[i] + offset[i] + (v.position[i] - low[i]) * scale[i]
                            : origin[i] + box[i] / 2.0f;
    }
    v.position = p;
  });
}

// Shifts the vertices themselves, not the entity, so it shows on all entities that share this
// mesh. Normals do not depend on position and stay.
void PositionMesh(Entity mesh, float x, float y, float z) {
  ForEachVertex(mesh, [&](Vertex& v) { v.position += glm::vec3(x, y, z); });
}

// Turns about the mesh's own origin, not its centre. Normals go through the same matrix and are
// not normalised again.
void RotateMesh(Entity mesh, float pitch, float yaw, float roll) {
  const glm::mat3 r = detail::EulerMatrix(pitch, yaw, roll);
  ForEachVertex(mesh, [&](Vertex& v) {
    v.position = r * v.position;
    v.normal = r * v.normal;
  });
}

void ScaleMesh(Entity mesh, float x, float y, float z) {
  const glm::vec3 s(x, y, z);
  ForEachVertex(mesh, [&](Vertex& v) {
    v.position *= s;
    // Normals follow the inverse scale; a zero axis keeps the normal as it was.
    if (x != 0 && y != 0 && z != 0) {
      // Scaling by 2, 1, 1 turns the normal 0.707, 0.707, 0 into 0.354, 0.707, 0 and, once
      // normalised, 0.447, 0.894, 0: it leans away from the stretched axis, as the surface does.
      const glm::vec3 n = v.normal / s;
      const float length = glm::length(n);
      if (length > 0.0f) v.normal = n / length;
    }
  });
}

// Rebuilds normals from the triangles of each surface, replacing any set by hand.
void UpdateNormals(Entity mesh) {
  detail::MeshData* m = MeshOf(mesh);
  if (m == nullptr) return;
  for (Surface surface : m->surfaces) {
    SurfaceData* s = GetSurfaceData(surface);
    if (s == nullptr) continue;
    // Face normals summed per position, so vertices split only by UV or colour stay smooth.
    std::map<std::tuple<float, float, float>, glm::vec3> sums;
    auto key = [](const glm::vec3& p) { return std::make_tuple(p.x, p.y, p.z); };
    // The test is written as t + 2 < size because size - 2 would wrap round on an empty, unsigned
    // size.
    for (size_t t = 0; t + 2 < s->indices.size(); t += 3) {
      const glm::vec3& a = s->vertices[s->indices[t]].position;
      const glm::vec3& b = s->vertices[s->indices[t + 1]].position;
      const glm::vec3& c = s->vertices[s->indices[t + 2]].position;
      // The product is left unnormalised on purpose of weight: its length is twice the triangle's
      // area, so large faces pull the shared normal more than small ones.
      const glm::vec3 n = glm::cross(b - a, c - a);
      for (const glm::vec3* p : {&a, &b, &c}) sums[key(*p)] += n;
    }
    for (Vertex& v : s->vertices) {
      auto it = sums.find(key(v.position));
      const float length = it != sums.end() ? glm::length(it->second) : 0.0f;
      // Vertices in no triangle, or whose faces cancel out, get a normal pointing up instead of a
      // division by zero.
      v.normal = length > 0.0f ? it->second / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    Touch(*s);
  }
}

void PaintMesh(Entity mesh, Brush brush) {
  detail::MeshData* m = MeshOf(mesh);
  if (m == nullptr) return;
  for (Surface surface : m->surfaces) PaintSurface(surface, brush);
}

// The entity gets a copy of the brush, so later changes to the brush, or freeing it, do not reach
// the entity.
void PaintEntity(Entity entity, Brush brush) {
  detail::EntityData* e = GetEntity(entity);
  const detail::BrushData* b = GetWorld().brushes.Get(brush);
  if (e != nullptr && b != nullptr) e->brush = *b;
}

// ---- Surfaces ------------------------------------------------------------------------------

Surface CreateSurface(Entity mesh, Brush brush) {
  detail::MeshData* m = MeshOf(mesh);
  if (m == nullptr) return {};
  const Surface surface = detail::NewSurface(*m);
  // A null brush makes this do nothing, and the surface keeps the brush it was made with.
  PaintSurface(surface, brush);
  return surface;
}

void ClearSurface(Surface surface, bool clear_vertices, bool clear_triangles) {
  SurfaceData* s = GetSurfaceData(surface);
  if (s == nullptr) return;
  if (clear_vertices) {
    s->vertices.clear();
    s->indices.clear();  // triangles cannot outlive their vertices
  }
  if (clear_triangles) s->indices.clear();
  Touch(*s);
}

// Returns the index of the new vertex, counted from 0, or -1 for a dead surface. Only texture set
// 0 is filled; normal, colour and set 1 keep their defaults.
int AddVertex(Surface surface, float x, float y, float z, float u, float v, float w) {
  SurfaceData* s = GetSurfaceData(surface);
  if (s == nullptr) return -1;
  Vertex vertex;
  vertex.position = {x, y, z};
  vertex.uv[0] = {u, v, w};
  s->vertices.push_back(vertex);
  Touch(*s);
  return static_cast<int>(s->vertices.size()) - 1;
}

// Returns the triangle's index from 0, or -1 with nothing added if a corner does not exist.
int AddTriangle(Surface surface, int v0, int v1, int v2) {
  SurfaceData* s = GetSurfaceData(surface);
  if (s == nullptr) return -1;
  const int count = static_cast<int>(s->vertices.size());
  for (int v : {v0, v1, v2}) {
    // UpdateNormals uses the stored indices without checking them, so this test is what keeps its
    // reads in range.
    if (v < 0 || v >= count) return -1;
  }
  s->indices.insert(s->indices.end(),
                    {static_cast<uint32_t>(v0), static_cast<uint32_t>(v1), static_cast<uint32_t>(v2)});
  Touch(*s);
  return static_cast<int>(s->indices.size() / 3) - 1;
}

int CountVertices(Surface surface) {
  const SurfaceData* s = GetSurfaceData(surface);
  return s != nullptr ? static_cast<int>(s->vertices.size()) : 0;
}

int CountTriangles(Surface surface) {
  const SurfaceData* s = GetSurfaceData(surface);
  return s != nullptr ? static_cast<int>(s->indices.size() / 3) : 0;
}

int TriangleVertex(Surface surface, int triangle, int corner) {
  const SurfaceData* s = GetSurfaceData(surface);
  if (s == nullptr || triangle < 0 || corner < 0 || corner > 2 ||
      triangle >= static_cast<int>(s->indices.size() / 3)) {
    return -1;
  }
  // Triangles lie three indices apart: corner 1 of triangle 2 is at 2 * 3 + 1 = 7.
  return static_cast<int>(s->indices[static_cast<size_t>(triangle) * 3 + static_cast<size_t>(corner)]);
}

void VertexCoords(Surface surface, int vertex, float x, float y, float z) {
  if (Vertex* v = VertexAt(surface, vertex)) {
    v->position = {x, y, z};
    Touch(*GetSurfaceData(surface));
  }
}
// Stored as given, without normalising, so the caller should pass a unit vector.
void VertexNormal(Surface surface, int vertex, float nx, float ny, float nz) {
  if (Vertex* v = VertexAt(surface, vertex)) {
    v->normal = {nx, ny, nz};
    Touch(*GetSurfaceData(surface));
  }
}
void VertexColor(Surface surface, int vertex, float red, float green, float blue, float alpha) {
  if (Vertex* v = VertexAt(surface, vertex)) {
    v->colour = {red, green, blue, alpha};
    Touch(*GetSurfaceData(surface));
  }
}
// There are two sets, 0 and 1; another number changes nothing.
void VertexTexCoords(Surface surface, int vertex, float u, float v, float w, int coord_set) {
  if (coord_set < 0 || coord_set > 1) return;
  if (Vertex* vx = VertexAt(surface, vertex)) {
    vx->uv[static_cast<size_t>(coord_set)] = {u, v, w};
    Touch(*GetSurfaceData(surface));
  }
}

namespace {
template <class F>
float ReadVertex(Surface surface, int vertex, F f) {
  const Vertex* v = VertexAt(surface, vertex);
  return v != nullptr ? f(*v) : 0.0f;
}
float ReadUV(Surface surface, int vertex, int coord_set, int component) {
  if (coord_set < 0 || coord_set > 1) return 0.0f;
  return ReadVertex(surface, vertex,
                    [&](const Vertex& v) { return v.uv[static_cast<size_t>(coord_set)][component]; });
}
}  // namespace

float VertexX(Surface s, int v) {
  return ReadVertex(s, v, [](const Vertex& x) { return x.position.x; });
}
float VertexY(Surface s, int v) {
  return ReadVertex(s, v, [](const Vertex& x) { return x.position.y; });
}
float VertexZ(Surface s, int v) {
  return ReadVertex(s, v, [](const Vertex& x) { return x.position.z; });
}
float VertexNX(Surface s, int v) {
  return ReadVertex(s, v, [](const Vertex& x) { return x.normal.x; });
}
float VertexNY(Surface s, int v) {
  return ReadVertex(s, v, [](const Vertex& x) { return x.normal.y; });
}
float VertexNZ(Surface s, int v) {
  return ReadVertex(s, v, [](const Vertex& x) { return x.normal.z; });
}
float VertexRed(Surface s, int v) {
  return ReadVertex(s, v, [](const Vertex& x) { return x.colour.r; });
}
float VertexGreen(Surface s, int v) {
  return ReadVertex(s, v, [](const Vertex& x) { return x.colour.g; });
}
float VertexBlue(Surface s, int v) {
  return ReadVertex(s, v, [](const Vertex& x) { return x.colour.b; });
}
float VertexAlpha(Surface s, int v) {
  return ReadVertex(s, v, [](const Vertex& x) { return x.colour.a; });
}
float VertexU(Surface s, int v, int set) { return ReadUV(s, v, set, 0); }
float VertexV(Surface s, int v, int set) { return ReadUV(s, v, set, 1); }
float VertexW(Surface s, int v, int set) { return ReadUV(s, v, set, 2); }

void PaintSurface(Surface surface, Brush brush) {
  SurfaceData* s = GetSurfaceData(surface);
  const detail::BrushData* b = GetWorld().brushes.Get(brush);
  if (s != nullptr && b != nullptr) s->brush = *b;
}

// Each call adds a new brush to the pool, holding a copy of the surface's. The caller has to free
// it, and must paint it back for changes to show.
Brush GetSurfaceBrush(Surface surface) {
  const SurfaceData* s = GetSurfaceData(surface);
  if (s == nullptr) return {};
  return GetWorld().brushes.Add(std::make_unique<detail::BrushData>(s->brush));
}

// ---- Brushes -------------------------------------------------------------------------------

Brush CreateBrush(float red, float green, float blue) {
  auto brush = std::make_unique<detail::BrushData>();
  brush->colour = {red, green, blue};
  return GetWorld().brushes.Add(std::move(brush));
}
void FreeBrush(Brush brush) { GetWorld().brushes.Remove(brush); }
void BrushColor(Brush brush, float red, float green, float blue) {
  if (detail::BrushData* b = GetWorld().brushes.Get(brush)) b->colour = {red, green, blue};
}
void BrushAlpha(Brush brush, float alpha) {
  if (detail::BrushData* b = GetWorld().brushes.Get(brush)) b->alpha = alpha;
}
void BrushShininess(Brush brush, float shininess) {
  if (detail::BrushData* b = GetWorld().brushes.Get(brush)) b->shininess = shininess;
}
void BrushBlend(Brush brush, int blend) {
  if (detail::BrushData* b = GetWorld().brushes.Get(brush)) b->blend = blend;
}
void BrushFX(Brush brush, int fx) {
  if (detail::BrushData* b = GetWorld().brushes.Get(brush)) b->fx = fx;
}
void BrushTexture(Brush brush, Texture texture, int frame, int index) {
  detail::BrushData* b = GetWorld().brushes.Get(brush);
  if (b == nullptr || index < 0 || index >= detail::kMaxLayers) return;
  // Only the handle and frame are kept. If the texture is freed later, the layer stays filled but
  // its handle no longer finds anything.
  b->layers[static_cast<size_t>(index)] = {texture, frame};
}
Texture GetBrushTexture(Brush brush, int index) {
  const detail::BrushData* b = GetWorld().brushes.Get(brush);
  if (b == nullptr || index < 0 || index >= detail::kMaxLayers) return {};
  return b->layers[static_cast<size_t>(index)].texture;
}

// ---- Sprites -------------------------------------------------------------------------------

Entity CreateSprite(Entity parent) {
  const Entity sprite = NewMeshEntity(detail::EntityKind::Sprite, parent);
  const Surface s = CreateSurface(sprite);
  // Clockwise seen from the front (the viewer's side), facing -Z.
  AddVertex(s, -1, 1, 0, 0, 0);
  AddVertex(s, 1, 1, 0, 1, 0);
  AddVertex(s, 1, -1, 0, 1, 1);
  AddVertex(s, -1, -1, 0, 0, 1);
  // Both triangles share the diagonal from corner 0 to corner 2 and keep the same winding.
  AddTriangle(s, 0, 1, 2);
  AddTriangle(s, 0, 2, 3);
  for (int v = 0; v < 4; ++v) VertexNormal(s, v, 0, 0, -1);
  return sprite;
}

Entity LoadSprite(const std::string& path, int flags, Entity parent) {
  const Texture texture = LoadTexture(path, flags);
  // Checked before the sprite is made, so a failed load leaves no empty entity behind.
  if (!TextureExists(texture)) return {};
  const Entity sprite = CreateSprite(parent);
  EntityTexture(sprite, texture);
  // The sprite owns its texture: it goes with the sprite and its last copy.
  auto owned = std::make_shared<detail::TextureSet>();
  owned->textures.push_back(texture);
  GetEntity(sprite)->textures = std::move(owned);
  return sprite;
}

// Kept on the entity and applied at draw time, leaving the vertices alone. Other kinds of entity
// are ignored.
void ScaleSprite(Entity sprite, float x_scale, float y_scale) {
  detail::EntityData* e = GetEntity(sprite);
  if (e != nullptr && e->kind == detail::EntityKind::Sprite) {
    e->sprite.scale_x = x_scale;
    e->sprite.scale_y = y_scale;
  }
}

// Sets the angle, in degrees, rather than adding to it.
void RotateSprite(Entity sprite, float angle) {
  detail::EntityData* e = GetEntity(sprite);
  if (e != nullptr && e->kind == detail::EntityKind::Sprite) e->sprite.angle = angle;
}

}  // namespace engine
