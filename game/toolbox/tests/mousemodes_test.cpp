// Mouse centring, wheel delta and smoothing, the mode list, and the raw GL line and wireframe.
#include "game/toolbox/mousemodes.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/core/screen.h"
#include "runtime/core/events.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/readback.h"
#include "runtime/graphics/target.h"

namespace game {
namespace {

// A screen of 1280 × 800 that remembers where the pointer was put.
class FakeScreen : public rt::GraphicsTarget {
 public:
  void MakeCurrent() override {}
  void Present(int) override {}
  // Both sizes are odd, so the tests can tell integer halves from rounded ones: 1281 / 2 = 640 and
  // 801 / 2 = 400.
  int TargetWidth() const override { return 1281; }
  int TargetHeight() const override { return 801; }
  void MovePointer(int x, int y) override {
    px = x;
    py = y;
  }
  // -1 means that the pointer has not been moved yet.
  int px = -1, py = -1;
};

rt::Event Ev(int id, int data, int x = 0, int y = 0) {
  rt::Event e;
  e.id = id;
  e.data = data;
  e.x = x;
  e.y = y;
  return e;
}

class MouseModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::InstallInputHook();
    rt::ResetInput();
    // The wheel variables are globals that outlive a test. Value and target both start at 1, and
    // the expected numbers of the smoothing cases count from there.
    WheelPrevious = 0.0f;
    WheelLast = 0.0f;
    WheelTarget = 1.0f;
    WheelValue = 1.0f;
    rt::SetGraphics(&screen_);
    ScreenWidth = 1281;
    ScreenHeight = 801;
  }
  void TearDown() override {
    // The screen is a member of the fixture, so the runtime must let go of the pointer before the
    // fixture is destroyed.
    rt::SetGraphics(nullptr);
    rt::FlushEvents();
  }
  void Turn(int notches) { rt::EmitEvent(Ev(rt::EVENT_MOUSEWHEEL, notches)); }
  FakeScreen screen_;
};

TEST_F(MouseModesTest, CentreMouseUsesIntegerHalvesOfTheScreen) {
  CentreMouse();
  EXPECT_EQ(screen_.px, 640);
  EXPECT_EQ(screen_.py, 400);
  // FakeScreen sends no motion event, so this position must have been set by the centring itself.
  EXPECT_EQ(rt::MouseX(), 640);
}

TEST_F(MouseModesTest, CentreMouseResetForgetsMovementAndWheel) {
  rt::EmitEvent(Ev(rt::EVENT_MOUSEMOVE, 0, 700, 300));
  Turn(3);
  CentreMouseReset();
  // The three notches turned before the reset no longer count.
  EXPECT_EQ(MouseZDelta(1.0f), 0.0f);
  rt::EmitEvent(Ev(rt::EVENT_MOUSEMOVE, 0, 640, 400));  // the warp's own motion
  rt::EmitEvent(Ev(rt::EVENT_MOUSEMOVE, 0, 645, 398));
  // Measured from the centre: 645 - 640 = 5 and 398 - 400 = -2. The motion to (640, 400) adds
  // nothing, or the earlier stop at (700, 300) would show here.
  EXPECT_EQ(rt::MouseXSpeed(), 5);
  EXPECT_EQ(rt::MouseYSpeed(), -2);
}

TEST_F(MouseModesTest, MouseZDeltaReportsTurnsSinceTheLastCall) {
  Turn(2);
  EXPECT_FLOAT_EQ(MouseZDelta(1.0f), -2.0f) << "the whole count since the start, negated";
  EXPECT_FLOAT_EQ(MouseZDelta(1.0f), 0.0f);
  Turn(-1);
  // The count went from 2 to 1, negated from -2 to -1. The difference of 1 is multiplied by the
  // argument 0.5. WheelLast holds the newer reading and WheelPrevious the one before it.
  EXPECT_FLOAT_EQ(MouseZDelta(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(WheelPrevious, -2.0f);
  EXPECT_FLOAT_EQ(WheelLast, -1.0f);
}

TEST_F(MouseModesTest, SmoothMouseAxisEasesAndClamps) {
  struct Step {
    int notches;  // turned before the call
    float value;
    float target;
  };
  struct Case {
    const char* name;
    float low, high, step, damping;
    // In the first case one notch moves the target from 1 to 1.5 and the value half way, to 1.25.
    // The next call gives 1.375, and the gap of 0.125 left is below 0.25, so the third lands on
    // 1.5.
    std::vector<Step> steps;
  } cases[] = {
      // A notch toward the user adds one step; the value covers half the gap per call (a gap of
      // exactly step / damping = 0.25 still eases) and snaps once the gap is smaller.
      {"eases",
       0.0f,
       5.0f,
       0.5f,
       2.0f,
       {{-1, 1.25f, 1.5f},
        {0, 1.375f, 1.5f},
        {0, 1.5f, 1.5f},
        {-2, 2.0f, 2.5f},
        {0, 2.25f, 2.5f},
        {0, 2.375f, 2.5f},
        {0, 2.5f, 2.5f}}},
      {"damping below 1 jumps", 0.0f, 5.0f, 1.0f, 0.5f, {{-1, 2.0f, 2.0f}}},
      {"target clamped high", 0.0f, 1.5f, 1.0f, 1.0f, {{-3, 1.5f, 1.5f}}},
      {"target clamped low", 0.5f, 5.0f, 1.0f, 1.0f, {{4, 0.5f, 0.5f}}},
  };
  for (const Case& c : cases) {
    // Value and target carry over from call to call, so each case has to start again from 1.
    SetUp();
    for (const Step& s : c.steps) {
      if (s.notches != 0) Turn(s.notches);
      EXPECT_FLOAT_EQ(SmoothMouseAxis(c.low, c.high, c.step, c.damping), s.value) << c.name;
      EXPECT_FLOAT_EQ(WheelTarget, s.target) << c.name;
    }
    TearDown();
  }
}

TEST(ListGraphicsModesTest, EachSizeOnceFromSevenHundredTwentyRows) {
  const std::vector<rt::DisplayMode> modes = {
      {1920, 1080, 32, 60}, {1280, 720, 32, 60}, {1280, 720, 32, 75},  {1024, 600, 32, 60},
      {1280, 720, 16, 60},  {1024, 768, 32, 75}, {2560, 1440, 32, 60},
  };
  // Cleared first, so that the record checked below can only come from this call.
  DesktopModeWidth = DesktopModeHeight = 0;
  // Depth and rate only make duplicates; fewer than 720 rows are never listed.
  EXPECT_EQ(ListGraphicsModes(modes, 2560, 1440), 4);
  // Sizes keep the order in which they first appear; they are not sorted.
  EXPECT_EQ(GraphicsModeList[0], "1920x1080");
  EXPECT_EQ(GraphicsModeList[1], "1280x720");
  EXPECT_EQ(GraphicsModeList[2], "1024x768");
  EXPECT_EQ(GraphicsModeList[3], "2560x1440");
  EXPECT_EQ(GraphicsModeList[4], "");
  EXPECT_EQ(DesktopModeWidth, 2560);
  EXPECT_EQ(DesktopModeHeight, 1440);

  // A second, shorter list leaves none of the first behind; an unlisted desktop keeps its record.
  EXPECT_EQ(ListGraphicsModes({{1600, 900, 32, 60}}, 800, 600), 1);
  EXPECT_EQ(GraphicsModeList[0], "1600x900");
  EXPECT_EQ(GraphicsModeList[1], "");
  EXPECT_EQ(DesktopModeWidth, 2560);
}

TEST(ListGraphicsModesTest, NeverWritesPastTheLastSlot) {
  std::vector<rt::DisplayMode> modes;
  // Every width differs and 720 rows is just enough to be listed, so neither rule shortens the
  // list and only the slot limit can.
  for (int i = 0; i < GraphicsModeSlots + 50; ++i) modes.push_back({800 + i, 720, 32, 60});
  EXPECT_EQ(ListGraphicsModes(modes, 0, 0), GraphicsModeSlots);
  EXPECT_EQ(GraphicsModeList.back(), std::to_string(800 + GraphicsModeSlots - 1) + "x720");
}

TEST(GlLinesTest, LineDepthIsNegatedAndWireframeSwitchesState) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
  rt::GraphicsSettings s;
  s.width = 64;
  s.height = 64;
  auto window = rt::GraphicsWindow::Open(s);
  ASSERT_NE(window, nullptr) << rt::LastGraphicsError();

  WireframeOn();
  // GL_POLYGON_MODE returns two values, for front and back faces, so a single GLint would be
  // overrun.
  GLint mode[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_LINE);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  WireframeOff();
  glGetIntegerv(GL_POLYGON_MODE, mode);
  EXPECT_EQ(mode[0], GL_FILL);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  // WireframeOff has just turned texturing on; it must be off again so that the line shows its
  // plain colour.
  glDisable(GL_TEXTURE_2D);

  // Only eye depths -10 .. 0 are visible: an engine depth of +5 shows only when negated.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 64, 64, 0, 0, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_LINES);
  // Called between glBegin and glEnd because it only supplies the vertices. A y of 32.5 is the
  // middle of pixel row 32, the row read back below.
  DrawLine3D(0, 32.5, 5, 64, 32.5, 5, 255, 128, 0, 0.5f);
  glEnd();
  // The line was drawn with alpha 0.5, yet the 2D drawing alpha is 1 afterwards.
  EXPECT_FLOAT_EQ(rt::GetAlpha(), 1.0f);
  const rt::Pixmap row = rt::ReadBackBuffer(0, 32, 64, 1);
  // The mask drops the alpha byte; 0xFF8000 is the colour 255, 128, 0 at full strength, not mixed
  // half and half with the black background.
  EXPECT_EQ(row.ReadPixel(20, 0) & 0xFFFFFFu, 0xFF8000u);
}

}  // namespace
}  // namespace game
