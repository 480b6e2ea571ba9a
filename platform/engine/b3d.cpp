// The B3D reader: parses the whole file into plain records first (every length, count and index
// checked), then builds the entities, so a broken file creates nothing.
#include "engine/b3d.h"

#include <map>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/scene.h"
#include "runtime/core/binary.h"
#include "runtime/core/files.h"
#include "runtime/core/paths.h"

namespace engine {
namespace {

// Bounds the recursion of ReadNode, and with it that of Build, so deeply nested nodes cannot
// exhaust the stack. Top-level nodes have depth 0.
constexpr int kMaxDepth = 128;
// One GiB, tested before the file is read into memory.
constexpr size_t kMaxFileSize = size_t{1} << 30;

struct B3DTexture {
  std::string file;
  int flags = 1, blend = 2;
  float x_pos = 0, y_pos = 0, x_scale = 1, y_scale = 1, rotation = 0;
};

// The place of an entry in textures is its texture layer, and its value an index into
// B3DFile::textures, with -1 for an empty layer.
struct B3DBrush {
  float r = 1, g = 1, b = 1, a = 1, shininess = 0;
  int blend = 1, fx = 0;
  std::vector<int> textures;
};

// The defaults stand for what a file may omit: white, opaque colour and zero coordinates. A zero
// normal is made good by UpdateNormals after the mesh is built.
struct B3DVertex {
  float position[3] = {};
  float normal[3] = {};
  float colour[4] = {1, 1, 1, 1};
  float uv[2][3] = {};
};

// A brush of -1 falls back to the node's mesh_brush. The indices come in threes and refer to the
// node's own vertices.
struct B3DTris {
  int brush = -1;
  std::vector<uint32_t> indices;
};

struct B3DNode {
  std::string name;
  float position[3] = {0, 0, 0};
  float scale[3] = {1, 1, 1};
  float rotation[4] = {1, 0, 0, 0};  // w, x, y, z
  bool has_mesh = false;
  int mesh_brush = -1;
  bool has_normals = false;
  std::vector<B3DVertex> vertices;
  std::vector<B3DTris> tris;
  std::vector<B3DNode> children;
};

// Brushes refer to textures, and meshes to brushes, by index. The indices are checked while
// reading, so the chunk referred to must come first in the file.
struct B3DFile {
  std::vector<B3DTexture> textures;
  std::vector<B3DBrush> brushes;
  std::vector<B3DNode> nodes;
};

using rt::ByteReader;

// Opens a chunk: reads its tag and length; the returned reader covers the chunk's content and r
// moves past it. Nothing (and r failed) when the length leaves the enclosing chunk.
std::optional<ByteReader> Chunk(ByteReader& r, std::string& tag) {
  tag = r.Name(4);
  const int32_t length = r.I32();
  if (r.failed()) return std::nullopt;
  ByteReader content = r.Part(length);
  if (r.failed()) return std::nullopt;
  return content;
}

// Records vary in length with their file name, so they are read until the chunk ends. One cut
// short is not stored and fails the chunk. A further TEXS chunk appends, continuing the index.
bool ReadTexs(ByteReader r, B3DFile& file) {
  while (!r.failed() && !r.AtEnd()) {
    B3DTexture t;
    t.file = r.CString();
    t.flags = r.I32();
    t.blend = r.I32();
    t.x_pos = r.F32();
    t.y_pos = r.F32();
    t.x_scale = r.F32();
    t.y_scale = r.F32();
    t.rotation = r.F32();
    if (!r.failed()) file.textures.push_back(std::move(t));
  }
  return !r.failed();
}

bool ReadBrus(ByteReader r, B3DFile& file) {
  // The number of texture slots is given once and applies to every brush in the chunk.
  const int32_t count = r.I32();
  if (r.failed() || count < 0 || count > 8) return false;
  while (!r.failed() && !r.AtEnd()) {
    B3DBrush b;
    r.CString();  // the brush name is not kept
    b.r = r.F32();
    b.g = r.F32();
    b.b = r.F32();
    b.a = r.F32();
    b.shininess = r.F32();
    b.blend = r.I32();
    b.fx = r.I32();
    for (int i = 0; i < count; ++i) {
      const int32_t id = r.I32();
      // Only textures already read are accepted, or -1 for an empty slot, so Builder can index its
      // texture list without another check.
      if (id < -1 || id >= static_cast<int32_t>(file.textures.size())) return false;
      b.textures.push_back(id);
    }
    if (!r.failed()) file.brushes.push_back(std::move(b));
  }
  return !r.failed();
}

bool ReadVrts(ByteReader r, B3DNode& node) {
  const int32_t flags = r.I32();
  const int32_t sets = r.I32();
  const int32_t size = r.I32();
  // These limits keep the size computed below small: at most 12 + 12 + 16 + 8 * 4 * 4 = 168 bytes
  // a vertex.
  if (r.failed() || sets < 0 || sets > 8 || size < 0 || size > 4) return false;
  const bool normals = (flags & 1) != 0, colours = (flags & 2) != 0;
  // Flags 1 with one set of two coordinates give 12 + 12 + 8 = 32 bytes, so 320 remaining bytes
  // hold 10 vertices. The position's 12 bytes keep the divisor from being zero.
  const size_t vertex_bytes = 12 + (normals ? 12 : 0) + (colours ? 16 : 0) +
                              static_cast<size_t>(sets) * static_cast<size_t>(size) * 4;
  if (r.Remaining() % vertex_bytes != 0) return false;
  node.has_normals = normals;
  const size_t count = r.Remaining() / vertex_bytes;
  // The count comes from the bytes present, not from a number in the file, so the reservation
  // stays in proportion to the file's size.
  node.vertices.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    B3DVertex v;
    for (float& p : v.position) p = r.F32();
    if (normals) {
      for (float& n : v.normal) n = r.F32();
    }
    if (colours) {
      for (float& c : v.colour) c = r.F32();
    }
    for (int s = 0; s < sets; ++s) {
      for (int k = 0; k < size; ++k) {
        const float value = r.F32();
        // Further sets and a fourth component must still be read to stay in step with the data,
        // but are dropped.
        if (s < 2 && k < 3) v.uv[s][k] = value;
      }
    }
    node.vertices.push_back(v);
  }
  return !r.failed();
}

bool ReadTris(ByteReader r, B3DNode& node, const B3DFile& file) {
  B3DTris tris;
  tris.brush = r.I32();
  if (r.failed() || tris.brush < -1 || tris.brush >= static_cast<int32_t>(file.brushes.size())) return false;
  // A triangle is three 4-byte indices, so this makes the number of indices a multiple of three,
  // possibly zero.
  if (r.Remaining() % 12 != 0) return false;
  while (!r.failed() && !r.AtEnd()) {
    const int32_t id = r.I32();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (id < 0 || static_cast<size_t>(id) >= node.vertices.size()) return false;
    tris.indices.push_back(static_cast<uint32_t>(id));
  }
  node.tris.push_back(std::move(tris));
  return !r.failed();
}

bool ReadMesh(ByteReader r, B3DNode& node, const B3DFile& file) {
  node.has_mesh = true;
  node.mesh_brush = r.I32();
  if (r.failed() || node.mesh_brush < -1 || node.mesh_brush >= static_cast<int32_t>(file.brushes.size())) {
    return false;
  }
  bool have_vertices = false;
  while (!r.failed() && !r.AtEnd()) {
    std::string tag;
    std::optional<ByteReader> chunk = Chunk(r, tag);
    if (!chunk) return false;
    if (tag == "VRTS") {
      // A second VRTS is refused, since it would append to the same list and could overwrite
      // has_normals for vertices already read.
      if (have_vertices || !ReadVrts(*chunk, node)) return false;
      have_vertices = true;
    } else if (tag == "TRIS") {
      // Indices are checked against the vertices, so these must have been read. Each TRIS chunk
      // becomes a surface of its own in BuildMesh.
      if (!have_vertices || !ReadTris(*chunk, node, file)) return false;
    }
    // Other chunks inside a mesh are passed over.
  }
  return !r.failed();
}

// Fills a node that the caller has already placed in its parent's list; on failure the half-filled
// node is discarded along with the whole B3DFile.
bool ReadNode(ByteReader r, B3DNode& node, const B3DFile& file, int depth) {
  if (depth > kMaxDepth) return false;
  node.name = r.CString();
  for (float& p : node.position) p = r.F32();
  for (float& s : node.scale) s = r.F32();
  for (float& q : node.rotation) q = r.F32();
  while (!r.failed() && !r.AtEnd()) {
    std::string tag;
    std::optional<ByteReader> chunk = Chunk(r, tag);
    if (!chunk) return false;
    if (tag == "MESH") {
      if (node.has_mesh || !ReadMesh(*chunk, node, file)) return false;
    } else if (tag == "NODE") {
      // The reference to the new child stays valid during the recursion, which adds only to that
      // child's own list.
      node.children.emplace_back();
      if (!ReadNode(*chunk, node.children.back(), file, depth + 1)) return false;
    }
    // ANIM, BONE, KEYS and unknown chunks are passed over.
  }
  return !r.failed();
}

std::optional<B3DFile> Parse(const uint8_t* data, size_t size) {
  ByteReader top({data, size});
  std::string tag;
  std::optional<ByteReader> bb3d = Chunk(top, tag);
  if (!bb3d || tag != "BB3D") return std::nullopt;
  ByteReader& r = *bb3d;
  const int32_t version = r.I32();
  // Integer division lets versions such as 1 or 99 through and refuses 100.
  if (r.failed() || version / 100 != 0) return std::nullopt;
  B3DFile file;
  // Chunks are taken in file order and unknown tags are skipped. Bytes after the BB3D chunk are
  // not looked at.
  while (!r.failed() && !r.AtEnd()) {
    std::optional<ByteReader> chunk = Chunk(r, tag);
    if (!chunk) return std::nullopt;
    bool ok = true;
    if (tag == "TEXS") {
      ok = ReadTexs(*chunk, file);
    } else if (tag == "BRUS") {
      ok = ReadBrus(*chunk, file);
    } else if (tag == "NODE") {
      file.nodes.emplace_back();
      ok = ReadNode(*chunk, file.nodes.back(), file, 0);
    }
    if (!ok) return std::nullopt;
  }
  if (r.failed() || file.nodes.empty()) return std::nullopt;
  return file;
}

// ---- Building the entities -----------------------------------------------------------------

// Texture names come from the file: they are looked up inside the model's folder and may not
// leave it.
Texture LoadFileTexture(const B3DTexture& t, const std::string& folder) {
  if (t.file.empty()) return {};
  const std::string root = folder.empty() ? std::string(".") : folder;
  std::optional<std::string> path = rt::ResolveInRoot(root, t.file);
  // If the stored name does not resolve, its last part alone is tried: after "maps/wall.png" comes
  // "wall.png" in the model's own folder.
  if (!path && rt::StripDir(t.file) != t.file) path = rt::ResolveInRoot(root, rt::StripDir(t.file));
  // A texture that is not found or does not load becomes a null handle; it does not fail the
  // model.
  if (!path) return {};
  const Texture texture = LoadTexture(*path, t.flags);
  if (!texture) return {};
  TextureBlend(texture, t.blend);
  PositionTexture(texture, t.x_pos, t.y_pos);
  ScaleTexture(texture, t.x_scale, t.y_scale);
  RotateTexture(texture, t.rotation);
  return texture;
}

// Both lists must be filled before Build runs, in file order with no entry left out, because
// BuildMesh uses the file's indices directly. The B3DFile is held by reference and must outlive
// the builder.
struct Builder {
  const B3DFile& file;
  std::vector<Texture> textures;  // by TEXS index; null when it did not load
  std::vector<Brush> brushes;     // by BRUS index

  // The entity is made before its children because they need it as their parent. Recursion depth
  // is already limited by the parser.
  Entity Build(const B3DNode& node, Entity parent) {
    const Entity entity = node.has_mesh ? CreateMesh(parent) : CreatePivot(parent);
    NameEntity(entity, node.name);
    PositionEntity(entity, node.position[0], node.position[1], node.position[2]);
    ScaleEntity(entity, node.scale[0], node.scale[1], node.scale[2]);
    const glm::quat q(node.rotation[0], node.rotation[1], node.rotation[2], node.rotation[3]);
    // A quaternion of length zero cannot be normalised, so such a node keeps the rotation it was
    // created with.
    const float length = glm::length(q);
    // The file's quaternions turn the other way round from glm's right-handed reading: the
    // conjugate gives the engine's rotation ((c, 0, s, 0) is a yaw of twice the angle).
    if (detail::EntityData* e = detail::GetEntity(entity); e != nullptr && length > 0.0f) {
      e->rotation = glm::mat3_cast(glm::conjugate(q / length));
    }
    if (node.has_mesh) BuildMesh(node, entity);
    for (const B3DNode& child : node.children) Build(child, entity);
    return entity;
  }

  void BuildMesh(const B3DNode& node, Entity mesh) {
    for (const B3DTris& tris : node.tris) {
      // The triangles' own brush comes first, then the mesh's; if both are -1 the surface gets an
      // empty Brush.
      const int brush = tris.brush >= 0 ? tris.brush : node.mesh_brush;
      const Surface surface = CreateSurface(mesh, brush >= 0 ? brushes[static_cast<size_t>(brush)] : Brush{});
      // Each surface holds the vertices its triangles use, in first-use order.
      std::map<uint32_t, int> remap;
      std::vector<int> corners;
      for (uint32_t index : tris.indices) {
        // The emplace adds an entry only for an index not seen before. Indices 7, 3, 9, 7, 9, 4
        // thus add four vertices, and the repeated 7 and 9 reuse theirs.
        auto [it, added] = remap.emplace(index, 0);
        if (added) {
          const B3DVertex& v = node.vertices[index];
          it->second = AddVertex(surface, v.position[0], v.position[1], v.position[2], v.uv[0][0], v.uv[0][1],
                                 v.uv[0][2]);
          VertexNormal(surface, it->second, v.normal[0], v.normal[1], v.normal[2]);
          // Red, green and blue are scaled by 255, so 0.5 becomes 127.5, while alpha is passed on
          // as stored.
          VertexColor(surface, it->second, v.colour[0] * 255.0f, v.colour[1] * 255.0f, v.colour[2] * 255.0f,
                      v.colour[3]);
          VertexTexCoords(surface, it->second, v.uv[1][0], v.uv[1][1], v.uv[1][2], 1);
        }
        corners.push_back(it->second);
      }
      for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        AddTriangle(surface, corners[i], corners[i + 1], corners[i + 2]);
      }
    }
    // Without normals in the file, those set above are zeros, so they are computed once all
    // surfaces have their triangles.
    if (!node.has_normals) UpdateNormals(mesh);
  }
};

}  // namespace

// Nothing is created until Parse has accepted the whole file. Textures, brushes and nodes are then
// made in that order, since each refers to the one before by index. Null data or a broken file
// gives an empty Entity.
Entity LoadAnimMeshFromMemory(const uint8_t* data, size_t size, const std::string& texture_folder,
                              Entity parent) {
  if (data == nullptr) return {};
  const std::optional<B3DFile> file = Parse(data, size);
  if (!file) return {};
  Builder builder{*file, {}, {}};
  for (const B3DTexture& t : file->textures) builder.textures.push_back(LoadFileTexture(t, texture_folder));
  for (const B3DBrush& b : file->brushes) {
    const Brush brush = CreateBrush(b.r * 255.0f, b.g * 255.0f, b.b * 255.0f);
    BrushAlpha(brush, b.a);
    BrushShininess(brush, b.shininess);
    BrushBlend(brush, b.blend);
    BrushFX(brush, b.fx);
    // The slot number is passed on as the layer, so the list {-1, 2} leaves layer 0 alone and puts
    // texture 2 on layer 1.
    for (size_t i = 0; i < b.textures.size(); ++i) {
      if (b.textures[i] >= 0) {
        BrushTexture(brush, builder.textures[static_cast<size_t>(b.textures[i])], 0, static_cast<int>(i));
      }
    }
    builder.brushes.push_back(brush);
  }
  Entity root;
  // A single top-level node is itself the result; several are gathered under a new pivot, so the
  // caller gets one root either way.
  if (file->nodes.size() == 1) {
    root = builder.Build(file->nodes.front(), parent);
  } else {
    root = CreatePivot(parent);
    for (const B3DNode& node : file->nodes) builder.Build(node, root);
  }
  // The brushes are freed only after the last Build, as CreateSurface is handed them throughout.
  for (Brush brush : builder.brushes) FreeBrush(brush);
  // The textures that loaded are handed to the root as a shared set; null entries, kept until now
  // to preserve the indices, are left out.
  auto owned = std::make_shared<detail::TextureSet>();
  for (Texture texture : builder.textures) {
    if (texture) owned->textures.push_back(texture);
  }
  detail::GetEntity(root)->textures = std::move(owned);
  return root;
}

// Texture names are looked up from the folder of the resolved path, not of the path passed in. An
// empty file, or one over the size limit, gives an empty Entity.
Entity LoadAnimMesh(const std::string& path, Entity parent) {
  const std::optional<std::string> resolved = rt::ResolvePath(path);
  if (!resolved) return {};
  const int64_t length = rt::FileSize(*resolved);
  if (length <= 0 || static_cast<unsigned long long>(length) > kMaxFileSize) return {};
  const std::optional<std::vector<uint8_t>> bytes = rt::ReadFileBytes(*resolved);
  if (!bytes) return {};
  const std::string folder = rt::ExtractDir(*resolved);
  return LoadAnimMeshFromMemory(bytes->data(), bytes->size(), folder, parent);
}

}  // namespace engine
