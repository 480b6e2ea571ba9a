// Fuzz target: the TGA reader must refuse or read any input without touching memory it does not own,
// and what it reads must have the size its header gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/core/pixmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto pixmap = rt::LoadTGA(data, size);
  if (pixmap) {
    if (size < 18) std::abort();
    const int w = data[12] | (data[13] << 8);
    const int h = data[14] | (data[15] << 8);
    if (pixmap->Width() != w || pixmap->Height() != h) std::abort();
    volatile uint32_t sink = pixmap->ReadPixel(w - 1, h - 1);
    (void)sink;
  }
  return 0;
}
