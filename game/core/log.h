// The game log and the screenshot file names.
//
// WriteLog prints a line to the console and appends it to "Vorundale.log" in the working folder.
// The file is opened, appended to and closed for every line, so it is complete after a crash;
// lines end with CR LF, and a "\n" inside a text stays a bare line feed. A log file that cannot
// be written costs only the file copy: the console still gets the line.
// Screenshots are "Screenshot NNNN.jpg" in ScreenshotFolder, numbered from ScreenshotCounter on.
#pragma once

#include <string>
#include <string_view>

namespace game {

inline constexpr const char* LogFileName = "Vorundale.log";
inline constexpr const char* LogTitle = "Vorundale 1.000 (26.02.2018)";

// Starts a new log: deletes the old file, creates it empty and writes the title line.
void OpenLogFile();
// Writes one line to the console (LogEcho = 1) and to the log file (LogToFile = 1).
void WriteLog(std::string_view text);

// "Screenshot " + number padded with "0" to 4 digits + ".jpg" (more digits are kept).
std::string ScreenshotFileName(int number);
// The name of the first number from ScreenshotCounter upward whose file or folder does not exist
// in ScreenshotFolder; leaves ScreenshotCounter at that number.
std::string NextScreenshotName();
// Saves the back buffer as the next screenshot (JPEG, quality 100) and logs it. Defined with the
// game window, which owns the back buffer.
void TakeScreenshot();

}  // namespace game
