// Game-wide names shared by the game's parts: the folders of the data tree and the size of the
// level grid.
#pragma once

#include <string>

namespace game {

// Folders of the data tree, below the program's folder.
inline const std::string DataFolder = "data/";
inline const std::string MapFolder = "data/maps/";
inline const std::string TextureFolder = "data/textures/";
inline const std::string ModelFolder = "data/models/";
inline const std::string ShaderFolder = "data/shader/";
inline const std::string FontFolder = "data/fonts/";
inline const std::string GfxFolder = "data/gfx/";
inline const std::string LoaderFolder = "data/textures/loader/";
inline const std::string SoundFolder = "data/sounds/";
inline const std::string LocaleFolder = "data/locale/";

// The level grid: GridSize x GridSize cells of GridCellSize units.
inline constexpr int GridSize = 36;
inline constexpr int GridCellSize = 128;

}  // namespace game
