// Start-up: the command line, the flags and the first log lines after start-up, the loader and
// map scans, the level rows and the loading-screen beats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/app/leveldb.h"
#include "game/app/mapswitch.h"
#include "game/app/tests/app_fixture.h"
#include "runtime/core/program.h"

namespace game::apptest {
namespace {

// Index 0 is the program's own name and is passed over. The value comes back as typed: "TRUE"
// keeps its capitals here, and a fourth argument such as "junk" changes nothing.
TEST(GameCommandLine, FirstArgumentIsTheMapSecondTheAutoLaunch) {
  const struct {
    std::vector<std::string> args;
    const char* map;
    const char* autoLaunch;
  } cases[] = {
      {{"dungeon"}, "castle1", "false"},
      {{"dungeon", "thyn"}, "thyn", "false"},
      {{"dungeon", "thyn", "TRUE"}, "thyn", "TRUE"},
      {{"dungeon", "Main Menu", "false", "junk"}, "Main Menu", "false"},
  };
  for (const auto& c : cases) {
    // Both globals are set again in each round, since an argument that is absent must leave the
    // value it found. The row with only "dungeon" proves that.
    StartMapName = "castle1";
    AutoLaunch = "false";
    ReadCommandLine(c.args);
    EXPECT_EQ(StartMapName, c.map);
    EXPECT_EQ(AutoLaunch, c.autoLaunch);
  }
}

using GameStartUp = GameFixture;

// The flags are compared as an ordered list, so adding, removing or moving a flag means changing
// the table below as well.
TEST_F(GameStartUp, FlagsAreTheTwentyFourDefaultsAndMainMenuStartsInTheMenu) {
  MakeDataTree();
  const std::vector<std::pair<std::string, int>> defaults = {
      {"DEBUG", 0},     {"VSYNC", 1},       {"DELAY", 0},       {"WIREFRAME", 0}, {"GUI", 1},
      {"CURSOR", 1},    {"FPS", 1},         {"SUSPEND", 0},     {"QUALITY", 1},   {"SHADERMODE", 0},
      {"MODELMODE", 0}, {"LIGHTSWITCH", 1}, {"MOUSELOOK", 0},   {"FOG", 1},       {"LIGHTNING", 0},
      {"BUMPMODE", 1},  {"SPECMODE", 1},    {"DEBUGLIGHTS", 0}, {"SSAO", 1},      {"MAINMENU", 0},
      {"SCROLL", 0},    {"MINIMAP", 0},     {"COMPASS", 0},     {"VISITED", 0}};
  for (const char* map : {"one", "Main Menu"}) {
    // Drops the flags left from before this start; the comparison below is exact and would count
    // them too.
    TFlag::RemoveAddedFlags();
    Start({map});
    std::vector<std::pair<std::string, int>> flags;
    for (const TFlag* f : TFlag::All()) {
      // Entries with an empty key are left out of the comparison.
      if (!f->Key.empty()) flags.emplace_back(f->Key, f->Value);
    }
    auto expected = defaults;
    // Entry 19, counted from 0, is MAINMENU. It is the one default that differs for "Main Menu";
    // SCROLL after it stays 0.
    if (std::string(map) == "Main Menu") expected[19].second = 1;
    EXPECT_EQ(flags, expected) << map;
    // The menu counts as a map name but loads no map, so LOADED stays 0 there.
    EXPECT_EQ(CurrentMap->LOADED, std::string(map) == "one" ? 1 : 0) << map;
    // Ends this round's game before the loop starts another. With the hook taken out first, no
    // event raised during the shut-down reaches OnEvent.
    rt::RemoveHook(rt::EmitEventHook, OnEvent, nullptr);
    ShutDownGame();
  }
}

TEST_F(GameStartUp, FirstLogLinesAreTitleHeadingScanAndCount) {
  MakeDataTree();
  Start({"one"});
  const auto lines = LogLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], LogTitle);
  // The locale database's own line comes first, then the heading after an empty line.
  size_t heading = 1;
  while (heading < lines.size() && lines[heading] != "\n### Initialize Game ###") ++heading;
  // If the heading is absent, the loop above stops with heading equal to the line count, and this
  // check fails before the two reads below could run past the end.
  ASSERT_LT(heading + 2, lines.size());
  EXPECT_EQ(lines[heading + 1], "Titlescreen found");
  EXPECT_EQ(lines[heading + 2], "Found 3 Loader Backgrounds");
  EXPECT_TRUE(LogHas("Game initialized in 0ms"));
  EXPECT_TRUE(LogHas("Set Resolution: 1280x800 in 0ms"));
  // Starting without the launcher listed the maps for random levels.
  EXPECT_EQ(MapFileList, (std::vector<std::string>{"one", "two"}));
}

TEST_F(GameStartUp, TheRuntimesOwnMessagesGoToTheGameLog) {
  MakeDataTree();
  Start({"one"});
  rt::LogRuntime("Refused path: ../outside.png");
  EXPECT_TRUE(LogHas("Refused path: ../outside.png"));
  // The log handler outlives the test's own objects, so it is put back to null here.
  rt::SetLogHandler(nullptr);
}

// Names are kept relative to the scanned folder, sub-folders included, and the .png is skipped.
// Three pictures are found; the title then overwrites entry 0, so deep/er/x.tga drops out and the
// count stays at three.
TEST_F(GameStartUp, LoaderScanListsPicturesLowerCasedWithTheTitleFirst) {
  namespace fs = std::filesystem;
  Touch("pics/b.jpg");
  Touch("pics/Deep/Er/X.TGA");
  Touch("pics/ignored.png");
  Touch("pics/the vorundale title.tga");
  rt::ClearPathCache();
  ScanLoaderBackgrounds("pics/");
  // The title picture replaces entry 0 and keeps its own place too.
  EXPECT_EQ(LoaderBackgroundList,
            (std::vector<std::string>{"the vorundale title.tga", "b.jpg", "the vorundale title.tga"}));
  LoaderBackgroundList.clear();
  fs::remove("pics/the vorundale title.tga");
  fs::remove("pics/b.jpg");
  // Scanned without the closing slash this time: the listed name must still come out as
  // "deep/er/x.tga", with no folder part or leading slash.
  ScanLoaderBackgrounds("pics");
  EXPECT_EQ(LoaderBackgroundList, (std::vector<std::string>{"deep/er/x.tga"}));
  // The count covers both scans. The second had no title picture, so it must not add a line.
  EXPECT_EQ(CountLog("Titlescreen found"), 1);

  LoaderBackgroundList.clear();
  ScanLoaderBackgrounds("missing/");
  EXPECT_TRUE(LoaderBackgroundList.empty());
  EXPECT_TRUE(LogHas("No Loader Backgrounds found!"));
}

// The scan returns the start map's index in the list, or -1. The start name is not lower-cased, so
// "Castle1" misses the entry "castle1". Only the last extension is cut: "a.bsp.x.bsp" becomes
// "a.bsp.x".
TEST_F(GameStartUp, MapScanListsBareLowerCaseNamesAndFindsTheStartMap) {
  Touch("maps/Castle1.BSP");
  Touch("maps/notes.txt");
  Touch("maps/castle1/lm_0000.tga");
  Touch("maps/sub/foo.bsp");
  Touch("maps/a.bsp.x.bsp");
  rt::ClearPathCache();
  const struct {
    const char* start;
    int selected;
  } cases[] = {{"castle1", 0}, {"foo", 2}, {"Castle1", -1}, {"a.bsp.x", 1}};
  for (const auto& c : cases) {
    MapFileList.clear();
    StartMapName = c.start;
    EXPECT_EQ(ScanMapFiles("maps"), c.selected) << c.start;
    // Names are lower-cased, sub-folders are listed by bare name, other files are skipped.
    EXPECT_EQ(MapFileList, (std::vector<std::string>{"castle1", "a.bsp.x", "foo"}));
  }
  MapFileList.clear();
  EXPECT_EQ(ScanMapFiles("nowhere"), -1);
  EXPECT_TRUE(MapFileList.empty());
}

// A found row may still be all zeros, as "nulls" shows, so callers must look at found and not at
// the values. The name with quotes would match rows if it were pasted into the query text; bound
// as a value it matches none.
TEST_F(GameStartUp, LevelRowsAreReadByABoundNameAndClamped) {
  MakeDataTree();
  ASSERT_TRUE(OpenDatabase("data/maps/zkr.db"));
  const struct {
    const char* name;
    bool found;
    int type, ambient, x, y, ang;
  } cases[] = {
      {"one", true, 2, 6, 0, 0, 1},      {"o'hara", true, 3, 4, 3, 4, 2},
      {"wild", true, 1, 1, 35, 0, 3},    {"nulls", true, 0, 0, 0, 0, 0},
      {"missing", false, 0, 0, 0, 0, 0}, {"one' OR '1'='1", false, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const LevelRow row = ReadLevelRow(c.name);
    EXPECT_EQ(row.found, c.found) << c.name;
    EXPECT_EQ(row.type, c.type) << c.name;
    EXPECT_EQ(row.ambient, c.ambient) << c.name;
    EXPECT_EQ(row.startx, c.x) << c.name;
    EXPECT_EQ(row.starty, c.y) << c.name;
    EXPECT_EQ(row.startang, c.ang) << c.name;
  }
  CloseDatabase();
  // Reading after the close reports no row instead of failing.
  EXPECT_FALSE(ReadLevelRow("one").found);
}

// An open that created the file would leave an empty database behind and hide the missing one at
// the next start.
TEST_F(GameStartUp, AMissingLevelDatabaseIsLoggedAndNeverCreated) {
  EXPECT_FALSE(OpenDatabase("data/maps/zkr.db"));
  EXPECT_FALSE(std::filesystem::exists("data/maps/zkr.db"));
  EXPECT_FALSE(ReadLevelRow("one").found);
  bool logged = false;
  for (const std::string& l : LogLines())
    logged = logged || l.rfind("Could not open the level database data/maps/zkr.db: ", 0) == 0;
  EXPECT_TRUE(logged);
}

// A start cell maps to its centre, with 128 units to a cell and z running negative as y grows:
// cell (3, 4) gives x = 3 * 128 + 64 = 448 and z = -(4 * 128 + 64) = -576. Facing 2 becomes
// heading 180.
TEST_F(GameStartUp, LoadingAMapPlacesThePlayerByItsRowOrAtTheOrigin) {
  MakeDataTree();
  ASSERT_TRUE(WriteMap("data/maps/o'hara.bsp", ""));
  rt::ClearPathCache();
  Start({"o'hara"});
  EXPECT_EQ(MapAmbient, 4);
  EXPECT_EQ(MapType, 3);
  EXPECT_FLOAT_EQ(engine::EntityX(ThePlayer->PIVOT), 3 * 128 + 64);
  EXPECT_FLOAT_EQ(engine::EntityZ(ThePlayer->PIVOT), -(4 * 128 + 64));
  EXPECT_EQ(PlayerFacing, 2);
  EXPECT_FLOAT_EQ(PlayerHeading, 180);

  // "two" has no row: the previous title, type and ambient stay; the start is (0, 0) north.
  LoadGameMap("two");
  EXPECT_EQ(CurrentMap->MAPNAME, "two");
  EXPECT_EQ(MapAmbient, 4);
  EXPECT_EQ(MapTitle, "o'hara");
  EXPECT_FLOAT_EQ(engine::EntityX(ThePlayer->PIVOT), 64);
  EXPECT_FLOAT_EQ(engine::EntityZ(ThePlayer->PIVOT), -64);
  EXPECT_EQ(PlayerFacing, 0);
  EXPECT_FLOAT_EQ(PlayerHeading, 0);

  // One switch logs the memory before, the loader's lines and the memory after.
  const auto lines = LogLines();
  int before = 0, after = 0;
  for (const std::string& l : lines) {
    if (l.rfind("\nMemory before: ", 0) == 0) ++before;
    // The prefix test comes first, so back() is not called on an empty line.
    if (l.rfind("\nMemory after:  ", 0) == 0 && l.back() == '\n' && l.find(" (") != std::string::npos)
      ++after;
  }
  // Two loads ran, one inside Start and one by LoadGameMap, hence two of each line.
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);
}

// The scan lists the file as "capital", so loading by that name has to find Capital.BSP even where
// file names are case-sensitive. The stair on cell (2, 2) proves that this file's entities were
// read.
TEST_F(GameStartUp, AMapFileWithCapitalsLoadsByItsLowerCaseName) {
  MakeDataTree();
  ASSERT_TRUE(WriteMap("data/maps/Capital.BSP", EntityOnCell("info_stair", 2, 2)));
  rt::ClearPathCache();
  Start({"two"});
  ASSERT_NE(std::find(MapFileList.begin(), MapFileList.end(), "capital"), MapFileList.end());
  LoadGameMap("capital");
  EXPECT_FALSE(LogHas("ERROR: couldn't find the BSP file!"));
  ASSERT_NE(CurrentMap->MAPINFO[2][2], nullptr);
  EXPECT_EQ(CurrentMap->MAPINFO[2][2]->ClassName, "info_stair");
}

TEST_F(GameStartUp, ARandomLevelFromAnEmptyListKeepsTheCurrentMap) {
  MakeDataTree();
  Start({"two"});
  // An empty name asks for a random level. The list is emptied only now because Start itself fills
  // it.
  MapFileList.clear();
  LoadGameMap("");
  EXPECT_EQ(CurrentMap->MAPNAME, "two");
  EXPECT_TRUE(LogHas("No Maps found for a random level!"));
}

// Needs the built data tree and is skipped without it. Starting in the menu loads no map, so the
// list holds the start-up media, compared in order of registration.
TEST_F(GameStartUp, RegistersTheStartMediaFromTheBuiltDataTree) {
  namespace fs = std::filesystem;
  if (!fs::exists(VR_SHIPPED_DATA_DIR "/locale/locale.db")) GTEST_SKIP() << "the data tree is not built";
  fs::create_directory_symlink(VR_SHIPPED_DATA_DIR, "data");
  rt::ClearPathCache();
  Start({"Main Menu"});
  const std::vector<std::string> expected = {
      "FNT LARGE",      "MOD COMPASS",   "TEX COMPASSINLAY", "IMG CURSORIMAGE", "IMG LOGO",
      "IMG BACKGROUND", "PIX BUTTON_ON", "PIX BUTTON_OFF",   "FNT STANDARD",    "FNT DEBUG",
      "FNT FPS",        "MOD HAND",      "TEX NOTEX",        "TEX SPHERE",      "TEX SPHEREGLOW",
      "TEX SCROLL",     "TEX LIGHT",     "TEX LIGHTGLOW",    "TEX RASTER"};
  std::vector<std::string> registered;
  for (const MediaRecord& record : TMedia::MediaList()) {
    registered.push_back(record->cat + " " + record->desc);
    EXPECT_EQ(record->err, 0) << record->desc << " " << record->path;
  }
  EXPECT_EQ(registered, expected);
  EXPECT_EQ(GameFlags.Get("MAINMENU"), 1);
  EXPECT_FALSE(LoaderBackgroundList.empty());
}

// A tick moves the value by 0.00125, against the sign of the direction: 800 ticks take 2.0 down to
// 1.0, and 400 ticks with direction -1 take 1.5 up to 2.0.
TEST(GameBeats, FadeMovesByTheDirectionAndStaysWithinZeroToTen) {
  const struct {
    float value;
    int direction;
    int ticks;
    float expected;
  } cases[] = {{2.0f, 1, 800, 1.0f}, {0.001f, 1, 1, 0.0f}, {9.9995f, -1, 1, 10.0f}, {1.5f, -1, 400, 2.0f}};
  for (const auto& c : cases) {
    FadeValue = c.value;
    FadeDirection = c.direction;
    for (int i = 0; i < c.ticks; ++i) FadeBeatTick(nullptr, nullptr);
    EXPECT_NEAR(FadeValue, c.expected, 1e-3) << c.value;
  }
}

// The 3 is subtracted first, then the remainder by 100000 is taken with its sign kept: -99998 - 3
// = -100001 becomes -1, while 100002 - 3 = 99999 stays as it is.
TEST(GameBeats, SpinTurnsThreeDegreesATickWithinAHundredThousand) {
  const struct {
    float angle;
    float expected;
  } cases[] = {{180, 177}, {0, -3}, {-99998, -1}, {100002, 99999}};
  for (const auto& c : cases) {
    SpinAngle = c.angle;
    SpinBeatTick(nullptr, nullptr);
    EXPECT_FLOAT_EQ(SpinAngle, c.expected) << c.angle;
  }
}

}  // namespace
}  // namespace game::apptest
