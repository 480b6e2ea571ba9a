// The editor's export command: runs the export of the shown level with the editor's bar and
// console and shows the summary (or the error) in a message box.
#include "mapeditor/core/export_seam.h"
#include "mapeditor/export/export_level.h"
#include "runtime/core/random.h"
#include "runtime/gui/requester.h"

namespace editor {

void ExportCurrentMap(const TExportRequest& request) {
  ExportInput input;
  input.name = request.CurrentMap != nullptr ? request.CurrentMap->map : "";
  input.matrix = request.MapMatrix;
  input.height = request.MapHeight;
  input.settings = request.settings;
  input.mapFolder = request.MapFolder;
  input.prefabFolder = request.PrefabFolder;
  input.prefabSettingsPath = request.PrefabSettingsPath;
  input.seed = static_cast<uint32_t>(rt::Rand(0, 0x7fffffff));
  input.progress = request.progress;
  input.showProgressBar = request.ShowProgressBar;
  const ExportOutcome outcome = RunExport(input);
  rt::Notify(outcome.message, false);
}

}  // namespace editor
