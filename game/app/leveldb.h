// The level database as the game reads it: opened read-only once at start-up (a missing file is
// logged and leaves the game without level rows; no file is ever created), and the one query of
// a level's row in table `maps`, with the level name as a bound parameter.
#pragma once

#include <string>

#include "game/core/globals.h"

namespace game {

inline const std::string DatabasePath = MapFolder + "zkr.db";

struct LevelRow {
  bool found = false;
  std::string name;
  int type = 0;
  int ambient = 0;
  int startx = 0;    // 0..35
  int starty = 0;    // 0..35
  int startang = 0;  // 0..3
};

// Opens the database at path read-only (DatabasePath at start-up); false, with a log line, when
// it cannot be opened.
bool OpenDatabase(const std::string& path);
void CloseDatabase();
// The first row of `maps` whose name equals name; found = false without a database, without the
// table or without such a row. NULL columns read 0 (or ""); the start cell is clamped to 0..35
// and the facing to 0..3.
LevelRow ReadLevelRow(const std::string& name);

}  // namespace game
