// Test-only writer of small compiled map files: a table of entities, shaders, models, vertices,
// offsets and faces becomes the bytes of a map (header, 17-entry lump directory, lumps).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ibsp.h"

namespace game::testing {

struct BspWriter {
  std::string magic = std::string(ibsp::MAGIC);
  int32_t version = ibsp::FORMAT_VERSION;
  bool seventeenthEntry = true;
  std::string entities;
  std::vector<std::string> shaders;  // names (records without flags); longer than 64 bytes are cut to 64
  std::vector<ibsp::Model> models;
  std::vector<ibsp::Vertex> vertices;
  std::vector<int32_t> offsets;
  std::vector<ibsp::Face> faces;
  // Extra bytes appended to a lump (partial records).
  int lumpPadding[16] = {};

  std::vector<uint8_t> Build() const;
  // Builds and writes the file; false when it cannot be written.
  bool Write(const std::string& path) const;

  // Adds a quad (two triangles) of four new vertices in file axes, returning the face index.
  int AddQuad(const ibsp::Vertex (&corners)[4], int32_t shader, int32_t lightmap);
};

// Patches the directory entry of lump i in built bytes.
void SetLumpEntry(std::vector<uint8_t>& bytes, int lump, int32_t offset, int32_t length);

// Writes bytes to a file, creating its folders.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// A 24-bit uncompressed TGA of w x h pixels of one colour (0xRRGGBB), rows top to bottom.
std::vector<uint8_t> MakeTGA(int w, int h, uint32_t rgb);

// A B3D model of one node with one mesh holding one triangle of the given size.
std::vector<uint8_t> MakeB3D(float size = 1.0f);

}  // namespace game::testing
