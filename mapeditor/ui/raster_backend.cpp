/*
 * Draws shapes, images and text into a pixmap in memory, pixel by pixel. Each filled shape becomes
 * a box, which Covered turns into a range of pixels clipped to the viewport and the target; lines
 * instead test each pixel with Inside. The pixels then go through Put, which alone knows the blend
 * modes, while Clear writes past it. Put does no clipping of its own, so a new drawing method must
 * clip first. The draw state comes in with each call, and the pixmap is the only thing kept
 * between calls.
 */
#include "mapeditor/ui/raster_backend.h"

#include <algorithm>
#include <cmath>

#include "runtime/draw2d/font.h"
#include "runtime/draw2d/geometry.h"
#include "runtime/draw2d/image.h"

namespace editor {

namespace {

// The range is empty when an end is not above its start. The loops over it then do nothing, so
// callers need no test for shapes that are fully clipped away.
struct Span {
  int x0, y0, x1, y1;  // pixels whose centres lie inside, end exclusive
};

// The pixels of a box, clipped to the viewport and the target.
Span Covered(const rt::geometry::Box& box, const rt::Viewport& vp, int w, int h) {
  // Pixel i has its centre at i + 0.5. An edge at 2.5 gives 2 and one at 2.6 gives 3. Start and
  // end round alike, so two boxes that share an edge neither overlap nor leave a gap.
  auto lo = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
  // Taking the smaller and larger edge lets a mirrored box, whose right lies left of its left,
  // cover the same pixels.
  Span s{lo(std::min(box.left, box.right)), lo(std::min(box.top, box.bottom)),
         lo(std::max(box.left, box.right)), lo(std::max(box.top, box.bottom))};
  // A viewport size of zero or less means up to the edge of the target.
  int vx1 = vp.width > 0 ? vp.x + vp.width : w;
  int vy1 = vp.height > 0 ? vp.y + vp.height : h;
  s.x0 = std::max({s.x0, vp.x, 0});
  s.y0 = std::max({s.y0, vp.y, 0});
  s.x1 = std::min({s.x1, vx1, w});
  s.y1 = std::min({s.y1, vy1, h});
  return s;
}

// The same clipping as in Covered, for a single pixel. The two must agree, or lines would be cut
// off elsewhere than filled shapes.
bool Inside(const rt::Viewport& vp, int x, int y, int w, int h) {
  int vx1 = vp.width > 0 ? vp.x + vp.width : w;
  int vy1 = vp.height > 0 ? vp.y + vp.height : h;
  return x >= std::max(vp.x, 0) && y >= std::max(vp.y, 0) && x < std::min(vx1, w) && y < std::min(vy1, h);
}

// Scales each colour channel by the state's colour and keeps the alpha. The division drops the
// fraction: 200 tinted with 128 gives 100, and 255 leaves a channel unchanged.
uint32_t Tint(const rt::DrawState& s, uint32_t argb) {
  uint32_t r = ((argb >> 16) & 0xff) * static_cast<uint32_t>(s.red) / 255;
  uint32_t g = ((argb >> 8) & 0xff) * static_cast<uint32_t>(s.green) / 255;
  uint32_t b = (argb & 0xff) * static_cast<uint32_t>(s.blue) / 255;
  return (argb & 0xff000000u) | (r << 16) | (g << 8) | b;
}

uint32_t Flat(const rt::DrawState& s) {
  return 0xff000000u | (static_cast<uint32_t>(s.red) << 16) | (static_cast<uint32_t>(s.green) << 8) |
         static_cast<uint32_t>(s.blue);
}

}  // namespace

RasterBackend::RasterBackend(int width, int height) : pixels_(width, height, 0xff000000u) {}

void RasterBackend::Clear(const rt::Viewport& viewport, int red, int green, int blue) {
  rt::DrawState s;
  s.red = red, s.green = green, s.blue = blue;
  s.viewport = viewport;
  // A box larger than any target, so only the viewport and the target limit the result. The bounds
  // still fit an int, which the conversion in Covered needs.
  Span sp = Covered({-1e9f, -1e9f, 1e9f, 1e9f}, viewport, Width(), Height());
  for (int y = sp.y0; y < sp.y1; ++y)
    for (int x = sp.x0; x < sp.x1; ++x) pixels_.WritePixel(x, y, Flat(s));
}

// Expects x and y to be inside the target already. Each mode writes an opaque pixel, so the alpha
// of a source never ends up in the picture.
void RasterBackend::Put(const rt::DrawState& s, int x, int y, uint32_t src, float a) {
  uint32_t dst = pixels_.ReadPixel(x, y);
  auto ch = [](uint32_t v, int shift) { return static_cast<float>((v >> shift) & 0xff); };
  auto mix = [&](auto fn) {
    uint32_t out = 0xff000000u;
    for (int shift : {16, 8, 0}) {
      // Adding can pass 255: 100 on top of 200 gives 300 and is cut to 255. Without the clamp the
      // surplus would spill into the next channel.
      float v = std::clamp(fn(ch(src, shift), ch(dst, shift)), 0.0f, 255.0f);
      out |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    pixels_.WritePixel(x, y, out);
  };
  switch (s.blend) {
    case rt::BLEND_MASK:
      // All or nothing: with a state alpha of 1, a texel alpha of 128 is drawn and 127 is not.
      if (a >= 0.5f) pixels_.WritePixel(x, y, src | 0xff000000u);
      break;
    case rt::BLEND_SOLID: pixels_.WritePixel(x, y, src | 0xff000000u); break;
    case rt::BLEND_ADD: mix([&](float sc, float dc) { return dc + sc * a; }); break;
    // The alpha has no part here. A source channel of 255 keeps the target and 0 turns it black.
    case rt::BLEND_MULTIPLY: mix([&](float sc, float dc) { return dc * sc / 255.0f; }); break;
    // Normal alpha mixing: 200 over 100 at a = 0.25 gives 50 + 75 = 125.
    default: mix([&](float sc, float dc) { return sc * a + dc * (1 - a); }); break;
  }
}

void RasterBackend::Rect(const rt::DrawState& state, float x, float y, float width, float height) {
  Span sp = Covered(rt::geometry::ShapeBox(state, x, y, width, height), state.viewport, Width(), Height());
  for (int py = sp.y0; py < sp.y1; ++py)
    for (int px = sp.x0; px < sp.x1; ++px) Put(state, px, py, Flat(state), state.alpha);
}

void RasterBackend::Line(const rt::DrawState& state, float x1, float y1, float x2, float y2, bool lastPixel) {
  rt::geometry::Point a, b;
  rt::geometry::LineEnds(state, x1, y1, x2, y2, a, b);
  rt::geometry::Box clip{0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
  // The line is clipped to the target here, and to the viewport pixel by pixel below.
  for (const auto& p : rt::geometry::LinePixels(a, b, lastPixel, clip)) {
    int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
    if (Inside(state.viewport, px, py, Width(), Height())) Put(state, px, py, Flat(state), state.alpha);
  }
}

void RasterBackend::Oval(const rt::DrawState& state, float x, float y, float width, float height) {
  rt::geometry::Box box = rt::geometry::ShapeBox(state, x, y, width, height);
  float cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  float rx = (box.right - box.left) / 2, ry = (box.bottom - box.top) / 2;
  // Also keeps the divisions below away from zero.
  if (rx <= 0 || ry <= 0) return;
  Span sp = Covered(box, state.viewport, Width(), Height());
  for (int py = sp.y0; py < sp.y1; ++py) {
    for (int px = sp.x0; px < sp.x1; ++px) {
      // Distance from the centre in units of the radii, so 1 is the rim. In a 4 by 4 oval at the
      // origin, pixel (0, 0) gives 0.5625 + 0.5625 = 1.125 and stays out, while (1, 0) gives 0.625
      // and is drawn.
      float dx = (px + 0.5f - cx) / rx, dy = (py + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) Put(state, px, py, Flat(state), state.alpha);
    }
  }
}

void RasterBackend::DrawImage(const rt::DrawState& state, const rt::Image& image, const rt::ImageDraw& draw) {
  rt::geometry::Box box = rt::geometry::ImageBox(state, draw);
  float bw = box.right - box.left, bh = box.bottom - box.top;
  // Only a size of exactly zero is refused, as a negative one is a mirrored image. With left = 10
  // and right = 0, pixel 9 gives u = -0.5 / -10 = 0.05, so the picture's left side appears on the
  // right.
  if (bw == 0 || bh == 0 || draw.sourceWidth <= 0 || draw.sourceHeight <= 0) return;
  Span sp = Covered(box, state.viewport, Width(), Height());
  const rt::Pixmap& src = image.Pixels();
  for (int py = sp.y0; py < sp.y1; ++py) {
    for (int px = sp.x0; px < sp.x1; ++px) {
      float u = (px + 0.5f - box.left) / bw, v = (py + 0.5f - box.top) / bh;
      int sx = static_cast<int>(std::floor(draw.sourceX + u * draw.sourceWidth));
      int sy = static_cast<int>(std::floor(draw.sourceY + v * draw.sourceHeight));
      // Rounding at the far edge could reach one texel too far. The clamp keeps the sample inside
      // the source rectangle, so a neighbouring frame of the same image can't show through.
      sx = std::clamp(sx, static_cast<int>(draw.sourceX),
                      static_cast<int>(draw.sourceX + draw.sourceWidth) - 1);
      sy = std::clamp(sy, static_cast<int>(draw.sourceY),
                      static_cast<int>(draw.sourceY + draw.sourceHeight) - 1);
      uint32_t texel = src.ReadPixel(sx, sy);
      Put(state, px, py, Tint(state, texel), state.alpha * static_cast<float>(texel >> 24) / 255.0f);
    }
  }
}

void RasterBackend::DrawText(const rt::DrawState& state, rt::ImageFont& font, std::string_view text, float x,
                             float y) {
  for (const auto& quad : rt::geometry::TextQuads(state, font, text, x, y)) {
    const rt::Glyph& g = *quad.glyph;
    // Skips glyphs that have no picture and page numbers that the font does not hold.
    if (g.width <= 0 || g.height <= 0 || g.page < 0 || static_cast<size_t>(g.page) >= font.Pages().size())
      continue;
    const rt::AtlasPage& page = font.Pages()[static_cast<size_t>(g.page)];
    float bw = quad.box.right - quad.box.left, bh = quad.box.bottom - quad.box.top;
    if (bw <= 0 || bh <= 0) continue;
    Span sp = Covered(quad.box, state.viewport, Width(), Height());
    for (int py = sp.y0; py < sp.y1; ++py) {
      for (int px = sp.x0; px < sp.x1; ++px) {
        // Nearest sampling within the glyph: if 8 columns are drawn 16 pixels wide, the sixth
        // pixel gives 5.5 / 16 * 8 = 2.75, so column 2. The upper limit stops rounding from
        // reaching the next glyph in the atlas.
        int gx =
            g.atlasX + std::min(g.width - 1, static_cast<int>((px + 0.5f - quad.box.left) / bw * g.width));
        int gy =
            g.atlasY + std::min(g.height - 1, static_cast<int>((py + 0.5f - quad.box.top) / bh * g.height));
        size_t at = static_cast<size_t>(gy) * static_cast<size_t>(page.width) + static_cast<size_t>(gx);
        if (gx < 0 || gy < 0 || gx >= page.width || gy >= page.height || at >= page.coverage.size()) continue;
        float cover = page.coverage[at] / 255.0f;
        if (cover > 0) {
          rt::DrawState alpha = state;
          // Solid mode ignores alpha and would paint faintly covered edge pixels at full strength,
          // so text is mixed by its coverage instead.
          if (alpha.blend == rt::BLEND_SOLID) alpha.blend = rt::BLEND_ALPHA;
          Put(alpha, px, py, Flat(state), state.alpha * cover);
        }
      }
    }
  }
}

// Returns a copy, so later drawing does not change it. An empty size gives no pixmap.
std::optional<rt::Pixmap> RasterBackend::ReadPixels(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  rt::Pixmap out(width, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) out.WritePixel(i, j, pixels_.ReadPixel(x + i, y + j));
  return out;
}

}  // namespace editor
