// Fuzz target: any bytes as an entities lump, cut into blocks and read into records.
#include <cstdint>
#include <span>

#include "game/map/entities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const std::string& block : game::ParseEntityBlocks(std::span(data, size))) {
    const game::TBSPentities e = game::GetEntityValues(block);
    (void)e;
  }
  return 0;
}
