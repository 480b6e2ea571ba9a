/*
 * Runs a level export end to end: it copies the input into a fresh TMapexport, loads the prefab
 * texts if a settings file is named, has the map built and written, and wraps the result as an
 * outcome. Export by name first fetches the level's row, settings and grids, then goes through the
 * same run. Failures come back as message text with ok left false. Prefabs must be loaded before
 * the export starts, since the exporter reads them from its own table while building.
 */
#include "mapeditor/export/export_level.h"

#include <algorithm>

#include "mapeditor/core/grid.h"
#include "runtime/core/clock.h"
#include "runtime/core/text.h"

namespace editor {

ExportOutcome RunExport(const ExportInput& input) {
  ExportOutcome outcome;
  // The same clock goes to the exporter, so its stage stamps and the elapsed time in the summary
  // can be compared.
  const std::function<int64_t()> clock = input.clock ? input.clock : [] { return rt::Millisecs(); };
  const int64_t started = clock();
  auto ex = std::make_unique<TMapexport>();
  if (input.console) ex->console = input.console;
  ex->MAP_PATH = input.mapFolder;
  ex->MAP_NAME = input.name;
  ex->MAP_SIZE = GridSize;
  ex->MAP_MATRIX = input.matrix;
  ex->MAP_HEIGHT = input.height;
  ex->seed = input.seed;
  ex->matchLimit = input.matchLimit;
  ex->clock = clock;
  const auto& tx = input.settings.textures;
  ex->TEXTURE_WALL = FaceTexture(tx[0].path, tx[0].ang, tx[0].xs, tx[0].ys);
  ex->TEXTURE_FLOOR = FaceTexture(tx[1].path, tx[1].ang, tx[1].xs, tx[1].ys);
  ex->TEXTURE_CEILING = FaceTexture(tx[2].path, tx[2].ang, tx[2].xs, tx[2].ys);
  ex->TEXTURE_TOP = FaceTexture(tx[3].path, tx[3].ang, tx[3].xs, tx[3].ys);
  ex->TEXTURE_CAULK = "common/caulk 0 0 0 0.5 0.5 0 0 0";
  ex->STARTX = rt::ToInt(input.settings.startx);
  ex->STARTZ = rt::ToInt(input.settings.starty);
  const std::string facing = input.settings.startang;
  // An empty facing becomes -1, which gives (5 + 1) % 4 * 90 = 180 degrees; a typed 0 gives 90.
  ex->STARTANGLE = StartAngleFromFacing(facing.empty() ? -1 : rt::ToInt(facing));

  outcome.path = input.mapFolder + input.name + ".map";
  if (!input.prefabSettingsPath.empty()) {
    // A level that names a settings file is never exported without its prefabs.
    if (!LoadPrefabSettings(input.prefabSettingsPath, input.prefabFolder, ex->prefab, ex->console)) {
      outcome.message = "Error : the prefab settings file " + input.prefabSettingsPath +
                        " cannot be read; the map was not exported";
      if (ex->console) ex->console(outcome.message);
      outcome.exporter = std::move(ex);
      return outcome;
    }
    if (input.showProgressBar) input.showProgressBar(true);
    if (input.progress != nullptr) {
      input.progress->ExportProgressTotal = 0;
      // Three custom prefabs give 3 * 250 + 10000 = 10750; the floor of 1 matters only for a
      // negative count.
      input.progress->ExportProgressMax =
          static_cast<float>(std::max(1, ex->prefab.PREFAB_CUSTOMS * 250 + 10000));
    }
    // Set only when prefabs are in use; otherwise the exporter's progress stays null and its steps
    // do nothing.
    ex->progress = input.progress;
  }
  // A missing grid takes the shared ending below instead of returning here, so a bar already shown
  // is still filled and hidden.
  if (input.matrix == nullptr || input.height == nullptr) {
    outcome.message = "Error : no level grids to export";
  } else {
    const std::string error = ex->ExportMap();
    outcome.ok = error.empty();
    outcome.message = outcome.ok ? ex->Summary(clock() - started) : error;
  }
  if (input.progress != nullptr && input.progress->SetBar) input.progress->SetBar(1.0f);
  if (input.showProgressBar) input.showProgressBar(false);
  outcome.exporter = std::move(ex);
  return outcome;
}

ExportOutcome ExportLevelByName(LevelDatabase& db, const std::string& name, const std::string& mapFolder,
                                const std::string& prefabFolder, uint32_t seed, ConsoleFn console) {
  ExportOutcome outcome;
  const std::vector<TMaps> levels = db.LoadLevelList();
  // The name must match exactly, case included; with duplicates the first row in the list wins.
  const auto level =
      std::find_if(levels.begin(), levels.end(), [&](const TMaps& m) { return m.map == name; });
  if (level == levels.end()) {
    outcome.message = "Error : no level named \"" + name + "\"";
    return outcome;
  }
  const std::optional<TMapSettings> settings = db.LoadMapSettings(*level);
  if (!settings) {
    outcome.message = "Error : the settings of level \"" + name + "\" cannot be read";
    return outcome;
  }
  Grid matrix, height;
  LoadMatrixFromMap(*level, matrix, height);
  ExportInput input;
  input.name = name;
  input.matrix = &matrix;
  input.height = &height;
  input.settings = *settings;
  input.mapFolder = mapFolder;
  input.prefabFolder = prefabFolder;
  input.prefabSettingsPath = PrefabsPathFromValue(settings->prefabs, prefabFolder);
  input.seed = seed;
  input.console = std::move(console);
  return RunExport(input);
}

}  // namespace editor
