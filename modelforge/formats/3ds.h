// 3D Studio mesh files: every usable mesh (in file order) becomes a single-frame mesh object.
// Meshes whose name has 4 or more characters and starts with "Bip", and meshes without
// vertices or faces, are skipped. 3D Studio (x, y, z) is internal (x, z, -y).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "modelforge/formats/format_result.h"
#include "modelforge/store/model_store.h"

namespace modelforge {

inline constexpr const char* kNotMesh3ds = "This is not a mesh storage 3DS!";

// Appends the meshes to m_transferObjects and, when any was added, "From 3DS" once to
// m_transferFrameNames. Errors: kNotMesh3ds when the root chunk is not a mesh file;
// kLoadError when the file cannot be read or a chunk breaks its bounds, with the reader's
// error lines in `details`, which Load3ds also prints to the standard error stream; nothing
// is added.
FormatResult Load3ds(const std::string& path, ModelStore& store);
FormatResult Read3ds(std::span<const std::uint8_t> bytes, ModelStore& store);

}  // namespace modelforge
