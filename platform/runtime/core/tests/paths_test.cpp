// The path resolver: backslashes, case-insensitive matches and names confined to a root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/paths.h"
#include "runtime/core/program.h"

namespace {

namespace fs = std::filesystem;

// Each test starts from the small tree that SetUp writes under the working directory and asks for
// names that differ from it in case, slashes or dot segments. The answer is compared with the
// spelling on disk, so a path that merely opens the file would not pass. The path cache is cleared
// once the tree is written, before a test resolves anything. The log handler fills log_, by which
// the confinement test tells a refused name from a missing one.
class PathResolver : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("data/Textures/Walls");
    fs::create_directories("data/maps");
    std::ofstream("data/Textures/Walls/Stone01.PNG") << "x";
    std::ofstream("data/maps/level1.bsp") << "x";
    std::ofstream("outside.txt") << "x";
    rt::ClearPathCache();
    rt::SetLogHandler([this](const std::string& line) { log_.push_back(line); });
  }
  // The handler holds this, so it has to go before the fixture does.
  void TearDown() override { rt::SetLogHandler(nullptr); }
  std::vector<std::string> log_;
};

}  // namespace

TEST_F(PathResolver, ResolvesCaseAndBackslashes) {
  const struct {
    const char* name;
    const char* expected;  // nullptr: nothing found
  } cases[] = {
      {"data/Textures/Walls/Stone01.PNG", "data/Textures/Walls/Stone01.PNG"},
      {"data\\textures\\walls\\stone01.png", "data/Textures/Walls/Stone01.PNG"},
      {"DATA/TEXTURES/WALLS/STONE01.PNG", "data/Textures/Walls/Stone01.PNG"},
      {"data//Maps/LEVEL1.bsp", "data/maps/level1.bsp"},
      {"data/textures", "data/Textures"},
      {"data/textures/walls/stone02.png", nullptr},
      {"data/textures/stone01.png/x", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = rt::ResolvePath(c.name);
    if (c.expected == nullptr) {
      EXPECT_FALSE(got);
    } else {
      ASSERT_TRUE(got);
      EXPECT_EQ(*got, c.expected);
    }
  }
  // Here the part above data is spelled as on disk and has to come back unchanged.
  const std::string abs = fs::absolute("data").string();
  const auto absolute = rt::ResolvePath(abs + "/TEXTURES/walls/stone01.png");
  ASSERT_TRUE(absolute);
  EXPECT_EQ(*absolute, abs + "/Textures/Walls/Stone01.PNG");
}

// outside.txt exists beside data, so its refusals cannot come from a missing file.
TEST_F(PathResolver, ConfinedNamesStayInsideTheRoot) {
  const struct {
    const char* name;
    const char* expected;
    bool logged;
  } cases[] = {
      {"textures\\walls\\STONE01.png", "data/Textures/Walls/Stone01.PNG", false},
      {"maps/../textures/walls/stone01.png", "data/Textures/Walls/Stone01.PNG", false},
      {"./maps/level1.BSP", "data/maps/level1.bsp", false},
      {"../outside.txt", nullptr, true},
      {"maps/../../outside.txt", nullptr, true},
      {"..\\OUTSIDE.TXT", nullptr, true},
      {"/etc/passwd", nullptr, true},
      {"\\etc\\passwd", nullptr, true},
      {"C:\\data\\maps\\level1.bsp", nullptr, true},
      {"maps/missing.bsp", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    const auto got = rt::ResolveInRoot("data", c.name);
    if (c.expected == nullptr) {
      EXPECT_FALSE(got);
    } else {
      ASSERT_TRUE(got);
      EXPECT_EQ(*got, c.expected);
    }
    // "../outside.txt" is refused with one line, while "maps/missing.bsp" stays inside the root
    // and gives none.
    EXPECT_EQ(log_.size(), c.logged ? 1u : 0u);
  }
}

// The first lookup has to come before the file exists, as its failure is what a stale listing
// would repeat.
TEST_F(PathResolver, SeesFilesAddedAfterAListingWasCached) {
  EXPECT_FALSE(rt::ResolvePath("data/MAPS/level2.bsp"));
  std::ofstream("data/maps/Level2.bsp") << "x";
  const auto got = rt::ResolvePath("data/MAPS/level2.bsp");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, "data/maps/Level2.bsp");
}
