// Whole exports: golden files, the driver's set-up, the failure paths and the shipped data.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "mapeditor/export/export_level.h"
#include "mapeditor/export/tests/fixtures.h"

namespace editor::test {
namespace {

namespace fs = std::filesystem;

// The folder lies in the source tree, so rewriting goldens changes the source copies, while the
// exports themselves go to a folder made for each test.
const std::string kGoldenDir = std::string(VR_SOURCE_DIR) + "/mapeditor/export/tests/golden/";

// Exports a small grid (size x size cells) through the exporter itself and compares the file
// with its golden copy (VR_UPDATE_GOLDENS=1 rewrites the copy).
void ExpectGolden(const Grids& g, int size, const std::string& settings, const std::string& golden,
                  const std::string& summary) {
  // A failed ASSERT below returns from this helper alone, so the calling test carries on after it.
  // The exporter is handed pointers to the grids of g, which must stay alive until ExportMap has
  // run.
  Folders f;
  WriteTestPrefabs(f.prefab);
  TMapexport ex;
  std::vector<std::string> console;
  ex.console = [&](const std::string& l) { console.push_back(l); };
  ex.MAP_PATH = f.maps;
  ex.MAP_NAME = "small";
  ex.MAP_SIZE = size;
  ex.MAP_MATRIX = &g.matrix;
  ex.MAP_HEIGHT = &g.height;
  ex.TEXTURE_WALL = FaceTexture("test/wall", "0", "1", "1");
  ex.TEXTURE_FLOOR = FaceTexture("test/floor", "0", "0.5", "0.5");
  ex.TEXTURE_CEILING = FaceTexture("test/ceiling", "0", "1", "1");
  ex.TEXTURE_TOP = FaceTexture("test/top", "90", "1", "1");
  ex.TEXTURE_CAULK = "common/caulk 0 0 0 0.5 0.5 0 0 0";
  ex.STARTX = 2;
  ex.STARTZ = 2;
  ex.STARTANGLE = StartAngleFromFacing(1);
  // The golden text belongs to this seed. Changing it can change the random choices of the export
  // and so the comparison, even when the exporter's code is the same.
  ex.seed = 42;
  if (!settings.empty()) {
    ASSERT_TRUE(LoadPrefabSettings(f.prefab + settings, f.prefab, ex.prefab, ex.console));
  }
  ASSERT_EQ(ex.ExportMap(), "");
  const std::string text = ReadFile(f.maps + "small.map");
  const MapFile map = CheckedMap(text);
  // Entity 0 is the worldspawn, so at(1) is the first entity after it. With fewer than two
  // entities, at() throws and the test fails here instead of reading past the end.
  EXPECT_EQ(map.entities.at(1).Key("classname").empty(), false);
  // World brushes are numbered in order (a custom func_brush takes a number of its own).
  for (size_t i = 1; i < map.worldBrushComments.size(); ++i) {
    EXPECT_LT(map.worldBrushComments[i - 1], map.worldBrushComments[i]);
  }
  // The elapsed time is passed in rather than measured, so the last line of the summary is a fixed
  // "in 5ms" and the whole text can be compared.
  EXPECT_EQ(ex.Summary(5), summary);
  // The rewrite comes before the comparison, so an update run compares the text with the copy just
  // written. It also comes after the checks above, but a failed EXPECT among them does not stop
  // it. A missing golden file reads as empty text and therefore fails in a normal run.
  if (std::getenv("VR_UPDATE_GOLDENS") != nullptr) WriteFile(kGoldenDir + golden, text);
  EXPECT_EQ(text, ReadFile(kGoldenDir + golden)) << "export differs from " << golden;
}

TEST(ExportGolden, WallsHeightsAndStart) {
  Grids g;
  // With size 6, cells 0 to 5 are exported. The room opens 1 to 4, which leaves a one-cell border
  // around it, and the start cell (2, 2) stays open. The Set calls must follow Room, which would
  // otherwise overwrite their cells.
  g.Room(1, 1, 4, 4).Set(2, 3, "W", "3").Set(3, 1, "", "2").Set(4, 4, "", "0");
  ExpectGolden(
      g, 6, "", "walls_heights.map",
      "Map small has been exported:\n\n54 Brushes\n2 Entities\n0 Doors\n0 Secret Doors\n0 Door2Walls\n"
      "0 Stairs\n1 Columns\n0 Custom Prefabs\n0 Diggable Blocks\n0 Solid Blocks\n\nin 5ms\n");
}

TEST(ExportGolden, DoorsStairsAndProps) {
  Grids g;
  // A room with a door each way, a stair up north out of its top wall, a chest, a tree, a
  // column of height 2, a block, and the CR LF custom arch.
  g.Room(1, 2, 5, 5).Set(3, 1, "SU").Set(1, 3, "X12").Set(5, 5, "F").Set(3, 4, "W", "2").Set(2, 5, "Q");
  // The room ends at column 5 and row 5, so both doors sit one cell outside it, at (6, 3) and (3,
  // 6). The cells (7, 3) and (3, 7) are opened behind them so that each door joins two open cells.
  // Size 9 still leaves index 8 as the border.
  g.Set(6, 3, "D").Set(7, 3, "").Set(3, 6, "DS").Set(3, 7, "");
  ExpectGolden(
      g, 9, "all.ini", "doors_stairs.map",
      "Map small has been exported:\n\n116 Brushes\n11 Entities\n1 Doors\n1 Secret Doors\n0 Door2Walls\n"
      "1 Stairs\n1 Columns\n1 Custom Prefabs\n0 Diggable Blocks\n1 Solid Blocks\n\nin 5ms\n");
}

TEST(ExportDriver, StartValuesFromTheFields) {
  Folders f;
  struct Case {
    std::string x, y, facing, origin;
    std::string angle;
  };
  // The origin is the middle of a 128-unit cell with y negated: 17 * 128 + 64 = 2240 and -(2 * 128
  // + 64) = -320. Facings 0 to 3 turn clockwise from 90 degrees, and a facing of -1 or no facing
  // gives 180. In the last row "  5x" is read as 5, giving 704, and row -1 is accepted, giving 64.
  const Case cases[] = {
      {"17", "2", "0", "2240.000000 -320.000000 48.000000", "90.000000"},
      {"17", "2", "1", "2240.000000 -320.000000 48.000000", "0.000000"},
      {"17", "2", "2", "2240.000000 -320.000000 48.000000", "270.000000"},
      {"17", "2", "3", "2240.000000 -320.000000 48.000000", "180.000000"},
      {"17", "2", "-1", "2240.000000 -320.000000 48.000000", "180.000000"},
      {"  5x", "-1", "", "704.000000 64.000000 48.000000", "180.000000"},
  };
  const Grids g = Grids("", "1");
  for (const Case& c : cases) {
    ExportInput in = TestInput(g, f, "start");
    in.settings = TestSettings(c.x, c.y, c.facing);
    const ExportOutcome out = RunExport(in);
    ASSERT_TRUE(out.ok) << out.message;
    const MapFile m = CheckedMap(ReadFile(out.path));
    EXPECT_EQ(m.entities.at(1).Key("origin"), c.origin);
    EXPECT_EQ(m.entities.at(1).Key("angle"), c.angle) << c.facing;
  }
}

TEST(ExportDriver, WithoutSettingsTheBarStaysHiddenAndNoPrefabIsRead) {
  Folders f;
  std::vector<std::string> console;
  std::vector<bool> bar;
  ExportProgress progress;
  const Grids g = Grids().Room(2, 2, 4, 4).Set(3, 3, "D");
  ExportInput in = TestInput(g, f, "plain");
  in.prefabSettingsPath = "";
  in.progress = &progress;
  in.showProgressBar = [&](bool show) { bar.push_back(show); };
  in.console = [&](const std::string& l) { console.push_back(l); };
  const ExportOutcome out = RunExport(in);
  ASSERT_TRUE(out.ok) << out.message;
  // The callback runs exactly once, with false. A run with prefabs gives true and then false, as
  // the progress test shows.
  EXPECT_EQ(bar, std::vector<bool>{false});
  EXPECT_EQ(progress.ExportProgressTotal, 0);
  for (const std::string& l : console) EXPECT_EQ(l.find("PARSING"), std::string::npos) << l;
  const std::string text = ReadFile(out.path);
  // The closing brace directly after the heading shows that no prefab brush was placed, although
  // cell (3, 3) holds a door.
  EXPECT_NE(text.find("// -------------------- PREFAB BRUSHES --------------------\n}\n"), std::string::npos);
  CheckedMap(text);
}

TEST(ExportDriver, ANamedSettingsFileIsFoundWhateverItsCaseOrStopsTheExport) {
  Folders f;
  WriteTestPrefabs(f.prefab);
  // The copy is made before the original is removed, which leaves just the mixed-case name in the
  // folder. This needs a file system that keeps the two names apart.
  WriteFile(f.prefab + "Doors.INI", ReadFile(f.prefab + "doors.ini"));
  fs::remove(f.prefab + "doors.ini");
  const Grids g = Grids().Room(2, 2, 4, 4).Set(3, 3, "D");
  struct Case {
    std::string settings;
    bool found;
  };
  // The three failing rows differ in kind: a name that does not exist, a path that treats a
  // regular file as a folder, and a path that is itself a folder.
  const Case cases[] = {
      {f.prefab + "Doors.INI", true},
      {f.prefab + "doors.ini", true},  // as a level's row stores a name chosen as "Doors.INI"
      {f.prefab + "missing.ini", false},
      {f.prefab + "t_door_X.map/x.ini", false},
      {f.prefab, false},  // a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // An earlier row may have written level.map. Without this removal, the check that a failed row
    // writes no map would find that older file.
    fs::remove(f.maps + "level.map");
    std::vector<std::string> console;
    std::vector<bool> bar;
    ExportInput in = TestInput(g, f, "level");
    in.prefabSettingsPath = c.settings;
    in.showProgressBar = [&](bool show) { bar.push_back(show); };
    in.console = [&](const std::string& l) { console.push_back(l); };
    const ExportOutcome out = RunExport(in);
    EXPECT_EQ(out.ok, c.found) << out.message;
    if (c.found) {
      const std::string text = ReadFile(f.maps + "level.map");
      EXPECT_NE(text.find("// -------------------- PREFAB DOORS --------------------\n"), std::string::npos);
      EXPECT_EQ(out.exporter->DOORCOUNT, 1);
      EXPECT_EQ(bar, (std::vector<bool>{true, false}));
    } else {
      EXPECT_EQ(out.message, "Error : the prefab settings file " + c.settings +
                                 " cannot be read; the map was not exported");
      EXPECT_EQ(console.back(), out.message);
      EXPECT_FALSE(fs::exists(f.maps + "level.map"));
      // An unreadable settings file stops the export before the bar is touched, so there is no
      // call to show it and none to hide it.
      EXPECT_TRUE(bar.empty());
    }
  }
}

// A settings file that names prefab files which are not there: the map is written without
// them, and the summary the user reads names each one.
TEST(ExportDriver, PrefabFilesThatCannotBeReadAreNamedInTheSummary) {
  Folders f;
  WriteTestPrefabs(f.prefab);
  // A door name stands for two files, one for each axis, so "wooden" must be reported as
  // wooden_X.map and wooden_Y.map. The block entry names a file that exists, which shows that the
  // list holds failures and not every file asked for.
  WriteFile(f.prefab + "gone.ini", "door=wooden\nblock=t_block\n");
  const Grids g = Grids().Room(2, 2, 4, 4).Set(3, 3, "D");
  ExportInput in = TestInput(g, f, "level");
  in.prefabSettingsPath = f.prefab + "gone.ini";
  const ExportOutcome out = RunExport(in);
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_TRUE(fs::exists(f.maps + "level.map"));
  EXPECT_NE(out.message.find("\nPrefab files that could not be read:\nwooden_X.map\nwooden_Y.map\n"),
            std::string::npos)
      << out.message;
  EXPECT_EQ(out.message.find("t_block"), std::string::npos) << "a file that was read is not named";

  // With every file there, the summary has no such line.
  in.prefabSettingsPath = f.prefab + "doors.ini";
  // The same input is used again with just the settings path changed, so the difference in the
  // summary can come from nothing but the prefab files.
  const ExportOutcome whole = RunExport(in);
  ASSERT_TRUE(whole.ok) << whole.message;
  EXPECT_EQ(whole.message.find("could not be read"), std::string::npos) << whole.message;
}

TEST(ExportDriver, ProgressCountsEveryStep) {
  Folders f;
  WriteTestPrefabs(f.prefab);
  ExportProgress progress;
  std::vector<bool> bar;
  const Grids g = Grids().Room(2, 2, 4, 4).Set(3, 3, "D");
  ExportInput in = TestInput(g, f, "progress");
  in.prefabSettingsPath = f.prefab + "doors.ini";
  in.progress = &progress;
  in.showProgressBar = [&](bool show) { bar.push_back(show); };
  const ExportOutcome out = RunExport(in);
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(bar, (std::vector<bool>{true, false}));
  EXPECT_EQ(progress.ExportProgressMax, 10000.0f);
  // 2592 cells, the door record, two brushes, four entity matches for each of the two
  // entity scans, three output texts and the start entity.
  EXPECT_EQ(progress.ExportProgressTotal, 2592 + 1 + 2 + 4 + 4 + 3 + 1);
}

TEST(ExportFailures, LeaveTheOldFile) {
  Folders f;
  WriteTestPrefabs(f.prefab);
  // A custom prefab whose func_group never closes: the group pattern runs past its match
  // limit over the long text that follows.
  std::string broken = "// entity 1\n{\n\"classname\" \"func_group\"\n";
  // 12u << 20 is 12,582,912 characters, enough to exceed even the default match limit used by the
  // first case. A much shorter filler could let the pattern finish without an error.
  broken += std::string(12u << 20, 'a') + "\n// x\n";
  WriteFile(f.prefab + "broken.map", broken);
  WriteFile(f.prefab + "broken.ini", "door=t_door\ncustom1=broken\n");
  const Grids g = Grids().Room(2, 2, 4, 4).Set(3, 3, "D");
  struct Case {
    const char* what;
    std::string settings;
    uint32_t limit;
  };
  // The first case fails through its prefab text at the normal limit. The second uses readable
  // prefabs and fails because a limit of 1 leaves the matcher almost no work it may do.
  const Case cases[] = {{"broken prefab", "broken.ini", kDefaultMatchLimit},
                        {"expression error", "all.ini", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old content is written again for each case, so a case cannot pass or fail because of
    // what the one before it did to the file.
    WriteFile(f.maps + "old.map", "OLD");
    std::vector<std::string> console;
    ExportProgress progress;
    std::vector<bool> bar;
    std::vector<float> values;
    progress.SetBar = [&](float v) { values.push_back(v); };
    ExportInput in = TestInput(g, f, "old");
    in.prefabSettingsPath = f.prefab + c.settings;
    in.progress = &progress;
    in.matchLimit = c.limit;
    in.showProgressBar = [&](bool show) { bar.push_back(show); };
    in.console = [&](const std::string& l) { console.push_back(l); };
    const ExportOutcome out = RunExport(in);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message.rfind("Error : ", 0), 0u) << out.message;
    EXPECT_EQ(console.back(), out.message);
    EXPECT_EQ(ReadFile(f.maps + "old.map"), "OLD");
    // A failed export must still hide the bar it has shown and, as checked below, leave its value
    // at 1. Otherwise the editor would be left with a half-filled bar after an error.
    EXPECT_EQ(bar, (std::vector<bool>{true, false}));
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 1.0f);
    size_t files = 0;
    // The prefab folder lies inside the maps folder, so directories are skipped and old.map should
    // be the one regular file counted.
    for (const auto& entry : fs::directory_iterator(f.maps)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);  // no temporary file is left behind
  }
}

TEST(ExportFailures, NamesThatLeaveTheMapsFolderAreRefused) {
  Folders f;
  const Grids g;
  // The name must be a plain file name: empty text, a parent folder and either kind of slash are
  // refused. The backslash is refused even on platforms where a file name may contain it.
  for (const std::string name : {"", "..", "../escape", "sub/level", "a\\b"}) {
    ExportInput in = TestInput(g, f, name);
    const ExportOutcome out = RunExport(in);
    EXPECT_FALSE(out.ok) << name;
    EXPECT_NE(out.message.find("does not name a file in data/maps/"), std::string::npos) << out.message;
  }
  // The message alone would not prove that nothing was written, so the place that "../escape"
  // leads to, one level above the maps folder, is checked too.
  EXPECT_FALSE(fs::exists(f.maps + "../escape.map"));
}

TEST(ExportFailures, AFolderThatCannotBeWritten) {
  Folders f;
  const Grids g;
  ExportInput in = TestInput(g, f, "level");
  // The exporter is expected to report the missing folder and not to create it.
  in.mapFolder = f.maps + "missing/";
  const ExportOutcome out = RunExport(in);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.message, "Error : cannot create " + f.maps + "missing/level.map");
}

// The shipped level database and prefabs in a maps folder of the test.
struct Shipped {
  Folders f;
  std::unique_ptr<LevelDatabase> db;
  Shipped() {
    {
      // The inner block closes this connection before LevelDatabase opens the same file, so the
      // reader sees a finished database with no writer still attached.
      SQLite::Database build(f.maps + "zkr.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
      build.exec(ReadFile(std::string(VR_SOURCE_DIR) + "/data/maps/zkr.sql"));
    }
    fs::copy(std::string(VR_SOURCE_DIR) + "/data/prefabs", f.prefab,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string error;
    db = LevelDatabase::Open(f.maps + "zkr.db", &error);
  }
};

TEST(ShippedData, EveryLevelExportsToAValidMap) {
  Shipped s;
  ASSERT_NE(s.db, nullptr);
  const std::vector<TMaps> levels = s.db->LoadLevelList();
  ASSERT_FALSE(levels.empty());
  for (const TMaps& level : levels) {
    SCOPED_TRACE(level.map);
    std::vector<std::string> console;
    const ExportOutcome out = ExportLevelByName(*s.db, level.map, s.f.maps, s.f.prefab, 1,
                                                [&](const std::string& l) { console.push_back(l); });
    ASSERT_TRUE(out.ok) << out.message;
    // An export can succeed and still log prefab trouble, so any console line that starts with
    // "ERROR" fails the level as well.
    for (const std::string& l : console) EXPECT_EQ(l.rfind("ERROR", 0), std::string::npos) << l;
    const MapFile m = CheckedMap(ReadFile(out.path));
    const TMapexport& ex = *out.exporter;
    int stairs = 0, doors = 0;
    for (const MapEntity& e : m.entities) {
      stairs += e.Key("classname") == "info_stair";
      doors += e.Key("classname") == "func_door";
    }
    EXPECT_EQ(stairs, ex.STAIRCOUNT);
    // Ordinary and secret doors are both written as func_door, so the entities in the file must
    // equal the sum of the two counters. Counting them in the parsed file checks the counters
    // against what was really written.
    EXPECT_EQ(doors, ex.DOORCOUNT + ex.SECRETDOORCOUNT);
    const auto starts = std::count_if(m.entities.begin(), m.entities.end(), [](const MapEntity& e) {
      return e.Key("classname") == "info_player_start";
    });
    EXPECT_EQ(starts, 1);
  }
  EXPECT_FALSE(
      ExportLevelByName(*s.db, "nosuchlevel", s.f.maps, s.f.prefab, 1, [](const std::string&) {}).ok);
}

TEST(ShippedData, ASettingsFileInAnotherCaseExportsTheSameMap) {
  Shipped s;
  ASSERT_NE(s.db, nullptr);
  auto run = [&] {
    const ExportOutcome out =
        ExportLevelByName(*s.db, "castle1", s.f.maps, s.f.prefab, 3, [](const std::string&) {});
    // EXPECT is used because an ASSERT cannot stand in a lambda that returns a value. The text is
    // read back at once, since the next run writes the same map name in the same folder.
    EXPECT_TRUE(out.ok) << out.message;
    return ReadFile(out.path);
  };
  const std::string stored = run();
  EXPECT_NE(stored.find("PREFAB ENTITIES"), std::string::npos);
  // The level's row is left alone and still holds the old spelling, so the second run depends on
  // the lookup that ignores case.
  fs::rename(s.f.prefab + "standard.ini", s.f.prefab + "Standard.INI");
  EXPECT_EQ(run(), stored);
}

TEST(ShippedData, ExportByNameIsRepeatableForASeed) {
  Shipped s;
  ASSERT_NE(s.db, nullptr);
  const std::string name = s.db->LoadLevelList().at(0).map;
  auto run = [&](uint32_t seed) {
    const ExportOutcome out =
        ExportLevelByName(*s.db, name, s.f.maps, s.f.prefab, seed, [](const std::string&) {});
    return ReadFile(out.path);
  };
  EXPECT_EQ(run(3), run(3));
}

TEST(ShippedData, PrefabFilesFollowThePlacementRules) {
  const std::string folder = std::string(VR_SOURCE_DIR) + "/data/prefabs/";
  std::set<std::string> keys;
  for (const std::string ini : {"standard.ini", "vaulted.ini"}) {
    PrefabTable table;
    std::vector<std::string> console;
    ASSERT_TRUE(
        LoadPrefabSettings(folder + ini, folder, table, [&](const std::string& l) { console.push_back(l); }));
    for (const std::string& l : console)
      EXPECT_EQ(l.rfind("ERROR", 0), std::string::npos) << ini << ": " << l;
    for (const std::string& line :
         {std::string("door"), std::string("secretdoor"), std::string("stairup"), std::string("stairdown"),
          std::string("doortowall"), std::string("block"), std::string("dig"), std::string("bookshelf"),
          std::string("grave"), std::string("column"), std::string("tree"), std::string("inn"),
          std::string("well")})
      EXPECT_NE(ReadFile(folder + ini).find(line + "="), std::string::npos) << ini << " " << line;
  }
  EXPECT_NE(ReadFile(folder + "vaulted.ini").find("ceiling="), std::string::npos);
  EXPECT_NE(ReadFile(folder + "vaulted.ini").find("custom1="), std::string::npos);

  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".map") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string text = ReadFile(entry.path().string());
    const MapFile m = CheckedMap(text);
    ASSERT_GE(m.entities.size(), 2u);
    // The func_group must be the first entity after the worldspawn, and classname must be its
    // first key, not merely one of its keys.
    EXPECT_EQ(m.entities[1].keys.at(0), (std::pair<std::string, std::string>{"classname", "func_group"}));
    // Every brush of the piece reaches the file: the func_group's brushes through the pattern.
    TMapexport ex;
    const bool custom = name == "arch.map";
    // Zero arguments leave an ordinary piece at the coordinates it was built in. The arch is a
    // custom prefab that carries its own map coordinates, so it skips relocation and is exempt
    // from the box check below. The exporter is new for each file, so BRUSHCOUNT covers this piece
    // alone.
    const std::string placed = custom ? text : ex.RelocatePrefab(JoinPrefabLines(text), 0, 0, 0, 0, 0);
    ex.FuncGroupToWorldSpawn(placed, 0, custom ? 1 : 0);
    EXPECT_EQ(ex.BRUSHCOUNT, static_cast<int>(m.entities[1].brushes.size()));
    // The box the piece is built in: the cell, and for stairs the cell they lead into.
    double x0 = -128, x1 = 0, y0 = 0, y1 = 128;
    if (name.rfind("stair", 0) == 0) {
      // The name ends in ".map", four characters, so the fifth from the end is the direction
      // letter. For N the box grows from y 0..128 to y 0..256; for W it grows from x -128..0 to x
      // -256..0.
      const char d = name[name.size() - 5];
      if (d == 'N') y1 = 256;
      if (d == 'E') x1 = 128;
      if (d == 'S') y0 = -128;
      if (d == 'W') x0 = -256;
    }
    bool stair = false;
    for (size_t i = 0; i < m.entities.size(); ++i) {
      const MapEntity& e = m.entities[i];
      EXPECT_GE(e.comment, 0);
      const std::string cls = e.Key("classname");
      for (const MapBrush& b : e.brushes) {
        EXPECT_GE(b.comment, 0);
        // Touching the edge of the box is allowed, and height is not limited, so stairs may go
        // above or below the cell.
        if (!custom) {
          EXPECT_TRUE(b.min[0] >= x0 && b.max[0] <= x1 && b.min[1] >= y0 && b.max[1] <= y1)
              << "brush " << b.comment << " of " << cls << " leaves the box";
        }
        for (const MapPlane& p : b.planes) {
          // The texture field holds the name followed by its numbers, so it is cut at the first
          // space. The forbidden words are searched for anywhere in the name, so a folder or a
          // longer word containing "block" fails too.
          const std::string t = p.texture.substr(0, p.texture.find(' '));
          for (const char* bad : {"nodraw", "block", "alpha"}) EXPECT_EQ(t.find(bad), std::string::npos) << t;
        }
      }
      if (cls == "func_door") {
        EXPECT_EQ(e.brushes.size(), 1u);
      }
      if (cls == "light") {
        EXPECT_FALSE(e.Key("_color").empty());
        EXPECT_FALSE(e.Key("light").empty());
      }
      // For entities without brushes, the ban covers keys and values alike, so even a target name
      // such as "func_a" would fail.
      if (e.brushes.empty() && cls != "worldspawn") {
        for (const auto& [k, v] : e.keys)
          EXPECT_TRUE(k.find("func") == std::string::npos && v.find("func") == std::string::npos &&
                      v.find("worldspawn") == std::string::npos)
              << k << " " << v;
      }
      if (cls == "info_stair") {
        stair = true;
        const std::string o = e.Key("origin");
        // stod stops at the first character that is not part of the number, so "-64 64 40" gives x
        // = -64, and the text after the first space gives y = 64. The point must lie strictly
        // inside the stair's own cell, although its brushes may reach into the next.
        const double x = std::stod(o), y = std::stod(o.substr(o.find(' ') + 1));
        EXPECT_TRUE(x > -128 && x < 0 && y > 0 && y < 128) << o;
      }
    }
    // The check works both ways: a stair file without an info_stair fails, and so does any other
    // piece that contains one.
    EXPECT_EQ(stair, name.rfind("stair", 0) == 0);
  }
}

}  // namespace
}  // namespace editor::test
