// Height banks: greyscale height fields held in runtime byte banks, one unsigned byte per sample,
// row after row (sample (x, y) of a field of width w is the byte at x + y * w), with no header.
// Loading from an 8-bit height image or any picture, writing the raw bytes back, converting to a
// pixmap, resampling to another size and bilinear sampling.
//
// Peeks and pokes wrap their offset into the bank (a negative offset wraps to a non-negative
// position); on an empty bank a peek gives 0 and a poke does nothing.
#pragma once

#include <optional>
#include <string>

#include "runtime/core/bank.h"
#include "runtime/core/pixmap.h"

namespace game {

// Side length that sizes the banks LoadHeightBank makes: HeightBankSize^2 / 2 bytes.
inline constexpr int HeightBankSize = 1024;
inline constexpr int kLoadedHeightBankBytes = HeightBankSize * HeightBankSize / 2;  // 524288

// Reads an uncompressed 8-bit height image (width and height as 16-bit little-endian values at
// bytes 12 and 14, width * height pixel bytes from byte 18, in file order) into a new bank of
// 524288 bytes. Pixels beyond the bank and beyond the end of the file are not read; a file that
// cannot be opened gives the bank with nothing read. The file is closed before returning.
rt::Bank LoadHeightBank(const std::string& path);
// The red channel of every pixel of a picture (any format the pixmap loaders read), in a bank of
// width * height bytes; nothing when the picture cannot be loaded.
std::optional<rt::Bank> PixmapToHeightBank(const std::string& path);
// Writes all bytes of the bank to a new file, raw; false when the file cannot be written.
bool SaveHeightBank(const rt::Bank& bank, const std::string& path);

// The byte at (x + y * width + offset) modulo the bank size.
int HeightBankPeek(const rt::Bank& bank, int x, int y, int width, int offset);
// Writes the low byte of value at (x + y * width) modulo the bank size.
void HeightBankPoke(rt::Bank& bank, int value, int x, int y, int width);

// A width x height pixmap of the field: with alphaFlag 1 the heights are the alpha of white
// pixels, otherwise opaque grey pixels (h, h, h).
rt::Pixmap HeightBankToPixmap(const rt::Bank& bank, int width, int height, int alphaFlag);

// Bilinear sample at (x, y) of a width x height field, truncated. Neighbours just outside the
// field count as 0 (the surface falls toward 0 there); farther out they are read through the
// wrapping of HeightBankPeek.
int SampleHeightBank(const rt::Bank& bank, int width, int height, float x, float y);
// The field resampled to int(width * factor) x int(height * factor) samples; the corners of the
// new field sample the corners of the old one. A source width or height of 1 samples its one
// column or row. A factor that is not positive gives an empty bank, and so does a result of
// more than kMaxResampledHeightBytes bytes.
inline constexpr long long kMaxResampledHeightBytes = 1LL << 28;
rt::Bank ResampleHeightBank(const rt::Bank& bank, int width, int height, float factor);

}  // namespace game
