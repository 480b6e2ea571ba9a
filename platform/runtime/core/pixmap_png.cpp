// PNG through libpng: the first loader, and the PNG writer.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "runtime/core/pixmap_codecs.h"
#include "runtime/core/replace_file.h"

namespace rt {

namespace {

// A read cursor over bytes owned by the caller. pos never exceeds size, so size - pos cannot wrap
// around.
struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // Compared with the bytes left, not as pos + length, which could overflow. png_error does not
  // return, so the copy below runs only when all the bytes are there.
  if (length > reader->size - reader->pos) png_error(png, "file ends early");
  std::memcpy(out, reader->data + reader->pos, length);
  reader->pos += length;
}

void SilentWarning(png_structp, png_const_charp) {}

// Errors end the decode quietly: the caller reports a missing image.
[[noreturn]] void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Decodes into RGBA bytes exactly as stored: palettes, grey and transparency are expanded and
// 16-bit samples cut to 8 bits, without any gamma change. Kept free of objects with destructors
// between setjmp and the end, since libpng reports errors by longjmp.
bool DecodeRows(MemoryReader* reader, std::vector<uint8_t>& rgba, std::vector<png_bytep>& rows,
                png_uint_32& width, png_uint_32& height) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Set once both structs exist, so one branch can free them, and before the first read, since any
  // later libpng call may jump here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, reader, ReadFromMemory);
  png_read_info(png, info);
  width = png_get_image_width(png, info);
  height = png_get_image_height(png, info);
  // Only the header has been read so far; refusing here comes before the pixel buffers are sized.
  if (!PixmapSizeAllowed(width, height)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  const int colorType = png_get_color_type(png, info);
  // The transformations from here on bring every colour type to 8-bit RGBA. They must all be
  // requested before png_read_update_info.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  // Transparency given as a tRNS chunk becomes a real alpha channel, so the filler below does not
  // replace it.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds an opaque fourth byte to images that have no alpha; those with an alpha channel keep
  // theirs.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Lets png_read_image run all the passes of an interlaced image over the same rows.
  png_set_interlace_handling(png);
  // Applies the requests to info, so that png_get_rowbytes reports the converted row size and not
  // the stored one.
  png_read_update_info(png, info);
  // Rows are spaced width * 4 bytes apart; a longer row would run into the next one or past the
  // end of rgba.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  rgba.resize(static_cast<size_t>(width) * height * 4);
  rows.resize(height);
  // These pointers stay valid because rgba is not resized again.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &rgba[static_cast<size_t>(y) * width * 4];
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so a file cut off after its pixel data is refused too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::optional<Pixmap> DecodePNG(const uint8_t* data, size_t size) {
  // The signature is only looked at here. The reader still starts at 0, because png_read_info
  // expects to read those 8 bytes itself.
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return std::nullopt;
  MemoryReader reader{data, size, 0};
  // The vectors live in this frame, which longjmp does not skip, so they are freed after a failed
  // decode as well.
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  if (!DecodeRows(&reader, rgba, rows, width, height)) return std::nullopt;
  Pixmap out(static_cast<int>(width), static_cast<int>(height));
  uint32_t* dst = out.Pixels();
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = &rgba[i * 4];
    // From RGBA bytes to an ARGB word: 10 20 30 80 (hex) becomes 0x80102030.
    dst[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
  }
  return out;
}

namespace {

// Writes rows of the colour type (RGBA or RGB) to an open file; false on any libpng error. Kept
// free of objects with destructors between setjmp and the end, since libpng reports errors by
// longjmp.
bool WritePNGRows(std::FILE* file, png_bytepp rows, png_uint_32 width, png_uint_32 height, int level,
                  int colorType) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Covers every write below, including a failure of the file itself, which libpng reports through
  // SilentError.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, level);
  // The header must be set before png_write_info. The depth is 8 bits, and colorType has to match
  // the channel count the rows were built with.
  png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SavePixmapPNG(const Pixmap& pixmap, const std::string& path, int compression, PngFormat format) {
  if (pixmap.Empty()) return false;
  // Clamped to zlib's range of 0 (stored) to 9 (smallest): -1 becomes 0 and 12 becomes 9.
  const int level = compression < 0 ? 0 : (compression > 9 ? 9 : compression);
  const auto width = static_cast<size_t>(pixmap.Width());
  const auto height = static_cast<size_t>(pixmap.Height());
  // Sets the pixel stride in bytes and must agree with colorType below, or libpng would read the
  // rows with the wrong length.
  const size_t channels = format == PngFormat::Rgb ? 3 : 4;
  std::vector<uint8_t> bytes(width * height * channels);
  const uint32_t* src = pixmap.Pixels();
  for (size_t i = 0; i < width * height; ++i) {
    const uint32_t argb = src[i];
    uint8_t* out = &bytes[i * channels];
    out[0] = static_cast<uint8_t>(argb >> 16);
    out[1] = static_cast<uint8_t>(argb >> 8);
    out[2] = static_cast<uint8_t>(argb);
    // In the Rgb format alpha is dropped and the colour values stay as they are.
    if (channels == 4) out[3] = static_cast<uint8_t>(argb >> 24);
  }
  std::vector<png_bytep> rows(height);
  // With a width of 10 and 3 channels, row 2 starts at byte 2 * 10 * 3 = 60.
  for (size_t y = 0; y < height; ++y) rows[y] = &bytes[y * width * channels];
  ReplacingFile out(path);
  if (out.File() == nullptr) return false;
  const int colorType = format == PngFormat::Rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
  if (!WritePNGRows(out.File(), rows.data(), static_cast<png_uint_32>(width),
                    static_cast<png_uint_32>(height), level, colorType)) {
    // No Commit on this path, so the temporary file is removed and the target stays as it was.
    return false;
  }
  return out.Commit();
}

}  // namespace rt
