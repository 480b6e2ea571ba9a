// The mapcompiler program: its output folders, its exit codes and its error lines.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/mapcompiler/tests/map_builder.h"

namespace {

namespace fs = std::filesystem;

// Runs the built mapcompiler program through the shell and checks its exit code, its text and the
// files it leaves. Write puts a source on disk, Compile runs the program on it and returns a
// ProgramRun, whose code stays -1 when the shell cannot be started or does not exit normally. The
// tests share the relative folder work, which each creates first and removes at its end.
struct ProgramRun {
  int code = -1;
  std::string output;
};

// Error output is joined to normal output, so run.output holds both. The arguments reach the shell
// unquoted, and a path with a blank would split in two.
ProgramRun Compile(const std::string& args) {
  ProgramRun run;
  FILE* pipe = popen((std::string(VR_BIN_DIR "/mapcompiler ") + args + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit code, so it has to be unpacked. A program file that
  // is not there shows up as the shell's own code 127.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The temporary stream closes at the end of the statement, so the file is complete before the
// program reads it. The folder must exist already.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(MapCompilerProgram, WritesTheMapAndItsLightmapFolderBesideTheSourceOrIntoOutdir) {
  fs::create_directories("work/data/maps");
  // Left empty on purpose of the check below: the texture t/a is not found, the message names the
  // folder searched, and the map still compiles with code 0.
  fs::create_directories("work/data/textures");
  const std::string map = mapc::testing::EntityText({{"classname", "worldspawn"}},
                                                    mapc::testing::BoxBrush(0, 64, 0, 64, 0, 64, "t/a"));
  Write("work/data/maps/level.map", map);
  ProgramRun run = Compile("work/data/maps/level.map");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(fs::exists("work/data/maps/level.bsp"));
  EXPECT_TRUE(fs::exists("work/data/maps/level/lm_0000.tga"));
  // The texture folder beside the maps folder is the one searched.
  EXPECT_NE(run.output.find("not found under work/data/maps/../textures/"), std::string::npos) << run.output;

  // Nothing has created work/out before this run; the program makes it.
  run = Compile("work/data/maps/level.map work/out");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(fs::exists("work/out/level.bsp"));
  EXPECT_TRUE(fs::exists("work/out/level/lm_0000.tga"));
  fs::remove_all("work");
}

TEST(MapCompilerProgram, BrokenInputEndsWithTheLineAndACodeAndKeepsTheOldMap) {
  fs::create_directories("work");
  struct Case {
    const char* name;
    std::string text;
    const char* words;
  };
  const Case cases[] = {
      {"open brush", "{\n\"classname\" \"worldspawn\"\n{\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) t 0 0 0 1 1\n",
       "work/bad.map:5: open brush"},
      {"missing brace", "{\n\"classname\" \"light\"\n\n", "work/bad.map:4: missing"},
      {"not a number", "{\n{\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 o ) t 0 0 0 1 1\n}\n}\n",
       "work/bad.map:3: expected a number"},
  };
  // Three bytes that must still be there after each failed run, hence the file size of 3 below.
  Write("work/bad.bsp", "old");
  for (const Case& c : cases) {
    Write("work/bad.map", c.text);
    const ProgramRun run = Compile("work/bad.map");
    EXPECT_EQ(run.code, 1) << c.name;
    EXPECT_NE(run.output.find(c.words), std::string::npos) << c.name << ": " << run.output;
    EXPECT_EQ(fs::file_size("work/bad.bsp"), 3u) << c.name;
  }
  // A source that cannot be read ends with 1 like a broken one; a call without arguments ends with
  // 2.
  EXPECT_EQ(Compile("work/missing.map").code, 1);
  EXPECT_EQ(Compile("").code, 2);
  fs::remove_all("work");
}

}  // namespace
