// Test helpers: map source text of box brushes (in the plane layout the editor's export
// writes) and entities, and small look-ups on compiled maps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/mapcompiler/compiled_map.h"

namespace mapc::testing {

// Face order: top, north (+y), east (+x), bottom, south (-y), west (-x). A texture text with a
// blank is the whole face texture (name, offsets, rotation, scales, flags).
std::string BoxBrush(int x0, int x1, int y0, int y1, int z0, int z1,
                     const std::array<std::string, 6>& textures);
std::string BoxBrush(int x0, int x1, int y0, int y1, int z0, int z1, const std::string& texture);
std::string EntityText(const std::vector<std::pair<std::string, std::string>>& keys,
                       const std::string& body = "");

// A data tree for the game's loader in the working folder: the shipped map shaders, the
// fallback images and "test/a" of one colour (0xAARRGGBB). False when a file cannot be made.
bool MakeLoaderDataTree(uint32_t testColour);
// Compiles map text into data/maps/NAME.bsp and its lightmaps; the error text or "".
std::string CompileInto(const std::string& text, const std::string& name);

// The faces of the compiled map whose normal is n (within 1e-4).
std::vector<const ibsp::Face*> FacesWithNormal(const CompiledMap& map, float nx, float ny, float nz);
// The lightmap luxel (r) of a world point on an axis-aligned face.
int LuxelRed(const CompiledMap& map, const ibsp::Face& face, float x, float y, float z);
// The luxel of a world point on the face with normal n whose vertex box holds it; -1 for none.
int LuxelAt(const CompiledMap& map, float nx, float ny, float nz, float x, float y, float z);

}  // namespace mapc::testing
