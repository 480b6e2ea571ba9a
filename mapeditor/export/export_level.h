// One whole export of a level: from the grids and the settings record (the side panels' texts
// or a level's database row) to the written map file and the summary text. No window: the
// editor's seam shows the bar and the message; a headless build exports a level by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "mapeditor/core/level_db.h"
#include "mapeditor/core/records.h"
#include "mapeditor/export/mapexport.h"

namespace editor {

struct ExportInput {
  std::string name;  // the level name; the file is mapFolder + name + ".map"
  const Grid* matrix = nullptr;
  const Grid* height = nullptr;
  TMapSettings settings;           // textures, start x / y, facing index
  std::string mapFolder;           // ends in "/"
  std::string prefabFolder;        // ends in "/"
  std::string prefabSettingsPath;  // "": no prefabs; else a settings file, which must be read
  uint32_t seed = 1;
  ConsoleFn console;  // null: stdout
  ExportProgress* progress = nullptr;
  std::function<void(bool)> showProgressBar;  // null: no bar
  std::function<int64_t()> clock;             // null: the runtime's millisecond clock
  uint32_t matchLimit = kDefaultMatchLimit;   // of every prefab pattern search
};

struct ExportOutcome {
  bool ok = false;
  std::string message;                   // the summary, or the error text ("Error : ...")
  std::string path;                      // the map file
  std::unique_ptr<TMapexport> exporter;  // the exporter of the run (counters, stage times)
};

// Sets up an exporter from input (textures, start values, prefab settings) and runs it. A
// settings file that is named but cannot be found or read stops it before anything is written.
ExportOutcome RunExport(const ExportInput& input);

// Exports the level of that name from the database, its grids and settings read as the
// editor reads them, with the prefab settings file named in its row.
ExportOutcome ExportLevelByName(LevelDatabase& db, const std::string& name, const std::string& mapFolder,
                                const std::string& prefabFolder, uint32_t seed, ConsoleFn console = nullptr);

}  // namespace editor
