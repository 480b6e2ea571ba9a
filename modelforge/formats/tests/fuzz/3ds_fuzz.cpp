// Fuzz target: any bytes read as a 3D Studio file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "modelforge/formats/3ds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace modelforge;
  ModelStore store;
  // Error lines go to the standard error stream; keep the fuzzer's output readable.
  static const bool quiet = std::freopen("/dev/null", "w", stderr) != nullptr;
  (void)quiet;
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
