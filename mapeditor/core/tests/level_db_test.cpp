/*
 * Runs LevelDatabase against real SQLite files, from opening and loading through saving to
 * replaced and damaged databases. The test class writes the default levels and opens them before
 * each test; tests that want other starting content rewrite the file and call Reopen. Saved rows
 * are read back by ReadRow over a separate read-only connection, so the checks see what reached
 * the file at that path, not what the tested object holds. File names are relative and land in the
 * working directory.
 */
#include "mapeditor/core/level_db.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "mapeditor/core/grid.h"
#include "mapeditor/core/tests/fixture.h"
#include "runtime/core/files.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

// A missing file and an empty one both give "", so a comparison of two results means something
// only if the file is known to exist.
std::string ReadAll(const std::string& path) {
  auto bytes = rt::ReadFileBytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

struct Row {
  std::string matrix, height, walltex, wallxs, startx, startang, prefabs, name;
  long long type, ambient, level;
};

// The column numbers below follow the SELECT list, so the two must change together.
Row ReadRow(const std::string& path, long long id) {
  SQLite::Database db(path, SQLite::OPEN_READONLY);
  SQLite::Statement q(db,
                      "SELECT matrix,height,walltex,wallxs,startx,startang,prefabs,name,type,ambient,level "
                      "FROM maps WHERE id=?");
  q.bind(1, static_cast<int64_t>(id));
  EXPECT_TRUE(q.executeStep());
  // NULL and the empty string look the same to the caller here.
  auto s = [&](int i) { return q.getColumn(i).isNull() ? std::string() : q.getColumn(i).getString(); };
  return {s(0),
          s(1),
          s(2),
          s(3),
          s(4),
          s(5),
          s(6),
          s(7),
          q.getColumn(8).getInt64(),
          q.getColumn(9).getInt64(),
          q.getColumn(10).getInt64()};
}

class LevelDb : public testing::Test {
 protected:
  void SetUp() override {
    fixture::WriteDatabase(path_, fixture::DefaultLevels());
    Reopen();
  }
  // The assertion leaves only this function: called from a test body, a failed open lets the test
  // run on with db_ null.
  void Reopen() {
    std::string error;
    db_ = LevelDatabase::Open(path_, &error);
    ASSERT_TRUE(db_) << error;
  }
  std::string path_ = "zkr.db";
  std::unique_ptr<LevelDatabase> db_;
};

TEST(LevelDbOpen, MissingFileIsNotCreated) {
  std::string error;
  EXPECT_FALSE(LevelDatabase::Open("nothing-here.db", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists("nothing-here.db"));
  // SQLite opens a file without looking at its content, so turning this one down takes a read from
  // it inside Open.
  std::ofstream("not-a-db.db") << "this is not a database at all, just text padding it out";
  EXPECT_FALSE(LevelDatabase::Open("not-a-db.db", &error));
}

// Names go through the text table: the first level has text 101, "Castle", and level 0, so nothing
// is appended; the second has level 3 and becomes "Dungeon 3". An empty prefabs value still gets
// its ending and reads as ".ini". An unknown text id gives "".
TEST_F(LevelDb, LevelListNamesAndPositions) {
  auto maps = db_->LoadLevelList();
  ASSERT_EQ(maps.size(), 3u);
  EXPECT_EQ(maps[0].mapname, "Castle");
  EXPECT_EQ(maps[1].mapname, "Dungeon 3");
  EXPECT_EQ(maps[0].map, "castle1");
  EXPECT_EQ(maps[0].mapprefabs, "castle.ini");
  EXPECT_EQ(maps[1].mapprefabs, ".ini");
  EXPECT_EQ(maps[2].id, 2);
  EXPECT_EQ(maps[2].rowid, 3);
  EXPECT_EQ(maps[1].mapambient, 6);
  auto types = db_->LoadTypes();
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[1].typ, "Cave");
  auto ambients = db_->LoadAmbients();
  ASSERT_EQ(ambients.size(), 7u);
  EXPECT_EQ(ambients[6].amb, "Storm");
  EXPECT_EQ(db_->GetLocalizedText(9999), "");
}

TEST_F(LevelDb, StartPosition) {
  // The position in the level list (id order), whatever the ids: with gaps, with id 0.
  struct Case {
    const char* change;
    const char* name;
    int want;
  } cases[] = {
      {"", "castle1", 0},
      {"", "dungeon", 1},
      {"", "missing", 0},
      {"UPDATE maps SET id=0 WHERE name='castle1'", "castle1", 0},
      {"UPDATE maps SET id=id*10", "big", 2},
      {"UPDATE maps SET id=7 WHERE name='castle1'", "castle1", 2},
      {"UPDATE maps SET id=7 WHERE name='castle1'", "big", 1},
  };
  // Each case starts from a new file, since the id changes would otherwise build on one another.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.change) + " / " + c.name);
    fixture::WriteDatabase(path_, fixture::DefaultLevels());
    Reopen();
    if (*c.change) db_->Connection().exec(c.change);
    // With castle1 moved to id 7 the id order is dungeon 2, big 3, castle1 7, so castle1 is at
    // position 2 and big at 1. An unknown name gives 0, the same as the first level.
    const int position = db_->StartPosition(c.name);
    EXPECT_EQ(position, c.want);
    const std::vector<TMaps> list = db_->LoadLevelList();
    if (std::string(c.name) != "missing") {
      EXPECT_EQ(list.at(static_cast<size_t>(position)).map, c.name);
    }
  }
}

TEST_F(LevelDb, LegendTilesAndStrip) {
  rt::Pixmap sheet = fixture::IconSheet();
  TLegend legend = db_->LoadLegend(sheet);
  ASSERT_EQ(legend.LegendById.size(), 52u);
  const TIcon* door = legend.BySid("DL");
  ASSERT_TRUE(door);
  EXPECT_EQ(door->id, 12);
  EXPECT_EQ(door->txt, "Name 12");
  // The tiles are one flat colour, so any pixel inside serves; (5, 5) avoids the edge.
  EXPECT_EQ(door->pixmap.ReadPixel(5, 5), fixture::TileColor(fixture::TileX(12), fixture::TileY(12)));
  // 52 tiles of 32 pixels. The tile of id n starts at 32 * (n - 1), so id 12 starts at 352 and is
  // sampled in its middle at 368.
  EXPECT_EQ(legend.LegendStrip.Width(), 1664);
  for (int id : {1, 12, 52})
    EXPECT_EQ(legend.LegendStrip.ReadPixel(32 * (id - 1) + 16, 16),
              fixture::TileColor(fixture::TileX(id), fixture::TileY(id)))
        << id;
  EXPECT_EQ(legend.ById(2)->solid, 1);
}

// The strip has places for ids 1 to 52, so 60 and -3 can have a record but no strip tile. Id 5 has
// a place, but its source tile would start at pixel 40 * 32 = 1280 of a sheet 480 wide.
TEST_F(LevelDb, LegendRowsOutsideTheStripKeepTheirRecord) {
  db_->Connection().exec("INSERT INTO legend VALUES (60,'ZZ',1,0,0,0,'1,2,3')");
  db_->Connection().exec("INSERT INTO legend VALUES (-3,'NEG',1,0,0,0,'')");
  db_->Connection().exec("UPDATE legend SET x=40 WHERE id=5");  // tile outside the sheet
  testing::internal::CaptureStdout();
  TLegend legend = db_->LoadLegend(fixture::IconSheet());
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(legend.BySid("ZZ"));
  EXPECT_TRUE(legend.ById(-3));
  EXPECT_EQ(legend.ById(5)->pixmap.Width(), 32);
  EXPECT_NE(out.find("60"), std::string::npos);
  // "O" is the sid of legend id 5, the row whose tile lies outside the sheet.
  EXPECT_NE(out.find("[O]"), std::string::npos);
  // The strip tile of id 5 stays black; its neighbours are intact.
  EXPECT_EQ(legend.LegendStrip.ReadPixel(32 * 4 + 16, 16), 0xff000000u);
  EXPECT_EQ(legend.LegendStrip.ReadPixel(32 * 5 + 16, 16),
            fixture::TileColor(fixture::TileX(6), fixture::TileY(6)));
}

// The textures come in the order wall, floor, ceiling, top. Scales stay text: "0.50" would turn
// into "0.5" on a trip through a number. The start values are those the fixture derives from id 1.
// A rowid without a row gives no settings at all.
TEST_F(LevelDb, SettingsOfALevel) {
  auto maps = db_->LoadLevelList();
  auto s = db_->LoadMapSettings(maps[0]);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->textures[0].path, "walls/castle1");
  EXPECT_EQ(s->textures[0].xs, "0.50");
  EXPECT_EQ(s->textures[1].ang, "90");
  EXPECT_EQ(s->textures[3].path, "top/castle1");
  EXPECT_EQ(s->startx, "4");
  EXPECT_EQ(s->starty, "5");
  EXPECT_EQ(s->startang, "1");
  EXPECT_EQ(s->prefabs, "castle");
  TMaps missing;
  missing.rowid = 77;
  EXPECT_FALSE(db_->LoadMapSettings(missing));
}

// The texts go through LoadMatrixFromMap and GridToText, so equality shows that parsing and
// writing keep a full 36 x 36 grid byte for byte. This would not hold for the level "big", whose
// 37th cell and line are cut off. Name, type and level are compared because a save must leave them
// alone.
TEST_F(LevelDb, SaveWithoutEditsKeepsEveryByte) {
  auto maps = db_->LoadLevelList();
  Row before = ReadRow(path_, 1);
  Grid m, h;
  LoadMatrixFromMap(maps[0], m, h);
  auto s = db_->LoadMapSettings(maps[0]);
  std::string error;
  ASSERT_TRUE(db_->SaveMap(maps[0], GridToText(m), GridToText(h), *s, &error)) << error;
  Row after = ReadRow(path_, 1);
  EXPECT_EQ(after.matrix, before.matrix);
  EXPECT_EQ(after.height, before.height);
  EXPECT_EQ(after.wallxs, "0.50");
  EXPECT_EQ(after.prefabs, "castle");
  EXPECT_EQ(after.name, before.name);
  EXPECT_EQ(after.type, before.type);
  EXPECT_EQ(after.level, before.level);
}

TEST_F(LevelDb, ValuesAreStoredVerbatim) {
  auto maps = db_->LoadLevelList();
  TMapSettings s = *db_->LoadMapSettings(maps[0]);
  // The quotes and the semicolon would end the literal if the value were pasted into the SQL text;
  // bound as a parameter it is stored as it stands. The level count at the end confirms that the
  // table survived.
  const std::string evil = "it's \"x\"'; DROP TABLE maps;--";
  s.textures[0].path = evil;
  s.startx = "12";
  s.startang = "3";
  std::string error;
  ASSERT_TRUE(db_->SaveMap(maps[0], "W;'", "1", s, &error)) << error;
  Row after = ReadRow(path_, 1);
  EXPECT_EQ(after.walltex, evil);
  EXPECT_EQ(after.matrix, "W;'");
  EXPECT_EQ(after.startx, "12");
  EXPECT_EQ(after.startang, "3");
  EXPECT_EQ(db_->LoadLevelList().size(), 3u);
}

TEST_F(LevelDb, IdsWithAGapSaveIntoTheirOwnRow) {
  auto levels = fixture::DefaultLevels();
  // The ids are now 1, 2 and 4, so the third level has position 2 and rowid 4. A save keyed by
  // position would hit row 2, and one keyed by position + 1 would find no row; comparing row 2
  // before and after catches the first mistake.
  levels[2].id = 4;
  fixture::WriteDatabase(path_, levels);
  Reopen();
  auto maps = db_->LoadLevelList();
  ASSERT_EQ(maps.size(), 3u);
  EXPECT_EQ(maps[2].id, 2);
  EXPECT_EQ(maps[2].rowid, 4);
  Row second = ReadRow(path_, 2);
  TMapSettings s = *db_->LoadMapSettings(maps[2]);
  EXPECT_EQ(s.textures[0].path, "walls/big");
  std::string error;
  ASSERT_TRUE(db_->SaveMap(maps[2], "saved", "1", s, &error)) << error;
  EXPECT_EQ(ReadRow(path_, 4).matrix, "saved");
  EXPECT_EQ(ReadRow(path_, 2).matrix, second.matrix);
}

TEST_F(LevelDb, SaveFailuresChangeNothing) {
  auto maps = db_->LoadLevelList();
  TMapSettings s = *db_->LoadMapSettings(maps[0]);
  std::string error;
  TMaps gone = maps[0];
  // An UPDATE that matches no row is not an error to SQLite, so the save has to notice by itself
  // that nothing was changed.
  gone.rowid = 99;
  EXPECT_FALSE(db_->SaveMap(gone, "x", "y", s, &error));
  EXPECT_FALSE(error.empty());

  // A database that refuses writes: by its file mode (not for root) and by the connection.
  std::string before = ReadAll(path_);
  // The connection is closed first because an open file handle keeps its write access whatever the
  // mode becomes.
  db_.reset();
  chmod(path_.c_str(), 0444);
  Reopen();
  // Root may write despite the file mode. With query_only SQLite refuses the write itself, with
  // the same "readonly" message the check below looks for.
  if (geteuid() == 0) db_->Connection().exec("PRAGMA query_only=ON");
  // The save into the missing row left its text here, which could be taken for the message of the
  // next one.
  error.clear();
  bool saved = db_->SaveMap(maps[0], "x", "y", s, &error);
  chmod(path_.c_str(), 0644);
  EXPECT_FALSE(saved);
  EXPECT_NE(error.find("readonly"), std::string::npos) << error;
  db_.reset();
  EXPECT_EQ(ReadAll(path_), before);
}

// A build puts a new database in the place of the open one (written beside it, then renamed
// over it): the save goes into the file now at the path, and later saves too.
TEST_F(LevelDb, SaveAfterTheFileWasReplacedGoesIntoTheNewFile) {
  auto maps = db_->LoadLevelList();
  TMapSettings s = *db_->LoadMapSettings(maps[0]);
  fixture::WriteDatabase("replacement.db", fixture::DefaultLevels());
  // After the rename the open connection still refers to the old file, which no longer has a name.
  // A save through it would report success, yet ReadRow, which opens by path, would not find the
  // change. The second save shows that the switch to the new file lasts.
  fs::rename("replacement.db", path_);
  std::string error;
  ASSERT_TRUE(db_->SaveMap(maps[0], "saved", "1", s, &error)) << error;
  EXPECT_EQ(ReadRow(path_, maps[0].rowid).matrix, "saved");
  ASSERT_TRUE(db_->SaveMap(maps[0], "again", "1", s, &error)) << error;
  EXPECT_EQ(ReadRow(path_, maps[0].rowid).matrix, "again");

  // Replaced again, by a file that lacks the level: the save fails and says so.
  auto others = fixture::DefaultLevels();
  // Drops castle1, so rowid 1 no longer exists in the file now at the path.
  others.erase(others.begin());
  fixture::WriteDatabase("replacement.db", others);
  fs::rename("replacement.db", path_);
  EXPECT_FALSE(db_->SaveMap(maps[0], "lost?", "1", s, &error));
  EXPECT_NE(error.find("was not found"), std::string::npos) << error;
}

// Databases made by other tools: missing tables and columns, NULLs, texts where numbers belong.
TEST_F(LevelDb, BrokenContentReadsAsEmpty) {
  struct Case {
    const char* change;
    std::function<void(LevelDatabase&)> check;
  } cases[] = {
      {"DROP TABLE legend",
       [](LevelDatabase& db) { EXPECT_TRUE(db.LoadLegend(fixture::IconSheet()).LegendById.empty()); }},
      {"DROP TABLE text",
       [](LevelDatabase& db) {
         auto maps = db.LoadLevelList();
         ASSERT_EQ(maps.size(), 3u);
         EXPECT_EQ(maps[0].mapname, "");
         // The level number is appended even when the name itself is empty.
         EXPECT_EQ(maps[1].mapname, " 3");
       }},
      {"DROP TABLE types", [](LevelDatabase& db) { EXPECT_TRUE(db.LoadTypes().empty()); }},
      {"ALTER TABLE maps DROP COLUMN walltex",
       [](LevelDatabase& db) {
         auto s = db.LoadMapSettings(db.LoadLevelList()[0]);
         ASSERT_TRUE(s);
         // One missing column reads as empty without spoiling the others of the same row.
         EXPECT_EQ(s->textures[0].path, "");
         EXPECT_EQ(s->textures[1].path, "floors/castle1");
       }},
      {"UPDATE maps SET matrix=NULL, level='x', startx='7abc', startang=NULL WHERE id=1",
       [](LevelDatabase& db) {
         auto maps = db.LoadLevelList();
         EXPECT_EQ(maps[0].mapmatrix, "");
         // Text in a number column is read by its leading digits: 'x' gives 0 and '7abc' gives 7.
         // NULL gives 0 as well.
         EXPECT_EQ(maps[0].maplevel, 0);
         auto s = db.LoadMapSettings(maps[0]);
         EXPECT_EQ(s->startx, "7");
         EXPECT_EQ(s->startang, "0");
       }},
      {"UPDATE legend SET x=NULL, y=-4, rgb=NULL WHERE id=3",
       [](LevelDatabase& db) {
         // Collects what LoadLegend prints about the bad tile and keeps it out of the test output.
         testing::internal::CaptureStdout();
         TLegend legend = db.LoadLegend(fixture::IconSheet());
         testing::internal::GetCapturedStdout();
         ASSERT_TRUE(legend.ById(3));
         EXPECT_EQ(legend.ById(3)->rgb, "");
         // The slot of id 3 starts at pixel 64 and stays black, because its source row of -4 lies
         // above the sheet.
         EXPECT_EQ(legend.LegendStrip.ReadPixel(32 * 2 + 1, 1), 0xff000000u);
       }},
      {"DROP TABLE maps",
       [](LevelDatabase& db) {
         EXPECT_TRUE(db.LoadLevelList().empty());
         EXPECT_EQ(db.StartPosition("castle1"), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    fixture::WriteDatabase(path_, fixture::DefaultLevels());
    Reopen();
    // The damage is done on the connection under test before any load, so the loads in the check
    // already meet it.
    db_->Connection().exec(c.change);
    c.check(*db_);
  }
}

// Takes off the folder and only the last ".ini": "a.initial.ini" contains it twice and keeps the
// first. A bare ".ini", which the level list builds for a level without prefabs, goes back to the
// empty value.
TEST(LevelDbPrefabs, ValueFromSettingsPath) {
  struct Case {
    std::string path, folder, want;
  } cases[] = {
      {"/w/data/maps/prefab/castle.ini", "/w/data/maps/prefab/", "castle"},
      {"/w/data/maps/prefab/a.initial.ini", "/w/data/maps/prefab/", "a.initial"},
      {"", "/w/data/maps/prefab/", ""},
      {"/w/data/maps/prefab/.ini", "/w/data/maps/prefab/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PrefabsValueFromPath(c.path, c.folder), c.want) << c.path;
}

}  // namespace
}  // namespace editor
