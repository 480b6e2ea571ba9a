// The program's end and the runtime's own diagnostics.
//
// End(code) ends the program through a replaceable exit handler (std::exit by default), so tests
// can intercept it. Messages of the runtime itself (refused paths, unreadable files) go to one
// replaceable log handler; by default they are written to standard error, and a program points
// the handler at its own log.
#pragma once

#include <functional>
#include <string>

namespace rt {

using ExitHandler = std::function<void(int code)>;
// Replaces the exit handler (nullptr restores std::exit).
void SetExitHandler(ExitHandler handler);
// Ends the program with code. If the handler returns (which std::exit never does), End calls
// std::exit itself, so End never returns normally.
[[noreturn]] void End(int code);

using LogHandler = std::function<void(const std::string& line)>;
// Replaces the log handler (nullptr restores standard error).
void SetLogHandler(LogHandler handler);
void LogRuntime(const std::string& line);

}  // namespace rt
