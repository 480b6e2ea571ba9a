// Procedural drawing into pixmaps for the data builder: seeded value noise that tiles, filled
// shapes with soft edges, straight alpha blending, glyph text through the 2D layer's image
// fonts, and normal maps from height fields. Everything is deterministic: the same call gives
// the same pixels on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/pixmap.h"
#include "runtime/draw2d/font.h"

namespace databuild {

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;  // 0-1
};

uint32_t Pack(const Colour& c);
Colour Unpack(uint32_t argb);
Colour Mix(const Colour& a, const Colour& b, float t);

// Value noise on [0, 1) that repeats every `period` cells, summed over octaves.
float TileNoise(float x, float y, int period, uint32_t seed, int octaves = 4);

// A height field (0-1 per pixel) of w x h.
struct Field {
  int width = 0, height = 0;
  std::vector<float> values;
  Field(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f) {}
  float& at(int x, int y) {
    return values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  float get(int x, int y) const;  // wraps around
};

// Blends colour over the pixel with its alpha times coverage.
void BlendPixel(rt::Pixmap& pixmap, int x, int y, const Colour& colour, float coverage = 1.0f);
void FillRect(rt::Pixmap& pixmap, int x, int y, int w, int h, const Colour& colour);
// A disc with a one-pixel soft edge.
void FillCircle(rt::Pixmap& pixmap, float cx, float cy, float radius, const Colour& colour);
// A ring between two radii.
void FillRing(rt::Pixmap& pixmap, float cx, float cy, float inner, float outer, const Colour& colour);
// A line of the given width.
void DrawThickLine(rt::Pixmap& pixmap, float x1, float y1, float x2, float y2, float width,
                   const Colour& colour);
// A filled triangle.
void FillTriangle(rt::Pixmap& pixmap, float x1, float y1, float x2, float y2, float x3, float y3,
                  const Colour& colour);

// Width of the text in the font, in pixels.
int MeasureText(rt::ImageFont& font, const std::string& text);
// Draws the text with the top of the line at y, the colour's alpha times the glyph coverage.
void DrawText(rt::Pixmap& pixmap, rt::ImageFont& font, const std::string& text, int x, int y,
              const Colour& colour);
// Centred horizontally on cx.
void DrawTextCentred(rt::Pixmap& pixmap, rt::ImageFont& font, const std::string& text, int cx, int y,
                     const Colour& colour);

// A tangent-space normal map of the height field (strength scales the slopes); opaque.
rt::Pixmap NormalMap(const Field& field, float strength);

}  // namespace databuild
