// Fuzz target: any bytes read as a 3D Studio file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "modelforge/formats/3ds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace modelforge;
  ModelStore store;
  if (!Read3ds({data, size}, store).ok() && !store.m_transferObjects.empty()) {
    std::abort();
  }
  for (const auto& object : store.m_transferObjects) {
    if (!CheckObject(*object, 1).empty()) {
      std::abort();
    }
  }
  return 0;
}
