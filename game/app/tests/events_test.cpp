// The event hook: the key table, key releases, mouse values, application events and the ways
// out of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "game/app/frameloop.h"
#include "game/app/mapswitch.h"
#include "game/app/tests/app_fixture.h"
#include "runtime/core/keys.h"
#include "runtime/graphics/target.h"

namespace game::apptest {
namespace {

// A running game on map "two" for each test. The data tree must exist before the start, as the map
// is loaded from it, so the tests can send events at once without preparing a level of their own.
class GameEvents : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeDataTree();
    Start({"two"});
  }
};

// All rows run in order against one game, so a row sees what earlier rows left behind. Escape sets
// MAINMENU to 1 and no row up to X touches it again, so the 0 expected at X shows that the new map
// closes the menu. F2 comes before F1 so that the return to English is a real change.
TEST_F(GameEvents, KeyTable) {
  struct Case {
    int key;
    const char* flag;  // the flag the key changes, or ""
    // The value after the press, not the change: 0 for FOG means that the key turned it off. It is
    // not read when the flag is "".
    int flagValue;
    // Runs while the key is still down, because a release would already have set the walk and turn
    // speeds back to 0.
    std::function<bool()> field;  // another effect of the key, or none
    const char* logLine;          // a line the key writes, or ""
  };
  const Case cases[] = {
      {rt::KEY_ESCAPE, "MAINMENU", 1, nullptr, "Flag MAINMENU switched to 1"},
      {rt::KEY_SPACE, "WIREFRAME", 1, nullptr, ""},
      {rt::KEY_F5, "FOG", 0, nullptr, ""},
      {rt::KEY_F6, "BUMPMODE", 0, nullptr, ""},
      {rt::KEY_F7, "SPECMODE", 0, nullptr, ""},
      {rt::KEY_F8, "DEBUGLIGHTS", 1, nullptr, ""},
      {rt::KEY_F9, "SSAO", 0, nullptr, ""},
      {rt::KEY_M, "MINIMAP", 1, nullptr, ""},
      {rt::KEY_N, "VISITED", 1, nullptr, ""},
      {rt::KEY_ENTER, "SCROLL", 1, nullptr, ""},
      {rt::KEY_F11, "CURSOR", 0, nullptr, ""},
      {rt::KEY_F12, "FPS", 0, nullptr, ""},
      {rt::KEY_BACKSLASH, "DEBUG", 1, nullptr, "Flag DEBUG switched to 1"},
      {rt::KEY_L, "LIGHTNING", 1, nullptr, ""},
      {rt::KEY_V, "VSYNC", 0, [] { return FrameCounter.averagefps == 0; }, "Flag VSYNC switched to 0"},
      {rt::KEY_TAB, "MOUSELOOK", 1, [] { return ThePlayer->ML_OLD == ThePlayer->ML; },
       "Flag MOUSELOOK switched to 1"},
      {rt::KEY_W, "", 0, [] { return ThePlayer->Zspeed == 1; }, ""},
      {rt::KEY_S, "", 0, [] { return ThePlayer->Zspeed == -1; }, ""},
      {rt::KEY_Q, "", 0, [] { return ThePlayer->Xspeed == -1; }, ""},
      {rt::KEY_E, "", 0, [] { return ThePlayer->Xspeed == 1; }, ""},
      {rt::KEY_A, "", 0, [] { return ThePlayer->Rspeed == -1; }, ""},
      {rt::KEY_D, "", 0, [] { return ThePlayer->Rspeed == 1; }, ""},
      {rt::KEY_F2, "", 0, [] { return MenuTexts[0] == "Neu" && LocaleTexts.language == "DE"; }, ""},
      {rt::KEY_F1, "", 0, [] { return MenuTexts[5] == "Quit" && LocaleTexts.language == "EN"; }, ""},
      {rt::KEY_X, "MAINMENU", 0, [] { return CurrentMap->MAPNAME == "one" || CurrentMap->MAPNAME == "two"; },
       "\n### NEW MAP ###"},
      // Without a game window (full screen) the resolution keys change nothing but log a line.
      {rt::KEY_3, "", 0, [] { return ScreenWidth == 1280 && ScreenHeight == 800; },
       "Set Resolution 1920x1200: no game window in full-screen mode, the size stays 1280x800"},
      // Z is bound to nothing: no flag changes and no line is written (checked below).
      {rt::KEY_Z, "", 0, nullptr, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, int>> flagsBefore;
    for (const TFlag* f : TFlag::All()) flagsBefore.emplace_back(f->Key, f->Value);
    const std::vector<std::string> logBefore = LogLines();
    Press(c.key);
    // For the unbound key, equal copies of all flags and of the whole log show that nothing
    // happened. The three speeds are 0 here only because each movement row before it released its
    // key.
    if (c.key == rt::KEY_Z) {
      std::vector<std::pair<std::string, int>> flagsAfter;
      for (const TFlag* f : TFlag::All()) flagsAfter.emplace_back(f->Key, f->Value);
      EXPECT_EQ(flagsAfter, flagsBefore) << "an unbound key changed a flag";
      EXPECT_EQ(LogLines(), logBefore) << "an unbound key wrote to the log";
      EXPECT_EQ(ThePlayer->Zspeed, 0);
      EXPECT_EQ(ThePlayer->Xspeed, 0);
      EXPECT_EQ(ThePlayer->Rspeed, 0);
    }
    // Tests the first character, so an empty string skips the check.
    if (*c.flag != 0) {
      EXPECT_EQ(GameFlags.Get(c.flag), c.flagValue) << c.key;
    }
    if (c.field) {
      EXPECT_TRUE(c.field()) << c.key;
    }
    if (*c.logLine != 0) {
      EXPECT_TRUE(LogHas(c.logLine)) << c.key;
    }
    // Released only after the checks. Without it the speed set by one row would still stand in the
    // next ones.
    Release(c.key);
    // Puts mouse look back so that the walk and turn rows after Tab run without it.
    if (c.key == rt::KEY_TAB) GameFlags.Set("MOUSELOOK", 0);
  }
}

// W and S share one axis, as do A and D, and a release clears the axis whichever of its two keys
// was held. The other axis keeps its value: the turn stays at -1 when S is released.
TEST_F(GameEvents, ReleasesStopTheirAxisAndTheWheelStaysWithinTwo) {
  Press(rt::KEY_W);
  Press(rt::KEY_A);
  Release(rt::KEY_S);  // releasing S while W is held stops the walk too
  EXPECT_EQ(ThePlayer->Zspeed, 0);
  EXPECT_EQ(ThePlayer->Rspeed, -1);
  Release(rt::KEY_D);
  EXPECT_EQ(ThePlayer->Rspeed, 0);
  // Five notches up stop at 2. Nine down are more than the four steps from 2 to -2, so both ends
  // of the range are reached.
  for (int i = 0; i < 5; ++i) Emit(rt::EVENT_MOUSEWHEEL, 1);
  EXPECT_EQ(WheelLevel, 2);
  for (int i = 0; i < 9; ++i) Emit(rt::EVENT_MOUSEWHEEL, -1);
  EXPECT_EQ(WheelLevel, -2);
  // A click is counted on the release of the button, and only for that button.
  Emit(rt::EVENT_MOUSEUP, 2);
  EXPECT_EQ(MouseClicked2, 1);
  EXPECT_EQ(MouseClicked1, 0);
  // Gives the move a known start: from (640, 400) to (650, 390) the speeds are 10 and -10, and the
  // old x is kept in OMX.
  MainCamera->MX = 640;
  MainCamera->MY = 400;
  Emit(rt::EVENT_MOUSEMOVE, 0, 650, 390);
  EXPECT_EQ(MainCamera->OMX, 640);
  EXPECT_FLOAT_EQ(MainCamera->Xspeed, 10);
  EXPECT_FLOAT_EQ(MainCamera->Yspeed, -10);
}

// Resume is checked after suspend, so its 0 is a change from 1 and not just the starting value.
TEST_F(GameEvents, SuspendAndResumeSetTheFlagAndLog) {
  Emit(rt::EVENT_APPSUSPEND);
  EXPECT_EQ(GameFlags.Get("SUSPEND"), 1);
  EXPECT_TRUE(LogHas("App suspended"));
  Emit(rt::EVENT_APPRESUME);
  EXPECT_EQ(GameFlags.Get("SUSPEND"), 0);
  EXPECT_TRUE(LogHas("App resumed"));
}

// X alone starts a new map, as the key table shows. With left Alt held the same key must end the
// program first, which the absent log line proves.
TEST_F(GameEvents, LeftAltWithXLeavesThroughTheExitHookBeforeANewMap) {
  Press(rt::KEY_LALT);
  // The exit hook throws ExitCalled instead of ending the process, so the test goes on and can
  // read the exit code.
  try {
    Press(rt::KEY_X);
    FAIL() << "the program did not end";
  } catch (const ExitCalled& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_FALSE(LogHas("\n### NEW MAP ###"));
}

TEST_F(GameEvents, WindowCloseAndTerminateEndTheProgramWithZero) {
  for (int id : {rt::EVENT_WINDOWCLOSE, rt::EVENT_APPTERMINATE}) {
    try {
      Emit(id);
      FAIL() << id;
    } catch (const ExitCalled& e) {
      EXPECT_EQ(e.code, 0);
    }
    // The exception left the event half handled, so the next id gets a freshly started game.
    ShutDownGame();
    Start({"two"});
  }
}

TEST_F(GameEvents, AStaleEscapeDoesNotEndTheNextLoadButAnEscapeHitTheHookDidNotSeeDoes) {
  Press(rt::KEY_ESCAPE);  // opens the menu, which uses the hit up
  Release(rt::KEY_ESCAPE);
  EXPECT_NO_THROW(LoadGameMap("one"));
  EXPECT_EQ(CurrentMap->MAPNAME, "one");
  // Escape on the start-up's loading screen, before the game's hook is added: the next loading
  // frame ends the program.
  rt::RemoveHook(rt::EmitEventHook, OnEvent, nullptr);
  // With the game's hook removed, the runtime still records the key hit but nothing uses it up.
  Press(rt::KEY_ESCAPE);
  // Adding the hook again does not replay the event. The recorded hit is still waiting, and
  // drawing the loading screen finds it.
  rt::AddHook(rt::EmitEventHook, OnEvent, nullptr, 0);
  try {
    DrawLoadingScreen("Loading", 1.0f);
    FAIL() << "Escape on the loading screen did not end the program";
  } catch (const ExitCalled& e) {
    EXPECT_EQ(e.code, 0);
  }
}

TEST_F(GameEvents, NoLoadStartsInsideAnotherOne) {
  // Poses as a load in progress. Both ways in, the X key and the direct call, must then return
  // without doing anything.
  MapLoadRunning = true;
  const std::string before = CurrentMap->MAPNAME;
  Press(rt::KEY_X);
  LoadGameMap("one");
  EXPECT_EQ(CurrentMap->MAPNAME, before);
  // The name alone would not prove it for X, which may pick the map that is already loaded; the
  // log line would show such a load.
  EXPECT_FALSE(LogHas("\n### NEW MAP ###"));
  // The flag is a global, so it must not stay set for later tests. The checks above are EXPECTs,
  // which do not leave the test early.
  MapLoadRunning = false;
}

// The key only asks for the picture. It is taken in the next drawn frame, so the log line must be
// absent straight after the press.
TEST_F(GameEvents, TheScreenshotKeyWaitsForTheNextFlip) {
  std::filesystem::create_directories("screenshots");
  Press(rt::KEY_NUMSUBTRACT);
  EXPECT_FALSE(LogHas("Created Screenshot: screenshots/Screenshot 0000.jpg"));
  // The clock has to move, since a pass within the same millisecond draws nothing.
  now += 16;
  RunFrame();
  EXPECT_TRUE(LogHas("Created Screenshot: screenshots/Screenshot 0000.jpg"));
}

}  // namespace
}  // namespace game::apptest
