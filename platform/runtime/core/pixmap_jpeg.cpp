// JPEG through libjpeg: the third loader, and the JPEG writer.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "runtime/core/pixmap_codecs.h"
#include "runtime/core/replace_file.h"

namespace rt {
namespace {

// libjpeg reports errors through error_exit, which must not return: jump back to the caller.
struct ErrorManager {
  // Must stay the first member: libjpeg only knows the address of base, and the callbacks cast
  // that pointer back to ErrorManager.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool truncated;
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  // Lands in the setjmp branch of DecodeRows or EncodeRows, which destroys the codec state and
  // returns false.
  std::longjmp(err->jump, 1);
}

void SilentMessage(j_common_ptr) {}

// Warnings are not printed; a file that ends before its image does is noted, since libjpeg would
// otherwise hand back a picture padded with grey.
void NoteWarning(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  // libjpeg passes level -1 for warnings and 0 or more for trace messages, so only a warning can
  // set the flag.
  if (level < 0 && err->base.msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

// Decodes into rgb (3 bytes a pixel); the caller owns rgb so that nothing with a destructor lives
// in this frame across setjmp.
bool DecodeRows(const uint8_t* data, size_t size, std::vector<uint8_t>& rgb, int& width, int& height) {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = ErrorExit;
  err.base.output_message = SilentMessage;
  err.base.emit_message = NoteWarning;
  // Set before jpeg_create_decompress, since that call can already fail. cinfo starts zeroed, so
  // destroying it is harmless even if creation did not finish.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Has to come after jpeg_read_header, which fills in the defaults, and before
  // jpeg_start_decompress, which fixes the conversion. Grey images are expanded to three channels;
  // a colour space libjpeg cannot turn into RGB ends in ErrorExit.
  cinfo.out_color_space = JCS_RGB;
  if (!PixmapSizeAllowed(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  // The buffer and the row offsets below assume three bytes a pixel, and the output size is what
  // libjpeg will really write, so both are checked before allocating.
  if (cinfo.output_components != 3 || !PixmapSizeAllowed(width, height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // libjpeg writes straight into rgb. With a width of 4, scanline 2 starts at byte 2 * 4 * 3 =
    // 24.
    JSAMPROW row = &rgb[static_cast<size_t>(cinfo.output_scanline) * static_cast<size_t>(width) * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  // A cut-off file reaches this point without an error, so the flag set by NoteWarning is what
  // refuses it.
  return !err.truncated;
}

bool EncodeRows(std::FILE* file, const std::vector<uint8_t>& rgb, int width, int height, int quality) {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = ErrorExit;
  err.base.output_message = SilentMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  // Size, component count and colour space must be set before jpeg_set_defaults, which picks the
  // file's colour space from in_color_space.
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg's row type is not const, though the compressor only reads the samples.
    auto row =
        const_cast<JSAMPROW>(&rgb[static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(width) * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Writes out what is still buffered, so a write error can still jump to the setjmp branch here.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

std::optional<Pixmap> DecodeJPEG(const uint8_t* data, size_t size) {
  // A JPEG starts with the bytes FF D8; anything else is turned away before libjpeg is set up.
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
  std::vector<uint8_t> rgb;
  int width = 0;
  int height = 0;
  if (!DecodeRows(data, size, rgb, width, height)) return std::nullopt;
  Pixmap out(width, height);
  uint32_t* dst = out.Pixels();
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = &rgb[i * 3];
    // JPEG has no alpha, so each pixel is made opaque: the bytes 12 34 56 (hex) become 0xFF123456.
    dst[i] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[2]};
  }
  return out;
}

bool SavePixmapJPEG(const Pixmap& pixmap, const std::string& path, int quality) {
  if (pixmap.Empty()) return false;
  // Clamped to 1 .. 100: 0 becomes 1 and 150 becomes 100.
  const int q = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
  const size_t count = static_cast<size_t>(pixmap.Width()) * static_cast<size_t>(pixmap.Height());
  std::vector<uint8_t> rgb(count * 3);
  const uint32_t* src = pixmap.Pixels();
  for (size_t i = 0; i < count; ++i) {
    // The casts keep the low 8 bits of each shifted word; alpha is dropped, not blended.
    rgb[i * 3 + 0] = static_cast<uint8_t>(src[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(src[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(src[i]);
  }
  ReplacingFile out(path);
  if (out.File() == nullptr) return false;
  // Returning without Commit leaves the temporary file to the destructor of out, so an existing
  // target keeps its content.
  if (!EncodeRows(out.File(), rgb, pixmap.Width(), pixmap.Height(), q)) return false;
  return out.Commit();
}

}  // namespace rt
