// The map compiler: from a read map source to the compiled map in memory. Worldspawn (with its
// func_group entities) becomes model 0 and every other entity with brushes a model of its own
// ("model" "*n"); each brush side becomes a convex polygon; faces hidden inside or against
// other solid brushes of the same model, faces of the invisible marker textures and world
// faces that look only into the void outside the level are dropped; texture coordinates come
// from the side's projection and the image size under the texture folder; every drawn face
// gets a lightmap lit by the "light" entities.
#pragma once

#include <functional>
#include <string>

#include "tools/mapcompiler/compiled_map.h"
#include "tools/mapcompiler/map_source.h"

namespace mapc {

struct CompileOptions {
  std::string textureFolder = "data/textures/";  // where "textures/<name>" images are found
  double luxelSize = 16.0;                       // world units per luxel at lightmap scale 1
  double ambient = 0.12;                         // the light floor, 0..1
  int patchLevel = 4;                            // subdivisions of each quadratic patch piece
  std::function<void(const std::string&)> warn;  // warnings (default: none)
};

// The shader name the game looks up for a texture of the map source.
std::string ShaderName(const std::string& texture);
// Faces of these textures are never drawn.
bool IsInvisibleTexture(const std::string& texture);

CompiledMap CompileMap(const MapSource& source, const CompileOptions& options);

}  // namespace mapc
