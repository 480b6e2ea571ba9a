// Fuzz target: any settings text applied to the prefab table (with a prefab folder that holds
// no files) must neither crash nor write outside the table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mapeditor/export/prefab_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static editor::PrefabTable table;
  const std::string text(reinterpret_cast<const char*>(data), size);
  editor::ApplyPrefabSettings(text, "/nonexistent-prefab-folder/", table, [](const std::string&) {});
  if (table.PREFAB_CUSTOMS < 0 || table.PREFAB_CUSTOMS >= editor::kPrefabCustomSlots) __builtin_trap();
  return 0;
}
