// The road of one edited level into the game, as the README gives it, on a scratch copy of the
// built data tree: a stair put into castle1 and saved through the editor's level database, the
// level exported by the editor's export core, compiled by the mapcompiler program into the
// data tree, and loaded by the game's loader, whose cell grid then holds the stair.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "game/core/globals.h"
#include "game/core/log.h"
#include "game/map/tbsp.h"
#include "mapeditor/core/grid.h"
#include "mapeditor/core/level_db.h"
#include "mapeditor/export/export_level.h"
#include "runtime/core/paths.h"
#include "runtime/core/text.h"

namespace {

namespace fs = std::filesystem;

using Cells = std::array<std::array<std::string, game::TBSP::GRID>, game::TBSP::GRID>;

// The class of the entity in each cell of the loaded level's grid ("" where none stands).
Cells LoadCells(const std::string& name) {
  Cells cells;
  game::TBSP map;
  map.MAPNAME = name;
  map.Load();
  EXPECT_GT(map.MESH.size(), 0u) << name << " did not load";
  for (size_t x = 0; x < cells.size(); ++x)
    for (size_t y = 0; y < cells.size(); ++y)
      cells[x][y] = map.MAPINFO[x][y] ? map.MAPINFO[x][y]->ClassName : "";
  map.Unload();
  return cells;
}

class LevelRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::StartNull(64, 64);
    game::LogEcho = 0;
    game::OpenLogFile();
  }
  void TearDown() override {
    engine::EndGraphics();
    rt::ClearPathCache();
  }
};

TEST_F(LevelRoad, AStairSavedInTheEditorIsExportedCompiledAndStandsInTheGamesCellGrid) {
  const fs::path built = VR_SHIPPED_DATA_DIR;
  if (!fs::exists(built / "maps/castle1.bsp")) GTEST_SKIP() << "the data tree is not built";
  fs::copy(built, "data", fs::copy_options::recursive);
  rt::ClearPathCache();
  const Cells before = LoadCells("castle1");

  // In the editor: castle1's grids and settings from the level database, a stair up into the
  // first dead end (an open cell with walls on three sides) where nothing stands yet.
  std::string error;
  auto db = editor::LevelDatabase::Open("data/maps/zkr.db", &error);
  ASSERT_TRUE(db) << error;
  std::optional<editor::TMaps> level;
  for (const editor::TMaps& m : db->LoadLevelList())
    if (m.map == "castle1") level = m;
  ASSERT_TRUE(level);
  ASSERT_TRUE(db->ReloadGrids(*level));
  const auto settings = db->LoadMapSettings(*level);
  ASSERT_TRUE(settings);
  editor::Grid matrix = editor::ParseGridText(level->mapmatrix);
  const int startX = rt::ToInt(settings->startx), startY = rt::ToInt(settings->starty);
  std::optional<std::pair<int, int>> deadEnd;
  for (int y = 1; y + 1 < editor::GridSize && !deadEnd; ++y)
    for (int x = 1; x + 1 < editor::GridSize && !deadEnd; ++x) {
      auto at = [&](int cx, int cy) -> const std::string& { return matrix[size_t(cx)][size_t(cy)]; };
      const std::string* sides[4] = {&at(x, y - 1), &at(x + 1, y), &at(x, y + 1), &at(x - 1, y)};
      int walls = 0, open = 0;
      for (const std::string* side : sides) {
        walls += *side == "W";
        open += side->empty();
      }
      if (at(x, y).empty() && walls == 3 && open == 1 && before[size_t(x)][size_t(y)].empty() &&
          !(x == startX && y == startY))
        deadEnd = {x, y};
    }
  ASSERT_TRUE(deadEnd) << "castle1 has no dead end";
  const auto [x, y] = *deadEnd;
  matrix[size_t(x)][size_t(y)] = "SU";
  ASSERT_TRUE(db->SaveMap(*level, editor::GridToText(matrix), level->mapheight, *settings, &error)) << error;
  db.reset();

  // The export, from the saved row, into the data tree's maps folder.
  db = editor::LevelDatabase::Open("data/maps/zkr.db", &error);
  ASSERT_TRUE(db) << error;
  const editor::ExportOutcome exported = editor::ExportLevelByName(
      *db, "castle1", "data/maps/", "data/maps/prefab/", 1, [](const std::string&) {});
  ASSERT_TRUE(exported.ok) << exported.message;

  // mapcompiler data/maps/castle1.map: the compiled map and its lightmaps beside it.
  const std::string compile =
      std::string("\"") + VR_BIN_DIR + "/mapcompiler\" data/maps/castle1.map > compile.out 2>&1";
  ASSERT_EQ(std::system(compile.c_str()), 0);

  rt::ClearPathCache();
  const Cells after = LoadCells("castle1");
  EXPECT_EQ(after[size_t(x)][size_t(y)], "info_stair") << "at " << x << "x" << y;
  for (size_t cx = 0; cx < after.size(); ++cx)
    for (size_t cy = 0; cy < after.size(); ++cy)
      if (cx != size_t(x) || cy != size_t(y)) {
        EXPECT_EQ(after[cx][cy], before[cx][cy]) << cx << "x" << cy;
      }
}

}  // namespace
