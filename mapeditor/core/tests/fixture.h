// Test fixtures of the editor: a level database built through the SQLite API (52 legend rows,
// display texts, types, ambiences and three levels) and a generated icon sheet in which every
// 32 x 32 tile is one flat colour, so a pixel tells which tile was drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapeditor/core/records.h"
#include "runtime/core/pixmap.h"

namespace editor::fixture {

// The sid of legend id n (1 to 52).
std::string Sid(int id);
// Tile column and row of legend id n in the sheet (the variant is the row below).
int TileX(int id);
int TileY(int id);
// The flat colour of the sheet tile at (column, row), opaque ARGB.
uint32_t TileColor(int column, int row);
// The 480 x 288 sheet.
rt::Pixmap IconSheet();

struct Level {
  long long id;
  std::string name;
  int text;
  int level;
  int type;
  int ambient;
  std::string matrix;
  std::string height;
};

// The grid text of castle1: walls round the edge, a door with walls north and south at
// (5, 4), a door with walls east and west at (10, 10), "X3" at (2, 2), "DL2" at (3, 3), an
// empty cell at (7, 7) and an empty height at (8, 8); every other height is "2".
Grid CastleMatrix();
Grid CastleHeight();
std::vector<Level> DefaultLevels();

// Writes the database at path with the given levels (ids as given).
void WriteDatabase(const std::string& path, const std::vector<Level>& levels);
// A working folder with data/maps/zkr.db (the default levels) and data/maps/prefab/,
// data/textures/Walls/Stone.TGA; returns the folder.
std::string MakeWorkFolder(const std::string& root);

}  // namespace editor::fixture
