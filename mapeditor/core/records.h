// The editor's records: the in-memory copies of level database rows (levels, types, ambiences,
// legend entries), the undo snapshot, the two records the map export fills, and the 36 x 36
// grid of cell texts that every editor grid uses (indexed [x][y], x the column from the west,
// y the row from the north).
#pragma once

#include <array>
#include <string>

#include "runtime/core/pixmap.h"

namespace editor {

inline constexpr int GridSize = 36;

// A String[36, 36] grid indexed [x][y].
using Grid = std::array<std::array<std::string, GridSize>, GridSize>;

// One row of `maps`. `id` is the 0-based position in the level list (what the selectors use);
// `rowid` is the row's own `id` column, which addresses the row in the read and the save.
struct TMaps {
  int id = 0;
  std::string map;      // `name`: base name of the level's files
  std::string mapname;  // display name, with " " + level appended when level > 0
  int maplevel = 0;
  int mapsize = 0;
  int maptype = 0;
  int mapambient = 0;
  std::string mapmatrix;   // `matrix` as GridText
  std::string mapheight;   // `height` as GridText
  std::string mapprefabs;  // `prefabs` + ".ini"
  long long rowid = 0;
};

struct TTypes {
  int id = 0;
  std::string typ;
};

struct TAmbients {
  int id = 0;
  std::string amb;
};

// One row of `legend`; `pixmap` holds its 32 x 32 tile cut from the icon sheet.
struct TIcon {
  int id = 0;
  std::string sid;
  std::string txt;
  int x = 0;
  int y = 0;
  int solid = 0;
  std::string rgb;
  rt::Pixmap pixmap;
};

// One undo snapshot of both grids.
struct TUndo {
  int id = 0;
  Grid matrix;
  Grid Height;
};

// One point entity of a map export.
struct TMapEntity {
  std::string cat;
  int id = 0;
  float x = 0, y = 0, z = 0, angle = 0;
  int shadow = 0;
  std::string texture;
  int spawnflags = 0;
  int targetname = 0;
  int v0 = 0, v1 = 0, v2 = 0, v3 = 0;
  int inset = 0;
  int frameinset = 0;
  std::string targetlevel;
  int targetposition = 0;
};

// One prefab placed by a map export.
struct TMapPrefab {
  std::string cat;
  std::string fullcat;
  int x = 0, y = 0, z = 0;
  float angle = 0;
  int rot = 0;
};

}  // namespace editor
