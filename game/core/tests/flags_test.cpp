/*
 * Checks the flag operations through their return values, the list behind them and the lines they
 * log. The list is shared by the whole process, so the fixture removes added flags before and
 * after each test; the expected counts and positions rely on that. Tests that check the log
 * compare it without its title line, which OpenLogFile writes during set-up.
 */
#include "game/core/flags.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "game/core/log.h"
#include "game/core/tests/log_lines.h"
#include "game/core/tests/work_dir.h"

namespace game {
namespace {

using game::testing::ReadLogLines;
using game::testing::WorkDir;

// Each test starts with GameFlags alone in the list and an open log whose lines it can read.
class GameFlagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TFlag::RemoveAddedFlags();
    OpenLogFile();
  }
  void TearDown() override { TFlag::RemoveAddedFlags(); }

  // The lines written after the log's title line, without their CR LF.
  static std::vector<std::string> LoggedLines() {
    std::vector<std::string> lines = ReadLogLines();
    // OpenLogFile has already written the title through WriteLog, so the first line is never a
    // flag's.
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
  }

  WorkDir dir_;
};

TEST_F(GameFlagTest, DefaultsFollowGameFlagsInStartUpOrder) {
  AddDefaultFlags();
  const std::vector<std::pair<std::string, int>> expected = {
      {"", 0},           {"DEBUG", 0},     {"VSYNC", 1},       {"DELAY", 0},       {"WIREFRAME", 0},
      {"GUI", 1},        {"CURSOR", 1},    {"FPS", 1},         {"SUSPEND", 0},     {"QUALITY", 1},
      {"SHADERMODE", 0}, {"MODELMODE", 0}, {"LIGHTSWITCH", 1}, {"MOUSELOOK", 0},   {"FOG", 1},
      {"LIGHTNING", 0},  {"BUMPMODE", 1},  {"SPECMODE", 1},    {"DEBUGLIGHTS", 0}, {"SSAO", 1},
      {"MAINMENU", 0},   {"SCROLL", 0},    {"MINIMAP", 0},     {"COMPASS", 0},     {"VISITED", 0},
  };
  std::vector<std::pair<std::string, int>> actual;
  for (const TFlag* flag : TFlag::All()) actual.emplace_back(flag->Key, flag->Value);
  EXPECT_EQ(actual, expected);
  // The entry with the empty key in the expected list is GameFlags itself, which joined before any
  // added flag.
  EXPECT_EQ(TFlag::All().front(), &GameFlags);
  EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(GameFlagTest, KeysAreComparedInCapitals) {
  AddDefaultFlags();
  EXPECT_EQ(TFlag::Get("vsync"), 1);
  EXPECT_EQ(TFlag::Get("VSync"), 1);
  GameFlags.Add("mixed", 3);
  // Add appends, so the newest flag is the last one, and its key was stored in capitals.
  EXPECT_EQ(TFlag::All().back()->Key, "MIXED");
  EXPECT_EQ(TFlag::Get("Mixed"), 3);
}

TEST_F(GameFlagTest, SwitchLogsTheKeyAsSpelledAndReturnsTheNewValue) {
  AddDefaultFlags();
  // FOG starts at 1, so the two calls give 0 and then 1. The spellings differ to show that the log
  // keeps the caller's letters while the lookup ignores case.
  EXPECT_EQ(GameFlags.Switch("Fog"), 0);
  EXPECT_EQ(TFlag::Get("FOG"), 0);
  EXPECT_EQ(GameFlags.Switch("fog"), 1);
  EXPECT_EQ(LoggedLines(), (std::vector<std::string>{"Flag Fog switched to 0", "Flag fog switched to 1"}));
}

TEST_F(GameFlagTest, SwitchOfAnotherValueGivesOneMinusIt) {
  GameFlags.Add("MODE", 5);
  // 1 - 5 = -4, and then 1 - (-4) = 5: switching twice restores any value, not just 0 and 1.
  EXPECT_EQ(GameFlags.Switch("MODE"), -4);
  EXPECT_EQ(GameFlags.Switch("MODE"), 5);
}

TEST_F(GameFlagTest, UnknownKeysChangeNothingAndLogNothing) {
  AddDefaultFlags();
  EXPECT_EQ(TFlag::Get("NOSUCH"), 0);
  EXPECT_EQ(GameFlags.Switch("NOSUCH"), 0);
  EXPECT_EQ(GameFlags.Cycle("NOSUCH", 3), 0);
  EXPECT_EQ(GameFlags.Set("NOSUCH", 9), 0);
  EXPECT_EQ(TFlag::Get("NOSUCH"), 0);
  // GameFlags plus the 24 defaults: Set on an unknown key must not create a flag.
  EXPECT_EQ(TFlag::All().size(), 25u);
  EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(GameFlagTest, DuplicateKeysFirstWinsButSetChangesEvery) {
  GameFlags.Add("x", 5);
  GameFlags.Add("x", 5);
  GameFlags.Set("X", 7);
  // GameFlags sits at index 0, so the two flags with key X are at 1 and 2.
  ASSERT_EQ(TFlag::All().size(), 3u);
  EXPECT_EQ(TFlag::All()[1]->Value, 7);
  EXPECT_EQ(TFlag::All()[2]->Value, 7);
  // Only the first duplicate switches, 1 - 7 = -6; the second keeps the 7 from Set, and Get reads
  // the first.
  EXPECT_EQ(GameFlags.Switch("x"), -6);
  EXPECT_EQ(TFlag::All()[1]->Value, -6);
  EXPECT_EQ(TFlag::All()[2]->Value, 7);
  EXPECT_EQ(TFlag::Get("x"), -6);
}

TEST_F(GameFlagTest, CycleWrapsAndLogs) {
  AddDefaultFlags();
  // QUALITY starts at 1: (1 + 1) % 3 = 2, then (2 + 1) % 3 = 0.
  EXPECT_EQ(GameFlags.Cycle("QUALITY", 3), 2);
  EXPECT_EQ(GameFlags.Cycle("Quality", 3), 0);
  EXPECT_EQ(LoggedLines(),
            (std::vector<std::string>{"Flag QUALITY cycled to 2", "Flag Quality cycled to 0"}));
}

TEST_F(GameFlagTest, CycleEdgeCases) {
  const struct {
    int value;
    int n;
    int expected;
  } cases[] = {
      {4, 0, 4},            // no modulus: the value stays
      {-5, 3, 2},           // never a negative result
      {-1, 3, 0},           //
      {1, -3, 2},           // the sign of n does not matter
      {7, 1, 0},            //
      {2147483647, 10, 8},  // no overflow in Value + 1
  };
  for (const auto& c : cases) {
    // Without this the flag of the first case would stay in front and answer Cycle and Get for all
    // later cases. The last case computes 2147483648 % 10 = 8, a sum that only fits in 64 bits.
    TFlag::RemoveAddedFlags();
    GameFlags.Add("C", c.value);
    EXPECT_EQ(GameFlags.Cycle("C", c.n), c.expected) << c.value << " mod " << c.n;
    EXPECT_EQ(TFlag::Get("C"), c.expected);
  }
}

TEST_F(GameFlagTest, CheckShowsOrHidesTheEntityByTheFlag) {
  // The null renderer provides entities without a window, so this test needs no display.
  engine::StartNull(64, 64);
  const engine::Entity pivot = engine::CreatePivot();
  GameFlags.Add("SHOWN", 1);
  GameFlags.Add("OFF", 0);
  GameFlags.Add("ODD", -3);
  const struct {
    const char* key;
    bool hidden;
  } cases[] = {{"OFF", true}, {"shown", false}, {"NOSUCH", true}, {"ODD", false}};
  // Expected states alternate from case to case, so a Check that left the entity alone would fail.
  // Any value but 0 shows it, even -3, and an unknown key counts as 0.
  for (const auto& c : cases) {
    EXPECT_EQ(GameFlags.Check(c.key, pivot), 0);
    EXPECT_EQ(engine::EntityHidden(pivot), c.hidden) << c.key;
  }
  EXPECT_EQ(GameFlags.Check("SHOWN", engine::Entity{}), 0);  // a null entity is ignored
  engine::EndGraphics();
  EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(GameFlagTest, ObjectsLeaveTheListWhenDestroyed) {
  {
    TFlag local;
    local.Key = "LOCAL";
    local.Value = 2;
    EXPECT_EQ(TFlag::Get("local"), 2);
    // Operations called through any object work on the whole list.
    local.Add("VIA_LOCAL", 4);
  }
  // The inner block has ended, so the destructor took LOCAL off the list. VIA_LOCAL is owned by
  // the shared list rather than by the object it was added through, and lasts until TearDown.
  EXPECT_EQ(TFlag::Get("LOCAL"), 0);
  EXPECT_EQ(TFlag::Get("VIA_LOCAL"), 4);
}

}  // namespace
}  // namespace game
