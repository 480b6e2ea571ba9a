// Our own TGA reader, the last loader: uncompressed and run-length encoded images of 8 (grey),
// 24 (BGR) and 32 (BGRA) bits, with the origin at the bottom left or the top left.
#include <cstring>

#include "runtime/core/binary.h"
#include "runtime/core/pixmap_codecs.h"

namespace rt {
namespace {

constexpr size_t kHeaderSize = 18;

uint32_t ToArgb(const uint8_t* p, int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: return 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[0]} << 8) | uint32_t{p[0]};
    case 3: return 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
    default: return LoadU32(p);  // BGRA is the ARGB word in little-endian order
  }
}

}  // namespace

std::optional<Pixmap> LoadTGA(const uint8_t* data, size_t size) {
  if (data == nullptr || size < kHeaderSize) return std::nullopt;
  const uint8_t idLength = data[0];
  const uint8_t colorMapType = data[1];
  const uint8_t imageType = data[2];
  const uint16_t colorMapLength = LoadU16(data + 5);
  const uint8_t colorMapEntryBits = data[7];
  const int width = LoadU16(data + 12);
  const int height = LoadU16(data + 14);
  const uint8_t depth = data[16];
  const uint8_t descriptor = data[17];

  const bool rle = imageType == 10 || imageType == 11;
  const bool grey = imageType == 3 || imageType == 11;
  const bool trueColor = imageType == 2 || imageType == 10;
  if (!grey && !trueColor) return std::nullopt;
  if (colorMapType > 1) return std::nullopt;
  if (grey && depth != 8) return std::nullopt;
  if (trueColor && depth != 24 && depth != 32) return std::nullopt;
  if (!PixmapSizeAllowed(width, height)) return std::nullopt;

  // A colour map in a true-colour image is allowed by the format and unused: skip it.
  size_t offset = kHeaderSize + idLength;
  if (colorMapType == 1) offset += size_t{colorMapLength} * ((colorMapEntryBits + 7u) / 8u);
  if (offset > size) return std::nullopt;

  const int bpp = depth / 8;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint32_t> decoded(count);
  const uint8_t* p = data + offset;
  const uint8_t* const end = data + size;
  if (!rle) {
    if (static_cast<size_t>(end - p) / static_cast<size_t>(bpp) < count) return std::nullopt;
    for (size_t i = 0; i < count; ++i, p += bpp) decoded[i] = ToArgb(p, bpp);
  } else {
    size_t i = 0;
    while (i < count) {
      if (p >= end) return std::nullopt;
      const uint8_t packet = *p++;
      const size_t n = static_cast<size_t>(packet & 0x7F) + 1;
      if (n > count - i) return std::nullopt;
      if (packet & 0x80) {
        if (end - p < bpp) return std::nullopt;
        const uint32_t argb = ToArgb(p, bpp);
        p += bpp;
        for (size_t k = 0; k < n; ++k) decoded[i++] = argb;
      } else {
        if (static_cast<size_t>(end - p) / static_cast<size_t>(bpp) < n) return std::nullopt;
        for (size_t k = 0; k < n; ++k, p += bpp) decoded[i++] = ToArgb(p, bpp);
      }
    }
  }

  // Bit 5 of the descriptor: rows stored top to bottom; otherwise bottom to top.
  const bool topDown = (descriptor & 0x20) != 0;
  Pixmap out(width, height);
  const auto rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
  for (int y = 0; y < height; ++y) {
    const int srcRow = topDown ? y : height - 1 - y;
    std::memcpy(out.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(width),
                decoded.data() + static_cast<size_t>(srcRow) * static_cast<size_t>(width), rowBytes);
  }
  return out;
}

}  // namespace rt
