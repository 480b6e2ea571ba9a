/*
 * Paints shapes, text and noise into pixmaps in software, using float colours that are packed to
 * 8-bit ARGB when stored. The shape and text functions work out how much of each pixel they cover
 * and pass that to BlendPixel, which does the clipping and compositing, so later calls paint over
 * earlier ones. The tiling noise interpolates hashed lattice values that repeat with a period.
 * Height fields wrap in the same way, so a normal map made from a tiling field tiles too. No state
 * is kept here between calls.
 */
#include "tools/databuild/raster.h"

#include <algorithm>
#include <cmath>

namespace databuild {
namespace {

// Mixes the coordinates and seed into 32 bits, relying on unsigned wraparound. The same input
// gives the same value, so a picture's noise is repeatable.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h =
      seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

float Lattice(int x, int y, int period, uint32_t seed) {
  // In C++ the remainder of a negative number is negative, so the period is added and the
  // remainder taken again: with period 8, -1 becomes 7 and 8 becomes 0.
  const int px = ((x % period) + period) % period;
  const int py = ((y % period) + period) % period;
  // 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(Hash(px, py, seed) & 0xFFFFFFu) / 16777216.0f;
}

// Its slope is 0 at both ends, which hides the lattice lines where neighbouring cells meet.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Clamps each channel, so callers may add noise without checking the range. {0.45, 0.32, 0.12, 1}
// becomes 0xff73521f.
uint32_t Pack(const Colour& c) {
  return (uint32_t{Byte(c.a)} << 24) | (uint32_t{Byte(c.r)} << 16) | (uint32_t{Byte(c.g)} << 8) | Byte(c.b);
}

Colour Unpack(uint32_t argb) {
  return {static_cast<float>((argb >> 16) & 255u) / 255.0f, static_cast<float>((argb >> 8) & 255u) / 255.0f,
          static_cast<float>(argb & 255u) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

// Blends alpha as well and does not clamp t; values outside 0 to 1 extrapolate.
Colour Mix(const Colour& a, const Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Sums octaves of half the strength and twice the detail, then divides by the total weight to stay
// within 0 to 1. Needs at least one octave, or the division is 0 / 0.
float TileNoise(float x, float y, int period, uint32_t seed, int octaves) {
  float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
  for (int o = 0; o < octaves; ++o) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(ix)), fy = Smooth(y - static_cast<float>(iy));
    const uint32_t s = seed + static_cast<uint32_t>(o) * 7919u;
    const float top =
        Lattice(ix, iy, period, s) + (Lattice(ix + 1, iy, period, s) - Lattice(ix, iy, period, s)) * fx;
    const float bottom = Lattice(ix, iy + 1, period, s) +
                         (Lattice(ix + 1, iy + 1, period, s) - Lattice(ix, iy + 1, period, s)) * fx;
    sum += (top + (bottom - top) * fy) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    x *= 2.0f;
    y *= 2.0f;
    // Doubled along with the coordinates, so every octave repeats over the same distance and the
    // sum still tiles.
    period *= 2;
  }
  return sum / weight;
}

float Field::get(int x, int y) const {
  const int wx = ((x % width) + width) % width, wy = ((y % height) + height) % height;
  return values[static_cast<size_t>(wy) * static_cast<size_t>(width) + static_cast<size_t>(wx)];
}

void BlendPixel(rt::Pixmap& pixmap, int x, int y, const Colour& colour, float coverage) {
  // Shapes may hang over the edges; pixels outside are dropped here.
  if (x < 0 || y < 0 || x >= pixmap.Width() || y >= pixmap.Height()) return;
  const float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  const Colour under = Unpack(pixmap.ReadPixel(x, y));
  // Source-over for colours not premultiplied by alpha. Over a transparent pixel the old colour
  // has weight 0, so half-covered red stays pure red with alpha 0.5 and gets no dark fringe.
  const float outA = a + under.a * (1.0f - a);
  Colour out;
  if (outA > 0.0f) {
    out.r = (colour.r * a + under.r * under.a * (1.0f - a)) / outA;
    out.g = (colour.g * a + under.g * under.a * (1.0f - a)) / outA;
    out.b = (colour.b * a + under.b * under.a * (1.0f - a)) / outA;
  }
  out.a = outA;
  pixmap.WritePixel(x, y, Pack(out));
}

void FillRect(rt::Pixmap& pixmap, int x, int y, int w, int h, const Colour& colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) BlendPixel(pixmap, i, j, colour);
}

void FillCircle(rt::Pixmap& pixmap, float cx, float cy, float radius, const Colour& colour) {
  // With an inner radius of -1 the inner coverage term is always 1, so the ring has no hole.
  FillRing(pixmap, cx, cy, -1.0f, radius, colour);
}

void FillRing(rt::Pixmap& pixmap, float cx, float cy, float inner, float outer, const Colour& colour) {
  const int x0 = static_cast<int>(std::floor(cx - outer - 1)),
            x1 = static_cast<int>(std::ceil(cx + outer + 1));
  const int y0 = static_cast<int>(std::floor(cy - outer - 1)),
            y1 = static_cast<int>(std::ceil(cy + outer + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      // Each edge fades over one pixel: with outer 5, a distance of 4.5 gives full coverage, 5
      // gives half and 5.5 none.
      const float coverage =
          std::clamp(outer - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
      BlendPixel(pixmap, x, y, colour, coverage);
    }
}

void DrawThickLine(rt::Pixmap& pixmap, float x1, float y1, float x2, float y2, float width,
                   const Colour& colour) {
  const float half = width * 0.5f;
  const int xa = static_cast<int>(std::floor(std::min(x1, x2) - half - 1)),
            xb = static_cast<int>(std::ceil(std::max(x1, x2) + half + 1));
  const int ya = static_cast<int>(std::floor(std::min(y1, y2) - half - 1)),
            yb = static_cast<int>(std::ceil(std::max(y1, y2) + half + 1));
  const float dx = x2 - x1, dy = y2 - y1;
  const float length2 = dx * dx + dy * dy;
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) {
      const float px = static_cast<float>(x) + 0.5f - x1, py = static_cast<float>(y) + 0.5f - y1;
      // Position of the nearest point on the segment. Clamping it gives round ends that reach half
      // the width past the end points; a zero-length line becomes a dot.
      const float t = length2 > 0.0f ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
      const float d = std::hypot(px - t * dx, py - t * dy);
      BlendPixel(pixmap, x, y, colour, std::clamp(half - d + 0.5f, 0.0f, 1.0f));
    }
}

void FillTriangle(rt::Pixmap& pixmap, float x1, float y1, float x2, float y2, float x3, float y3,
                  const Colour& colour) {
  const int xa = static_cast<int>(std::floor(std::min({x1, x2, x3}))),
            xb = static_cast<int>(std::ceil(std::max({x1, x2, x3})));
  const int ya = static_cast<int>(std::floor(std::min({y1, y2, y3}))),
            yb = static_cast<int>(std::ceil(std::max({y1, y2, y3})));
  auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  const float area = edge(x1, y1, x2, y2, x3, y3);
  if (area == 0.0f) return;
  for (int y = ya; y <= yb; ++y)
    for (int x = xa; x <= xb; ++x) {
      // 4 x 4 samples per pixel for soft edges
      int inside = 0;
      for (int s = 0; s < 16; ++s) {
        const float px = static_cast<float>(x) + (static_cast<float>(s % 4) + 0.5f) / 4.0f;
        const float py = static_cast<float>(y) + (static_cast<float>(s / 4) + 0.5f) / 4.0f;
        // Dividing by the signed area makes the signs come out alike for either winding, so the
        // corners may be given in any order.
        const float e1 = edge(x1, y1, x2, y2, px, py) / area, e2 = edge(x2, y2, x3, y3, px, py) / area,
                    e3 = edge(x3, y3, x1, y1, px, py) / area;
        inside += (e1 >= 0 && e2 >= 0 && e3 >= 0) ? 1 : 0;
      }
      BlendPixel(pixmap, x, y, colour, static_cast<float>(inside) / 16.0f);
    }
}

int MeasureText(rt::ImageFont& font, const std::string& text) {
  return static_cast<int>(std::lround(font.TextWidth(text)));
}

// y is the top of the line; the font's ascent leads down to the baseline. The loop relies on
// NextCodePoint to move `pos` forward.
void DrawText(rt::Pixmap& pixmap, rt::ImageFont& font, const std::string& text, int x, int y,
              const Colour& colour) {
  int pen = x;
  const int baseline = y + font.Ascent();
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = rt::NextCodePoint(text, pos);
    const rt::Glyph* glyph = font.GetGlyph(cp);
    if (glyph == nullptr) continue;
    const auto& pages = font.Pages();
    // A glyph without a valid page draws nothing but still moves the pen.
    if (glyph->page >= 0 && static_cast<size_t>(glyph->page) < pages.size()) {
      const rt::AtlasPage& page = pages[static_cast<size_t>(glyph->page)];
      for (int j = 0; j < glyph->height; ++j)
        for (int i = 0; i < glyph->width; ++i) {
          const int ax = glyph->atlasX + i, ay = glyph->atlasY + j;
          if (ax >= page.width || ay >= page.height) continue;
          const float coverage =
              static_cast<float>(page.coverage[static_cast<size_t>(ay) * static_cast<size_t>(page.width) +
                                               static_cast<size_t>(ax)]) /
              255.0f;
          BlendPixel(pixmap, pen + glyph->bearingX + i, baseline - glyph->bearingY + j, colour, coverage);
        }
    }
    pen += glyph->advance;
  }
}

void DrawTextCentred(rt::Pixmap& pixmap, rt::ImageFont& font, const std::string& text, int cx, int y,
                     const Colour& colour) {
  DrawText(pixmap, font, text, cx - MeasureText(font, text) / 2, y, colour);
}

// Takes slopes from the neighbours on both sides, wrapping at the borders. A rise of 0.1 from left
// to right at strength 6 gives dx = 0.6 and is stored as red 62, green 128, blue 237. Green uses
// +dy because rows count downwards.
rt::Pixmap NormalMap(const Field& field, float strength) {
  rt::Pixmap out(field.width, field.height);
  for (int y = 0; y < field.height; ++y)
    for (int x = 0; x < field.width; ++x) {
      const float dx = (field.get(x + 1, y) - field.get(x - 1, y)) * strength;
      const float dy = (field.get(x, y + 1) - field.get(x, y - 1)) * strength;
      const float length = std::sqrt(dx * dx + dy * dy + 1.0f);
      const Colour n{(-dx / length) * 0.5f + 0.5f, (dy / length) * 0.5f + 0.5f, (1.0f / length) * 0.5f + 0.5f,
                     1.0f};
      out.WritePixel(x, y, Pack(n));
    }
  return out;
}

}  // namespace databuild
