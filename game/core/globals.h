// Game-wide globals shared by the game's parts. The start-up sets them; the parts that need one
// read it from here.
#pragma once

#include <string>

namespace game {

// Folder of the numbered screenshot files.
inline const std::string ScreenshotFolder = "screenshots/";

// Number of the next screenshot; NextScreenshotName moves it to the first free number.
extern int ScreenshotCounter;
// 1: every log line is also printed to the console.
extern int LogEcho;
// 1: every log line is appended to the log file.
extern int LogToFile;

}  // namespace game
