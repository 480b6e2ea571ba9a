// Test helper: the game log file read back as its entries, the title line first, each without
// its CR LF (a line feed inside an entry stays in it).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/log.h"

namespace game::testing {

inline std::vector<std::string> ReadLogLines() {
  std::ifstream in(LogFileName, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  std::vector<std::string> lines;
  for (size_t pos = 0, end; (end = all.find("\r\n", pos)) != std::string::npos; pos = end + 2) {
    lines.push_back(all.substr(pos, end - pos));
  }
  return lines;
}

}  // namespace game::testing
