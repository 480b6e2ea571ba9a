/*
 * Checks what the log leaves in its file and on standard output. A test writes lines with the log
 * opened or left unopened, then compares the raw file bytes or the captured output with the exact
 * text. The two switches are shared by the whole process, so the fixture sets both to 1 before and
 * after a test.
 */
#include "game/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
  // Built before SetUp runs, so the test is already in its own empty folder when it opens the log.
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
  // Only the line end gets a CR; an empty text still writes its own CR LF.
  EXPECT_EQ(ReadBytes(LogFileName), kTitleLine + "\n### NEW MAP ###\r\n" + "a\nb\r\n" + "\r\n");
}

TEST_F(GameLogTest, ConsoleGetsEveryLineAndTheEmbeddedLineFeed) {
  ::testing::internal::CaptureStdout();
  WriteLog("a\nb");
  WriteLog("c");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a\nb\nc\n");
}

TEST_F(GameLogTest, EchoAndFileSwitches) {
  // Opened before the capture starts, so the title line is not part of the captured text.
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
  // Opening echoes the title line too, even though the file cannot be made.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(LogTitle) + "\nstill here\n");
  EXPECT_TRUE(fs::is_directory(LogFileName));
}

}  // namespace
}  // namespace game
