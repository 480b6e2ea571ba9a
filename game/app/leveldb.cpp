/*
 * One database handle, held in GameDatabase(), is shared by the three functions: OpenDatabase
 * fills it, ReadLevelRow queries it and CloseDatabase empties it. ReadLevelRow may be called in
 * any state, as an empty handle gives a default row.
 */
#include "game/app/leveldb.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <memory>

#include "game/core/log.h"

namespace game {

namespace {
std::unique_ptr<SQLite::Database>& GameDatabase() {
  static std::unique_ptr<SQLite::Database> database;
  return database;
}
}  // namespace

bool OpenDatabase(const std::string& path) {
  GameDatabase().reset();
  try {
    // If the constructor throws, the handle stays empty from the reset above, so later reads
    // return found = false.
    GameDatabase() = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READONLY);
    return true;
  } catch (const SQLite::Exception& e) {
    WriteLog("Could not open the level database " + path + ": " + e.what());
    return false;
  }
}

void CloseDatabase() { GameDatabase().reset(); }

LevelRow ReadLevelRow(const std::string& name) {
  LevelRow row;
  if (!GameDatabase()) return row;
  try {
    SQLite::Statement query(*GameDatabase(),
                            "SELECT name, type, ambient, startx, starty, startang FROM maps WHERE name = ?");
    query.bind(1, name);
    if (query.executeStep()) {
      row.found = true;
      row.name = query.getColumn(0).getString();
      row.type = query.getColumn(1).getInt();
      row.ambient = query.getColumn(2).getInt();
      // A stored start of (99, -5) with facing 7 comes out as (35, 0) with facing 3.
      row.startx = std::clamp(query.getColumn(3).getInt(), 0, 35);
      row.starty = std::clamp(query.getColumn(4).getInt(), 0, 35);
      row.startang = std::clamp(query.getColumn(5).getInt(), 0, 3);
    }
  } catch (const SQLite::Exception&) {
    // A database without table `maps` has no level rows.
    row = LevelRow{};
  }
  return row;
}

}  // namespace game
