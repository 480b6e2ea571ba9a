// Builds MD2 files for tests: header, skins, texture coordinates, triangles, packed frames,
// then one empty GL command list (the reader ignores it; other readers expect something after
// the frames). Every header field can be overridden to make broken files.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/binary.h"

namespace modelforge::test {

struct Md2Triangle {
  std::array<std::int16_t, 3> vertex{0, 0, 0};
  std::array<std::int16_t, 3> tex{0, 0, 0};
};

struct Md2Frame {
  std::array<float, 3> scale{1, 1, 1};
  std::array<float, 3> translate{0, 0, 0};
  std::string name;
  std::vector<std::array<std::uint8_t, 4>> vertices;  // x, y, z, normal index
};

struct Md2File {
  std::string ident = "IDP2";
  std::int32_t skinWidth = 256, skinHeight = 256;
  std::vector<std::string> skins;
  std::vector<std::array<std::int16_t, 2>> texCoords;
  std::vector<Md2Triangle> triangles;
  std::vector<Md2Frame> frames;
  std::optional<std::int32_t> numSkins, numVertices, numTexCoords, numTriangles, numFrames, ofsSkins,
      ofsTexCoords, ofsTriangles, ofsFrames;
};

inline std::vector<std::uint8_t> BuildMd2(const Md2File& f) {
  const auto vertices = static_cast<std::int32_t>(f.frames.empty() ? 0 : f.frames[0].vertices.size());
  const std::int32_t ofsSkins = 68;
  const std::int32_t ofsTexCoords = ofsSkins + 64 * static_cast<std::int32_t>(f.skins.size());
  const std::int32_t ofsTriangles = ofsTexCoords + 4 * static_cast<std::int32_t>(f.texCoords.size());
  const std::int32_t ofsFrames = ofsTriangles + 12 * static_cast<std::int32_t>(f.triangles.size());
  const std::int32_t frameSize = 40 + 4 * vertices;
  const std::int32_t ofsGl = ofsFrames + frameSize * static_cast<std::int32_t>(f.frames.size());
  const std::int32_t end = ofsGl + 4;
  rt::ByteWriter out;
  out.Name(f.ident, 4);
  out.I32(8);
  out.I32(f.skinWidth);
  out.I32(f.skinHeight);
  out.I32(frameSize);
  out.I32(f.numSkins.value_or(static_cast<std::int32_t>(f.skins.size())));
  out.I32(f.numVertices.value_or(vertices));
  out.I32(f.numTexCoords.value_or(static_cast<std::int32_t>(f.texCoords.size())));
  out.I32(f.numTriangles.value_or(static_cast<std::int32_t>(f.triangles.size())));
  out.I32(1);
  out.I32(f.numFrames.value_or(static_cast<std::int32_t>(f.frames.size())));
  out.I32(f.ofsSkins.value_or(ofsSkins));
  out.I32(f.ofsTexCoords.value_or(ofsTexCoords));
  out.I32(f.ofsTriangles.value_or(ofsTriangles));
  out.I32(f.ofsFrames.value_or(ofsFrames));
  out.I32(ofsGl);
  out.I32(end);
  for (const std::string& skin : f.skins) {
    out.Name(skin, 64);
  }
  for (const auto& st : f.texCoords) {
    out.I16(st[0]);
    out.I16(st[1]);
  }
  for (const Md2Triangle& t : f.triangles) {
    for (std::int16_t i : t.vertex) {
      out.I16(i);
    }
    for (std::int16_t i : t.tex) {
      out.I16(i);
    }
  }
  for (const Md2Frame& frame : f.frames) {
    for (float c : frame.scale) {
      out.F32(c);
    }
    for (float c : frame.translate) {
      out.F32(c);
    }
    out.Name(frame.name, 16);
    for (const auto& v : frame.vertices) {
      for (std::uint8_t b : v) {
        out.U8(b);
      }
    }
  }
  out.I32(0);  // the end of the GL command list
  return out.Release();
}

// A small model: 5 vertices (vertex 4 unused), 2 triangles sharing the edge 1-2, 2 frames,
// one skin. Triangle 1 gives vertex 2 a texture coordinate apart from triangle 0's.
inline Md2File SmallMd2() {
  Md2File f;
  f.skinWidth = 64;
  f.skinHeight = 32;
  f.skins = {"models/skin.pcx"};
  f.texCoords = {{0, 0}, {32, 0}, {0, 16}, {32, 16}, {16, 8}};
  f.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{1, 3, 2}, {1, 3, 4}}};
  for (int k = 0; k < 2; ++k) {
    Md2Frame frame;
    frame.scale = {0.5f, 0.25f, 2};
    frame.translate = {static_cast<float>(k), -1, 10};
    frame.name = k == 0 ? "stand01" : "a_sixteen_chars_";
    frame.vertices = {{0, 0, 0, 0}, {2, 0, 0, 5}, {0, 4, 0, 32}, {2, 4, 1, 161}, {9, 9, 9, 0}};
    f.frames.push_back(frame);
  }
  return f;
}

}  // namespace modelforge::test
