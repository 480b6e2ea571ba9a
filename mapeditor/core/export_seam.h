// The seam to the map export: what the editor hands over when the toolbar's export item or the
// File menu's "Export Editor Map" is chosen. ExportCurrentMap is defined by the export module;
// until that lands, export_seam.cpp holds a definition that does nothing.
#pragma once

#include <string>

#include "mapeditor/core/level_db.h"
#include "mapeditor/core/records.h"
#include "mapeditor/core/utils.h"

namespace editor {

struct TExportRequest {
  const TMaps* CurrentMap = nullptr;
  const Grid* MapMatrix = nullptr;
  const Grid* MapHeight = nullptr;
  TMapSettings settings;           // the side panels' texts as the save would write them
  std::string PrefabSettingsPath;  // the chosen prefab settings file ("" when none)
  std::string MapFolder, PrefabFolder, TextureFolder, ModelFolder;
  const TLegend* legend = nullptr;
  LevelDatabase* database = nullptr;
  ExportProgress* progress = nullptr;  // its SetBar fills ExportProgressBar
  std::function<void(bool)> ShowProgressBar;
};

void ExportCurrentMap(const TExportRequest& request);

}  // namespace editor
