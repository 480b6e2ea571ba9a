/*
 * Turns the meshes of a 3D Studio file into mesh objects on the store's transfer list. Load3ds
 * reads the file into memory and hands the bytes to Read3ds, which has them parsed completely
 * before it touches the store, so an error adds nothing. Each mesh that is kept goes through
 * MakeObject, which builds its single frame and passes one corner per face vertex to
 * UnifyAndSplit.
 */
#include "modelforge/formats/3ds.h"

#include <cstdio>

#include "modelforge/formats/mesh_file_3ds.h"
#include "modelforge/formats/unify.h"
#include "runtime/core/files.h"

namespace modelforge {

namespace {

// Character-animation bones: names of 4 or more characters that start with "Bip".
bool IsBone(const std::string& name) { return name.size() >= 4 && name.compare(0, 3, "Bip") == 0; }

FormatResult LoadFailed(std::vector<std::string> lines) { return {kLoadError, std::move(lines)}; }

std::unique_ptr<ModelObject> MakeObject(const Mesh3ds& mesh) {
  auto object = std::make_unique<ModelObject>();
  object->m_name = mesh.name;
  object->m_type = kMeshObject;
  ModelFrame frame;
  frame.m_positions.reserve(mesh.vertices.size());
  for (const auto& v : mesh.vertices) {
    // File point (1, 2, 3) becomes (1, 3, -2), a pure rotation, so the faces keep their winding.
    frame.m_positions.push_back(
        {static_cast<double>(v[0]), static_cast<double>(v[2]), -static_cast<double>(v[1])});
  }
  // No normals are taken from the mesh; each position gets the same one along internal y.
  frame.m_normals.assign(mesh.vertices.size(), Vec3{0, 1, 0});
  object->m_frames.push_back(std::move(frame));

  std::vector<Corner> corners;
  corners.reserve(3 * mesh.faces.size());
  for (const auto& face : mesh.faces) {
    for (std::uint16_t k : face) {
      // Without a texture vertex of its own a corner gets (0, 1), as without texture vertices.
      TexPair tex{0, 1};
      if (k < mesh.texVertices.size()) {
        // v is flipped, so 0.25 becomes 0.75.
        tex = {mesh.texVertices[k][0], static_cast<float>(1 - mesh.texVertices[k][1])};
      }
      corners.push_back({k, tex});
    }
  }
  UnifyAndSplit(*object, corners);
  return object;
}

}  // namespace

FormatResult Load3ds(const std::string& path, ModelStore& store) {
  const auto bytes = rt::ReadFileBytes(path);
  FormatResult result =
      bytes ? Read3ds(*bytes, store)
            : LoadFailed({"ERR_NO_SUCH_FILE: The filename passed as an argument for reading does not exist"});
  for (const std::string& line : result.details) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  return result;
}

FormatResult Read3ds(std::span<const std::uint8_t> bytes, ModelStore& store) {
  MeshFile3ds file = ReadMeshFile3ds(bytes);
  // Errors are tested first, so their lines are reported whatever the root chunk was.
  if (!file.errors.empty()) {
    return LoadFailed(std::move(file.errors));
  }
  if (!file.meshFile) {
    return {kNotMesh3ds, {}};
  }
  bool added = false;
  for (const Mesh3ds& mesh : file.meshes) {
    if (IsBone(mesh.name) || mesh.vertices.empty() || mesh.faces.empty()) {
      continue;
    }
    store.m_transferObjects.push_back(MakeObject(mesh));
    added = true;
  }
  // One name serves all the meshes, as each has one frame; a file without usable meshes still
  // succeeds.
  if (added) {
    store.m_transferFrameNames.push_back("From 3DS");
  }
  return {};
}

}  // namespace modelforge
