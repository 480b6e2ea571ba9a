// The compiled map in memory and its file form: the records the compiler makes (shaders,
// models, vertices, mesh vertex offsets, faces, planes, brushes, lightmap pages) and the writer
// of the file (header "IBSP", version 46, a 17-entry lump directory, lumps aligned to 4 bytes)
// and of the lightmap images "lm_NNNN.tga" beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mapc {

inline constexpr int kLightmapSize = 128;
inline constexpr size_t kLightmapBytes = kLightmapSize * kLightmapSize * 3;

struct OutVertex {
  float pos[3] = {0, 0, 0};
  float st[2] = {0, 0};
  float lm[2] = {0, 0};
  float normal[3] = {0, 0, 1};
  uint8_t rgba[4] = {255, 255, 255, 255};
};

struct OutFace {
  int32_t shader = 0;
  int32_t type = 1;  // 1 polygon, 3 triangle mesh (tessellated patches)
  int32_t firstVertex = 0, vertexCount = 0;
  int32_t firstOffset = 0, offsetCount = 0;
  int32_t lightmap = 0;
  int32_t lmCorner[2] = {0, 0}, lmSize[2] = {0, 0};
  float lmOrigin[3] = {0, 0, 0};
  float lmVecs[2][3] = {{0, 0, 0}, {0, 0, 0}};
  float normal[3] = {0, 0, 0};
};

struct OutModel {
  float mins[3] = {0, 0, 0}, maxs[3] = {0, 0, 0};
  int32_t firstFace = 0, faceCount = 0;
  int32_t firstBrush = 0, brushCount = 0;
};

struct OutPlane {
  float n[3];
  float d;
};
struct OutBrush {
  int32_t firstSide, sideCount, shader;
};
struct OutBrushSide {
  int32_t plane, shader;
};

struct CompiledMap {
  std::string entities;
  std::vector<std::string> shaders;
  std::vector<OutModel> models;
  std::vector<OutVertex> vertices;
  std::vector<int32_t> offsets;
  std::vector<OutFace> faces;
  std::vector<OutPlane> planes;
  std::vector<OutBrush> brushes;
  std::vector<OutBrushSide> brushSides;
  // Pages of kLightmapSize^2 RGB luxels, rows top to bottom.
  std::vector<std::vector<uint8_t>> lightmaps;

  // Triangles of all faces (offset count / 3).
  size_t TriangleCount() const;
};

std::vector<uint8_t> BuildBspBytes(const CompiledMap& map);

// Writes path (through a temporary file) and the pages as lm_0000.tga, lm_0001.tga, ... into
// lightmapDir, after removing every old lm_ file there. The error text, or "" on success.
std::string WriteCompiledMap(const CompiledMap& map, const std::string& path, const std::string& lightmapDir);

}  // namespace mapc
