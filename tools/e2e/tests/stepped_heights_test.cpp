// Random ceiling heights on the shipped castle1, along the road from the editor to the game
// without a window: the export writes the level, the map compiler compiles it without a leak
// warning, and the game's loader reads it without an error line. Needs the built data tree
// (textures, shaders and the level database).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/engine.h"
#include "game/core/globals.h"
#include "game/core/log.h"
#include "game/core/tests/log_lines.h"
#include "game/map/tbsp.h"
#include "mapeditor/core/grid.h"
#include "mapeditor/core/level_db.h"
#include "mapeditor/export/export_level.h"
#include "runtime/core/paths.h"
#include "tools/mapcompiler/compiler.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of the test's own with a data tree: the built textures, shaders and models, the
// shipped level database, and no other maps.
class SteppedHeights : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string root = VR_SHIPPED_DATA_DIR;
    if (!fs::exists(root + "/textures") || !fs::exists(root + "/shader") ||
        !fs::exists(root + "/maps/zkr.db"))
      GTEST_SKIP() << "the data tree is not built";
    home_ = fs::current_path();
    folder_ = home_ / "SteppedHeights";
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data/maps");
    fs::current_path(folder_);
    for (const auto& entry : fs::directory_iterator(root))
      if (entry.path().filename() != "maps")
        fs::create_directory_symlink(entry.path(), "data" / entry.path().filename());
    fs::copy_file(root + "/maps/zkr.db", "data/maps/zkr.db");
    std::string error;
    db_ = editor::LevelDatabase::Open("data/maps/zkr.db", &error);
    ASSERT_NE(db_, nullptr) << error;
    rt::ClearPathCache();
    engine::StartNull(64, 64);
    game::LogEcho = 0;
  }
  void TearDown() override {
    if (folder_.empty()) return;
    engine::EndGraphics();
    db_.reset();
    fs::current_path(home_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
    rt::ClearPathCache();
  }

  fs::path home_, folder_;
  std::unique_ptr<editor::LevelDatabase> db_;
};

TEST_F(SteppedHeights, RandomCeilingsOfOneToFiveLevelsCompileSealedAndLoad) {
  const std::vector<editor::TMaps> levels = db_->LoadLevelList();
  const auto castle =
      std::find_if(levels.begin(), levels.end(), [](const editor::TMaps& m) { return m.map == "castle1"; });
  ASSERT_NE(castle, levels.end());
  const auto settings = db_->LoadMapSettings(*castle);
  ASSERT_TRUE(settings);
  editor::Grid matrix, shipped;
  editor::LoadMatrixFromMap(*castle, matrix, shipped);

  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::string name = "stepped" + std::to_string(seed);
    // Every open cell gets a height of 1 to 5; walls, doors and stairs keep castle1's own.
    std::mt19937 rng(seed);
    editor::Grid height = shipped;
    for (size_t x = 0; x < editor::GridSize; ++x)
      for (size_t y = 0; y < editor::GridSize; ++y) {
        const char letter = matrix[x][y].empty() ? ' ' : matrix[x][y][0];
        if (matrix[x][y] != "W" && letter != 'D' && letter != 'S')
          height[x][y] = std::to_string(1 + rng() % 5);
      }

    editor::ExportInput in;
    in.name = name;
    in.matrix = &matrix;
    in.height = &height;
    in.settings = *settings;
    in.mapFolder = "data/maps/";
    in.prefabFolder = VR_SOURCE_DIR "/data/prefabs/";
    in.prefabSettingsPath = in.prefabFolder + settings->prefabs + ".ini";
    in.seed = seed;
    in.console = [](const std::string&) {};
    const editor::ExportOutcome out = editor::RunExport(in);
    ASSERT_TRUE(out.ok) << out.message;

    mapc::MapError error;
    const auto source = mapc::ReadMapSource(ReadText(out.path), error);
    ASSERT_TRUE(source) << error.Text();
    std::vector<std::string> warnings;
    mapc::CompileOptions options;
    options.warn = [&](const std::string& w) { warnings.push_back(w); };
    const mapc::CompiledMap compiled = mapc::CompileMap(*source, options);
    EXPECT_EQ(warnings, std::vector<std::string>{});
    ASSERT_EQ(mapc::WriteCompiledMap(compiled, "data/maps/" + name + ".bsp", "data/maps/" + name), "");

    game::OpenLogFile();
    game::TBSP map;
    map.MAPNAME = name;
    map.Load();
    for (const std::string& line : game::testing::ReadLogLines())
      EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    EXPECT_FALSE(map.MESH.empty());
  }
}

}  // namespace
