// Game-wide globals shared by the game's parts: the folders of the data tree and the screenshots,
// the screenshot counter and the log switches. The start-up sets them; the parts that need one
// read it from here.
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

// Folder of the numbered screenshot files.
inline const std::string ScreenshotFolder = "screenshots/";

// Number of the next screenshot; NextScreenshotName moves it to the first free number.
extern int ScreenshotCounter;
// 1: every log line is also printed to the console.
extern int LogEcho;
// 1: every log line is appended to the log file.
extern int LogToFile;

}  // namespace game
