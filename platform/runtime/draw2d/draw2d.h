// The runtime's 2D drawing layer: clear, colour, alpha, blend, scale, viewport, origin,
// rectangles, lines, ovals, images and image-font text, drawn in pixels of the current
// graphics (origin top left, y down).
//
// The calls keep one drawing state and hand each drawing over to a backend (backend.h). By
// default that is the GL backend of the current graphics (runtime/graphics/target.h), which
// draws into its GL context and leaves every GL state it touches as it found it; a test
// installs a recording backend with SetDrawBackend instead. Without a backend, and for a null
// image or without a font, the drawing calls do nothing.
#pragma once

#include <memory>
#include <string_view>

#include "runtime/draw2d/backend.h"
#include "runtime/draw2d/font.h"
#include "runtime/draw2d/image.h"

namespace rt {

class GraphicsTarget;

// Replaces the GL backend of the current graphics by backend (nullptr goes back to GL) and
// resets the drawing state.
void SetDrawBackend(std::shared_ptr<DrawBackend> backend);
// The backend the calls go to now, or nullptr.
DrawBackend* CurrentDrawBackend();
// Drops the GL resources kept for target; a target calls it while its context is still current,
// before it goes away. (A target whose GL context was made anew gets fresh resources by itself.)
void ReleaseDrawResources(GraphicsTarget* target);
// Colour white, alpha 1, solid blend, scale 1, origin 0, the viewport the whole target, clear
// colour black, no font.
void ResetDrawState();
const DrawState& CurrentDrawState();

void SetClsColor(int red, int green, int blue);
// Clears the viewport to the clear colour.
void Cls();

// Channels are kept to 0..255, alpha to 0..1; an unknown blend mode leaves the mode as it is.
void SetColor(int red, int green, int blue);
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetScale(float scaleX, float scaleY);
void SetOrigin(float x, float y);
void SetViewport(int x, int y, int width, int height);
Viewport GetViewport();

// Filled rectangle; a negative width or height extends it to the left or upward.
void DrawRect(float x, float y, float width, float height);
// Line of one pixel's width; lastPixel includes the end point.
void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel = true);
// Filled oval inside the rectangle (normalised as DrawRect).
void DrawOval(float x, float y, float width, float height);

// Draws the image with its handle at (x, y), at its size times the scale.
void DrawImage(const ImageRef& image, float x, float y);
// Draws the whole image stretched to width x height (times the scale).
void DrawImageRect(const ImageRef& image, float x, float y, float width, float height);
// Draws the image's part (sx, sy, sw, sh) stretched to width x height (times the scale), with
// its top-left corner at (x, y).
void DrawSubImageRect(const ImageRef& image, float x, float y, float width, float height, float sx, float sy,
                      float sw, float sh);
// Copies the back buffer's pixels at (x, y), the image's size, into the image.
void GrabImage(const ImageRef& image, int x, int y);

void SetImageFont(FontRef font);
const FontRef& GetImageFont();
// Width of the text in the current font, in unscaled pixels; 0 without a font.
float TextWidth(std::string_view text);
// Height of the current font, whatever the text; 0 without a font.
float TextHeight(std::string_view text = {});
// Draws the text with the top of its first line at (x, y), glyphs scaled by the scale.
void DrawText(std::string_view text, float x, float y);

}  // namespace rt
