// The game in a real window (needs a display): it starts on a small map given on its command
// line, runs frames, takes a screenshot, switches the map with X and ends with code 0 when its
// window is closed; and the program itself, started as a process, ends with 0 on a terminate
// request.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/engine.h"
#include "game/app/frameloop.h"
#include "game/app/tests/app_fixture.h"
#include "runtime/core/keys.h"
#include "runtime/graphics/window.h"

extern char** environ;

namespace game::apptest {
namespace {

class GameProgram : public WindowedGameFixture {
 protected:
  void SetUp() override {
    WindowedGameFixture::SetUp();
    MakeDataTree();
    std::filesystem::create_directories("screenshots");
  }
};

TEST_F(GameProgram, StartsOnItsMapTakesAScreenshotSwitchesMapAndClosesWithZero) {
  Start({"two"});
  ASSERT_TRUE(GameWindow) << "no window";
  ASSERT_EQ(CurrentMap->MAPNAME, "two");
  ASSERT_EQ(CurrentMap->LOADED, 1);
  RunFrames(10);
  Press(rt::KEY_NUMSUBTRACT);
  Release(rt::KEY_NUMSUBTRACT);
  RunFrames(2);
  EXPECT_TRUE(LogHas("Created Screenshot: screenshots/Screenshot 0000.jpg"));
  EXPECT_GT(std::filesystem::file_size("screenshots/Screenshot 0000.jpg"), 0u);

  // W walks the player north from the start cell.
  const float z = engine::EntityZ(ThePlayer->PIVOT);
  Press(rt::KEY_W);
  for (int i = 0; i < 10; ++i) {
    // Another window on the shared display may take the focus, which suspends the game step.
    GameFlags.Set("SUSPEND", 0);
    RunFrames(1);
  }
  Release(rt::KEY_W);
  EXPECT_GT(engine::EntityZ(ThePlayer->PIVOT), z);

  // A resolution key in the window resizes it, keeps the camera and logs with a blank.
  const float cameraX = engine::EntityX(MainCamera->cam, true);
  Press(rt::KEY_1);
  Release(rt::KEY_1);
  EXPECT_EQ(ScreenWidth, 1024);
  EXPECT_EQ(ScreenHeight, 768);
  EXPECT_EQ(GameWindow->TargetWidth(), 1024);
  EXPECT_FLOAT_EQ(GuiScaleX, 0.4f);
  EXPECT_FLOAT_EQ(engine::EntityX(MainCamera->cam, true), cameraX);
  bool logged = false;
  for (const std::string& l : LogLines()) logged = logged || l.rfind("Set Resolution 1024x768 in ", 0) == 0;
  EXPECT_TRUE(logged);
  RunFrames(3);

  const int loads = Loads();
  Press(rt::KEY_X);
  Release(rt::KEY_X);
  EXPECT_EQ(Loads(), loads + 1);
  EXPECT_TRUE(LogHas("\n### NEW MAP ###"));
  RunFrames(5);

  try {
    Emit(rt::EVENT_WINDOWCLOSE);
    FAIL() << "closing the window did not end the program";
  } catch (const ExitCalled& e) {
    EXPECT_EQ(e.code, 0);
  }
}

TEST_F(GameProgram, TheExecutableRunsInItsOwnFolderAndEndsWithZero) {
  namespace fs = std::filesystem;
  // The program makes its own folder the working folder: a copy beside this data tree uses it.
  fs::copy_file(VR_BIN_DIR "/dungeon", "dungeon");
  fs::permissions("dungeon", fs::perms::owner_all);
  fs::create_directories("elsewhere");
  const fs::path exe = fs::absolute("dungeon");
  fs::current_path("elsewhere");
  const std::string path = exe.string();
  // "true" launches at once, whatever the launcher offers.
  char arg1[] = "one";
  char arg2[] = "true";
  char* argv[] = {const_cast<char*>(path.c_str()), arg1, arg2, nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
  fs::current_path("..");
  bool loaded = false;
  for (int i = 0; i < 300 && !loaded; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const std::string& l : LogLines()) loaded = loaded || l.rfind("\nMemory after:  ", 0) == 0;
  }
  EXPECT_TRUE(loaded) << "the first map was not loaded";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists("elsewhere/Vorundale.log"));
}

}  // namespace
}  // namespace game::apptest
