// Pixmaps: 32-bit ARGB pixel buffers (alpha in bits 24-31, red 16-23, green 8-15, blue 0-7),
// rows top to bottom, with the image loaders (PNG, then stb_image for the other formats it
// reads except TGA, then libjpeg, then our own TGA reader) and the PNG and JPEG writers.
// Loaded samples are taken as stored (no gamma change); images over 32768 pixels a side or
// 2^26 pixels are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class Pixmap {
 public:
  Pixmap() = default;
  Pixmap(int width, int height, uint32_t fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Out-of-range reads give 0, out-of-range writes do nothing.
  uint32_t ReadPixel(int x, int y) const;
  void WritePixel(int x, int y, uint32_t argb);
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Pixels() const { return pixels_.data(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

// Loaders yield nothing (and no exception) for a file that is missing or not an image.
std::optional<Pixmap> LoadPixmap(const std::string& path);
std::optional<Pixmap> LoadPixmapFromMemory(const uint8_t* data, size_t size);
std::optional<Pixmap> LoadTGA(const uint8_t* data, size_t size);

// Writers return false when the file cannot be written; they never leave a partial file under
// the target name. A PNG holds 8-bit RGBA, or 24-bit RGB without the alpha channel.
enum class PngFormat { Rgba, Rgb };
bool SavePixmapPNG(const Pixmap& pixmap, const std::string& path, int compression = 6,
                   PngFormat format = PngFormat::Rgba);
bool SavePixmapJPEG(const Pixmap& pixmap, const std::string& path, int quality = 75);

}  // namespace rt
