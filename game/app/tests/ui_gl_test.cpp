// The overlay in a real GL window: Begin2D and End2D keep the matrix stacks level whatever order
// they come in, a hundred game frames with menu clicks that load maps leave the stack depths as
// they were and raise no GL error, and a picture of the main menu shows its six buttons.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "engine/engine.h"
#include "game/app/frameloop.h"
#include "game/app/tests/window_fixture.h"
#include "game/hud/hud.h"
#include "game/ui/overlay.h"
#include "runtime/graphics/readback.h"
#include "runtime/graphics/target.h"
#include "runtime/graphics/window.h"

namespace game::uitest {
namespace {

struct StackDepths {
  GLint modelview = 0, projection = 0, texture = 0;
  bool operator==(const StackDepths&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StackDepths& d) {
  return out << "{" << d.modelview << ", " << d.projection << ", " << d.texture << "}";
}

StackDepths ReadDepths() {
  StackDepths d;
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &d.modelview);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &d.projection);
  glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &d.texture);
  return d;
}

std::vector<GLenum> GLErrors() {
  std::vector<GLenum> errors;
  for (GLenum e = glGetError(); e != GL_NO_ERROR && errors.size() < 16; e = glGetError()) errors.push_back(e);
  return errors;
}

using TwoD = WindowFixture;

TEST_F(TwoD, BeginAndEndInAnyOrderNeverUnderflowOrGrowTheStacks) {
  rt::GraphicsSettings settings;
  settings.width = 320;
  settings.height = 200;
  auto window = rt::GraphicsWindow::Open(settings);
  ASSERT_TRUE(window) << rt::LastGraphicsError();
  ASSERT_TRUE(engine::StartGL(320, 200));
  ScreenWidth = 320;
  ScreenHeight = 200;
  GLErrors();
  const StackDepths base = ReadDepths();
  const StackDepths parked{base.modelview + 1, base.projection + 1, base.texture + 1};
  // B: Begin2D, E: End2D, R: a 3D render in between.
  const struct {
    const char* calls;
    bool endsParked;
  } cases[] = {
      {"B", false},  // the first loading frame: nothing parked yet
      {"E", true},
      {"B", false},
      {"ERB", false},
      {"EE", true},    // End2D twice
      {"BB", false},   // Begin2D twice
      {"BBEE", true},  // the menu starting a map inside the overlay
      {"ERBBERBERBEE", true},
      {"EEEEEEEEEEB", false},
  };
  for (const auto& c : cases) {
    for (const char* p = c.calls; *p != '\0'; ++p) {
      if (*p == 'B') Begin2D();
      if (*p == 'E') End2D();
      if (*p == 'R') engine::RenderWorld();
    }
    EXPECT_EQ(ReadDepths(), c.endsParked ? parked : base) << c.calls;
    EXPECT_EQ(GLErrors(), std::vector<GLenum>{}) << c.calls;
  }
  // A fresh context has nothing parked: its first Begin2D pops nothing.
  End2D();
  engine::EndGraphics();
  window.reset();
  window = rt::GraphicsWindow::Open(settings);
  ASSERT_TRUE(window);
  ASSERT_TRUE(engine::StartGL(320, 200));
  GLErrors();
  const StackDepths fresh = ReadDepths();
  Begin2D();
  EXPECT_EQ(ReadDepths(), fresh);
  EXPECT_EQ(GLErrors(), std::vector<GLenum>{});
  engine::EndGraphics();
}

using Overlay = WindowFixture;

TEST_F(Overlay, HundredFramesWithMenuClicksKeepTheStacksAndRaiseNoError) {
  StartThroughTheLauncher("Main Menu");
  ASSERT_TRUE(GameWindow);
  EXPECT_EQ(GameFlags.Get("MAINMENU"), 1);
  ASSERT_EQ(TButton::List().size(), 6u);
  EXPECT_EQ(GLErrors(), std::vector<GLenum>{}) << "start-up";
  int64_t now = rt::Millisecs() + 1000;
  rt::SetClockSource([&now] { return now; });

  StackDepths first;
  int loads = 0;
  for (int frame = 0; frame < 100; ++frame) {
    SCOPED_TRACE(frame);
    // Every 20 frames the menu comes back, and five frames later a button is clicked.
    if (frame % 20 == 5) GameFlags.Set("MAINMENU", 1);
    if (frame % 20 == 10) {
      const TButton& button = *TButton::List()[static_cast<size_t>(frame / 20)];
      rt::PollSystem();  // pointer warps of earlier frames first
      Emit(rt::EVENT_MOUSEMOVE, 0, static_cast<int>(button.x), static_cast<int>(button.y + button.h / 2));
      Emit(rt::EVENT_MOUSEUP, 1, static_cast<int>(button.x), static_cast<int>(button.y + button.h / 2));
    }
    const StackDepths depths = ReadDepths();
    if (frame == 0) first = depths;
    EXPECT_EQ(depths, first);
    now += 16;
    RunFrame();
    EXPECT_EQ(GLErrors(), std::vector<GLenum>{});
    if (frame % 20 == 10) {
      EXPECT_EQ(GameFlags.Get("MAINMENU"), 0);
      ASSERT_TRUE(CurrentMap);
      EXPECT_EQ(CurrentMap->LOADED, 1);
      EXPECT_TRUE(CurrentMap->MAPNAME == "one" || CurrentMap->MAPNAME == "two") << CurrentMap->MAPNAME;
      ++loads;
    }
  }
  EXPECT_EQ(loads, 5);
  EXPECT_EQ(ReadDepths(), first);
}

// Vertical runs of button-coloured pixels (blue normal or green highlighted skin) in a column.
int ButtonRuns(const rt::Pixmap& shot, int x) {
  int runs = 0, length = 0;
  for (int y = 0; y <= shot.Height(); ++y) {
    const uint32_t p = y < shot.Height() ? shot.ReadPixel(x, y) : 0;
    const int r = static_cast<int>((p >> 16) & 255), g = static_cast<int>((p >> 8) & 255),
              b = static_cast<int>(p & 255);
    const bool button = r < 100 && (b > 150 || g > 150);
    if (button) {
      ++length;
    } else {
      if (length >= 5) ++runs;
      length = 0;
    }
  }
  return runs;
}

TEST_F(Overlay, TheMainMenuShowsItsSixButtons) {
  StartThroughTheLauncher("Main Menu");
  ASSERT_TRUE(GameWindow);
  int64_t now = rt::Millisecs() + 1000;
  rt::SetClockSource([&now] { return now; });
  for (int i = 0; i < 3; ++i) {
    now += 16;
    RunFrame();
  }
  rt::Pixmap shot;
  rt::CallBeforeFlip([&shot] { shot = rt::ReadBackBuffer(0, 0, ScreenWidth, ScreenHeight); });
  now += 16;
  RunFrame();
  ASSERT_EQ(shot.Width(), ScreenWidth);
  const std::string saved = (std::filesystem::temp_directory_path() / "vr_game_ui_main_menu.png").string();
  if (rt::SavePixmapPNG(shot, saved)) std::cout << "main menu picture: " << saved << "\n";
  // A column through the buttons' left caps crosses six buttons.
  const TButton& button = *TButton::List()[0];
  EXPECT_EQ(ButtonRuns(shot, static_cast<int>(button.x - button.w / 2 + 16)), 6);
  // Beside the buttons there is none.
  EXPECT_EQ(ButtonRuns(shot, static_cast<int>(button.x - button.w / 2 - 16)), 0);
  EXPECT_EQ(GLErrors(), std::vector<GLenum>{});
}

}  // namespace
}  // namespace game::uitest
