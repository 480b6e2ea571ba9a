// Fuzz target: any bytes as a map file, loaded on the null renderer and unloaded again; the
// engine must end with exactly the objects it had before.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "game/core/log.h"
#include "game/map/tbsp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    game::LogEcho = 0;
    game::LogToFile = 0;
    engine::StartNull(64, 64);
    std::filesystem::create_directories("fuzzdata/maps");
    return true;
  }();
  (void)ready;
  if (std::FILE* file = std::fopen("fuzzdata/maps/fuzz.bsp", "wb")) {
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  const int before = engine::LiveObjectCount();
  {
    game::TBSP map;
    map.MAPPATH = "fuzzdata/maps/";
    map.MAPNAME = "fuzz";
    map.Load();
    map.Unload();
  }
  if (engine::LiveObjectCount() != before) std::abort();
  return 0;
}
