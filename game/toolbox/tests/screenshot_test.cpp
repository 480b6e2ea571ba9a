// The screenshot names: the counter padded to four digits, and the first free number from the
// counter on.
#include "game/toolbox/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/tests/work_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using game::testing::WorkDir;

TEST(GameScreenshotNameTest, PadsToFourDigitsAndKeepsLongerNumbers) {
  const struct {
    int number;
    const char* name;
  } cases[] = {
      {0, "Screenshot 0000.jpg"},    {7, "Screenshot 0007.jpg"},      {42, "Screenshot 0042.jpg"},
      {9999, "Screenshot 9999.jpg"}, {10000, "Screenshot 10000.jpg"}, {123456, "Screenshot 123456.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScreenshotFileName(c.number), c.name) << c.number;
}

struct NamingCase {
  const char* label;
  bool make_folder;
  std::vector<int> files;    // screenshots already present
  std::vector<int> folders;  // folders named like a screenshot
  int counter;               // ScreenshotCounter before the call
  int expected;              // the free number found
};

class GameNextScreenshotTest : public ::testing::TestWithParam<NamingCase> {
 protected:
  WorkDir dir_;
};

TEST_P(GameNextScreenshotTest, FindsTheFirstFreeNumberFromTheCounter) {
  const NamingCase& c = GetParam();
  if (c.make_folder) fs::create_directories(ScreenshotFolder);
  for (int n : c.files) std::ofstream(ScreenshotFolder + ScreenshotFileName(n)) << "x";
  for (int n : c.folders) fs::create_directories(ScreenshotFolder + ScreenshotFileName(n));
  ScreenshotCounter = c.counter;
  EXPECT_EQ(NextScreenshotName(), ScreenshotFileName(c.expected));
  EXPECT_EQ(ScreenshotCounter, c.expected);
  // Nothing was taken, so asking again gives the same name.
  EXPECT_EQ(NextScreenshotName(), ScreenshotFileName(c.expected));
  ScreenshotCounter = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameNextScreenshotTest,
    ::testing::Values(NamingCase{"Empty", true, {}, {}, 0, 0}, NamingCase{"NoFolder", false, {}, {}, 0, 0},
                      NamingCase{"AfterTwo", true, {0, 1}, {}, 0, 2},
                      NamingCase{"GapFilledFirst", true, {0, 2}, {}, 0, 1},
                      NamingCase{"FolderCountsAsTaken", true, {}, {0}, 0, 1},
                      NamingCase{"StartsAtTheCounter", true, {2}, {}, 1, 1},
                      NamingCase{"DoesNotGoBack", true, {}, {}, 5, 5},
                      NamingCase{"PastFourDigits", true, {9999, 10000}, {}, 9999, 10001}),
    [](const ::testing::TestParamInfo<NamingCase>& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace game
