// Fuzz target: greyscale raw images of any bytes must load or be refused, never read out of
// bounds. The reader takes a stream, so each input goes through a scratch file.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/toolbox/pixels.h"
#include "runtime/core/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/vr-fuzz-rawimage-" + std::to_string(getpid()) + ".raw";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) {
      std::fwrite(data, 1, size, f);
    }
    std::fclose(f);
  }
  auto stream = rt::Stream::OpenRead(path);
  (void)game::ReadRawImage(stream.get());
  return 0;
}
