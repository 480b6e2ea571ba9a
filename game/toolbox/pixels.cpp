/*
 * Does integer arithmetic on packed ARGB pixels and carries pixmaps to and from streams, files and
 * the screen. A blend splits pixels into 0..255 channels by shifting, works on them in int or
 * float, truncates and packs them again. The named modes work on single channel values, and
 * several are built by calling the same function with another mode name. The blur repeats the
 * two-pixel blend in place, so the order of its passes shapes the result. Nothing here keeps state
 * between calls.
 */
#include "game/toolbox/pixels.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "game/toolbox/maths.h"
#include "runtime/core/binary.h"
#include "runtime/core/replace_file.h"
#include "runtime/core/text.h"

namespace game {

namespace {

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 255u); }

// Masks rather than clamps, so a value outside 0..255 wraps: 256 becomes 0 and -1 becomes 255.
uint32_t Pack(int red, int green, int blue, int alpha) {
  return PackARGB(red & 255, green & 255, blue & 255, alpha & 255);
}

}  // namespace

int BlendChannel(int a, int b, std::string_view mode) {
  a = std::clamp(a, 0, 255);
  b = std::clamp(b, 0, 255);
  if (mode == "Add" || mode == "Lineardodge") return std::min(255, a + b);
  if (mode == "Subtract") return a + b < 255 ? 0 : a + b - 255;
  if (mode == "Average") return (a + b) >> 1;
  // The shift divides by 256, not 255, so 255 with 255 gives 254.
  if (mode == "Multiply") return (a * b) >> 8;
  if (mode == "Overlay") return a < 128 ? (a * b) >> 7 : 255 - (((255 - a) * (255 - b)) >> 7);
  if (mode == "Exclusion") return a + b - ((a * b) >> 7);
  if (mode == "Negation") return 255 - std::abs(255 - a - b);
  if (mode == "Difference") return std::abs(a - b);
  if (mode == "Darken") return a < b ? a : b;
  if (mode == "Lighten") return a > b ? a : b;
  if (mode == "Screen") return 255 - (((255 - a) * (255 - b)) >> 8);
  if (mode == "Hardlight") return b < 128 ? (a * b) >> 7 : 255 - (((255 - b) * (255 - a)) >> 7);
  // The darkening counterpart of "Lineardodge".
  if (mode == "Linearburn") return std::max(0, a + b - 255);
  if (mode == "Phoenix") return std::min(a, b) - std::max(a, b) + 255;
  // Keeps only the half in which the Vividlight result falls: 200 with 100 gives Colordodge(100,
  // 144) = 230, hence 255.
  if (mode == "Hardmix") return BlendChannel(a, b, "Vividlight") >= 128 ? 255 : 0;
  if (mode == "Vividlight") {
    // a picks the mode and, doubled, its strength, while b becomes the first argument. The doubled
    // value lies in 0..254 in both halves, so the clamp in the nested call leaves it alone.
    return a < 128 ? BlendChannel(b, 2 * a, "Colorburn") : BlendChannel(b, 2 * (a - 128), "Colordodge");
  }
  if (mode == "Pinlight")
    return a < 128 ? BlendChannel(b, 2 * a, "Darken") : BlendChannel(b, 2 * (a - 128), "Lighten");
  // 50 with 200 gives Linearburn(200, 100) = 45; 200 with 100 gives Lineardodge(100, 144) = 244.
  if (mode == "Linearlight") {
    return a < 128 ? BlendChannel(b, 2 * a, "Linearburn") : BlendChannel(b, 2 * (a - 128), "Lineardodge");
  }
  if (mode == "Softlight") {
    // m is the Multiply result, s the Screen result, and a weights the step from m to s: for 128
    // with 128, m = 64 and s = 192, which gives 128.
    const int m = (a * b) >> 8;
    const int s = 255 - (((255 - a) * (255 - b)) >> 8);
    return m + ((a * (s - m)) >> 8);
  }
  // b = 255 is answered first because 255 - b is the divisor; the next two modes guard their own
  // zero divisors the same way.
  if (mode == "Colordodge") return b == 255 ? 255 : std::min(255, (a * 256) / (255 - b));
  if (mode == "Colorburn") return b == 0 ? 0 : std::max(0, 255 - ((255 - a) * 256) / b);
  if (mode == "Glow") return a == 255 ? 255 : std::min(255, (b * b) / (255 - a));
  return 0;
}

int GreyValue(int red, int green, int blue, std::string_view mode) {
  if (mode == "Average") return SaturatingTrunc((red + green + blue) / 3.0);
  if (mode == "Luminosity") {
    // 32-bit floats, term by term.
    float v = 0.21f * static_cast<float>(red);
    v += 0.72f * static_cast<float>(green);
    v += 0.07f * static_cast<float>(blue);
    return SaturatingTrunc(v);
  }
  return 0;
}

uint32_t BlendPixel(uint32_t first, uint32_t second, float t) {
  const auto mix = [&](int shift) {
    const float v = static_cast<float>(Channel(second, shift)) * (1.0f - t) +
                    t * static_cast<float>(Channel(first, shift));
    // For t in 0..1 the sum stays within 0..255; outside that range the mask can wrap it.
    return SaturatingTrunc(v) & 255;
  };
  return Pack(mix(16), mix(8), mix(0), Channel(first, 24));
}

void BlurPixmap(rt::Pixmap& pixmap, float t) {
  const int w = pixmap.Width(), h = pixmap.Height();
  const auto blend = [&](int x, int y, int nx, int ny) {
    pixmap.WritePixel(x, y, BlendPixel(pixmap.ReadPixel(x, y), pixmap.ReadPixel(nx, ny), t));
  };
  // Each blend reads a neighbour this pass has already changed, so a value spreads along the whole
  // row. With t = 0.5 the row 0, 200, 200 becomes 0, 100, 150 here and 50, 100, 150 after the way
  // back.
  for (int x = 1; x < w; ++x)
    for (int y = 0; y < h; ++y) blend(x, y, x - 1, y);
  // Starts by reading column w - 2, so the last two columns keep their forward result.
  for (int x = w - 3; x >= 0; --x)
    for (int y = 0; y < h; ++y) blend(x, y, x + 1, y);
  for (int x = 0; x < w; ++x)
    for (int y = 1; y < h; ++y) blend(x, y, x, y - 1);
  for (int x = 0; x < w; ++x)
    for (int y = h - 3; y >= 0; --y) blend(x, y, x, y + 1);
}

rt::Pixmap CreateSolidPixmap(int size, int red, int green, int blue, float alpha) {
  if (size <= 0) return {};
  return rt::Pixmap(size, size, Pack(red, green, blue, SaturatingTrunc(alpha * 255.0f)));
}

rt::Pixmap CreateFramePixmap(int size, int red, int green, int blue, int alpha) {
  if (size <= 0) return {};
  // Integer division: alpha 255 gives 5 inside, and 0 to 49 give 0.
  rt::Pixmap pixmap(size, size, Pack(red, green, blue, alpha / 50));
  const uint32_t edge = Pack(red, green, blue, alpha);
  for (int i = 0; i < size; ++i) {
    pixmap.WritePixel(i, 0, edge);
    pixmap.WritePixel(i, size - 1, edge);
    pixmap.WritePixel(0, i, edge);
    pixmap.WritePixel(size - 1, i, edge);
  }
  return pixmap;
}

rt::Pixmap CreateGlowPixmap() {
  rt::Pixmap pixmap(512, 512, 0);
  constexpr double kRadians = std::numbers::pi / 180.0;
  // Radii grow, so a pixel shared by two circles keeps the wider, darker one.
  for (int r = 0; r <= 255; ++r) {
    const int v = 255 - r;
    const uint32_t colour = Pack(v, v, v, v);
    // At radius 255 a step of 0.1 degree moves about 0.45 pixel, which leaves no gaps along the
    // circle.
    for (float a = 0.0f; a <= 360.0f; a += 0.1f) {
      const int px = SaturatingTrunc(256.0 + std::sin(static_cast<double>(a) * kRadians) * r);
      const int py = SaturatingTrunc(256.0 + std::cos(static_cast<double>(a) * kRadians) * r);
      pixmap.WritePixel(px, py, colour);
    }
  }
  return pixmap;
}

std::optional<rt::Pixmap> ReadRawImage(rt::Stream* stream) {
  if (stream == nullptr || !stream->Seek(8)) return std::nullopt;
  stream->ReadShort();  // x origin
  stream->ReadShort();  // y origin
  const int width = stream->ReadShort();
  const int height = stream->ReadShort();
  stream->ReadByte();  // depth
  stream->ReadByte();  // descriptor
  if (stream->Eof() || width <= 0 || height <= 0) return std::nullopt;
  // Refuse a header that promises more rows than the file holds.
  if (stream->Size() < 18 + static_cast<int64_t>(width) * height || !stream->Seek(18)) return std::nullopt;
  rt::Pixmap pixmap(width, height, 0);
  std::string row;
  for (int y = height - 1; y >= 0; --y) {
    row = stream->ReadString(static_cast<size_t>(width));
    // A short read gives up the whole image instead of returning one with missing rows.
    if (row.size() != static_cast<size_t>(width)) return std::nullopt;
    for (int x = 0; x < width; ++x) {
      const int i = static_cast<unsigned char>(row[static_cast<size_t>(x)]);
      pixmap.WritePixel(x, y, Pack(i, i, i, 255));
    }
  }
  return pixmap;
}

bool SaveTGA(const rt::Pixmap& pixmap, std::string path) {
  // A path of under four characters is compared whole, since size() - 4 would wrap around.
  if (rt::Lower(path.size() >= 4 ? path.substr(path.size() - 4) : path) != ".tga") path += ".tga";
  const int w = pixmap.Width(), h = pixmap.Height();
  if (w > 0xFFFF || h > 0xFFFF) return false;  // the header holds 16-bit sizes
  rt::ByteWriter header(18);
  header.Fill(2, 0);
  header.U8(2);  // uncompressed true colour
  header.Fill(9, 0);
  header.U16(static_cast<uint16_t>(w));
  header.U16(static_cast<uint16_t>(h));
  header.U8(32);
  header.U8(8);  // eight alpha bits, rows bottom to top
  rt::ReplacingFile file(path);
  if (file.File() == nullptr) return false;
  bool ok = std::fwrite(header.bytes().data(), 1, header.size(), file.File()) == header.size();
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int y = h - 1; ok && y >= 0; --y) {
    // BGRA: the pixel's ARGB word in little-endian order.
    for (int x = 0; x < w; ++x) rt::StoreU32(row.data() + static_cast<size_t>(x) * 4, pixmap.ReadPixel(x, y));
    ok = std::fwrite(row.data(), 1, row.size(), file.File()) == row.size();
  }
  // Commit is reached only when the header and all rows were written in full.
  return ok && file.Commit();
}

void DrawPixmapGL(const rt::Pixmap& pixmap, int x, int y) {
  if (pixmap.Empty()) return;
  // The zoom belongs to the pixel-mode group and the raster position to the current group; the
  // unpack settings are client state and need the second stack.
  glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glDisable(GL_TEXTURE_2D);
  glPixelZoom(1.0f, -1.0f);  // rows go downward
  glRasterPos2i(0, 0);
  // A raster position set outside the view is invalid and would drop the whole image. Setting (0,
  // 0) first and moving with an empty bitmap avoids that test, so a negative x or y still draws
  // the visible part. The move is in window pixels with y upward, hence -y.
  glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(x), static_cast<float>(-y), nullptr);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pixmap.Width());
  // BGRA with the reversed 8-8-8-8 packing reads each uint32 as ARGB.
  glDrawPixels(pixmap.Width(), pixmap.Height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixmap.Pixels());
  glPopClientAttrib();
  glPopAttrib();
}

}  // namespace game
