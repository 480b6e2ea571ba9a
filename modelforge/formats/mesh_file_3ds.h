// A small bounded reader of 3D Studio chunk files: it tells whether the file is a mesh file
// (root chunk 0x4D4D) and lists its meshes in file order (named objects holding a triangle
// object: 0x4D4D > 0x3D3D > 0x4000 > 0x4100 with points 0x4110, faces 0x4120 and texture
// vertices 0x4140). Every other chunk is skipped by its length. Every length and index is
// checked; a file that breaks them yields error lines instead of meshes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace modelforge {

struct Mesh3ds {
  std::string name;  // at most 10 characters, as the mesh record holds them
  std::vector<std::array<float, 3>> vertices;
  std::vector<std::array<float, 2>> texVertices;    // texture vertex i belongs to vertex i
  std::vector<std::array<std::uint16_t, 3>> faces;  // every index below vertices.size()
};

struct MeshFile3ds {
  bool meshFile = false;  // the root chunk is 0x4D4D
  std::vector<Mesh3ds> meshes;
  std::vector<std::string> errors;  // empty when the file was read whole
};

inline constexpr std::size_t kMesh3dsNameLength = 10;

MeshFile3ds ReadMeshFile3ds(std::span<const std::uint8_t> bytes);

}  // namespace modelforge
