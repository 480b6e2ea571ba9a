#include "game/core/log.h"

#include <cstdio>

#include "runtime/core/files.h"

namespace game {

int LogEcho = 1;
int LogToFile = 1;

void OpenLogFile() {
  rt::DeleteFile(LogFileName);
  if (std::FILE* file = std::fopen(LogFileName, "wb")) {
    std::fclose(file);
  }
  WriteLog(LogTitle);
}

void WriteLog(std::string_view text) {
  if (LogEcho == 1) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (LogToFile == 1) {
    // "r+b" never creates the file: only OpenLogFile does, so a log that could not be started
    // stays absent and its lines go to the console alone.
    std::FILE* file = std::fopen(LogFileName, "r+b");
    if (file == nullptr) return;
    if (std::fseek(file, 0, SEEK_END) == 0) {
      std::fwrite(text.data(), 1, text.size(), file);
      std::fwrite("\r\n", 1, 2, file);
    }
    std::fclose(file);
  }
}

}  // namespace game
