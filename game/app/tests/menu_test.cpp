// The main menu's buttons with the program's actions behind them, through the recording 2D
// backend: a released click on one of the first five starts a new map and leaves the menu and
// the scroll, one on the last ends the program.
#include <gtest/gtest.h>

#include <memory>

#include "game/app/mapswitch.h"
#include "game/app/startup.h"
#include "game/core/quit.h"
#include "game/ui/overlay.h"
#include "game/ui/tests/ui_fixture.h"

namespace game::uitest {
namespace {

class Menu : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The actions the start-up gives the menu and the end of the program.
    NewMapAction = StartNewMap;
    ShutDownStep = ShutDownGame;
  }
  void TearDown() override {
    NewMapAction = nullptr;
    ShutDownStep = nullptr;
    UiFixture::TearDown();
  }
};

TEST_F(Menu, AReleasedClickOnAButtonStartsAMapOrQuits) {
  RegisterMenuMedia();
  for (int id = 0; id < 6; ++id) {
    SCOPED_TRACE(id);
    InitButtons();
    GameFlags.Set("MAINMENU", 1);
    GameFlags.Set("SCROLL", 1);
    DrawOverlay();  // hit rectangles
    Mouse(640, static_cast<int>(264 + id * 60 + 20));
    MouseClicked1 = 1;
    bool ended = false;
    try {
      DrawOverlay();
    } catch (const ExitCalled& exit) {
      ended = true;
      EXPECT_EQ(exit.code, 0);
    }
    EXPECT_EQ(ended, id == 5);
    if (id < 5) {
      EXPECT_EQ(GameFlags.Get("MAINMENU"), 0);
      EXPECT_EQ(GameFlags.Get("SCROLL"), 0);
      EXPECT_EQ(MouseClicked1, 0);
    }
    MainCamera = std::make_unique<TCam>();
    MainCamera->Add();
  }
}

}  // namespace
}  // namespace game::uitest
