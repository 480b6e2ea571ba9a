// The toolbox's pixel blending and image tools: 23 named blend modes of two 8-bit channel
// values, grey values, blending and blurring packed ARGB pixels, solid, framed and glowing
// square pixmaps, an 8-bit greyscale image read from a stream, a pixmap written as an
// uncompressed 32-bit TGA file, and a pixmap drawn straight through OpenGL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/pixmap.h"
#include "runtime/core/stream.h"

namespace game {

// Both inputs limited to 0..255 first; an unknown mode (names are case-sensitive) gives 0.
int BlendChannel(int a, int b, std::string_view mode);
// "Average" or "Luminosity" (0.21 r + 0.72 g + 0.07 b), truncated; other modes 0.
int GreyValue(int red, int green, int blue, std::string_view mode);
// Red, green and blue of second * (1 - t) + first * t, truncated to 8 bits; alpha of first.
uint32_t BlendPixel(uint32_t first, uint32_t second, float t);
// Running-average blur in place: forward and backward passes across the rows, then down and
// up the columns; t = 1 leaves the pixmap unchanged.
void BlurPixmap(rt::Pixmap& pixmap, float t);

// size x size pixels of (r, g, b) with alpha int(alpha * 255); empty for size <= 0.
rt::Pixmap CreateSolidPixmap(int size, int red, int green, int blue, float alpha);
// (r, g, b) with alpha / 50 inside and alpha on the outermost rows and columns.
rt::Pixmap CreateFramePixmap(int size, int red, int green, int blue, int alpha);
// 512 x 512: grey circles around the centre, 255 at the middle fading to 0 at radius 255;
// the corners outside the circles stay transparent black.
rt::Pixmap CreateGlowPixmap();

// An 8-bit greyscale image in the TGA header layout (width and height at bytes 12 and 14, rows
// from byte 18, bottom row first) as opaque grey pixels. Nothing without a stream, for a zero
// width or height, or when the file is shorter than its rows.
std::optional<rt::Pixmap> ReadRawImage(rt::Stream* stream);
// Writes the pixmap as an uncompressed 32-bit TGA (origin bottom left, 8 alpha bits), adding
// ".tga" unless the path ends in it (in any case). False when the file cannot be written; the
// file is then left as it was.
bool SaveTGA(const rt::Pixmap& pixmap, std::string path);
// Draws the pixmap with glDrawPixels, its top-left corner at (x, y) of a projection whose
// (0, 0) is the top-left corner. The GL state it changes is restored.
void DrawPixmapGL(const rt::Pixmap& pixmap, int x, int y);

}  // namespace game
