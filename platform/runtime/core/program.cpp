/*
 * Holds the exit and log handlers in function-local statics, built on first use, and falls back to
 * std::exit or standard error.
 */
#include "runtime/core/program.h"

#include <cstdio>
#include <cstdlib>

namespace rt {
namespace {

ExitHandler& Exit() {
  static ExitHandler handler;
  return handler;
}

LogHandler& Log() {
  static LogHandler handler;
  return handler;
}

}  // namespace

void SetExitHandler(ExitHandler handler) { Exit() = std::move(handler); }

void End(int code) {
  // Calling an empty std::function would throw, hence the test.
  if (Exit()) Exit()(code);
  std::exit(code);
}

void SetLogHandler(LogHandler handler) { Log() = std::move(handler); }

void LogRuntime(const std::string& line) {
  if (Log()) {
    Log()(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace rt
