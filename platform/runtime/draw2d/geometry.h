// Where the 2D layer's calls land on the target, in target pixels (origin top left, y down):
// the origin moves everything, the scale stretches sizes and handles about the drawing
// position. Shared by the backends so that they place things alike.
#pragma once

#include <vector>

#include "runtime/draw2d/backend.h"
#include "runtime/draw2d/font.h"

namespace rt::geometry {

struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
};
struct Point {
  float x = 0, y = 0;
};

// A rectangle or an oval's bounding box.
Box ShapeBox(const DrawState& state, float x, float y, float width, float height);
// An image call's destination box (right < left or bottom < top for negative scales).
Box ImageBox(const DrawState& state, const ImageDraw& draw);
// The two end points of a line: the start moved by the origin, the end at the scaled offset.
void LineEnds(const DrawState& state, float x1, float y1, float x2, float y2, Point& start, Point& end);
// The pixels of a line between two points (rounded down to pixels), in order from the start;
// the end pixel only when lastPixel is set. Only the part inside clip is walked (a line far
// outside the target costs nothing); lines with coordinates that are not finite give none.
std::vector<Point> LinePixels(Point start, Point end, bool lastPixel, const Box& clip);
// The outline of an oval as a polygon, enough points for a smooth edge at its size.
std::vector<Point> OvalOutline(const Box& box);

// The texture coordinates (0..1) of an image call's source rectangle. A part of an image is
// sampled from half a pixel inside its edges, so filtering does not mix in its neighbours.
Box SourceCoordinates(const ImageDraw& draw, int imageWidth, int imageHeight);

// One glyph's box, for the pen at penX (unscaled pixels from the text's start).
struct GlyphQuad {
  Box box;
  const Glyph* glyph = nullptr;
};
// The boxes of the drawable glyphs of a UTF-8 text drawn at (x, y).
std::vector<GlyphQuad> TextQuads(const DrawState& state, ImageFont& font, std::string_view text, float x,
                                 float y);

}  // namespace rt::geometry
