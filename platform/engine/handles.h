// Handles to engine objects. A handle is a slot number and the generation of the object that
// lived in that slot when the handle was made; once the object is freed the handle no longer
// matches and every operation on it does nothing (and returns zero or null). A default-made
// handle is null. Handles compare equal when they name the same object.
#pragma once

#include <cstdint>

namespace engine {

template <class Tag>
struct Handle {
  uint32_t slot = 0;        // 1-based slot in the owning pool; 0 is null
  uint32_t generation = 0;  // generation of the object in that slot

  // True for a non-null handle; whether the object still lives is asked with the
  // module's Exists function (EntityExists, TextureExists, ...).
  explicit operator bool() const { return slot != 0; }
  friend bool operator==(Handle, Handle) = default;
};

// Pivots, meshes, cameras, lights and sprites are all entities.
using Entity = Handle<struct EntityTag>;
// A surface of a mesh (shared by the copies of the mesh).
using Surface = Handle<struct SurfaceTag>;
using Brush = Handle<struct BrushTag>;
using Texture = Handle<struct TextureTag>;
// A shader material: its program (shared by source text), textures, set values and bindings.
using Shader = Handle<struct ShaderTag>;
// A vertex or fragment stage made from source text, attached to materials.
using ShaderStage = Handle<struct ShaderStageTag>;

}  // namespace engine
