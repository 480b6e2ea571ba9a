// The game log.
//
// WriteLog prints a line to the console and appends it to "Vorundale.log" in the working folder.
// The file is opened, appended to and closed for every line, so it is complete after a crash;
// lines end with CR LF, and a "\n" inside a text stays a bare line feed. A log file that cannot
// be written costs only the file copy: the console still gets the line.
#pragma once

#include <string>
#include <string_view>

namespace game {

inline constexpr const char* LogFileName = "Vorundale.log";
inline constexpr const char* LogTitle = "Vorundale 1.000 (26.02.2018)";

// 1: every log line is also printed to the console.
extern int LogEcho;
// 1: every log line is appended to the log file.
extern int LogToFile;

// Starts a new log: deletes the old file, creates it empty and writes the title line.
void OpenLogFile();
// Writes one line to the console (LogEcho = 1) and to the log file (LogToFile = 1).
void WriteLog(std::string_view text);

}  // namespace game
