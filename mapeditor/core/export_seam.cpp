// The definition used while the build has no export module (target vr_editor_export_seam).
#include "mapeditor/core/export_seam.h"

namespace editor {

void ExportCurrentMap(const TExportRequest&) {}

}  // namespace editor
