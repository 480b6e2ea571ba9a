// Placeholder definition: the export module replaces this file with the export itself.
#include "mapeditor/core/export_seam.h"

namespace editor {

void ExportCurrentMap(const TExportRequest&) {}

}  // namespace editor
