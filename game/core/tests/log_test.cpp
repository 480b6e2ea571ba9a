#include "game/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/globals.h"
#include "game/core/tests/work_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using game::testing::ReadBytes;
using game::testing::WorkDir;

const std::string kTitleLine = std::string(LogTitle) + "\r\n";

class GameLogTest : public ::testing::Test {
 protected:
  void SetUp() override { LogEcho = LogToFile = 1; }
  void TearDown() override { LogEcho = LogToFile = 1; }
  WorkDir dir_;
};

TEST_F(GameLogTest, OpenStartsWithTheTitleLineOnly) {
  OpenLogFile();
  EXPECT_EQ(ReadBytes(LogFileName), kTitleLine);
}

TEST_F(GameLogTest, SecondRunStartsTheLogAgain) {
  OpenLogFile();
  WriteLog("first run");
  OpenLogFile();
  EXPECT_EQ(ReadBytes(LogFileName), kTitleLine);
}

TEST_F(GameLogTest, LinesAreAppendedWithCrLfAndEmbeddedLineFeedStaysBare) {
  OpenLogFile();
  WriteLog("\n### NEW MAP ###");
  WriteLog("a\nb");
  WriteLog("");
  EXPECT_EQ(ReadBytes(LogFileName), kTitleLine + "\n### NEW MAP ###\r\n" + "a\nb\r\n" + "\r\n");
}

TEST_F(GameLogTest, ConsoleGetsEveryLineAndTheEmbeddedLineFeed) {
  ::testing::internal::CaptureStdout();
  WriteLog("a\nb");
  WriteLog("c");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a\nb\nc\n");
}

TEST_F(GameLogTest, EchoAndFileSwitches) {
  OpenLogFile();
  LogEcho = 0;
  ::testing::internal::CaptureStdout();
  WriteLog("file only");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  LogEcho = 1;
  LogToFile = 0;
  ::testing::internal::CaptureStdout();
  WriteLog("console only");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "console only\n");
  EXPECT_EQ(ReadBytes(LogFileName), kTitleLine + "file only\r\n");
}

TEST_F(GameLogTest, LinesBeforeTheLogIsOpenedMakeNoFile) {
  ::testing::internal::CaptureStdout();
  WriteLog("early");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "early\n");
  EXPECT_FALSE(fs::exists(LogFileName));
}

TEST_F(GameLogTest, LogThatCannotBeWrittenStillReachesTheConsole) {
  // A folder in the log file's place can be neither deleted (it is not empty) nor written.
  fs::create_directories(fs::path(LogFileName) / "keep");
  ::testing::internal::CaptureStdout();
  OpenLogFile();
  WriteLog("still here");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(LogTitle) + "\nstill here\n");
  EXPECT_TRUE(fs::is_directory(LogFileName));
}

TEST(GameScreenshotNameTest, PadsToFourDigitsAndKeepsLongerNumbers) {
  const struct {
    int number;
    const char* name;
  } cases[] = {
      {0, "Screenshot 0000.jpg"},    {7, "Screenshot 0007.jpg"},      {42, "Screenshot 0042.jpg"},
      {9999, "Screenshot 9999.jpg"}, {10000, "Screenshot 10000.jpg"}, {123456, "Screenshot 123456.jpg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScreenshotFileName(c.number), c.name) << c.number;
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
  if (c.make_folder)
    fs::create_directories(ScreenshotFolder);
  for (int n : c.files)
    std::ofstream(ScreenshotFolder + ScreenshotFileName(n)) << "x";
  for (int n : c.folders)
    fs::create_directories(ScreenshotFolder + ScreenshotFileName(n));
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
