// The data tree's pictures, drawn procedurally: the launcher title, logo, menu background tile,
// cursor and button skins, the fallback textures, the HUD textures, the loading pictures, the
// editor's toolbar strip and legend sheet, and the level textures with their normal maps.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "game/toolbox/pixels.h"
#include "runtime/core/pixmap.h"
#include "runtime/draw2d/font.h"
#include "tools/databuild/raster.h"
#include "tools/databuild/steps.h"

namespace databuild {
namespace {

constexpr float kPi = 3.14159265f;

const Colour kGold{0.86f, 0.68f, 0.30f, 1.0f};
const Colour kDarkGold{0.45f, 0.32f, 0.12f, 1.0f};
const Colour kShadow{0.0f, 0.0f, 0.0f, 0.7f};

// A picture's path paired with the code that draws it. The function is kept instead of a finished
// pixmap, so listing the pictures costs no drawing, and nothing is painted if BuildPictures finds
// the files current.
struct Output {
  std::string file;  // relative to the data root
  std::function<rt::Pixmap()> draw;
};

// Loads each font once per file and size and keeps its FontRef for the life of the object. Callers
// get a reference to the font, not to the vector entry, so an earlier reference is not tied to
// where the entry sits when the vector grows.
class Fonts {
 public:
  explicit Fonts(const fs::path& root) : root_(root) {}
  rt::ImageFont& Get(const std::string& file, int size) {
    // The size is part of the key because one file serves several sizes: the Cinzel face is
    // fetched at 30, 56, 110, 120 and 160, and each needs its own entry, such as
    // "Cinzel/CinzelMedium.otf@30".
    const std::string key = file + "@" + std::to_string(size);
    for (auto& [name, font] : fonts_)
      if (name == key) return *font;
    rt::FontRef font = rt::LoadImageFont((root_ / "fonts" / file).string(), size);
    // Caught in BuildPictures, which prints the text and returns 1.
    if (!font) throw std::runtime_error("font " + file + " missing: build the fonts step first");
    fonts_.emplace_back(key, font);
    return *font;
  }

 private:
  fs::path root_;
  std::vector<std::pair<std::string, rt::FontRef>> fonts_;
};

// Stone: tiled noise in grey-blue.
rt::Pixmap Stone(int w, int h, uint32_t seed, const Colour& dark, const Colour& light, int period) {
  rt::Pixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Scaling by period / size spreads exactly `period` noise cells over each side, so the
      // column after the last would fall on cell 0 again and the picture tiles. At 1024 x 640 with
      // period 8, a cell is 128 pixels wide and 80 high.
      const float n =
          TileNoise(static_cast<float>(x) * period / w, static_cast<float>(y) * period / h, period, seed, 5);
      p.WritePixel(x, y, Pack(Mix(dark, light, n)));
    }
  return p;
}

// Darkens towards the corners in place, leaving alpha alone. Whatever must keep its full
// brightness, such as a caption, has to be drawn afterwards.
void Vignette(rt::Pixmap& p, float strength) {
  const float cx = p.Width() * 0.5f, cy = p.Height() * 0.5f;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) {
      // Offsets are measured in half-widths and half-heights, so a corner lies at the square root
      // of 2 and the division brings it to 1. With strength 0.8 the centre keeps its colour, the
      // middle of a side is multiplied by 0.6 and a corner by 0.2.
      const float d = std::hypot((x - cx) / cx, (y - cy) / cy) / 1.4142f;
      Colour c = Unpack(p.ReadPixel(x, y));
      const float f = 1.0f - strength * d * d;
      c.r *= f;
      c.g *= f;
      c.b *= f;
      p.WritePixel(x, y, Pack(c));
    }
}

// The menu background: a seamless 1024 x 1024 tile (the menu repeats it every 1024 pixels) of
// stone blocks in rows of 128, every other row shifted by half a block.
rt::Pixmap Background() {
  constexpr int kSize = 1024, kRow = 128, kBlock = 256;
  rt::Pixmap p(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int row = y / kRow;
      // The modulo lets a block cut by the right edge go on at the left. In an odd row x = 1000
      // becomes 1128 and wraps to 104, inside block 0. The number of rows (1024 / 128 = 8) is
      // even, so the alternation also holds from the bottom edge to the top.
      const int shifted = (x + (row % 2) * kBlock / 2) % kSize;
      const int block = shifted / kBlock;
      const int bx = shifted % kBlock, by = y % kRow;
      // Distance in pixels to the nearest side of the block, 0 on its outermost pixels. Both
      // neighbours give up 4 pixels to the mortar, so a joint is 8 pixels wide; the worn band
      // covers distances 4 to 7, with factors from 0.75 up to 0.90.
      const int joint = std::min({bx, kBlock - 1 - bx, by, kRow - 1 - by});
      const float n = TileNoise(x * 16.0f / kSize, y * 16.0f / kSize, 16, 3u, 5);
      // Constant within a block, so whole blocks differ in brightness. Row 1, block 2 gives 11 % 7
      // = 4, which adds about 0.07; the largest step, 6, adds about 0.10.
      const float tone = static_cast<float>((row * 5 + block * 3) % 7) / 7.0f * 0.12f;
      float v = 0.42f + tone + 0.35f * (n - 0.5f);
      if (joint < 4)
        v = 0.16f + 0.1f * n;  // mortar
      else if (joint < 8)
        v *= 0.75f + 0.05f * (joint - 4);  // worn block edge
      p.WritePixel(x, y, Pack(Colour{v, v * 0.98f, v * 0.95f, 1}));
    }
  return p;
}

// The cursor: a sword pointing up and to the left with its tip at the picture's top-left
// corner (the menu draws it at a quarter of its size with that corner on the mouse).
rt::Pixmap Sword() {
  rt::Pixmap p(128, 128, 0);
  const Colour blade{0.82f, 0.85f, 0.90f, 1.0f}, edge{0.20f, 0.22f, 0.28f, 1.0f};
  // The dark line goes first and 6 pixels wider, so the blade drawn over it leaves a 3-pixel
  // outline on both sides. The guard and the pommel are built the same way, which makes the order
  // of these calls matter.
  DrawThickLine(p, 4, 4, 80, 80, 16.0f, edge);
  DrawThickLine(p, 4, 4, 80, 80, 10.0f, blade);
  // Carries the blade colour over the line's round, outlined end right into the corner, so the
  // visible tip is the point that counts as the mouse position.
  FillTriangle(p, 0, 0, 16, 5, 5, 16, blade);
  DrawThickLine(p, 64, 96, 96, 64, 12.0f, Colour{0.15f, 0.1f, 0.03f, 1.0f});  // cross guard
  DrawThickLine(p, 64, 96, 96, 64, 7.0f, kGold);
  DrawThickLine(p, 84, 84, 110, 110, 10.0f, Colour{0.35f, 0.2f, 0.1f, 1.0f});  // grip
  FillCircle(p, 114, 114, 9.0f, Colour{0.15f, 0.1f, 0.03f, 1.0f});
  FillCircle(p, 114, 114, 7.0f, kGold);
  return p;
}

// Button skin: opaque to its edges (the menu outlines the button's rectangle and stretches
// the 960 centre columns), a bevelled frame and a rivet in each 32-column cap.
rt::Pixmap Button(bool lit) {
  rt::Pixmap p(1024, 128);
  const Colour top = lit ? Colour{0.62f, 0.62f, 0.62f, 1} : Colour{0.22f, 0.20f, 0.19f, 1};
  const Colour bottom = lit ? Colour{0.36f, 0.36f, 0.36f, 1} : Colour{0.09f, 0.08f, 0.08f, 1};
  for (int y = 0; y < 128; ++y) {
    const Colour c = Mix(top, bottom, static_cast<float>(y) / 127.0f);
    for (int x = 0; x < 1024; ++x) {
      // Noise from 0 to 1 becomes an offset of -0.06 to +0.06. The same offset goes to all three
      // channels, so it changes brightness and not hue.
      const float n = TileNoise(x / 16.0f, y / 16.0f, 64, 11u, 3) * 0.12f - 0.06f;
      p.WritePixel(x, y, Pack(Colour{c.r + n, c.g + n, c.b + n, 1}));
    }
  }
  const Colour frame = lit ? Colour{0.95f, 0.95f, 0.95f, 1} : kGold;
  const Colour shade = lit ? Colour{0.5f, 0.5f, 0.5f, 1} : kDarkGold;
  // Shade bands first, then narrower frame bands inside them. At the top, rows 0 to 11 are shaded
  // and rows 4 to 9 are overdrawn, leaving 4 dark rows outside and 2 inside; the bottom mirrors
  // this.
  FillRect(p, 0, 0, 1024, 12, shade);
  FillRect(p, 0, 116, 1024, 12, shade);
  FillRect(p, 0, 4, 1024, 6, frame);
  FillRect(p, 0, 118, 1024, 6, frame);
  for (const int x : {0, 1016}) FillRect(p, x, 0, 8, 128, shade);
  for (const int x : {2, 1018}) FillRect(p, x, 4, 4, 120, frame);
  // The rivets must stay inside the caps, or stretching the centre would distort them. A radius of
  // 7 around 20 and 1003 spans about 13 to 27 and 996 to 1010, within columns 0 to 31 and 992 to
  // 1023.
  FillCircle(p, 20, 64, 7.0f, shade);
  FillCircle(p, 20, 64, 5.0f, frame);
  FillCircle(p, 1003, 64, 7.0f, shade);
  FillCircle(p, 1003, 64, 5.0f, frame);
  return p;
}

// Colours are raw ARGB values written without blending. The top-left cell gets `b`, because an
// even sum of cell indices selects it.
rt::Pixmap Checker(int size, uint32_t a, uint32_t b, int cell) {
  rt::Pixmap p(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) p.WritePixel(x, y, ((x / cell + y / cell) % 2) ? a : b);
  return p;
}

// A glow for blending over the scene with its alpha: constant colour, alpha falling to 0.
rt::Pixmap RadialGlow(int size, const Colour& colour, float falloff) {
  rt::Pixmap p(size, size, 0);
  const float c = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Half a pixel is added so that distances are taken from pixel centres, which keeps the glow
      // symmetric on an even-sized picture.
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      // Outside the circle the base 1 - d would be negative, and std::pow gives NaN for a negative
      // base with a fractional exponent such as 1.5, hence the test first. The colour is written
      // even where alpha is 0, so texture filtering at the rim does not pull in black.
      const float a = d >= 1.0f ? 0.0f : std::pow(1.0f - d, falloff);
      p.WritePixel(x, y, Pack(Colour{colour.r, colour.g, colour.b, a * colour.a}));
    }
  return p;
}

// A halo for textures loaded without alpha and added to the scene: opaque, the light is in the
// colour. Dim inside, brightest at `ring` (a fraction of the radius), black from the inscribed
// circle outwards.
rt::Pixmap AddedHalo(int size, const Colour& colour, float ring) {
  rt::Pixmap p(size, size);
  const float c = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      float f = 0.0f;
      // Both branches reach 1 at the ring, so there is no visible step there. With ring 0.79, the
      // centre has 0.15, half way to the ring has about 0.20, and beyond the ring the light drops
      // with the square of the remaining distance to 0 at d = 1.
      if (d < ring)
        f = 0.15f + 0.85f * std::pow(d / ring, 4.0f);
      else if (d < 1.0f)
        f = std::pow(1.0f - (d - ring) / (1.0f - ring), 2.0f);
      p.WritePixel(x, y, Pack(Colour{colour.r * f, colour.g * f, colour.b * f, 1.0f}));
    }
  return p;
}

// The crystal's sheen, added over the minimap lens: a lit rim and a highlight, black (adds
// nothing) in the middle and outside the disc; opaque, as it is loaded without alpha.
rt::Pixmap Sphere(int size) {
  rt::Pixmap p(size, size, 0xff000000u);
  // The disc stops 2 pixels short of the picture's sides, so the border texels stay black and add
  // nothing.
  const float c = size * 0.5f, r = c - 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = (x + 0.5f - c) / r, dy = (y + 0.5f - c) / r;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1.0f) continue;
      // Height of a unit sphere above this point, which makes (dx, dy, z) the surface normal. The
      // next line is its dot product with a nearly unit-length light direction pointing up, left
      // and towards the viewer.
      const float z = std::sqrt(1.0f - d * d);
      const float light = std::max(0.0f, -0.4f * dx - 0.5f * dy + 0.77f * z);
      const float rim = std::pow(1.0f - z, 2.0f) * 0.8f;
      // The high power keeps only a small spot. Light of 0.77, the value at the centre, falls to
      // about 0.002, while 0.9 still gives about 0.08.
      const float spec = std::pow(light, 24.0f);
      const float edge = std::clamp((1.0f - d) * r / 1.5f, 0.0f, 1.0f);  // soft outline
      p.WritePixel(x, y,
                   Pack(Colour{(0.25f * rim + spec) * edge, (0.45f * rim + spec) * edge,
                               (0.7f * rim + spec) * edge, 1.0f}));
    }
  return p;
}

// The compass face; loaded without alpha, so the corners are the case's dark brass.
rt::Pixmap CompassInlay(Fonts& fonts) {
  rt::Pixmap p(256, 256, Pack(Colour{0.30f, 0.22f, 0.08f, 1.0f}));
  FillCircle(p, 128, 128, 126, Colour{0.85f, 0.78f, 0.60f, 1.0f});
  FillRing(p, 128, 128, 112, 118, kDarkGold);
  for (int i = 0; i < 32; ++i) {
    // Angles start at the top and run clockwise, hence x from the sine and y from the negated
    // cosine, as rows count downwards. Ticks are 11.25 degrees apart, and every fourth starts
    // further in at 96 instead of 104.
    const float a = i * kPi / 16.0f;
    const float inner = (i % 4 == 0) ? 96.0f : 104.0f;
    DrawThickLine(p, 128 + std::sin(a) * inner, 128 - std::cos(a) * inner, 128 + std::sin(a) * 112,
                  128 - std::cos(a) * 112, 2.0f, kDarkGold);
  }
  for (int i = 0; i < 4; ++i) {
    const float a = i * kPi / 2.0f;
    // The needle ends short of the letters.
    const float tx = 128 + std::sin(a) * 60, ty = 128 - std::cos(a) * 60;
    // The two side points lie 11 pixels to either side of the centre, at right angles to the arm.
    // Each arm is two triangles split along its axis, one light and one dark, which makes it look
    // raised; arm 0, north, is red.
    const float lx = 128 + std::sin(a + kPi / 2) * 11, ly = 128 - std::cos(a + kPi / 2) * 11;
    const float rx = 128 + std::sin(a - kPi / 2) * 11, ry = 128 - std::cos(a - kPi / 2) * 11;
    FillTriangle(p, tx, ty, lx, ly, 128, 128, i == 0 ? Colour{0.7f, 0.1f, 0.1f, 1.0f} : kDarkGold);
    FillTriangle(p, tx, ty, 128, 128, rx, ry,
                 i == 0 ? Colour{0.45f, 0.05f, 0.05f, 1.0f} : Colour{0.3f, 0.2f, 0.08f, 1.0f});
  }
  rt::ImageFont& font = fonts.Get("Cinzel/CinzelMedium.otf", 30);
  const char* letters[] = {"N", "E", "S", "W"};
  for (int i = 0; i < 4; ++i) {
    const float a = i * kPi / 2.0f;
    // DrawTextCentred centres only horizontally and takes the top of the line as y, so half the
    // font height is subtracted to centre the letter on its circle of radius 80.
    DrawTextCentred(p, font, letters[i], static_cast<int>(128 + std::sin(a) * 80),
                    static_cast<int>(128 - std::cos(a) * 80) - font.Height() / 2,
                    i == 0 ? Colour{0.55f, 0.05f, 0.05f, 1.0f} : Colour{0.2f, 0.12f, 0.05f, 1.0f});
  }
  // Drawn last to cover the point where the needle's triangles meet.
  FillCircle(p, 128, 128, 6, kGold);
  return p;
}

// A parchment sheet whose alpha fades out at its borders, with a wooden roller across the top and
// bottom. The rollers come second because they overlap the sheet's first and last 12 rows.
rt::Pixmap Scroll() {
  rt::Pixmap p(1024, 512, 0);
  for (int y = 24; y < 488; ++y)
    for (int x = 16; x < 1008; ++x) {
      const float n = TileNoise(x / 64.0f, y / 64.0f, 16, 5u, 5);
      // Distance to the nearest side in units of 24 pixels, so alpha climbs from 0 to 1 over that
      // width; 12 pixels in, at x = 28, it is 0.5.
      const float edge = std::min({x - 16.0f, 1008.0f - x, y - 24.0f, 488.0f - y}) / 24.0f;
      const float a = std::clamp(edge, 0.0f, 1.0f);
      p.WritePixel(x, y, Pack(Colour{0.80f + 0.12f * n, 0.70f + 0.10f * n, 0.50f + 0.08f * n, a}));
    }
  for (const int y : {12, 476}) {
    for (int j = 0; j < 24; ++j) {
      // Shades the bar as a cylinder: 0 on its first row, 1 on row 12, and back down towards the
      // last.
      const float s = std::sin(static_cast<float>(j) / 24.0f * kPi);
      FillRect(p, 8, y + j, 1008, 1, Colour{0.45f * s + 0.2f, 0.32f * s + 0.12f, 0.15f * s + 0.05f, 1.0f});
    }
  }
  return p;
}

// A one-pixel frame of 60% white around a transparent middle. It uses WritePixel because the
// corners are visited twice, and blending would make them more opaque than the sides.
rt::Pixmap Raster() {
  rt::Pixmap p(64, 64, 0);
  for (int i = 0; i < 64; ++i) {
    for (const int line : {0, 63}) {
      p.WritePixel(i, line, Pack(Colour{1, 1, 1, 0.6f}));
      p.WritePixel(line, i, Pack(Colour{1, 1, 1, 0.6f}));
    }
  }
  return p;
}

// A loading picture: a dark vault with torch light, and a caption.
rt::Pixmap LoaderPicture(Fonts& fonts, uint32_t seed, const std::string& caption, bool title) {
  const int w = 1024, h = 640;
  rt::Pixmap p = Stone(w, h, seed, Colour{0.04f, 0.04f, 0.05f, 1}, Colour{0.22f, 0.20f, 0.22f, 1}, 8);
  // arches
  for (int a = 0; a < 3; ++a) {
    const float cx = 192.0f + a * 320.0f;
    FillRect(p, static_cast<int>(cx - 90), 300, 180, 340, Colour{0, 0, 0, 0.55f});
    FillCircle(p, cx, 300, 90, Colour{0, 0, 0, 0.55f});
  }
  // Five possible torch positions, 150 pixels apart: seed 1 gives 350, seed 4 gives 800 and seed 5
  // wraps round to 200.
  const float lx = 200.0f + static_cast<float>(seed % 5u) * 150.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Stretching y by 1.2 flattens the glow: it ends 600 pixels to the side but 500 above or
      // below. Alpha is 0.5 at the torch and falls linearly to 0.
      const float d = std::hypot(x - lx, (y - 260.0f) * 1.2f) / 600.0f;
      BlendPixel(p, x, y, Colour{1.0f, 0.6f, 0.25f, 0.5f * std::max(0.0f, 1.0f - d)});
    }
  Vignette(p, 0.8f);
  rt::ImageFont& font = fonts.Get("Cinzel/CinzelMedium.otf", title ? 120 : 56);
  const int y = title ? 200 : 520;
  DrawTextCentred(p, font, caption, w / 2 + 4, y + 4, kShadow);
  DrawTextCentred(p, font, caption, w / 2, y, kGold);
  return p;
}

rt::Pixmap Title(Fonts& fonts) {
  rt::Pixmap p = Stone(800, 300, 21u, Colour{0.03f, 0.03f, 0.04f, 1}, Colour{0.18f, 0.16f, 0.17f, 1}, 8);
  Vignette(p, 0.9f);
  rt::ImageFont& large = fonts.Get("Cinzel/CinzelMedium.otf", 110);
  rt::ImageFont& small = fonts.Get("Quintessential/Quintessential.otf", 30);
  DrawTextCentred(p, large, "Vorundale", 404, 64, kShadow);
  DrawTextCentred(p, large, "Vorundale", 400, 60, kGold);
  DrawTextCentred(p, small, "The halls beneath the castle", 400, 200, Colour{0.8f, 0.75f, 0.65f, 1});
  return p;
}

// Lettering on a transparent ground, unlike Title, which paints its own stone. The underline runs
// from 160 to 864 and so shares the text's centre at 512.
rt::Pixmap Logo(Fonts& fonts) {
  rt::Pixmap p(1024, 256, 0);
  rt::ImageFont& font = fonts.Get("Cinzel/CinzelMedium.otf", 160);
  DrawTextCentred(p, font, "Vorundale", 518, 26, kShadow);
  DrawTextCentred(p, font, "Vorundale", 512, 20, kGold);
  FillRect(p, 160, 228, 704, 4, kDarkGold);
  return p;
}

// The editor toolbar: 13 icons of 24 x 24 in the order of its items: new level, save, export,
// undo, redo, colours, raster, base outlines, highlight outlines, icons, screenshot, edit mode
// and heights (the last one also shows edit mode switched on).
rt::Pixmap Toolbar() {
  rt::Pixmap p(312, 24, 0);
  const Colour ink{0.15f, 0.15f, 0.2f, 1}, accent{0.2f, 0.45f, 0.8f, 1};
  // Which drawing below each item shows.
  constexpr int kDrawing[13] = {12, 0, 11, 1, 2, 5, 3, 6, 7, 4, 10, 9, 8};
  for (int i = 0; i < 13; ++i) {
    // The left edge and centre of the item's cell. Nothing clips a drawing to its cell, so shapes
    // have to stay within x to x + 23 or they would spill into the next icon.
    const float x = i * 24.0f, c = x + 12.0f;
    switch (kDrawing[i]) {
      case 0:
        FillRect(p, static_cast<int>(x) + 4, 4, 16, 16, accent);
        FillRect(p, static_cast<int>(x) + 8, 4, 8, 6, Colour{1, 1, 1, 1});
        break;
      case 1:
        DrawThickLine(p, c + 6, 16, c - 4, 10, 2.5f, ink);
        FillTriangle(p, c - 8, 10, c - 2, 5, c - 2, 15, ink);
        break;
      case 2:
        DrawThickLine(p, c - 6, 16, c + 4, 10, 2.5f, ink);
        FillTriangle(p, c + 8, 10, c + 2, 5, c + 2, 15, ink);
        break;
      case 3:
        for (int k = 0; k < 4; ++k) {
          FillRect(p, static_cast<int>(x) + 4 + k * 5, 4, 1, 16, ink);
          FillRect(p, static_cast<int>(x) + 4, 4 + k * 5, 16, 1, ink);
        }
        break;
      case 4:
        FillRect(p, static_cast<int>(x) + 5, 5, 6, 6, accent);
        FillRect(p, static_cast<int>(x) + 13, 13, 6, 6, Colour{0.8f, 0.3f, 0.2f, 1});
        break;
      case 5:
        FillCircle(p, c - 4, 9, 4, Colour{0.9f, 0.2f, 0.2f, 1});
        FillCircle(p, c + 4, 9, 4, Colour{0.2f, 0.8f, 0.2f, 1});
        FillCircle(p, c, 16, 4, Colour{0.2f, 0.3f, 0.9f, 1});
        break;
      case 6:
        FillRect(p, static_cast<int>(x) + 4, 4, 16, 16, Colour{0.6f, 0.6f, 0.6f, 1});
        FillRect(p, static_cast<int>(x) + 6, 6, 12, 12, Colour{0.95f, 0.95f, 0.95f, 1});
        break;
      case 7:
        FillRect(p, static_cast<int>(x) + 4, 4, 16, 16, Colour{0, 0.8f, 0, 1});
        FillRect(p, static_cast<int>(x) + 6, 6, 12, 12, Colour{0.95f, 0.95f, 0.95f, 1});
        break;
      case 8:
        // Five bars standing on a common base line at row 20, growing by 3 pixels each from 3 to
        // 15, with colours running from red to green.
        for (int k = 0; k < 5; ++k)
          FillRect(p, static_cast<int>(x) + 3 + k * 4, 20 - (k + 1) * 3, 3, (k + 1) * 3,
                   Colour{1.0f - k * 0.2f, 0.2f + k * 0.15f, 0.2f, 1});
        break;
      case 9:
        DrawThickLine(p, c - 6, 18, c + 6, 6, 3.0f, ink);
        FillTriangle(p, c - 8, 20, c - 7, 15, c - 3, 19, accent);
        break;
      case 10:
        FillRect(p, static_cast<int>(x) + 3, 7, 18, 12, ink);
        FillCircle(p, c, 13, 4, Colour{0.9f, 0.9f, 0.9f, 1});
        break;
      case 11:
        FillRect(p, static_cast<int>(x) + 5, 4, 12, 16, Colour{0.9f, 0.9f, 0.85f, 1});
        DrawThickLine(p, c - 2, 12, c + 9, 12, 2.5f, accent);
        FillTriangle(p, c + 10, 12, c + 5, 8, c + 5, 16, accent);
        break;
      default:
        FillRect(p, static_cast<int>(x) + 5, 3, 13, 18, Colour{0.95f, 0.95f, 0.92f, 1});
        FillRect(p, static_cast<int>(x) + 13, 12, 2, 8, Colour{0.1f, 0.6f, 0.1f, 1});
        FillRect(p, static_cast<int>(x) + 10, 15, 8, 2, Colour{0.1f, 0.6f, 0.1f, 1});
        break;
    }
  }
  return p;
}

// One entry of the legend table. x and y count tiles, not pixels.
struct LegendRow {
  int id = 0, x = 0, y = 0;
  std::string sid;
  Colour colour;
};

// Reads the whole legend in id order. A database that cannot be opened throws, which ends the
// build with a message; if the query cannot be prepared, the list comes back empty.
std::vector<LegendRow> ReadLegend(const fs::path& database) {
  std::vector<LegendRow> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it has to be closed to
    // release it; closing a null handle does nothing.
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + database.string() + ": build the maps step first");
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT id,sid,x,y,rgb FROM legend ORDER BY id", -1, &st, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      LegendRow row;
      row.id = sqlite3_column_int(st, 0);
      const auto* sid = sqlite3_column_text(st, 1);
      // A NULL sid becomes an empty string. SQLite's text buffer is only valid until the next
      // step, so it is copied into the row here.
      row.sid = sid ? reinterpret_cast<const char*>(sid) : "";
      row.x = sqlite3_column_int(st, 2);
      row.y = sqlite3_column_int(st, 3);
      // Mid grey is the fallback. sscanf stores only the numbers it can read, so "200,50" leaves
      // blue at 128 and a NULL column leaves all three.
      int r = 128, g = 128, b = 128;
      const auto* rgb = sqlite3_column_text(st, 4);
      if (rgb) std::sscanf(reinterpret_cast<const char*>(rgb), "%d,%d,%d", &r, &g, &b);
      row.colour = Colour{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
      rows.push_back(row);
    }
  }
  // The statement has to go before the connection, as sqlite3_close refuses to close while one is
  // open. Finalizing a null statement is harmless.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// The legend sheet: 15 x 9 tiles of 32 x 32; each legend row's tile at (x, y) and its second
// variant (the other orientation, or the other level row) one tile below.
rt::Pixmap LegendSheet(Fonts& fonts, const std::vector<LegendRow>& legend) {
  rt::Pixmap p(480, 288, 0xff000000u);
  rt::ImageFont& font = fonts.Get("Fjalla/FjallaOne-Regular.otf", 13);
  for (const LegendRow& row : legend) {
    // Both variants must fit on the sheet, so the last usable y is 7, whose second tile fills row
    // 8. Entries outside the grid are skipped.
    if (row.x < 0 || row.x >= 15 || row.y < 0 || row.y + 1 >= 9) continue;
    for (int variant = 0; variant < 2; ++variant) {
      const int tx = row.x * 32, ty = (row.y + variant) * 32;
      const Colour base = variant ? Mix(row.colour, Colour{0, 0, 0, 1}, 0.25f) : row.colour;
      const bool overlay = row.sid == "raster" || row.sid == "cursor" || row.sid == "marker";
      // Written directly because FillRect blends, and blending a transparent colour would leave
      // the opaque black in place.
      if (overlay)  // drawn over other tiles: transparent but for its lines
        for (int j = 0; j < 32; ++j)
          for (int i = 0; i < 32; ++i) p.WritePixel(tx + i, ty + j, 0);
      // Lines on the top and left sides only, so tiles placed next to each other form a grid with
      // single-pixel lines.
      if (row.sid == "raster") {
        for (int k = 0; k < 32; ++k) {
          p.WritePixel(tx + k, ty, Pack(Colour{0, 0, 0, 1}));
          p.WritePixel(tx, ty + k, Pack(Colour{0, 0, 0, 1}));
        }
        continue;
      }
      if (overlay) {
        const Colour frame = row.sid == "cursor" ? Colour{1, 1, 0, 1} : Colour{0, 1, 0, 1};
        for (int k = 0; k < 32; ++k)
          for (const int e : {0, 1, 30, 31}) {
            p.WritePixel(tx + k, ty + e, Pack(frame));
            p.WritePixel(tx + e, ty + k, Pack(frame));
          }
        continue;
      }
      FillRect(p, tx, ty, 32, 32, base);
      for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
          // Sampled at sheet coordinates, not tile coordinates, so the grain differs from tile to
          // tile. The offset is at most 0.075 either way, and Pack clamps any overshoot.
          const float n = TileNoise((tx + i) / 4.0f, (ty + j) / 4.0f, 120, 77u, 2) * 0.15f - 0.075f;
          Colour c = Unpack(p.ReadPixel(tx + i, ty + j));
          c.r += n;
          c.g += n;
          c.b += n;
          p.WritePixel(tx + i, ty + j, Pack(c));
        }
      const Colour dark = Mix(base, Colour{0, 0, 0, 1}, 0.5f);
      // Things that have a direction show a bar: across in the first tile, along in the second.
      if (!row.sid.empty() && (row.sid[0] == 'D' || row.sid == "B")) {
        if (variant == 0)
          FillRect(p, tx + 2, ty + 13, 28, 6, dark);
        else
          FillRect(p, tx + 13, ty + 2, 6, 28, dark);
      }
      // The label is black on bright tiles and white on dark ones, judged by the weighted
      // brightness of this variant's own colour. For an rgb of 200,180,120 the first tile has
      // about 0.70 and gets black text; the darkened second has about 0.53 and gets white.
      if (!row.sid.empty() && row.sid != "W")
        DrawTextCentred(p, font, row.sid, tx + 16, ty + 16 - font.Height() / 2,
                        0.3f * base.r + 0.59f * base.g + 0.11f * base.b > 0.6f ? Colour{0, 0, 0, 0.9f}
                                                                               : Colour{1, 1, 1, 0.9f});
    }
  }
  return p;
}

// A level texture before it is saved: the colour picture and the height field of the same size
// that its normal map is computed from.
struct Surface {
  rt::Pixmap diffuse;
  Field height;
};

// Bricks in rows, mortar lower than the stones.
Surface Bricks(int size, const Colour& a, const Colour& b, uint32_t seed) {
  Surface s{rt::Pixmap(size, size), Field(size, size)};
  // At size 256 a brick is 64 x 32 and odd rows shift by 32. The size has to be divisible by 8 for
  // the pattern to close at the edges.
  const int rows = 8, cols = 4, bh = size / rows, bw = size / cols;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int row = y / bh;
      const int shifted = (x + (row % 2) * bw / 2) % size;
      const int col = shifted / bw;
      const int mx = shifted % bw, my = y % bh;
      // Only the left and top 3 pixels of each cell are mortar; the neighbouring cell supplies the
      // other side of the joint, so joints are 3 pixels wide, not 6.
      const bool mortar = mx < 3 || my < 3;
      const float n =
          TileNoise(static_cast<float>(x) * 16 / size, static_cast<float>(y) * 16 / size, 16, seed, 4);
      const float tone = static_cast<float>((row * 7 + col * 13) % 5) / 5.0f;
      // The per-brick tone reaches at most 0.8, so the blend factor stays between 0 and 0.94 and
      // the stone never leaves the range from a to b.
      const Colour stone = Mix(a, b, 0.3f * tone + 0.7f * n);
      s.diffuse.WritePixel(x, y, Pack(mortar ? Mix(Colour{0.2f, 0.19f, 0.18f, 1}, stone, 0.2f) : stone));
      s.height.at(x, y) = mortar ? 0.1f : 0.6f + 0.4f * n;
    }
  return s;
}

// Flagstones: a grid of slabs with low bevelled edges. Floors are mostly seen at a grazing
// angle, where the map shader's relief exaggerates every slope, so the height field stays
// gentle (fine noise in it would light as grit).
Surface Flags(int size, const Colour& a, const Colour& b, uint32_t seed) {
  Surface s{rt::Pixmap(size, size), Field(size, size)};
  const int cell = size / 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int mx = x % cell, my = y % cell;
      const int joint = std::min({mx, cell - 1 - mx, my, cell - 1 - my});
      // Just the outermost pixel ring of every slab, which makes a gap of 2 pixels where two slabs
      // meet.
      const bool gap = joint < 1;
      const float n =
          TileNoise(static_cast<float>(x) * 32 / size, static_cast<float>(y) * 32 / size, 32, seed, 4);
      const float swell =
          TileNoise(static_cast<float>(x) * 8 / size, static_cast<float>(y) * 8 / size, 8, seed + 1u, 2);
      const float slab = static_cast<float>(((x / cell) * 3 + (y / cell) * 5) % 4) * 0.06f;
      // The factor can run from -0.1 to 1.28, a little past both colours, which adds contrast; Mix
      // extrapolates and Pack clamps the result.
      s.diffuse.WritePixel(x, y,
                           Pack(gap ? Colour{0.12f, 0.11f, 0.1f, 1} : Mix(a, b, 1.2f * n - 0.1f + slab)));
      // The bevel rises over 8 pixels to a plateau of 0.12 to 0.16. With swell 0.5, a pixel 4 in
      // from the joint has 0.5 * 0.14 = 0.07, plus at most 0.01 of fine noise.
      s.height.at(x, y) =
          gap ? 0.0f : std::min(1.0f, static_cast<float>(joint) / 8.0f) * (0.12f + 0.04f * swell) + 0.01f * n;
    }
  return s;
}

// Planks along x.
Surface Planks(int size, const Colour& a, const Colour& b, uint32_t seed) {
  Surface s{rt::Pixmap(size, size), Field(size, size)};
  const int plank = size / 8;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool gap = y % plank < 2;
      // Cells are 64 pixels long but 4 high at size 256, which draws the noise out into grain
      // along the plank. Each plank has its own seed; the change of pattern falls on the dark gap
      // that starts every plank.
      const float grain = TileNoise(static_cast<float>(x) * 4 / size, static_cast<float>(y) * 64 / size, 4,
                                    seed + static_cast<uint32_t>(y / plank), 3);
      s.diffuse.WritePixel(x, y, Pack(gap ? Colour{0.08f, 0.05f, 0.03f, 1} : Mix(a, b, grain)));
      s.height.at(x, y) = gap ? 0.0f : 0.7f + 0.3f * grain;
    }
  return s;
}

// Rough rock: blotched colour; `relief` scales the height field (floors, seen at a grazing
// angle, need a low and smooth one).
Surface Rock(int size, const Colour& a, const Colour& b, uint32_t seed, float relief = 1.0f) {
  Surface s{rt::Pixmap(size, size), Field(size, size)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float fx = static_cast<float>(x) * 8 / size, fy = static_cast<float>(y) * 8 / size;
      const float n = TileNoise(fx, fy, 8, seed, 6);
      s.diffuse.WritePixel(x, y, Pack(Mix(a, b, n)));
      // Below 1 the height uses the same seed and cells but 3 octaves instead of 6, so it follows
      // the large blotches without the fine grit. From 1 upwards the colour noise itself is the
      // height and `relief` does not scale it.
      s.height.at(x, y) = relief < 1.0f ? relief * TileNoise(fx, fy, 8, seed, 3) : n;
    }
  return s;
}

// Queues a texture and its normal map so that both come from one surface. Whichever draws first
// calls `make`; the other finds the result in the shared optional. Both closures hold the shared
// pointer, so the surface stays in memory as long as the output list does.
void AddSurface(std::vector<Output>& outputs, const std::string& name, std::function<Surface()> make) {
  auto shared = std::make_shared<std::optional<Surface>>();
  auto get = [shared, make]() -> Surface& {
    if (!*shared) *shared = make();
    return **shared;
  };
  outputs.push_back({"textures/" + name + ".png", [get] { return get().diffuse; }});
  outputs.push_back({"textures/" + name + "_NRM.png", [get] { return NormalMap(get().height, 6.0f); }});
}

// Picks the writer by file extension, matched in lower case; any other extension returns false.
// The error code keeps a failure to create the folder from throwing, so the writer's own result
// decides.
bool Save(const rt::Pixmap& pixmap, const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const std::string ext = path.extension().string();
  if (ext == ".png") return rt::SavePixmapPNG(pixmap, path.string());
  if (ext == ".jpg") return rt::SavePixmapJPEG(pixmap, path.string(), 90);
  if (ext == ".tga") return game::SaveTGA(pixmap, path.string());
  return false;
}

}  // namespace

// Lists every picture, checks them against their inputs in one go, and then redraws either all of
// them or none. Returns 0 when the files are current or were written, 1 on the first failure.
int BuildPictures(const fs::path& dataRoot) {
  Fonts fonts(dataRoot);
  const fs::path database = dataRoot / "maps" / "zkr.db";
  // Several closures capture `fonts` and `database` by reference, so the list must not outlive
  // this function.
  std::vector<Output> outputs = {
      {"gfx/title.tga", [&] { return Title(fonts); }},
      {"gfx/logo.tga", [&] { return Logo(fonts); }},
      {"gfx/back.tga", [] { return Background(); }},
      {"gfx/sword.png", [] { return Sword(); }},
      {"gfx/button_on.png", [] { return Button(true); }},
      {"gfx/button_off.png", [] { return Button(false); }},
      {"gfx/toolbar.png", [] { return Toolbar(); }},
      {"gfx/minimap.png", [&] { return LegendSheet(fonts, ReadLegend(database)); }},
      {"textures/fx/compass.tga", [&] { return CompassInlay(fonts); }},
      {"textures/fx/sphere2.tga", [] { return Sphere(128); }},
      {"textures/fx/glow.tga",
       [] {
         return AddedHalo(128, Colour{0.75f, 0.9f, 1.0f, 1.0f}, 0.79f);
       }},
      {"textures/fx/scroll.tga", [] { return Scroll(); }},
      {"textures/fx/light.tga",
       [] {
         return RadialGlow(64, Colour{1.0f, 0.85f, 0.6f, 1.0f}, 1.5f);
       }},
      {"textures/fx/lightglow.tga",
       [] {
         return RadialGlow(128, Colour{1.0f, 0.7f, 0.4f, 0.8f}, 3.0f);
       }},
      {"textures/fx/raster.tga", [] { return Raster(); }},
      {"textures/loader/vorundale title.jpg", [&] { return LoaderPicture(fonts, 1u, "Vorundale", true); }},
      {"textures/loader/halls.jpg", [&] { return LoaderPicture(fonts, 2u, "The Halls", false); }},
      {"textures/loader/crypt.jpg", [&] { return LoaderPicture(fonts, 3u, "The Crypt", false); }},
      {"textures/loader/depths.jpg", [&] { return LoaderPicture(fonts, 4u, "The Depths", false); }},
      {"textures/loader/caves.jpg", [&] { return LoaderPicture(fonts, 5u, "The Caves", false); }},
  };
  for (const char* folder : {"textures/", "models/"}) {
    outputs.push_back(
        {std::string(folder) + "notex.png", [] { return Checker(64, 0xffff00ffu, 0xff000000u, 8); }});
    outputs.push_back(
        {std::string(folder) + "nodiffuse.png", [] { return rt::Pixmap(64, 64, 0xff808080u); }});
    // 0x8080ff is how NormalMap encodes a flat surface: x and y of 0 are stored as 128 and z of 1
    // as 255.
    outputs.push_back(
        {std::string(folder) + "nonormals.png", [] { return rt::Pixmap(64, 64, 0xff8080ffu); }});
  }
  const Colour grey{0.35f, 0.34f, 0.33f, 1}, light{0.62f, 0.60f, 0.56f, 1};
  AddSurface(outputs, "castle/wall", [=] { return Bricks(256, grey, light, 31u); });
  AddSurface(outputs, "castle/floor", [=] {
    return Flags(256, Colour{0.30f, 0.28f, 0.25f, 1}, Colour{0.50f, 0.47f, 0.42f, 1}, 32u);
  });
  AddSurface(outputs, "castle/ceiling", [] {
    return Planks(256, Colour{0.25f, 0.16f, 0.09f, 1}, Colour{0.45f, 0.30f, 0.17f, 1}, 33u);
  });
  AddSurface(outputs, "castle/top", [=] { return Flags(256, grey, light, 34u); });
  AddSurface(outputs, "dungeon/wall", [] {
    return Bricks(256, Colour{0.22f, 0.22f, 0.25f, 1}, Colour{0.40f, 0.40f, 0.44f, 1}, 41u);
  });
  AddSurface(outputs, "dungeon/floor", [] {
    return Flags(256, Colour{0.18f, 0.18f, 0.2f, 1}, Colour{0.34f, 0.33f, 0.35f, 1}, 42u);
  });
  AddSurface(outputs, "dungeon/ceiling", [] {
    return Rock(256, Colour{0.15f, 0.15f, 0.17f, 1}, Colour{0.30f, 0.30f, 0.33f, 1}, 43u);
  });
  AddSurface(outputs, "dungeon/top", [] {
    return Rock(256, Colour{0.2f, 0.2f, 0.22f, 1}, Colour{0.35f, 0.35f, 0.38f, 1}, 44u);
  });
  AddSurface(outputs, "cave/wall", [] {
    return Rock(256, Colour{0.25f, 0.20f, 0.15f, 1}, Colour{0.50f, 0.42f, 0.32f, 1}, 51u);
  });
  AddSurface(outputs, "cave/floor", [] {
    return Rock(256, Colour{0.20f, 0.17f, 0.13f, 1}, Colour{0.42f, 0.36f, 0.28f, 1}, 52u, 0.25f);
  });
  AddSurface(outputs, "cave/ceiling", [] {
    return Rock(256, Colour{0.18f, 0.15f, 0.12f, 1}, Colour{0.36f, 0.30f, 0.24f, 1}, 53u);
  });
  AddSurface(outputs, "cave/top", [] {
    return Rock(256, Colour{0.22f, 0.19f, 0.15f, 1}, Colour{0.40f, 0.34f, 0.27f, 1}, 54u);
  });

  std::vector<fs::path> files;
  for (const Output& o : outputs) files.push_back(dataRoot / o.file);
  // What the pictures are built from. A font newly used by a drawing function has to be added here
  // too, or a change to it would go unnoticed.
  const std::vector<fs::path> inputs = {BuilderPath(), database, dataRoot / "fonts/Cinzel/CinzelMedium.otf",
                                        dataRoot / "fonts/Quintessential/Quintessential.otf",
                                        dataRoot / "fonts/Fjalla/FjallaOne-Regular.otf"};
  if (UpToDate(files, inputs)) return 0;
  // Catches what Fonts::Get and ReadLegend throw when an earlier build step has not run. Pictures
  // saved before a failure stay on disk.
  try {
    for (const Output& o : outputs) {
      if (!Save(o.draw(), dataRoot / o.file)) {
        std::fprintf(stderr, "databuild: cannot write %s\n", (dataRoot / o.file).c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "databuild: %s\n", e.what());
    return 1;
  }
  std::printf("databuild: %zu pictures in %s\n", outputs.size(), dataRoot.c_str());
  return 0;
}

}  // namespace databuild
