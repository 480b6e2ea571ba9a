// stb_image as the second loader: everything libpng refused that stb reads. Its TGA support is
// left out: it pads a cut-off TGA instead of refusing it, so TGA files go to our own reader.
#include <cstring>

#include "runtime/core/pixmap_codecs.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_TGA
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 32768
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace rt {

std::optional<Pixmap> DecodeWithStb(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  int w = 0;
  int h = 0;
  int channels = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) return std::nullopt;
  if (!PixmapSizeAllowed(w, h)) return std::nullopt;
  stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (rgba == nullptr) return std::nullopt;
  if (!PixmapSizeAllowed(w, h)) {
    stbi_image_free(rgba);
    return std::nullopt;
  }
  Pixmap out(w, h);
  uint32_t* dst = out.Pixels();
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t i = 0; i < count; ++i) {
    const stbi_uc* p = rgba + i * 4;
    dst[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
  }
  stbi_image_free(rgba);
  return out;
}

}  // namespace rt
