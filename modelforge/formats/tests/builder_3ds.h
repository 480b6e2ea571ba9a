// Builds 3D Studio chunk files for tests: a tree of chunks (id, own data, children), written
// with each chunk's length computed, or overridden to make broken files.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/binary.h"

namespace modelforge::test {

struct Chunk {
  std::uint16_t id = 0;
  std::vector<std::uint8_t> data;
  std::vector<Chunk> children;
  std::optional<std::uint32_t> length;
};

inline std::vector<std::uint8_t> Serialize(const Chunk& chunk) {
  std::vector<std::uint8_t> body = chunk.data;
  for (const Chunk& child : chunk.children) {
    const auto bytes = Serialize(child);
    body.insert(body.end(), bytes.begin(), bytes.end());
  }
  rt::ByteWriter out;
  out.U16(chunk.id);
  out.U32(chunk.length.value_or(static_cast<std::uint32_t>(6 + body.size())));
  out.Bytes(body);
  return out.Release();
}

struct Mesh3dsSpec {
  std::string name;
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::array<std::uint16_t, 3>> faces;
  std::vector<std::array<float, 2>> tex;
  bool withTex = true;     // write the texture vertex chunk (when tex is not empty)
  bool withMatrix = true;  // write a mesh matrix that moves by 100 (which readers must not apply)
};

inline Chunk NamedMesh(const Mesh3dsSpec& m) {
  Chunk tri{0x4100, {}, {}, {}};
  rt::ByteWriter points;
  points.U16(static_cast<std::uint16_t>(m.vertices.size()));
  for (const auto& v : m.vertices) {
    for (float c : v) {
      points.F32(c);
    }
  }
  tri.children.push_back({0x4110, points.bytes(), {}, {}});
  rt::ByteWriter faces;
  faces.U16(static_cast<std::uint16_t>(m.faces.size()));
  for (const auto& f : m.faces) {
    for (std::uint16_t i : f) {
      faces.U16(i);
    }
    faces.U16(7);  // edge flags
  }
  // A smoothing-group sub-chunk inside the face chunk, as exporters write it.
  rt::ByteWriter smoothing;
  for (std::size_t i = 0; i < m.faces.size(); ++i) {
    smoothing.U32(1);
  }
  faces.Bytes(Serialize({0x4150, smoothing.bytes(), {}, {}}));
  tri.children.push_back({0x4120, faces.bytes(), {}, {}});
  if (m.withTex && !m.tex.empty()) {
    rt::ByteWriter tex;
    tex.U16(static_cast<std::uint16_t>(m.tex.size()));
    for (const auto& t : m.tex) {
      tex.F32(t[0]);
      tex.F32(t[1]);
    }
    tri.children.push_back({0x4140, tex.bytes(), {}, {}});
  }
  if (m.withMatrix) {
    rt::ByteWriter matrix;
    for (float c : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 100.f, 100.f, 100.f}) {
      matrix.F32(c);
    }
    tri.children.push_back({0x4160, matrix.bytes(), {}, {}});
  }
  rt::ByteWriter name;
  name.Text(m.name);
  name.U8(0);
  return {0x4000, name.bytes(), {tri}, {}};
}

// A mesh file: root 0x4D4D with a version chunk, the editor chunk 0x3D3D with the objects,
// and an empty keyframer chunk.
inline Chunk MeshFile(std::vector<Chunk> objects, std::uint16_t root = 0x4D4D) {
  rt::ByteWriter version;
  version.U32(3);
  Chunk editor{0x3D3D, {}, {}, {}};
  editor.children.push_back({0x3D3E, version.bytes(), {}, {}});
  for (Chunk& object : objects) {
    editor.children.push_back(std::move(object));
  }
  return {root, {}, {{0x0002, version.bytes(), {}, {}}, editor, {0xB000, {}, {}, {}}}, {}};
}

// A unit square in the 3D Studio x-y plane: 4 vertices, 2 faces, texture vertices.
inline Mesh3dsSpec Square(const std::string& name) {
  return {name,
          {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
          {{0, 1, 2}, {0, 2, 3}},
          {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
          true,
          true};
}

}  // namespace modelforge::test
