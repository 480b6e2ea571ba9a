// Feeds any bytes to the map source reader and compiles what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/mapcompiler/compiler.h"
#include "tools/mapcompiler/map_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  mapc::MapError error;
  const auto map = mapc::ReadMapSource(std::string(reinterpret_cast<const char*>(data), size), error);
  if (map) {
    mapc::CompileOptions options;
    options.textureFolder = "/nonexistent/";
    mapc::CompileMap(*map, options);
  }
  return 0;
}
