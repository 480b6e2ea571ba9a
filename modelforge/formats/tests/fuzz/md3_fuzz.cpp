// Fuzz target: any bytes read as MD3; what is read is written back and must read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "modelforge/formats/md3.h"
#include "modelforge/formats/tests/test_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace modelforge;
  ModelStore store;
  if (!ReadMd3({data, size}, store).ok()) {
    if (!store.m_transferObjects.empty()) {
      std::abort();  // a refused file must add nothing
    }
    return 0;
  }
  // Write what has the frame count of the first object, as the export command would.
  const ExportSet set = test::ExportTransfer(store);
  std::vector<std::uint8_t> bytes;
  if (!set.objects.empty() && EncodeMd3(set, bytes).ok()) {
    ModelStore again;
    if (!ReadMd3(bytes, again).ok()) {
      std::abort();
    }
  }
  return 0;
}
