// The compiled map file (IBSP, version 46), described once for the game's loader, the map
// compiler and the tests' map writer: the header, the lump directory, the lump numbers, the
// record sizes and the records, each with its reader or writer on the runtime's little-endian
// cursor and writer.
//
// A file starts with the 4-byte magic "IBSP" and the version as int32, then a directory of
// LUMP_COUNT entries of (offset from the start of the file, length in bytes), both int32. Lumps
// start on 4-byte boundaries. All integers are 32-bit signed and all reals 32-bit floats, both
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/binary.h"

namespace ibsp {

inline constexpr std::string_view MAGIC = "IBSP";
inline constexpr std::int32_t FORMAT_VERSION = 46;
// Directory entries: the seventeen lumps below.
inline constexpr int LUMP_COUNT = 17;

// The byte where the directory entry of `lump` starts (its offset; the length follows).
constexpr std::size_t DirectoryEntry(int lump) { return 8 + 8 * static_cast<std::size_t>(lump); }

enum Lump : int {
  LUMP_ENTITIES = 0,  // plain text
  LUMP_SHADERS = 1,
  LUMP_PLANES = 2,
  LUMP_NODES = 3,
  LUMP_LEAFS = 4,
  LUMP_LEAFFACES = 5,    // int32 face indexes
  LUMP_LEAFBRUSHES = 6,  // int32 brush indexes
  LUMP_MODELS = 7,
  LUMP_BRUSHES = 8,
  LUMP_BRUSHSIDES = 9,
  LUMP_VERTICES = 10,
  LUMP_OFFSETS = 11,  // mesh vertex offsets: int32, added to a face's first vertex
  LUMP_FOGS = 12,
  LUMP_FACES = 13,
  LUMP_LIGHTMAPS = 14,  // pages of LIGHTMAP_SIZE x LIGHTMAP_SIZE RGB bytes, rows top to bottom
  LUMP_LIGHTVOLS = 15,
  LUMP_VISDATA = 16,  // cluster count, bytes per cluster, then the bits
};

inline constexpr std::size_t NAME_SIZE = 64;
inline constexpr int LIGHTMAP_SIZE = 128;

inline constexpr std::size_t SHADER_RECORD = 72;
inline constexpr std::size_t PLANE_RECORD = 16;
inline constexpr std::size_t LEAF_RECORD = 48;
inline constexpr std::size_t MODEL_RECORD = 40;
inline constexpr std::size_t BRUSH_RECORD = 12;
inline constexpr std::size_t BRUSHSIDE_RECORD = 8;
inline constexpr std::size_t VERTEX_RECORD = 44;
inline constexpr std::size_t OFFSET_RECORD = 4;
inline constexpr std::size_t FACE_RECORD = 104;
inline constexpr std::size_t LIGHTMAP_RECORD = std::size_t{LIGHTMAP_SIZE} * LIGHTMAP_SIZE * 3;

// The magic (cut or zero padded to 4 bytes), the version and a directory of `entries` empty
// entries, which WriteLump fills in.
inline void WriteHeader(rt::ByteWriter& out, std::string_view magic, std::int32_t version, int entries) {
  out.Name(magic, 4);
  out.I32(version);
  out.Fill(8 * static_cast<std::size_t>(entries), 0);
}

// Lump `lump` written by `write` at the next 4-byte boundary, its directory entry filled in.
template <class Write>
void WriteLump(rt::ByteWriter& out, int lump, Write&& write) {
  out.Align(4);
  const std::size_t start = out.size();
  write();
  out.PatchI32(DirectoryEntry(lump), static_cast<std::int32_t>(start));
  out.PatchI32(DirectoryEntry(lump) + 4, static_cast<std::int32_t>(out.size() - start));
}

// Shader record: the name in a NUL-padded field of NAME_SIZE bytes, surface and content flags.
struct Shader {
  std::string name;  // longer names are cut to NAME_SIZE bytes
  std::int32_t surfaceFlags = 0;
  std::int32_t contents = 0;

  void Write(rt::ByteWriter& out) const {
    out.Name(name, NAME_SIZE);
    out.I32(surfaceFlags);
    out.I32(contents);
  }
};

struct Plane {
  float normal[3] = {0, 0, 0};
  float dist = 0;

  void Write(rt::ByteWriter& out) const {
    for (float f : normal) out.F32(f);
    out.F32(dist);
  }
};

// Leaf record: its cluster and area, its box (integers) and its runs of leaf faces and leaf
// brushes.
struct Leaf {
  std::int32_t cluster = 0, area = 0;
  std::int32_t mins[3] = {0, 0, 0}, maxs[3] = {0, 0, 0};
  std::int32_t firstLeafFace = 0, leafFaceCount = 0;
  std::int32_t firstLeafBrush = 0, leafBrushCount = 0;

  void Write(rt::ByteWriter& out) const {
    out.I32(cluster);
    out.I32(area);
    for (std::int32_t v : mins) out.I32(v);
    for (std::int32_t v : maxs) out.I32(v);
    out.I32(firstLeafFace);
    out.I32(leafFaceCount);
    out.I32(firstLeafBrush);
    out.I32(leafBrushCount);
  }
};

// Model record: model 0 is the world, the others the brush entities.
struct Model {
  float mins[3] = {0, 0, 0}, maxs[3] = {0, 0, 0};
  std::int32_t firstFace = 0, faceCount = 0;
  std::int32_t firstBrush = 0, brushCount = 0;

  static Model Read(rt::ByteReader& in) {
    Model m;
    for (float& f : m.mins) f = in.F32();
    for (float& f : m.maxs) f = in.F32();
    m.firstFace = in.I32();
    m.faceCount = in.I32();
    m.firstBrush = in.I32();
    m.brushCount = in.I32();
    return m;
  }
  void Write(rt::ByteWriter& out) const {
    for (float f : mins) out.F32(f);
    for (float f : maxs) out.F32(f);
    out.I32(firstFace);
    out.I32(faceCount);
    out.I32(firstBrush);
    out.I32(brushCount);
  }
};

struct Brush {
  std::int32_t firstSide = 0, sideCount = 0, shader = 0;

  void Write(rt::ByteWriter& out) const {
    out.I32(firstSide);
    out.I32(sideCount);
    out.I32(shader);
  }
};

struct BrushSide {
  std::int32_t plane = 0, shader = 0;

  void Write(rt::ByteWriter& out) const {
    out.I32(plane);
    out.I32(shader);
  }
};

// Vertex record: position (file axes, z up), texture and lightmap coordinates, normal, colour.
struct Vertex {
  float pos[3] = {0, 0, 0};
  float st[2] = {0, 0};
  float lm[2] = {0, 0};
  float normal[3] = {0, 0, 1};
  std::uint8_t rgba[4] = {255, 255, 255, 255};

  static Vertex Read(rt::ByteReader& in) {
    Vertex v;
    for (float& f : v.pos) f = in.F32();
    for (float& f : v.st) f = in.F32();
    for (float& f : v.lm) f = in.F32();
    for (float& f : v.normal) f = in.F32();
    for (std::uint8_t& b : v.rgba) b = in.U8();
    return v;
  }
  void Write(rt::ByteWriter& out) const {
    for (float f : pos) out.F32(f);
    for (float f : st) out.F32(f);
    for (float f : lm) out.F32(f);
    for (float f : normal) out.F32(f);
    out.Bytes(rgba, 4);
  }
};

// Face record: its shader, its vertices and the offsets that make its triangles, its lightmap
// page and the placement of its luxels on it.
struct Face {
  std::int32_t shader = 0;
  std::int32_t fog = -1;
  std::int32_t type = 1;  // 1 polygon, 2 patch, 3 triangle mesh, 4 billboard
  std::int32_t firstVertex = 0, vertexCount = 0;
  std::int32_t firstOffset = 0, offsetCount = 0;
  std::int32_t lightmap = 0;
  std::int32_t lmCorner[2] = {0, 0}, lmSize[2] = {0, 0};
  float lmOrigin[3] = {0, 0, 0};
  float lmVecs[2][3] = {{0, 0, 0}, {0, 0, 0}};
  float normal[3] = {0, 0, 0};
  std::int32_t patchSize[2] = {0, 0};

  static Face Read(rt::ByteReader& in) {
    Face f;
    f.shader = in.I32();
    f.fog = in.I32();
    f.type = in.I32();
    f.firstVertex = in.I32();
    f.vertexCount = in.I32();
    f.firstOffset = in.I32();
    f.offsetCount = in.I32();
    f.lightmap = in.I32();
    for (std::int32_t& v : f.lmCorner) v = in.I32();
    for (std::int32_t& v : f.lmSize) v = in.I32();
    for (float& v : f.lmOrigin) v = in.F32();
    for (auto& axis : f.lmVecs)
      for (float& v : axis) v = in.F32();
    for (float& v : f.normal) v = in.F32();
    for (std::int32_t& v : f.patchSize) v = in.I32();
    return f;
  }
  void Write(rt::ByteWriter& out) const {
    out.I32(shader);
    out.I32(fog);
    out.I32(type);
    out.I32(firstVertex);
    out.I32(vertexCount);
    out.I32(firstOffset);
    out.I32(offsetCount);
    out.I32(lightmap);
    for (std::int32_t v : lmCorner) out.I32(v);
    for (std::int32_t v : lmSize) out.I32(v);
    for (float v : lmOrigin) out.F32(v);
    for (const auto& axis : lmVecs)
      for (float v : axis) out.F32(v);
    for (float v : normal) out.F32(v);
    for (std::int32_t v : patchSize) out.I32(v);
  }
};

}  // namespace ibsp
