// The install of the shipped tree into the data tree (databuild install): files changed in the
// data tree stay with one line of output each, untouched ones follow the shipped ones, a
// compiled map and its lightmaps go together, a kept level database names the shipped levels
// it lacks; the written-file record read back from broken text; and the whole data target of a
// scratch build (the build's own data rules, export-level and mapcompiler on the shipped
// levels) with a level database and an exported map edited by hand.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/databuild/record.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string output;
  // The lines that name a kept file.
  std::vector<std::string> Kept() const {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
      if (line.find("databuild: kept ") != std::string::npos) lines.push_back(line);
    return lines;
  }
};

Outcome RunCommand(const std::string& command) {
  Outcome run;
  const int status = std::system((command + " > command.out 2>&1").c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in("command.out", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

std::string Quote(const fs::path& path) { return "\"" + path.string() + "\""; }

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Sql(const fs::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "") << ": " << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

std::vector<std::string> Column(const fs::path& database, const std::string& sql) {
  std::vector<std::string> values;
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
  while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(st, 0);
    values.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return values;
}

// A shipped tree, a data tree and the record, all in the test's folder.
class Install : public ::testing::Test {
 public:
  const fs::path shipped = fs::absolute("shipped/data"), tree = fs::absolute("bin/data"),
                 record = fs::absolute("shipped/installed.txt");

  Outcome InstallTree() const {
    return RunCommand(Quote(DATABUILD_EXE) + " install " + Quote(shipped) + " " + Quote(tree) + " " +
                      Quote(record));
  }
  void Ship(const std::string& file, const std::string& text) const { Write(shipped / file, text); }
  void Edit(const std::string& file, const std::string& text) const { Write(tree / file, text); }
  // The line naming a kept data tree file, as the build prints it.
  static std::string KeptLine(const std::string& what, const std::string& why) {
    return "databuild: kept " + what + " (" + why +
           "): delete it and build the data again to get the shipped one";
  }
};

TEST_F(Install, ChangedFilesStayAndUntouchedOnesFollowTheShippedOnes) {
  const std::map<std::string, std::string> first = {{"a.txt", "a1"},
                                                    {"empty.txt", ""},
                                                    {"sub/b.txt", "b1"},
                                                    {"maps/m.bsp", "map1"},
                                                    {"maps/m/lm_0000.tga", "page0-1"},
                                                    {"maps/m/lm_0001.tga", "page1-1"}};
  const std::map<std::string, std::string> second = {{"a.txt", "a2-new"},
                                                     {"empty.txt", ""},
                                                     {"sub/b.txt", "b2-new"},
                                                     {"maps/m.bsp", "map2-new"},
                                                     {"maps/m/lm_0000.tga", "page0-2-new"},
                                                     {"maps/m/lm_0001.tga", "page1-2-new"}};
  struct Case {
    const char* what;
    std::function<void(Install&)> change;  // after the first install, before the shipped tree changes
    bool shippedChanges;
    std::map<std::string, std::string> expected;  // data tree files that differ from the shipped ones
    std::vector<std::string> kept;                // the files the output names
  };
  const std::string changed = "changed since the data build wrote it";
  const Case cases[] = {
      {"untouched files follow", [](Install&) {}, true, {}, {}},
      {"an edited file stays",
       [](Install& t) { t.Edit("a.txt", "mine!"); },
       true,
       {{"a.txt", "mine!"}},
       {"a.txt"}},
      {"an edited file stays when nothing new is shipped",
       [](Install& t) { t.Edit("sub/b.txt", "my b"); },
       false,
       {{"sub/b.txt", "my b"}},
       {"sub/b.txt"}},
      {"a touched file with its old content follows",
       [](Install& t) {
         fs::last_write_time(t.tree / "a.txt", fs::last_write_time(t.tree / "a.txt") + std::chrono::hours(1));
       },
       true,
       {},
       {}},
      {"a deleted file comes back", [](Install& t) { fs::remove(t.tree / "a.txt"); }, false, {}, {}},
      {"an edited lightmap keeps its compiled map whole",
       [](Install& t) { t.Edit("maps/m/lm_0001.tga", "my own page"); },
       true,
       {{"maps/m.bsp", "map1"}, {"maps/m/lm_0000.tga", "page0-1"}, {"maps/m/lm_0001.tga", "my own page"}},
       {"maps/m.bsp"}},
      {"an edited compiled map keeps its lightmaps",
       [](Install& t) { t.Edit("maps/m.bsp", "my map"); },
       true,
       {{"maps/m.bsp", "my map"}, {"maps/m/lm_0000.tga", "page0-1"}, {"maps/m/lm_0001.tga", "page1-1"}},
       {"maps/m.bsp"}},
      {"a deleted compiled map comes back with all its lightmaps",
       [](Install& t) {
         t.Edit("maps/m/lm_0001.tga", "my own page");
         fs::remove(t.tree / "maps/m.bsp");
       },
       true,
       {},
       {}},
      {"a missing lightmap of an edited compiled map stays missing",
       [](Install& t) {
         t.Edit("maps/m.bsp", "my map");
         fs::remove(t.tree / "maps/m/lm_0000.tga");
       },
       true,
       {{"maps/m.bsp", "my map"}, {"maps/m/lm_0000.tga", "<missing>"}, {"maps/m/lm_0001.tga", "page1-1"}},
       {"maps/m.bsp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("shipped");
    fs::remove_all("bin");
    for (const auto& [file, text] : first) Ship(file, text);
    const Outcome initial = InstallTree();
    ASSERT_EQ(initial.exitCode, 0) << initial.output;
    EXPECT_TRUE(initial.Kept().empty()) << initial.output;
    for (const auto& [file, text] : first) ASSERT_EQ(Read(tree / file), text) << file;

    c.change(*this);
    if (c.shippedChanges)
      for (const auto& [file, text] : second) Ship(file, text);
    const Outcome again = InstallTree();
    ASSERT_EQ(again.exitCode, 0) << again.output;
    for (const auto& [file, text] : c.shippedChanges ? second : first) {
      const auto expected = c.expected.find(file);
      EXPECT_EQ(Read(tree / file), expected == c.expected.end() ? text : expected->second) << file;
    }
    std::vector<std::string> kept;
    for (const std::string& file : c.kept) {
      std::string what = (tree / file).string();
      if (file == "maps/m.bsp") what += " with its lightmaps in " + (tree / "maps/m").string();
      kept.push_back(KeptLine(what, changed));
    }
    EXPECT_EQ(again.Kept(), kept) << again.output;

    // Nothing new: the same lines again, nothing written.
    const Outcome third = InstallTree();
    EXPECT_EQ(third.Kept(), kept);
    EXPECT_EQ(third.output.find("written"), std::string::npos) << third.output;
  }
}

// A data tree that this step never wrote (an older build's, or one whose record is gone): a
// file like the shipped one is taken over and from then on follows it; another one stays.
TEST_F(Install, WithoutARecordOnlyFilesLikeTheShippedOnesAreTakenOver) {
  Ship("a.txt", "a1");
  Ship("b.txt", "b1");
  Edit("a.txt", "an older or a user's a");
  Edit("b.txt", "b1");
  Outcome run = InstallTree();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> kept = {KeptLine(
      (tree / "a.txt").string(), "differs from the shipped one and the data build did not write it")};
  EXPECT_EQ(run.Kept(), kept);
  EXPECT_EQ(Read(tree / "a.txt"), "an older or a user's a");

  Ship("b.txt", "b2-new");
  run = InstallTree();
  EXPECT_EQ(run.Kept(), kept);
  EXPECT_EQ(Read(tree / "b.txt"), "b2-new");

  fs::remove(record);  // lost: nothing is overwritten that differs from the shipped tree
  Ship("b.txt", "b3-newer");
  run = InstallTree();
  EXPECT_EQ(run.Kept().size(), 2u) << run.output;
  EXPECT_EQ(Read(tree / "b.txt"), "b2-new");
}

TEST_F(Install, AKeptLevelDatabaseNamesTheShippedLevelsItLacks) {
  const std::string schema =
      "CREATE TABLE maps (id INTEGER PRIMARY KEY, name TEXT);"
      "INSERT INTO maps VALUES (1, 'castle1'), (2, 'dungeon1');";
  struct Case {
    const char* edit;     // on the installed database
    const char* shipped;  // then on the shipped one
    const char* why;
  };
  const Case cases[] = {
      {"UPDATE maps SET name = 'castle1' WHERE id = 1; CREATE TABLE mine (x);", "",
       "changed since the data build wrote it"},
      {"DELETE FROM maps WHERE id = 2;", "",
       "changed since the data build wrote it; it lacks the shipped level dungeon1"},
      {"DELETE FROM maps WHERE id = 2;", "INSERT INTO maps VALUES (3, 'cave1');",
       "changed since the data build wrote it; it lacks the shipped levels dungeon1, cave1"},
      {"DROP TABLE maps;", "", "changed since the data build wrote it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    fs::remove_all("shipped");
    fs::remove_all("bin");
    fs::create_directories(shipped / "maps");
    Sql(shipped / "maps/zkr.db", schema);
    ASSERT_EQ(InstallTree().exitCode, 0);
    // An edit may keep the file's size: it must fall on a later tick of the file clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Sql(tree / "maps/zkr.db", c.edit);
    const std::vector<std::string> before = Column(tree / "maps/zkr.db", "SELECT name FROM sqlite_master");
    Sql(shipped / "maps/zkr.db", c.shipped);
    const Outcome run = InstallTree();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Kept(), (std::vector<std::string>{KeptLine((tree / "maps/zkr.db").string(), c.why)}));
    // Never merged: the kept database holds what its user left in it.
    EXPECT_EQ(Column(tree / "maps/zkr.db", "SELECT name FROM sqlite_master"), before);
  }
}

// A file the step wrote and the shipped tree no longer has: a level taken out of the database
// (its map, compiled map and lightmaps), a lightmap page a recompile no longer makes.
TEST_F(Install, FilesNoLongerShippedGoUnlessTheirUserChangedThem) {
  const std::map<std::string, std::string> first = {{"a.txt", "a"},
                                                    {"maps/m.bsp", "map"},
                                                    {"maps/m/lm_0000.tga", "page0"},
                                                    {"maps/m/lm_0001.tga", "page1"},
                                                    {"maps/n.bsp", "other map"},
                                                    {"maps/n/lm_0000.tga", "other page0"},
                                                    {"maps/n/lm_0001.tga", "other page1"}};
  auto unshippedLine = [&](const std::string& head) {
    return "databuild: kept " + (tree / head).string() +
           " (changed since the data build wrote it): the shipped data no longer has it";
  };
  const std::string keptN =
      KeptLine((tree / "maps/n.bsp").string() + " with its lightmaps in " + (tree / "maps/n").string(),
               "changed since the data build wrote it");
  struct Case {
    const char* what;
    std::function<void(Install&)> change;         // after the first install, on the data tree
    std::vector<std::string> unshipped;           // then taken out of the shipped tree
    std::map<std::string, std::string> expected;  // data tree files afterwards ("<missing>": gone)
    std::vector<std::string> kept;                // the lines that name kept files
    bool keptAgain;                               // whether the next build names them again
  };
  const Case cases[] = {
      {"an untouched file goes", [](Install&) {}, {"a.txt"}, {{"a.txt", "<missing>"}}, {}, false},
      {"a changed file stays",
       [](Install& t) { t.Edit("a.txt", "mine"); },
       {"a.txt"},
       {{"a.txt", "mine"}},
       {unshippedLine("a.txt")},
       false},
      {"a compiled map goes with its pages and their folder",
       [](Install&) {},
       {"maps/m.bsp", "maps/m/lm_0000.tga", "maps/m/lm_0001.tga"},
       {{"maps/m.bsp", "<missing>"},
        {"maps/m/lm_0000.tga", "<missing>"},
        {"maps/m/lm_0001.tga", "<missing>"}},
       {},
       false},
      {"a compiled map with one changed page stays whole",
       [](Install& t) { t.Edit("maps/m/lm_0001.tga", "my page"); },
       {"maps/m.bsp", "maps/m/lm_0000.tga", "maps/m/lm_0001.tga"},
       {{"maps/m.bsp", "map"}, {"maps/m/lm_0000.tga", "page0"}, {"maps/m/lm_0001.tga", "my page"}},
       {unshippedLine("maps/m.bsp")},
       false},
      {"a page a shipped compiled map no longer has goes",
       [](Install&) {},
       {"maps/n/lm_0001.tga"},
       {{"maps/n.bsp", "other map"},
        {"maps/n/lm_0000.tga", "other page0"},
        {"maps/n/lm_0001.tga", "<missing>"}},
       {},
       false},
      {"a page of a compiled map its user changed stays",
       [](Install& t) { t.Edit("maps/n.bsp", "my map"); },
       {"maps/n/lm_0001.tga"},
       {{"maps/n.bsp", "my map"},
        {"maps/n/lm_0000.tga", "other page0"},
        {"maps/n/lm_0001.tga", "other page1"}},
       {keptN},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("shipped");
    fs::remove_all("bin");
    for (const auto& [file, text] : first) Ship(file, text);
    ASSERT_EQ(InstallTree().exitCode, 0);
    c.change(*this);
    for (const std::string& file : c.unshipped) fs::remove(shipped / file);
    const Outcome run = InstallTree();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& [file, text] : c.expected) EXPECT_EQ(Read(tree / file), text) << file;
    EXPECT_EQ(run.Kept(), c.kept) << run.output;
    const auto m = c.expected.find("maps/m.bsp");
    if (m != c.expected.end() && m->second == "<missing>") {
      EXPECT_FALSE(fs::exists(tree / "maps/m")) << "the emptied page folder stays";
    }

    // Said once: the next build removes nothing more and names only what is still shipped.
    const Outcome again = InstallTree();
    EXPECT_EQ(again.Kept(), c.keptAgain ? c.kept : std::vector<std::string>{}) << again.output;
    EXPECT_EQ(again.output.find("removed"), std::string::npos) << again.output;
    for (const auto& [file, text] : c.expected) EXPECT_EQ(Read(tree / file), text) << file;
  }
}

TEST_F(Install, AMissingShippedTreeOrAnUnwritableDataTreeFails) {
  Outcome run = InstallTree();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("does not exist"), std::string::npos) << run.output;

  Ship("a.txt", "a1");
  Ship("sub/b.txt", "b1");
  Write("bin/data/sub", "a file where the folder belongs");
  run = InstallTree();
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("cannot write " + (tree / "sub/b.txt").string()), std::string::npos)
      << run.output;
  // What was written is recorded: it follows the next shipped change.
  EXPECT_EQ(Read(tree / "a.txt"), "a1");
  Ship("a.txt", "a2-new");
  fs::remove(tree / "sub");
  run = InstallTree();
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Read(tree / "a.txt"), "a2-new");
  EXPECT_TRUE(run.Kept().empty()) << run.output;
}

TEST(WrittenRecord, ReadsItsLinesAndLeavesOutBrokenOnes) {
  const std::string md5 = "0123456789abcdef0123456789abcdef";
  const databuild::WrittenRecord good = {
      {"maps/castle1.bsp", {md5, 12, -4639334675469134333, 12, -4639334302421562519}},
      {"textures/loader/vorundale title.jpg", {md5, 0, 5, 0, 6}},
  };
  const std::string text = databuild::FormatRecord(good);
  EXPECT_EQ(databuild::ParseRecord(text), good);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            md5 + " 12 -4639334675469134333 12 -4639334302421562519 maps/castle1.bsp");

  const std::string broken[] = {
      "",
      md5,
      md5 + " 1 2 3 4",
      md5 + " 1 2 3 4 ",
      "0123456789ABCDEF0123456789ABCDEF 1 2 3 4 a",
      "0123456789abcdef0123456789abcde 1 2 3 4 a",
      "0123456789abcdef0123456789abcdefa 1 2 3 4 a",
      md5 + " -1 2 3 4 a",
      md5 + " 1 2 -3 4 a",
      md5 + " +1 2 3 4 a",
      md5 + " 1x 2 3 4 a",
      md5 + " 1 2 3 99999999999999999999 a",
      md5 + "  1 2 3 4 a",
      md5 + "\t1 2 3 4 a",
      std::string(md5 + " 1 2 3 4 a").insert(40, 1, '\0'),
  };
  for (const std::string& line : broken) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(databuild::ParseRecord(line).empty());
    // A broken line costs only its own entry.
    EXPECT_EQ(databuild::ParseRecord(line + "\n" + text), good);
  }
  // A later line for the same path wins; a line without its line feed counts.
  const auto twice = databuild::ParseRecord(md5 + " 1 1 1 1 a\n" + md5 + " 2 2 2 2 a");
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_EQ(twice.at("a").size, 2);
}

// The data target of a scratch build folder: the build's own data rules (the shipped tree, the
// install with its record) with the level database step, the shipped textures and prefabs, and
// the levels step (export-level, mapcompiler) on a copy of the level sources.
class DataStep : public ::testing::Test {
 protected:
  const fs::path source = fs::absolute("scratch"), build = fs::absolute("scratch/build"),
                 tree = build / "bin/data", shipped = build / "shipped/data";

  void SetUp() override {
    std::string list = "cmake_minimum_required(VERSION 3.25)\nproject(scratch NONE)\n";
    list += "set(VR_DATA_DIR ${CMAKE_BINARY_DIR}/bin/data)\n";
    list += "add_executable(databuild IMPORTED)\n";
    list += "set_target_properties(databuild PROPERTIES IMPORTED_LOCATION \"" DATABUILD_EXE "\")\n";
    list += "include(\"" VR_SOURCE_DIR "/cmake/Data.cmake\")\n";
    list +=
        "vr_add_data_step(maps COMMAND databuild sql ${CMAKE_SOURCE_DIR}/zkr.sql "
        "${VR_SHIPPED_DATA_DIR}/maps/zkr.db)\n";
    list += "vr_add_data_step(textures COMMAND ${CMAKE_COMMAND} -E copy_directory \"" VR_BUILT_SHIPPED_DIR
            "/textures\" ${VR_SHIPPED_DATA_DIR}/textures)\n";
    list += "vr_add_data_step(prefabs COMMAND ${CMAKE_COMMAND} -E copy_directory \"" VR_SOURCE_DIR
            "/data/prefabs\" ${VR_SHIPPED_DATA_DIR}/maps/prefab)\n";
    list += "vr_add_data_step(levels COMMAND ${CMAKE_COMMAND} \"-DEXPORT=" EXPORT_LEVEL_EXE
            "\" \"-DCOMPILER=" MAPCOMPILER_EXE
            "\" -DDATA=${VR_SHIPPED_DATA_DIR} -DSTAMPS=${CMAKE_BINARY_DIR}/levels -P \"" VR_SOURCE_DIR
            "/tools/mapcompiler/build_levels.cmake\" DEPENDS data_maps data_textures data_prefabs)\n";
    Write(source / "CMakeLists.txt", list);
    shippedSql = Read(VR_SOURCE_DIR "/data/maps/zkr.sql");
  }

  Outcome Configure(bool fresh) const {
    return RunCommand(Quote(CMAKE_EXE) + (fresh ? " --fresh" : "") +
                      " -G \"" CMAKE_GENERATOR_NAME "\" -DCMAKE_MAKE_PROGRAM=\"" CMAKE_MAKE_PROGRAM_PATH
                      "\" -S " +
                      Quote(source) + " -B " + Quote(build));
  }
  Outcome BuildData() const {
    return RunCommand(Quote(CMAKE_EXE) + " --build " + Quote(build) + " --target data");
  }

  std::string shippedSql;
};

TEST_F(DataStep, EditsInTheDataTreeSurviveRebuildsAndAFreshConfigure) {
  const fs::path builtLevels = VR_BUILT_SHIPPED_DIR "/maps/zkr.db";
  if (!fs::exists(builtLevels)) GTEST_SKIP() << "the data tree is not built";
  const std::vector<std::string> levels = Column(builtLevels, "SELECT name FROM maps ORDER BY id");
  ASSERT_GE(levels.size(), 3u);
  const std::string first = levels[0], second = levels[1], last = levels.back();
  const std::string firstMap = "maps/" + first + ".map", firstBsp = "maps/" + first + ".bsp";
  const std::string secondMap = "maps/" + second + ".map", lastMap = "maps/" + last + ".map";
  const std::string mine = "\n// my own brushes\n";

  // The shipped levels without the last one.
  Write(source / "zkr.sql", shippedSql + "\nDELETE FROM maps WHERE name = '" + last + "';\n");
  ASSERT_EQ(Configure(false).exitCode, 0);
  Outcome run = BuildData();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Kept().empty()) << run.output;
  for (const std::string& file : {firstMap, firstBsp, secondMap, std::string("maps/zkr.db")})
    ASSERT_EQ(Read(tree / file), Read(shipped / file)) << file;
  EXPECT_FALSE(fs::exists(tree / lastMap));
  const std::string firstMapBefore = Read(tree / firstMap), firstBspBefore = Read(tree / firstBsp);

  // Edited by hand: the level database and one exported map.
  Sql(tree / "maps/zkr.db", "UPDATE maps SET startang = '17' WHERE name = '" + first + "'");
  Write(tree / secondMap, Read(tree / secondMap) + mine);
  // New level sources: the first level turned, the last one back.
  Write(source / "zkr.sql",
        shippedSql + "\nUPDATE maps SET startang = (CAST(startang AS INTEGER) + 1) % 4 WHERE name = '" +
            first + "';\n");
  run = BuildData();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<std::string> kept = {
      "databuild: kept " + (tree / "maps/zkr.db").string() +
          " (changed since the data build wrote it; it lacks the shipped level " + last +
          "): delete it and build the data again to get the shipped one",
      "databuild: kept " + (tree / secondMap).string() +
          " (changed since the data build wrote it): delete it and build the data again to get the shipped "
          "one"};
  auto sorted = [](std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  EXPECT_EQ(sorted(run.Kept()), sorted(kept)) << run.output;
  EXPECT_EQ(Column(tree / "maps/zkr.db", "SELECT startang FROM maps WHERE name = '" + first + "'"),
            (std::vector<std::string>{"17"}));
  EXPECT_TRUE(Column(tree / "maps/zkr.db", "SELECT name FROM maps WHERE name = '" + last + "'").empty());
  EXPECT_EQ(Read(tree / secondMap).substr(Read(tree / secondMap).size() - mine.size()), mine);
  // The untouched outputs follow the new sources.
  EXPECT_NE(Read(shipped / firstMap), firstMapBefore);
  EXPECT_NE(Read(shipped / firstBsp), firstBspBefore);
  for (const std::string& file : {firstMap, firstBsp, lastMap, "maps/" + last + ".bsp"})
    EXPECT_EQ(Read(tree / file), Read(shipped / file)) << file;

  // The record lies in the build folder: a fresh configure keeps it.
  ASSERT_EQ(Configure(true).exitCode, 0);
  run = BuildData();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(sorted(run.Kept()), sorted(kept)) << run.output;
  EXPECT_EQ(run.output.find("written"), std::string::npos) << run.output;

  // Deleted, the shipped ones come back.
  fs::remove(tree / "maps/zkr.db");
  fs::remove(tree / secondMap);
  run = BuildData();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Kept().empty()) << run.output;
  EXPECT_EQ(Read(tree / "maps/zkr.db"), Read(shipped / "maps/zkr.db"));
  EXPECT_EQ(Read(tree / secondMap), Read(shipped / secondMap));
  EXPECT_EQ(Column(tree / "maps/zkr.db", "SELECT name FROM maps ORDER BY id"), levels);
}

}  // namespace
