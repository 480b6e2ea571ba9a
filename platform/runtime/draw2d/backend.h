// The seam between the 2D layer's calls (draw2d.h) and what draws them: the GL backend draws
// into the current GL context, the recording backend (recording.h) keeps a list of the calls
// for tests. The layer hands every call over with the drawing state it was made in; rectangles
// and ovals arrive normalised (width and height not negative), alpha clamped to 0..1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/core/pixmap.h"

namespace rt {

class Image;
class ImageFont;

enum BlendMode : int {
  BLEND_MASK = 1,      // pixels with alpha below 0.5 are left out, the rest drawn opaque
  BLEND_SOLID = 2,     // drawn opaque
  BLEND_ALPHA = 3,     // mixed by alpha
  BLEND_ADD = 4,       // colour times alpha added to the background
  BLEND_MULTIPLY = 5,  // background multiplied by the colour
};

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Viewport&) const = default;
};

struct DrawState {
  int red = 255, green = 255, blue = 255;
  float alpha = 1.0f;
  int blend = BLEND_SOLID;
  float scaleX = 1.0f, scaleY = 1.0f;
  float originX = 0.0f, originY = 0.0f;
  Viewport viewport;  // drawing is clipped to it
};

// An image call: the drawing position, the size drawn (before the scale), the handle offset
// in the units of that size, and the part of the image drawn, in image pixels.
struct ImageDraw {
  float x = 0, y = 0, width = 0, height = 0;
  float handleX = 0, handleY = 0;
  float sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

class DrawBackend {
 public:
  virtual ~DrawBackend() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Clear(const Viewport& viewport, int red, int green, int blue) = 0;
  virtual void Rect(const DrawState& state, float x, float y, float width, float height) = 0;
  virtual void Line(const DrawState& state, float x1, float y1, float x2, float y2, bool lastPixel) = 0;
  virtual void Oval(const DrawState& state, float x, float y, float width, float height) = 0;
  virtual void DrawImage(const DrawState& state, const Image& image, const ImageDraw& draw) = 0;
  virtual void DrawText(const DrawState& state, ImageFont& font, std::string_view text, float x, float y) = 0;
  // The back buffer's pixels in (x, y, w, h), top-left based; nothing when they cannot be read.
  virtual std::optional<Pixmap> ReadPixels(int x, int y, int width, int height) = 0;
};

}  // namespace rt

namespace rt {

// Backends that keep GL resources per image or font hear here when one goes away (images and
// fonts announce it from their destructors) and free the resource at their next call.
class ResourceListener {
 public:
  virtual ~ResourceListener() = default;
  virtual void ImageGone(uint64_t imageId) = 0;
  virtual void FontGone(uint64_t fontId) = 0;
};
void AddResourceListener(ResourceListener* listener);
void RemoveResourceListener(ResourceListener* listener);
void NotifyImageGone(uint64_t imageId);
void NotifyFontGone(uint64_t fontId);

}  // namespace rt
