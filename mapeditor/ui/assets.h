// The editor's files built into the program: "data/gfx/toolbar.png" (the toolbar's 312 x 24
// icon strip), "data/gfx/minimap.png" (the legend's 480 x 288 icon sheet) and the font
// "data/fonts/Fjalla/FjallaOne-Regular.otf" (size 16, smoothed). Each is taken from the
// embedded data list, else from the data tree under the working folder; the two pictures are
// otherwise drawn here (plain coloured tiles), the font taken from the system's DejaVu fonts.
#pragma once

#include <string>

#include "mapeditor/ui/editor.h"

namespace editor {

inline constexpr const char* ToolbarIconsName = "data/gfx/toolbar.png";
inline constexpr const char* LegendSheetName = "data/gfx/minimap.png";
inline constexpr const char* EditorFontName = "data/fonts/Fjalla/FjallaOne-Regular.otf";

EditorAssets LoadEditorAssets(const std::string& workFolder);
rt::Pixmap GeneratedToolbarIcons();
rt::Pixmap GeneratedLegendSheet();

}  // namespace editor
