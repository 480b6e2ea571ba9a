// Fuzz target: any bytes read as MD2.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "modelforge/formats/md2.h"

// Aborts unless success and a non-empty transfer list go together, so a refused file must add
// nothing, and each object read must pass CheckObject.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace modelforge;
  ModelStore store;
  const bool ok = ReadMd2({data, size}, store).ok();
  if (ok != !store.m_transferObjects.empty()) {
    std::abort();
  }
  for (const auto& object : store.m_transferObjects) {
    if (!CheckObject(*object).empty()) {
      std::abort();
    }
  }
  return 0;
}
