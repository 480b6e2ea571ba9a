// Fixtures of the export tests: grids built cell by cell, base texture settings, a small
// prefab set written into a temporary prefab folder, and the map check of every export test.
#pragma once

#include <string>
#include <vector>

#include "mapeditor/core/level_db.h"
#include "mapeditor/core/records.h"
#include "mapeditor/export/export_level.h"
#include "mapeditor/export/tests/map_reader.h"

namespace editor::test {

struct Grids {
  Grid matrix, height;
  explicit Grids(const std::string& code = "W", const std::string& h = "1");
  Grids& Set(int x, int y, const std::string& code, const std::string& h = "1");
  // Codes "" over the box x0..x1, y0..y1 (inclusive) with height h.
  Grids& Room(int x0, int y0, int x1, int y1, const std::string& h = "1");
};

TMapSettings TestSettings(const std::string& startx = "2", const std::string& starty = "2",
                          const std::string& facing = "2");

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// A box brush in the form a level editor saves ("// brush N" comment, six planes).
std::string PrefabBrush(int number, int x0, int x1, int y0, int y1, int z0, int z1, const std::string& tex);

// The test prefab set in folder (created): t_door_X/_Y, t_stair_N/E/S/W (up and down),
// t_ceiling, t_shelf, t_block, t_column and the CR LF custom t_arch, plus settings files
// "all.ini" (every kind) and "doors.ini" (doors only).
void WriteTestPrefabs(const std::string& folder);
// The door prefab: worldspawn, a func_group of two brushes, a light at -64 64 96 and a
// func_door of two brushes.
std::string DoorPrefab();

// Parses text with the test reader; every fault is reported as a test failure.
MapFile CheckedMap(const std::string& text);

// A folder "maps/" with "maps/prefab/" below the test's working folder (absolute, with "/").
struct Folders {
  std::string maps, prefab;
  Folders();
};

// The input of an export of grids into folders with the test settings and a silent console.
ExportInput TestInput(const Grids& g, const Folders& f, const std::string& name);

}  // namespace editor::test
