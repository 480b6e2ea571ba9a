// The image codecs behind LoadPixmapFromMemory, one per library, and the size limit they share.
// Each decoder yields nothing when the bytes are not an image it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/core/pixmap.h"

namespace rt {

// Larger images are refused before anything is allocated (a broken header cannot ask for
// gigabytes).
inline constexpr int64_t kMaxPixmapSide = 32768;
inline constexpr int64_t kMaxPixmapPixels = int64_t{1} << 26;
bool PixmapSizeAllowed(int64_t width, int64_t height);

std::optional<Pixmap> DecodePNG(const uint8_t* data, size_t size);
std::optional<Pixmap> DecodeWithStb(const uint8_t* data, size_t size);
std::optional<Pixmap> DecodeJPEG(const uint8_t* data, size_t size);

}  // namespace rt
