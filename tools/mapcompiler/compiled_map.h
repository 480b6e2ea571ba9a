// The compiled map in memory and its file form: the records the compiler makes (shaders,
// models, vertices, mesh vertex offsets, faces, planes, brushes, lightmap pages) and the writer
// of the file (all seventeen lumps, one leaf holding everything, one cluster that sees itself)
// and of the lightmap images "lm_NNNN.tga" beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ibsp.h"

namespace mapc {

inline constexpr int kLightmapSize = ibsp::LIGHTMAP_SIZE;
inline constexpr size_t kLightmapBytes = ibsp::LIGHTMAP_RECORD;

struct CompiledMap {
  std::string entities;
  std::vector<std::string> shaders;
  std::vector<ibsp::Model> models;
  std::vector<ibsp::Vertex> vertices;
  std::vector<int32_t> offsets;
  std::vector<ibsp::Face> faces;  // polygons (type 1) and tessellated patches (type 3)
  std::vector<ibsp::Plane> planes;
  std::vector<ibsp::Brush> brushes;
  std::vector<ibsp::BrushSide> brushSides;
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
