// export-level against the editor's own export of the same level and seed, and its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "mapeditor/core/level_db.h"
#include "mapeditor/export/export_level.h"
#include "runtime/core/files.h"

namespace {

namespace fs = std::filesystem;

// A code of -1 means that the pipe did not open or that the program did not end by a normal exit,
// so it can't match an expected code.
struct ProgramRun {
  int code;
  std::string output;
};

// The shell splits args at spaces, so one string can hold several arguments. Standard error is
// joined to the output, which lets a test look for usage and error texts in the same place as the
// listing.
ProgramRun ExportLevel(const std::string& args) {
  const std::string command = std::string(VR_BIN_DIR "/export-level ") + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ProgramRun run{-1, ""};
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  // Reading to the end of the pipe comes first; pclose then waits for the program and gives its
  // wait status, from which the exit code is taken.
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// An unreadable file gives an empty string, the same as an empty file.
std::string Text(const std::string& path) {
  const auto bytes = rt::ReadFileBytes(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Works on a copy of the level database and prefabs under "root" in the working folder, so exports
// don't write into the shipped data tree.
class ExportLevelProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string maps = VR_SHIPPED_DATA_DIR "/maps";
    if (!fs::exists(maps + "/zkr.db")) GTEST_SKIP() << "the data tree is not built";
    fs::create_directories("root/data/maps");
    fs::copy_file(maps + "/zkr.db", "root/data/maps/zkr.db");
    fs::copy(maps + "/prefab", "root/data/maps/prefab", fs::copy_options::recursive);
  }
  // Also runs after a skipped SetUp, where "root" may not exist; remove_all accepts a missing
  // folder.
  void TearDown() override { fs::remove_all("root"); }
};

TEST_F(ExportLevelProgram, WritesWhatTheEditorsExportWritesForTheSameSeed) {
  const ProgramRun run = ExportLevel("castle1 --seed 5 --root root");
  ASSERT_EQ(run.code, 0) << run.output;
  const std::string program = Text("root/data/maps/castle1.map");
  // Without this check two unreadable files would compare as equal below.
  ASSERT_FALSE(program.empty());

  std::string error;
  auto db = editor::LevelDatabase::Open("root/data/maps/zkr.db", &error);
  ASSERT_TRUE(db) << error;
  // Both exports name their file castle1.map, so the second needs a folder of its own.
  fs::create_directories("root/gui");
  const editor::ExportOutcome outcome = editor::ExportLevelByName(
      *db, "castle1", "root/gui/", "root/data/maps/prefab/", 5, [](const std::string&) {});
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(Text("root/gui/castle1.map"), program);

  // Another seed turns the chests another way.
  ASSERT_EQ(ExportLevel("castle1 --seed 6 --root root").code, 0);
  // The run with seed 6 has overwritten the file, but the text from seed 5 is still held in
  // program.
  EXPECT_NE(Text("root/data/maps/castle1.map"), program);

  const ProgramRun list = ExportLevel("--list --root root");
  EXPECT_EQ(list.code, 0);
  EXPECT_NE(list.output.find("castle1\n"), std::string::npos) << list.output;
}

TEST_F(ExportLevelProgram, RefusesWhatItCannotExport) {
  struct Case {
    const char* args;
    int code;
    const char* words;
  };
  // Code 2 stands for a bad command line, code 1 for work that failed after it was accepted. In
  // the last case the folder root/data exists and can be entered, but data/maps/zkr.db is then
  // looked for below it and is not there.
  const Case cases[] = {
      {"nosuchlevel --root root", 1, "no level named \"nosuchlevel\""},
      {"", 2, "usage"},
      {"castle1 cave1 --root root", 2, "usage"},
      {"castle1 --list --root root", 2, "usage"},
      {"castle1 --seed many --root root", 2, "not a number"},
      {"castle1 --root root/missing", 1, "cannot enter"},
      {"castle1 --root root/data", 1, "cannot open data/maps/zkr.db"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = ExportLevel(c.args);
    EXPECT_EQ(run.code, c.code) << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.words), std::string::npos) << c.args << ": " << run.output;
  }
  EXPECT_FALSE(fs::exists("root/data/maps/nosuchlevel.map"));
}

}  // namespace
