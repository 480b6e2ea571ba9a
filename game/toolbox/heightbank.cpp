/*
 * Loads, saves, converts and resamples greyscale height fields stored as bare bytes. A bank does
 * not know its width, so callers must pass the same width that laid out the rows. Pixel access
 * goes through HeightBankPeek and HeightBankPoke, which share one offset calculation and wrap it
 * into the bank. ResampleHeightBank builds on SampleHeightBank, which blends four peeked
 * neighbours.
 */
#include "game/toolbox/heightbank.h"

#include <cmath>
#include <cstdint>

#include "game/toolbox/maths.h"
#include "runtime/core/stream.h"

namespace game {
namespace {

// Offset wrapped into 0 .. size - 1, whatever its sign; size must be positive.
int64_t WrapOffset(int64_t offset, int64_t size) {
  // The remainder takes the sign of the offset: -1 % 10 is -1, which becomes 9.
  const int64_t r = offset % size;
  return r < 0 ? r + size : r;
}

int64_t FieldOffset(int x, int y, int width, int offset) {
  // Widening before the multiplication keeps y * width from overflowing int.
  return static_cast<int64_t>(x) + static_cast<int64_t>(y) * width + offset;
}

// The neighbour (x, y) of a sample, 0 where the rule of SampleHeightBank puts it outside.
float Neighbour(const rt::Bank& bank, int width, int height, int x, int y, bool outside) {
  return outside ? 0.0f : static_cast<float>(HeightBankPeek(bank, x, y, width, 0));
}

}  // namespace

rt::Bank LoadHeightBank(const std::string& path) {
  rt::Bank bank(kLoadedHeightBankBytes);
  std::unique_ptr<rt::Stream> file = rt::Stream::OpenRead(path);
  if (!file) return bank;
  if (!file->Seek(12)) return bank;
  const int64_t width = file->ReadShort();
  const int64_t height = file->ReadShort();
  // If the file ends with the two sizes there are no pixels to read, and the bank is returned as
  // it was made.
  if (file->Eof() || !file->Seek(18)) return bank;
  // Bank::Read clips the count to the bank and stops at the end of the file.
  bank.Read(*file, 0, width * height);
  return bank;  // the stream closes here
}

std::optional<rt::Bank> PixmapToHeightBank(const std::string& path) {
  std::optional<rt::Pixmap> pixmap = rt::LoadPixmap(path);
  if (!pixmap) return std::nullopt;
  const int width = pixmap->Width();
  const int height = pixmap->Height();
  rt::Bank bank(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The bank holds exactly width * height bytes, so no offset wraps here.
      HeightBankPoke(bank, ARGBRed(pixmap->ReadPixel(x, y)), x, y, width);
    }
  }
  return bank;
}

bool SaveHeightBank(const rt::Bank& bank, const std::string& path) {
  std::unique_ptr<rt::Stream> file = rt::Stream::OpenWrite(path);
  if (!file) return false;
  const int64_t size = static_cast<int64_t>(bank.Size());
  // An empty bank counts as written without a call to Write; otherwise a short count is a failure.
  const bool written = size == 0 || bank.Write(*file, 0, size) == bank.Size();
  // Close comes first in the expression so that it runs even after a failed write, and its own
  // failure is reported too.
  return file->Close() && written;
}

int HeightBankPeek(const rt::Bank& bank, int x, int y, int width, int offset) {
  const int64_t size = static_cast<int64_t>(bank.Size());
  if (size == 0) return 0;
  return bank.PeekByte(WrapOffset(FieldOffset(x, y, width, offset), size));
}

void HeightBankPoke(rt::Bank& bank, int value, int x, int y, int width) {
  const int64_t size = static_cast<int64_t>(bank.Size());
  if (size == 0) return;
  // Only the low byte is kept: 256 stores 0 and -1 stores 255.
  bank.PokeByte(WrapOffset(FieldOffset(x, y, width, 0), size), value & 255);
}

rt::Pixmap HeightBankToPixmap(const rt::Bank& bank, int width, int height, int alphaFlag) {
  if (width <= 0 || height <= 0) return {};
  rt::Pixmap pixmap(width, height);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      // A bank smaller than width * height repeats from its start, because the peek wraps.
      const int h = HeightBankPeek(bank, x, y, width, 0);
      pixmap.WritePixel(x, y, alphaFlag == 1 ? PackARGB(255, 255, 255, h) : PackARGB(h, h, h, 255));
    }
  }
  return pixmap;
}

int SampleHeightBank(const rt::Bank& bank, int width, int height, float x, float y) {
  // Floor, not truncation, keeps the fraction in range left of zero: x = -0.5 gives x0 = -1 and tx
  // = 0.5.
  const int x0 = SaturatingTrunc(std::floor(x));
  const int y0 = SaturatingTrunc(std::floor(y));
  const int x1 = SaturatingTrunc(std::floor(x + 1.0f));
  const int y1 = SaturatingTrunc(std::floor(y + 1.0f));
  const float tx = x - static_cast<float>(x0);
  const float ty = y - static_cast<float>(y0);
  // The low neighbours are tested against the low edges and the high ones against the high edges.
  // In a field 4 wide, x = 3.25 blends 0.75 of column 3 with 0.25 of zero.
  const bool outX0 = x0<0, outX1 = x1> width - 1, outY0 = y0<0, outY1 = y1> height - 1;
  const float h00 = Neighbour(bank, width, height, x0, y0, outX0 || outY0);
  const float h10 = Neighbour(bank, width, height, x1, y0, outX1 || outY0);
  const float h01 = Neighbour(bank, width, height, x0, y1, outX0 || outY1);
  const float h11 = Neighbour(bank, width, height, x1, y1, outX1 || outY1);
  const float top = Lerp(h00, h10, tx);
  const float bottom = Lerp(h01, h11, tx);
  return SaturatingTrunc(Lerp(top, bottom, ty));
}

rt::Bank ResampleHeightBank(const rt::Bank& bank, int width, int height, float factor) {
  const float newWidth = static_cast<float>(width) * factor;
  const float newHeight = static_cast<float>(height) * factor;
  const double bytes = static_cast<double>(newWidth) * static_cast<double>(newHeight);
  // The negated comparisons also reject NaN, and the size limit is checked in double before the
  // conversion to size_t.
  if (!(newWidth > 0.0f) || !(newHeight > 0.0f) || bytes > static_cast<double>(kMaxResampledHeightBytes))
    return rt::Bank();
  rt::Bank resampled(static_cast<size_t>(bytes));
  // A source of one column (or row) has no spacing to stretch: every new column samples it.
  const bool stretchX = width > 1 && newWidth > 1.0f;
  // A new size of 1 or less would make the spacing zero or negative, and fy is divided by it.
  const bool stretchY = height > 1 && newHeight > 1.0f;
  // New samples per old step: 4 columns at factor 2 give 7 / 3, so new column 7 falls on old
  // column 3.
  const float sx = stretchX ? (newWidth - 1.0f) / static_cast<float>(width - 1) : 1.0f;
  const float sy = stretchY ? (newHeight - 1.0f) / static_cast<float>(height - 1) : 1.0f;
  const int rowWidth = SaturatingTrunc(newWidth);
  // The last index is inclusive, hence the <= in the loops.
  const int lastX = SaturatingTrunc(newWidth - 1.0f);
  const int lastY = SaturatingTrunc(newHeight - 1.0f);
  for (int y = 0; y <= lastY; ++y) {
    const float fy = stretchY ? static_cast<float>(y) / sy : 0.0f;
    for (int x = 0; x <= lastX; ++x) {
      const float fx = stretchX ? static_cast<float>(x) / sx : 0.0f;
      HeightBankPoke(resampled, SampleHeightBank(bank, width, height, fx, fy), x, y, rowWidth);
    }
  }
  return resampled;
}

}  // namespace game
