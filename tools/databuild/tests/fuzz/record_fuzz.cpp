// Fuzz target: the written-file record on arbitrary text; what it reads must write back to a
// text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/databuild/record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const databuild::WrittenRecord record =
      databuild::ParseRecord(std::string_view(reinterpret_cast<const char*>(data), size));
  if (databuild::ParseRecord(databuild::FormatRecord(record)) != record) __builtin_trap();
  return 0;
}
