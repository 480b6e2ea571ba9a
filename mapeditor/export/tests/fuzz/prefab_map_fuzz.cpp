// Fuzz target: any prefab file, as a placed prefab (joined lines, moved to a cell) and as a
// custom prefab (whole text), through every placement function.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mapeditor/export/mapexport.h"
#include "mapeditor/export/prefab_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  editor::TMapexport ex;
  ex.console = [](const std::string&) {};
  ex.matchLimit = 200000;
  try {
    const std::string placed = ex.RelocatePrefab(editor::JoinPrefabLines(bytes), 384, 256, 128, 90, 0);
    ex.FuncGroupToWorldSpawn(placed, 10, 0);
    ex.ParsePrefabEntities(placed, 3);
    ex.ParsePrefabDoors(placed, 0);
    ex.FuncBrushToWorldSpawn(placed, 0, 2, 0);
    ex.FuncGroupToWorldSpawn(bytes, 0, 1);
    ex.ParsePrefabEntities(bytes, 1);
    ex.FuncBrushToWorldSpawn(bytes, 0, 1, 1);
  } catch (const editor::ExportFailure&) {
    // A search past its limit stops the export in order.
  }
  return 0;
}
