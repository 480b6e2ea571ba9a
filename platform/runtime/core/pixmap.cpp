// Pixmap storage, the loader chain and the file reading around it.
#include "runtime/core/pixmap.h"

#include "runtime/core/files.h"
#include "runtime/core/pixmap_codecs.h"

namespace rt {

// A side of zero or less gives an empty 0 by 0 pixmap. The size limits are not applied here.
Pixmap::Pixmap(int width, int height, uint32_t fill) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

uint32_t Pixmap::ReadPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Rows lie one after another: at width 4, pixel (1, 2) is element 2 * 4 + 1 = 9.
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Pixmap::WritePixel(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = argb;
}

// Checking the sides first keeps the 64-bit product from overflowing. 30000 by 3000 passes the
// side limit but is refused for its 90,000,000 pixels.
bool PixmapSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPixmapSide && height <= kMaxPixmapSide &&
         width * height <= kMaxPixmapPixels;
}

std::optional<Pixmap> LoadPixmapFromMemory(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return std::nullopt;
  if (auto png = DecodePNG(data, size)) return png;
  if (auto stb = DecodeWithStb(data, size)) return stb;
  if (auto jpeg = DecodeJPEG(data, size)) return jpeg;
  // TGA comes last because the format has no signature at its start to recognise it by.
  return LoadTGA(data, size);
}

std::optional<Pixmap> LoadPixmap(const std::string& path) {
  const auto bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return LoadPixmapFromMemory(bytes->data(), bytes->size());
}

}  // namespace rt
