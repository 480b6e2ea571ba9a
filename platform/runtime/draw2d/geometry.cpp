/*
 * Pure placement arithmetic that turns drawing calls plus the drawing state into boxes, pixels,
 * outlines and texture coordinates, without touching GL. Positions are moved by the origin but not
 * scaled; sizes, handles and offsets within a shape are scaled. Boxes may come out mirrored, with
 * right < left or bottom < top, and callers must accept that. TextQuads is the one function with a
 * side effect, since looking up glyphs may render them into the font's atlas.
 */
#include "runtime/draw2d/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt::geometry {

// With origin 10, x 5, width 20 and scale 2 the box runs from 15 to 55. A negative width puts
// right before left.
Box ShapeBox(const DrawState& state, float x, float y, float width, float height) {
  const float left = state.originX + x;
  const float top = state.originY + y;
  return {left, top, left + width * state.scaleX, top + height * state.scaleY};
}

// The handle scales with the image, so the same image point stays at the drawing position: x 100,
// handle 8, width 16 and scale 2 give 84 to 116.
Box ImageBox(const DrawState& state, const ImageDraw& draw) {
  const float left = state.originX + draw.x - draw.handleX * state.scaleX;
  const float top = state.originY + draw.y - draw.handleY * state.scaleY;
  return {left, top, left + draw.width * state.scaleX, top + draw.height * state.scaleY};
}

void LineEnds(const DrawState& state, float x1, float y1, float x2, float y2, Point& start, Point& end) {
  start = {state.originX + x1, state.originY + y1};
  end = {start.x + (x2 - x1) * state.scaleX, start.y + (y2 - y1) * state.scaleY};
}

namespace {

// Cuts the segment to the box (Liang-Barsky); false when nothing of it lies inside.
bool ClipSegment(Point& start, Point& end, const Box& box) {
  // In doubles: the coordinates may be far larger than the box.
  const double x0 = start.x, y0 = start.y;
  const double dx = static_cast<double>(end.x) - x0, dy = static_cast<double>(end.y) - y0;
  const double left = box.left, top = box.top, right = box.right, bottom = box.bottom;
  double t0 = 0.0, t1 = 1.0;
  // For each edge in the order left, right, top, bottom, a point at parameter t is inside while p
  // * t <= q.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so it is either wholly outside it or not limited by
    // it.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // Negative p means the segment enters across this edge, positive that it leaves. From x 0 to
    // 100 with a box of 40 to 60, t0 becomes 0.4 and t1 0.6.
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  // An end inside the box stays exactly as given.
  if (t0 > 0.0) start = {static_cast<float>(x0 + t0 * dx), static_cast<float>(y0 + t0 * dy)};
  // Computed from the saved x0 and y0, because start may just have been moved.
  if (t1 < 1.0) end = {static_cast<float>(x0 + t1 * dx), static_cast<float>(y0 + t1 * dy)};
  return true;
}

}  // namespace

std::vector<Point> LinePixels(Point start, Point end, bool lastPixel, const Box& clip) {
  if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y)) {
    return {};
  }
  // A pixel's margin around the clip box keeps the cut ends outside the drawn area.
  const Box margin{clip.left - 1.0f, clip.top - 1.0f, clip.right + 1.0f, clip.bottom + 1.0f};
  // Cutting comes before the conversion to int, so far-off coordinates are first brought near the
  // clip box.
  if (!ClipSegment(start, end, margin)) return {};
  // Bresenham over whole pixels.
  int x = static_cast<int>(std::floor(start.x)), y = static_cast<int>(std::floor(start.y));
  const int x1 = static_cast<int>(std::floor(end.x)), y1 = static_cast<int>(std::floor(end.y));
  const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  // dy is kept negative, so one error term serves both axes. From (0, 0) to (3, 1) it starts at 2
  // and the walk gives (0, 0), (1, 0), (2, 1), then (3, 1) if the last pixel is wanted.
  int error = dx + dy;
  std::vector<Point> pixels;
  pixels.reserve(static_cast<size_t>(std::max(dx, -dy)) + 1);
  // Stops before the end pixel, so a line of a single pixel yields nothing unless lastPixel is
  // set.
  while (x != x1 || y != y1) {
    pixels.push_back({static_cast<float>(x), static_cast<float>(y)});
    // Taken once before either step, so both tests see the same error and a diagonal step can move
    // both axes.
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x += sx;
    if (twice <= dx) error += dx, y += sy;
  }
  if (lastPixel) pixels.push_back({static_cast<float>(x1), static_cast<float>(y1)});
  return pixels;
}

std::vector<Point> OvalOutline(const Box& box) {
  const float cx = (box.left + box.right) * 0.5f;
  const float cy = (box.top + box.bottom) * 0.5f;
  // Absolute values make a mirrored box give the same oval.
  const float rx = std::fabs(box.right - box.left) * 0.5f;
  const float ry = std::fabs(box.bottom - box.top) * 0.5f;
  // About one point per two pixels of circumference, at least 16 and at most 512.
  const int count = std::clamp(static_cast<int>(std::numbers::pi_v<float> * (rx + ry)), 16, 512);
  std::vector<Point> points;
  points.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Starts at the rightmost point and turns towards larger y. The first point is not repeated at
    // the end.
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return points;
}

// Both image sizes are divisors and must not be zero. A part from 16 to 32 of a 64 pixel wide
// image is sampled from 16.5 / 64 to 31.5 / 64; the whole image keeps its exact edges.
Box SourceCoordinates(const ImageDraw& draw, int imageWidth, int imageHeight) {
  const float w = static_cast<float>(imageWidth), h = static_cast<float>(imageHeight);
  float left = draw.sourceX, top = draw.sourceY;
  float right = draw.sourceX + draw.sourceWidth, bottom = draw.sourceY + draw.sourceHeight;
  const bool whole = left == 0.0f && top == 0.0f && right == w && bottom == h;
  if (!whole) {
    // The inset is at most half the part's size, so a part one pixel wide shrinks to its centre
    // instead of turning over. The sign keeps it pointing inward for mirrored parts.
    const float insetX = std::min(0.5f, std::fabs(right - left) * 0.5f) * (right >= left ? 1.0f : -1.0f);
    const float insetY = std::min(0.5f, std::fabs(bottom - top) * 0.5f) * (bottom >= top ? 1.0f : -1.0f);
    left += insetX, right -= insetX, top += insetY, bottom -= insetY;
  }
  return {left / w, top / h, right / w, bottom / h};
}

// The quads point at glyphs held by the font, so they must not outlive it.
std::vector<GlyphQuad> TextQuads(const DrawState& state, ImageFont& font, std::string_view text, float x,
                                 float y) {
  std::vector<GlyphQuad> quads;
  const float left = state.originX + x;
  const float top = state.originY + y;
  float pen = 0.0f;
  for (size_t pos = 0; pos < text.size();) {
    const Glyph* glyph = font.GetGlyph(NextCodePoint(text, pos));
    // Control characters, line breaks included, neither draw nor move the pen, so the text stays
    // on one line.
    if (glyph == nullptr) continue;
    if (glyph->width > 0 && glyph->height > 0) {
      // The pen counts unscaled pixels and is scaled only here: left 10, pen 20, bearing 1 and
      // scale 2 give 52.
      const float gx = left + (pen + static_cast<float>(glyph->bearingX)) * state.scaleX;
      // The baseline lies Ascent() below the top: ascent 15 and bearing 11 put the bitmap 4
      // unscaled pixels down.
      const float gy = top + static_cast<float>(font.Ascent() - glyph->bearingY) * state.scaleY;
      quads.push_back({{gx, gy, gx + static_cast<float>(glyph->width) * state.scaleX,
                        gy + static_cast<float>(glyph->height) * state.scaleY},
                       glyph});
    }
    pen += static_cast<float>(glyph->advance);
  }
  return quads;
}

}  // namespace rt::geometry
