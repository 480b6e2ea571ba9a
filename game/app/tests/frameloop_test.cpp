// The frame loop with a fake clock, the null engine renderer and the recording 2D backend.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "game/app/frameloop.h"
#include "game/app/mapswitch.h"
#include "game/app/tests/app_fixture.h"
#include "game/core/screen.h"
#include "game/map/render_state.h"
#include "game/ui/debuginfo.h"
#include "runtime/core/keys.h"

namespace game::apptest {
namespace {

// Prepares the data tree but starts no game, because each test picks its own first map. Time moves
// only when a test changes now, so every frame length is exact.
class GameFrameLoop : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeDataTree();
  }
  // Counts the 3D passes in the null renderer's record; Clears counts those of the 2D backend.
  // Together they show whether a pass of the loop drew anything.
  int RenderedFrames() const { return engine::GetNullRecord()->frames; }
  int Clears() const { return static_cast<int>(recorder->CallsOf(rt::DrawCall::Kind::Clear).size()); }
  // Frames of ms milliseconds each.
  void Frames(int n, int ms) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the pass, which measures its length from the last one.
      now += ms;
      RunFrame();
    }
  }
};

TEST_F(GameFrameLoop, TheSameMillisecondTwiceDrawsOnce) {
  Start({"two"});
  Frames(1, 16);
  const int frames = RenderedFrames();
  const int clears = Clears();
  // No time has passed since the last frame, so both counts must stay. One millisecond more is
  // enough for the next frame.
  RunFrame();
  EXPECT_EQ(RenderedFrames(), frames);
  EXPECT_EQ(Clears(), clears);
  Frames(1, 1);
  EXPECT_EQ(RenderedFrames(), frames + 1);
  EXPECT_EQ(FrameDelta, 1);
}

// The multiplier is the clamped frame time divided by 100: 16 ms gives 0.16, and 5000 ms is cut to
// 60 and gives 0.6. Only a cut frame counts as a drop, so exactly 60 ms adds none.
TEST_F(GameFrameLoop, ALongGapClampsToSixtyMillisecondsAndCountsAFrameDrop) {
  Start({"two"});
  Frames(1, 16);
  EXPECT_EQ(FrameDelta, 16);
  EXPECT_FLOAT_EQ(FrameCounter.multi, 0.16f);
  const int drops = FrameCounter.framedrops;
  Frames(1, 5000);
  EXPECT_EQ(FrameDelta, 60);
  EXPECT_FLOAT_EQ(FrameCounter.multi, 0.6f);
  EXPECT_EQ(FrameCounter.framedrops, drops + 1);
  Frames(1, 60);
  EXPECT_EQ(FrameCounter.framedrops, drops + 1) << "60 ms is not clamped";
}

TEST_F(GameFrameLoop, TheMainMenuStopsThePlayerAndKeepsTheShaderCopies) {
  Start({"two"});
  Frames(1, 16);
  EXPECT_EQ(FogFlag, 1);
  Press(rt::KEY_ESCAPE);
  ASSERT_EQ(GameFlags.Get("MAINMENU"), 1);
  // Changed while the menu is open: FogFlag, the copy for the shaders, must keep its 1 until play
  // goes on.
  GameFlags.Set("FOG", 0);
  // W stays down through the menu. Its speed is set, but 20 frames must not move the player.
  Press(rt::KEY_W);
  const float z = engine::EntityZ(ThePlayer->PIVOT);
  const int frames = RenderedFrames();
  Frames(20, 16);
  EXPECT_FLOAT_EQ(engine::EntityZ(ThePlayer->PIVOT), z);
  EXPECT_EQ(FogFlag, 1);
  EXPECT_EQ(RenderedFrames(), frames + 20) << "the menu still renders";
  // Leaving the menu resumes the walk where the input stands.
  Press(rt::KEY_ESCAPE);
  Frames(1, 16);
  // One frame of 16 ms moves 8 units, so the 320 ms spent in the menu are not made up for.
  EXPECT_FLOAT_EQ(engine::EntityZ(ThePlayer->PIVOT), z + 8);
  EXPECT_EQ(FogFlag, 0);
}

TEST_F(GameFrameLoop, AStairCellLoadsOnceAndTheStartCellNeverLoads) {
  // Map "one" starts on cell (0, 0) facing east; its stair stands on cell (1, 0). A second map
  // whose start cell is a stair must not reload for ever.
  ASSERT_TRUE(WriteMap("data/maps/two.bsp", EntityOnCell("info_stair", 0, 0)));
  Start({"one"});
  // Set so that the 0 expected after the stair shows that the load cleared it.
  GameFlags.Set("SCROLL", 1);
  auto loads = [] {
    int n = 0;
    // rfind with position 0 matches only at the start of the line, and each load writes one such
    // line.
    for (const std::string& l : LogLines()) n += l.rfind("\nMemory before: ", 0) == 0 ? 1 : 0;
    return n;
  };
  ASSERT_EQ(loads(), 1);
  Frames(10, 16);
  EXPECT_EQ(loads(), 1) << "standing on the start cell";
  // Leaves one name to choose from, so the stair's next map is known.
  MapFileList = {"two"};
  Press(rt::KEY_W);
  Frames(16, 16);  // the step ends on the stair cell, which loads within the pass
  EXPECT_EQ(loads(), 2);
  EXPECT_EQ(CurrentMap->MAPNAME, "two");
  EXPECT_EQ(GameFlags.Get("SCROLL"), 0);
  EXPECT_EQ(GameFlags.Get("MAINMENU"), 0);
  // Stops the walk, so that the player stays on the start cell for the next 30 frames.
  Release(rt::KEY_W);
  // "two" has no row: the player starts on (0, 0), which is a stair there.
  Frames(30, 16);
  EXPECT_EQ(loads(), 2);
}

TEST_F(GameFrameLoop, LightningIsOffOnLevelsWithoutAmbientSix) {
  Start({"two"});
  // Set after the start, so the load cannot replace the values before the frame reads them. One
  // frame must clear the intensity.
  LightningIntensity = 3;
  MapAmbient = 2;
  Frames(1, 16);
  EXPECT_FLOAT_EQ(LightningIntensity, 0);
}

// The point is moved to the middle of its cell of 128 units: 458 lies in cell 3, whose middle is 3
// * 128 + 64 = 448, and 704 is already the middle of cell 5. The last row shows that the signs of
// x and z do not matter.
TEST_F(GameFrameLoop, TeleportPutsThePlayerOnTheCellOfAWorldPointFacingByTheMapAngle) {
  Start({"two"});
  const struct {
    int x, z;
    float angle;
    int facing;
  } cases[] = {{458, -704, 0, 1},   {458, -704, 90, 0},  {458, -704, 180, 3}, {458, -704, 270, 2},
               {458, -704, 450, 0}, {458, -704, -90, 2}, {-458, 704, 359, 2}};
  // Angles wrap to one turn and are cut down to quarters: 450 acts as 90, -90 as 270, and 359
  // still counts as 270, not as 0. Facing falls by one per quarter, from 1 at angle 0 to 0, 3 and
  // 2.
  for (const auto& c : cases) {
    TeleportPlayerTo(c.x, c.z, c.angle);
    EXPECT_FLOAT_EQ(engine::EntityX(ThePlayer->PIVOT), 448) << c.angle;
    EXPECT_FLOAT_EQ(engine::EntityZ(ThePlayer->PIVOT), -704) << c.angle;
    EXPECT_EQ(PlayerFacing, c.facing) << c.angle;
  }
}

TEST_F(GameFrameLoop, DebugValuesReadTheCellTheFacingAndABoundedShaderMode) {
  Start({"one"});
  const struct {
    int shaderMode;
    const char* text;
  } modes[] = {{0, "Normal"}, {1, "Lightmap"}, {2, ""}, {-1, ""}};
  // Modes 0 and 1 have names. A value on either side of them must give an empty text instead of
  // reading past the names.
  for (const auto& m : modes) {
    GameFlags.Set("SHADERMODE", m.shaderMode);
    EXPECT_EQ(ReadDebugValues().shaderMode, m.text) << m.shaderMode;
  }
  DebugReadings r = ReadDebugValues();
  EXPECT_EQ(r.labels[0], "Resolution");
  EXPECT_EQ(r.column, 0);
  EXPECT_EQ(r.orientation, "E");
  EXPECT_EQ(r.cellClass, "worldspawn") << "an entity without an origin stands on cell (0, 0)";
  // Moves to the stair's cell, so the second reading must differ from the one at the start.
  ThePlayer->TeleportCoordinates(1, 0, "E");
  r = ReadDebugValues();
  EXPECT_TRUE(r.hasCellClass);
  EXPECT_EQ(r.cellClass, "info_stair");
  // Far outside the grid no cell is read.
  engine::PositionEntity(ThePlayer->PIVOT, 100000, 72, -100000);
  EXPECT_FALSE(ReadDebugValues().hasCellClass);
}

// Needs no game, only the screen globals. The GUI factors are width / 2560 and height / 1440: for
// 1280 x 800 that is 0.5 and 0.5556. Height has its own factor, so 1920 x 1200 and 1920 x 1080
// differ only there and in the aspect.
TEST(GameResolution, ScaleFactorsFollowTheScreenSize) {
  const struct {
    int width, height;
    float aspect, guiX, guiY;
  } cases[] = {{1280, 800, 1.6f, 0.5f, 0.5555556f},
               {1920, 1200, 1.6f, 0.75f, 0.8333333f},
               {1920, 1080, 1.7777778f, 0.75f, 0.75f}};
  for (const auto& c : cases) {
    ScreenWidth = c.width;
    ScreenHeight = c.height;
    UpdateScaleFactors(ScreenWidth);
    EXPECT_FLOAT_EQ(PixelScale, 1.0f);
    EXPECT_FLOAT_EQ(AspectRatio, c.aspect);
    EXPECT_FLOAT_EQ(GuiScaleX, c.guiX);
    EXPECT_FLOAT_EQ(GuiScaleY, c.guiY);
  }
  // Puts the globals back to the size that other tests count on.
  ScreenWidth = 1280;
  ScreenHeight = 800;
}

}  // namespace
}  // namespace game::apptest
