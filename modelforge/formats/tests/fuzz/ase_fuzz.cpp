// Fuzz target: any bytes read as ASE text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "modelforge/formats/ase.h"

// Parses the bytes as ASE and aborts if an object in the store has no frames or fails CheckObject.
// The result of ReadAse is not consulted, so this holds for refused input too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace modelforge;
  ModelStore store;
  ReadAse(std::string_view(reinterpret_cast<const char*>(data), size), store);
  for (const auto& object : store.m_transferObjects) {
    if (object->m_frames.empty() || !CheckObject(*object).empty()) {
      std::abort();
    }
  }
  return 0;
}
