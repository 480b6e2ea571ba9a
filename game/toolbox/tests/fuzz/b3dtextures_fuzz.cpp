// Fuzz target: the toolbox's B3D texture-name reader on arbitrary bytes (it reads from a file,
// so the bytes go through a temporary file first).
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/toolbox/modelwriters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char path[] = "/tmp/b3dfuzz-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  size_t written = 0;
  while (written < size) {
    const ssize_t n = write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  const auto names = game::ReadB3DTextures(path);
  if (names.size() != 99) __builtin_trap();
  std::remove(path);
  return 0;
}
