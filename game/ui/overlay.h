// The 2D overlay drawn after the 3D world every frame (DrawOverlay: the main menu, the scroll
// text, the cursor, the debug block and the frame rate), the switch of the shared GL state into
// and out of flat 2D drawing (Begin2D, End2D), font selection with the game's scales, lines in
// screen pixels, and the placement of camera sprites and meshes by screen pixels.
//
// Begin2D and End2D pair up across the 3D render: End2D parks the 2D matrices on the GL matrix
// stacks (one push of the model-view, projection, texture and, where GL has it, colour matrix)
// and the next Begin2D takes them off again. Only a parked push is ever popped and only one is
// ever parked, so the stacks neither underflow (the first Begin2D, a fresh GL context) nor grow
// (Begin2D or End2D twice in a row, as when the menu starts a map inside the overlay): their
// depths are the same at the start of every frame. Without a current GL context (tests on the
// null renderer and the recording 2D backend) only the 2D layer and engine calls run.
#pragma once

#include <string>

#include "engine/handles.h"

namespace rt {
class GraphicsTarget;
}

namespace game {

// The overlay of one frame, drawn after the 3D world.
void DrawOverlay();
// Switch the shared GL state into flat 2D drawing and back.
void Begin2D();
void End2D();

// Scales and places a camera sprite over the screen rectangle (x, y, w, h) in pixels, measured
// from the top when topAligned is 1, for the camera's field of view fov.
void FitSpriteToScreen(engine::Entity sprite, int x, int y, int w, int h, int topAligned, int fov);

// Selects the registry font at the pixel scale, alpha blending and the alpha, and sets the 2D
// scale back to 1 (a missing font selects no font).
void UseFont(const std::string& key, float alpha);

// Selects the registry font with the scale GuiScaleX * sx, GuiScaleY * sy, alpha blending and
// the alpha; the scale stays set. A missing font selects no font, so the text after it draws
// nothing (UseFont does the same).
void UseFontScaled(const std::string& key, float alpha, float sx, float sy);

// Lines in screen pixels of the current colour: BeginLines sets the 2D scale to 1 (lines ignore
// the text and image scale), EndLines puts the scale back. DrawLine2i draws from (x1, y1) to
// (x2, y2) without its end pixel, as GL lines do; DrawRectOutline draws the four sides.
void BeginLines();
void EndLines();
void DrawLine2i(int x1, int y1, int x2, int y2);
void DrawRectOutline(int x, int y, int w, int h);

// FitSpriteToScreen's placement for a mesh entity, scaled to (w, h, 1).
void FitMeshToScreen(engine::Entity mesh, int x, int y, int w, int h, int topAligned, int fov);
// Scales the mesh entity to (sx, sy, sz) * scale and places it at (x - ScreenWidth / 2,
// -(y - ScreenHeight / 2), scale + ScreenWidth / 2 / tan(fov / 2)) in its parent's space.
void PlaceMeshOnScreen(engine::Entity mesh, int x, int y, float scale, int fov, float sx, float sy, float sz);
// Moves the entity, at its present distance d in front of the camera, to the screen pixel
// (x, y) for a camera of that zoom, then gives it back its parent (keeping its world place when
// global is not 0). Nothing when d or zoom is 0.
void PlaceEntityAtPixel(engine::Entity camera, engine::Entity entity, int x, int y, int global, float zoom);
// Places and scales a camera sprite from a rectangle on the 2560 x 1440 reference screen.
void PlaceSpriteOnScreen(engine::Entity sprite, float x, float y, float w, float h, int centred, float scale,
                         float rotation, float ox, float oy, float oz);
// Draws each piece of the text split at the separator at (x, y), one font height lower each.
void DrawTextLines(const std::string& text, float x, float y, const std::string& separator);
// Makes the target current and, when the engine's graphics size differs from the target's,
// sets the 2D viewport and the engine's graphics size to the target's size.
void ReattachCanvas(rt::GraphicsTarget* target);
// The engine's own 2D begin with a pixel projection over the graphics size and no face
// culling; EndOrtho2D is the engine's 2D end.
void BeginOrtho2D();
void EndOrtho2D();

}  // namespace game
