/*
 * Times sections and totals against a clock the test sets by hand, so the durations are exact.
 * Start notes the clock; Stop takes the difference, stores it in TTime's static fields and logs
 * the text with the time unless the text is empty. Those fields outlast a test, which is why the
 * fixture clears them before each one.
 */
#include "game/core/stopwatch.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/log.h"
#include "game/core/tests/work_dir.h"
#include "runtime/core/clock.h"

namespace game {
namespace {

using game::testing::ReadBytes;
using game::testing::WorkDir;

// A fake clock the test moves by hand; the stopwatches' shared state starts at zero, as at the
// start of the program.
class GameStopwatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::SetClockSource([this] { return now_; });
    TTime::TotalStartTime = TTime::TotalTime = TTime::SectionStartTime = TTime::SectionTime =
        TTime::LapStartTime = 0;
    OpenLogFile();
  }
  // The installed clock reads now_ through this fixture, so it has to go before the fixture does.
  void TearDown() override { rt::SetClockSource(nullptr); }

  // The log after its title line.
  static std::string Logged() {
    // Relies on SetUp having opened the log: the title's CR LF must be there to be found.
    const std::string bytes = ReadBytes(LogFileName);
    return bytes.substr(bytes.find("\r\n") + 2);
  }

  WorkDir dir_;
  int64_t now_ = 0;
};

TEST_F(GameStopwatchTest, StopWithoutStartReportsTheClockValue) {
  now_ = 5000;
  StopWatch.Stop("Loaded");
  EXPECT_EQ(TTime::SectionTime, 5000);
  EXPECT_EQ(Logged(), "Loaded in 5000ms\r\n");
}

TEST_F(GameStopwatchTest, SectionLogsOpeningTextAndTimedClosingLine) {
  now_ = 100;
  StopWatch.Start("\n### Loading Media ###");
  now_ = 342;
  StopWatch.Stop("Media loaded");
  EXPECT_EQ(TTime::SectionTime, 242);
  EXPECT_EQ(Logged(), "\n### Loading Media ###\r\nMedia loaded in 242ms\r\n");
}

TEST_F(GameStopwatchTest, EmptyTextsMeasureWithoutWriting) {
  now_ = 10;
  StopWatch.TotalStart("");
  StopWatch.Start("");
  now_ = 35;
  StopWatch.TotalStop("");
  StopWatch.Stop("");
  EXPECT_EQ(TTime::TotalTime, 25);
  EXPECT_EQ(TTime::SectionTime, 25);
  EXPECT_EQ(Logged(), "");
}

TEST_F(GameStopwatchTest, TotalAndSectionAreIndependentAndANestedStartRestartsTheSection) {
  now_ = 1000;
  StopWatch.TotalStart("Init");
  now_ = 1100;
  StopWatch.Start("");
  now_ = 1150;
  StopWatch.Start("");  // a nested section restarts its caller's
  now_ = 1200;
  StopWatch.Stop("Step");
  now_ = 1600;
  StopWatch.TotalStop("Done");
  // The section counts from its second start, 1200 - 1150 = 50, while the total runs on from 1000
  // to 1600.
  EXPECT_EQ(Logged(), "Init\r\nStep in 50ms\r\nDone in 600ms\r\n");
}

// The laps are 207 - 200 = 7, then 230 - 207 = 23, then 0 because the clock stood still.
TEST_F(GameStopwatchTest, ElapsedTimeLapsFromStartThenFromTheLastCall) {
  now_ = 200;
  StopWatch.Start("");
  now_ = 207;
  EXPECT_EQ(StopWatch.ElapsedTime("ignored"), 7);
  now_ = 230;
  EXPECT_EQ(StopWatch.ElapsedTime(), 23);
  EXPECT_EQ(StopWatch.ElapsedTime(), 0);
  // The lap does not move the section.
  StopWatch.Stop("");
  // Still counted from Start: 230 - 200.
  EXPECT_EQ(TTime::SectionTime, 30);
  EXPECT_EQ(Logged(), "");
}

TEST_F(GameStopwatchTest, AllObjectsShareTheStopwatches) {
  now_ = 40;
  TTime other;
  other.Start("");
  now_ = 90;
  StopWatch.Stop("Shared");
  EXPECT_EQ(Logged(), "Shared in 50ms\r\n");
}

}  // namespace
}  // namespace game
