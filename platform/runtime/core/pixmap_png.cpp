// PNG through libpng: the first loader, and the PNG writer.
#include <png.h>

#include <csetjmp>
#include <vector>

#include "runtime/core/pixmap_codecs.h"
#include "runtime/core/replace_file.h"

namespace rt {

std::optional<Pixmap> DecodePNG(const uint8_t* data, size_t size) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    png_image_free(&image);
    return std::nullopt;
  }
  if (!PixmapSizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Pixmap out(static_cast<int>(image.width), static_cast<int>(image.height));
  uint32_t* dst = out.Pixels();
  const size_t count = static_cast<size_t>(image.width) * image.height;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = &rgba[i * 4];
    dst[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
  }
  return out;
}

namespace {

// Writes RGBA rows to an open file; false on any libpng error. Kept free of objects with
// destructors between setjmp and the end, since libpng reports errors by longjmp.
bool WritePNGRows(std::FILE* file, png_bytepp rows, png_uint_32 width, png_uint_32 height, int level) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, level);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SavePixmapPNG(const Pixmap& pixmap, const std::string& path, int compression) {
  if (pixmap.Empty()) return false;
  const int level = compression < 0 ? 0 : (compression > 9 ? 9 : compression);
  const auto width = static_cast<size_t>(pixmap.Width());
  const auto height = static_cast<size_t>(pixmap.Height());
  std::vector<uint8_t> rgba(width * height * 4);
  const uint32_t* src = pixmap.Pixels();
  for (size_t i = 0; i < width * height; ++i) {
    const uint32_t argb = src[i];
    rgba[i * 4 + 0] = static_cast<uint8_t>(argb >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(argb >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(argb);
    rgba[i * 4 + 3] = static_cast<uint8_t>(argb >> 24);
  }
  std::vector<png_bytep> rows(height);
  for (size_t y = 0; y < height; ++y) rows[y] = &rgba[y * width * 4];
  ReplacingFile out(path);
  if (out.File() == nullptr) return false;
  if (!WritePNGRows(out.File(), rows.data(), static_cast<png_uint_32>(width),
                    static_cast<png_uint_32>(height), level)) {
    return false;
  }
  return out.Commit();
}

}  // namespace rt
