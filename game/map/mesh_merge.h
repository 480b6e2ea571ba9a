// Mesh merging and surface colouring on engine meshes: copying one mesh's triangles into
// another (used for the shared light-radius mesh), colouring a surface, painting a surface with
// a texture and turning a sprite's texture about its centre.
#pragma once

#include "engine/engine.h"

namespace game {

// Destination surfaces are split once they would hold more than this many vertices.
inline constexpr int MergeSurfaceLimit = 32000;

// Appends the triangles of the source's first surface to the destination's last surface (a new
// one when the vertex total would pass MergeSurfaceLimit), each corner a new vertex placed where
// it stands in the world, with set-0 coordinates, the source normal and one colour.
void MergeMeshInto(engine::Entity source, engine::Entity destination, int red, int green, int blue,
                   float alpha);
// One colour and alpha on every vertex of the surface.
void SetSurfaceVertexColor(engine::Surface surface, int red, int green, int blue, float alpha);
// Paints the surface with a new brush of this colour, alpha, blend and texture.
void PaintSurfaceWith(engine::Surface surface, engine::Texture texture, int textureIndex, int unused,
                      int blend, int red, int green, int blue, float alpha);
// Scales and turns a texture about its centre.
void RotateSpriteUV(engine::Texture texture, float angle, float scale);

}  // namespace game
