// The game's screenshots: "Screenshot NNNN.jpg" files in ScreenshotFolder, numbered from
// ScreenshotCounter on, and the screenshot key's grab of the back buffer.
#pragma once

#include <string>

namespace game {

// Folder of the numbered screenshot files.
inline const std::string ScreenshotFolder = "screenshots/";

// Number of the next screenshot; NextScreenshotName moves it to the first free number.
extern int ScreenshotCounter;

// "Screenshot " + number padded with "0" to 4 digits + ".jpg" (more digits are kept).
std::string ScreenshotFileName(int number);
// The name of the first number from ScreenshotCounter upward whose file or folder does not exist
// in ScreenshotFolder; leaves ScreenshotCounter at that number.
std::string NextScreenshotName();
// Saves the back buffer as the next screenshot (JPEG, quality 100) and logs it.
void TakeScreenshot();

}  // namespace game
