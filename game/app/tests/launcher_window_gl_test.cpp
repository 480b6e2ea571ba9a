// The launcher window on the GUI gadgets: auto-launch with the preselected choices, windowed,
// and the end of the program when the launcher is closed.
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>

#include <fstream>

#include "game/app/tests/window_fixture.h"
#include "game/ui/launcher.h"
#include "runtime/gui/gui.h"

namespace game::uitest {
namespace {

// What the launcher showed when the launch came.
struct Shown {
  bool seen = false;
  bool windowed = false, fullscreen = false;
  std::string map;
  int mapItems = 0;
  int resolutionSelected = 0;
  std::string launchText;
};
Shown gShown;

rt::Event* RecordLaunch(int, rt::Event* event, void*) {
  if (event != nullptr && event->id == rt::EVENT_GADGETACTION && event->source == LaunchButton) {
    gShown.seen = true;
    gShown.windowed = rt::ButtonState(WindowedButton);
    gShown.fullscreen = rt::ButtonState(FullscreenButton);
    gShown.map = rt::GadgetItemText(MapBox, rt::SelectedGadgetItem(MapBox));
    gShown.mapItems = rt::CountGadgetItems(MapBox);
    gShown.resolutionSelected = rt::SelectedGadgetItem(ResolutionBox);
    gShown.launchText = rt::GadgetText(LaunchButton);
  }
  return event;
}

class LauncherWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    HeadlessGraphics = true;
    DesktopWidth = 1600;
    DesktopHeight = 900;
    DesktopCentreX = 800;
    DesktopCentreY = 450;
    std::ofstream("data/maps/Castle1.BSP") << "x";
    rt::ClearPathCache();
    LocaleTexts.path = LocaleFolder;
    LocaleTexts.Load();
    gShown = Shown();
    rt::AddHook(rt::EmitEventHook, RecordLaunch, nullptr, 0);
  }
  void TearDown() override {
    rt::RemoveHook(rt::EmitEventHook, RecordLaunch, nullptr);
    HeadlessGraphics = false;
    WindowFixture::TearDown();
  }
};

TEST_F(LauncherWindowTest, AutoLaunchStartsWindowedWithThePreselectedChoices) {
  AutoLaunch = "True";
  // Not a display mode: nothing is preselected in the resolution box.
  ScreenWidth = 1234;
  ScreenHeight = 777;
  ShowLauncher();
  ASSERT_TRUE(gShown.seen);
  EXPECT_TRUE(gShown.windowed);
  EXPECT_FALSE(gShown.fullscreen);
  EXPECT_EQ(gShown.map, "castle1");
  EXPECT_EQ(gShown.mapItems, 4);  // "Main Menu", castle1, one, two
  EXPECT_EQ(gShown.resolutionSelected, -1);
  EXPECT_EQ(gShown.launchText, "Launch");
  EXPECT_EQ(LauncherDone, 1);
  EXPECT_EQ(StartMapName, "castle1");
  // No resolution selected: the desktop size.
  EXPECT_EQ(ScreenWidth, 1600);
  EXPECT_EQ(ScreenHeight, 900);
  EXPECT_EQ(LauncherWindow, nullptr);
  EXPECT_EQ(MapFileList.size(), 3u);
  // Qt's event loop went with the launcher: the game's polls no longer run it.
  QObject context;
  bool ran = false;
  QTimer::singleShot(0, &context, [&ran] { ran = true; });
  rt::PollSystem();
  EXPECT_FALSE(ran);
}

TEST_F(LauncherWindowTest, WithoutTheStartMapTheMenuIsLaunched) {
  AutoLaunch = "true";
  StartMapName = "nowhere";
  ShowLauncher();
  EXPECT_EQ(gShown.map, "");
  EXPECT_EQ(StartMapName, "Main Menu");
}

TEST_F(LauncherWindowTest, ClosingTheLauncherEndsTheProgram) {
  for (int id : {rt::EVENT_WINDOWCLOSE, rt::EVENT_APPTERMINATE}) {
    SCOPED_TRACE(id);
    rt::FlushEvents();
    Emit(id, 0, 0, 0);
    int code = -1;
    try {
      ShowLauncher();
    } catch (const ExitCalled& exit) {
      code = exit.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(gShown.seen);
    EXPECT_EQ(LauncherWindow, nullptr);
    EXPECT_EQ(LauncherDone, 0);
  }
}

}  // namespace
}  // namespace game::uitest
