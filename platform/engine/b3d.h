// The B3D model reader behind LoadAnimMesh: chunks BB3D (version), TEXS (texture names and
// settings), BRUS (brushes), NODE (name, position, scale, rotation quaternion, children), MESH
// (brush), VRTS (flags, texture coordinate sets and their sizes, vertices), TRIS (brush and
// triangles). Animation chunks (ANIM, BONE, KEYS) are passed over. Every chunk length, count and
// index is checked against its enclosing chunk; a file that breaks a rule yields nothing.
// The file's axes are the engine's (Y up, left-handed); a node's rotation quaternion (w, x, y, z)
// = (cos a/2, 0, sin a/2, 0) is a yaw of a; vertex and brush colours on 0-1 become 0-255.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/handles.h"

namespace engine {

// Reads a B3D image from memory; texture names are resolved relative to texture_folder
// (textures that cannot be loaded are left out). Null on any error.
Entity LoadAnimMeshFromMemory(const uint8_t* data, size_t size, const std::string& texture_folder,
                              Entity parent = {});

}  // namespace engine
