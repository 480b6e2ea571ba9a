// The whole road from the editor to the game, on the built data tree: the level database's
// castle1, exported and compiled by the data build, is started in the game (a real window,
// needs a display) with its command line; with the HUD and the overlay off the level fills a
// screenshot, stepping onto a stair cell starts the load of another level, and where a higher
// ceiling meets a lower one the step between them is wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/engine.h"
#include "game/app/frameloop.h"
#include "game/app/tests/app_fixture.h"
#include "game/objects/player.h"
#include "runtime/core/keys.h"
#include "runtime/core/pixmap.h"

namespace game::apptest {
namespace {

namespace fs = std::filesystem;

// The shipped data tree as the game's own, the game started on castle1 with the overlays off.
class EditorToGame : public WindowedGameFixture {
 protected:
  void SetUp() override {
    WindowedGameFixture::SetUp();
    const std::string root = VR_SHIPPED_DATA_DIR;
    if (!fs::exists(root + "/maps/castle1.bsp")) GTEST_SKIP() << "the data tree is not built";
    fs::create_directory_symlink(root, "data");
    fs::create_directories("screenshots");
    rt::ClearPathCache();
  }
  void StartOnCastle1() {
    Start({"castle1", "true"});
    for (const char* flag : {"GUI", "FPS", "CURSOR", "DEBUG"}) GameFlags.Set(flag, 0);
  }
  // The screenshot key's picture of the next frames.
  std::optional<rt::Pixmap> Screenshot() {
    Press(rt::KEY_NUMSUBTRACT);
    Release(rt::KEY_NUMSUBTRACT);
    RunFrames(2);
    return rt::LoadPixmap("screenshots/Screenshot 0000.jpg");
  }
};

// How many pixels of the rectangle [x0, x1) x [y0, y1) show something brighter than the clear
// colour, black (JPEG adds a little noise).
int64_t LitPixels(const rt::Pixmap& shot, int x0, int y0, int x1, int y1) {
  int64_t lit = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = shot.ReadPixel(x, y);
      lit += std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) > 8 ? 1 : 0;
    }
  return lit;
}

TEST_F(EditorToGame, Castle1FillsTheViewAndItsStairsLoadAnotherLevel) {
  StartOnCastle1();
  ASSERT_TRUE(GameWindow) << "no window";
  ASSERT_TRUE(CurrentMap);
  ASSERT_EQ(CurrentMap->MAPNAME, "castle1");
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;

  RunFrames(10);
  // The start cell is no stair: the level is still the first one loaded.
  EXPECT_EQ(CurrentMap->MAPNAME, "castle1");
  EXPECT_EQ(Loads(), 1);
  const auto shot = Screenshot();
  ASSERT_TRUE(shot) << "no screenshot";
  const int64_t lit = LitPixels(*shot, 0, 0, shot->Width(), shot->Height());
  const int64_t all = int64_t{shot->Width()} * shot->Height();
  EXPECT_GT(lit * 2, all) << lit << " of " << all << " pixels show the level";

  // Onto the first stair cell: the next frame starts a map load.
  const TBSPentities* stair = nullptr;
  for (const auto& e : CurrentMap->EntityList)
    if (e->ClassName == "info_stair") {
      stair = e.get();
      break;
    }
  ASSERT_NE(stair, nullptr) << "castle1 has no stair";
  const int loads = Loads();
  engine::PositionEntity(ThePlayer->PIVOT, stair->x, engine::EntityY(ThePlayer->PIVOT, true), stair->z, true);
  RunFrames(1);
  EXPECT_EQ(Loads(), loads + 1);
  ASSERT_TRUE(CurrentMap);
  EXPECT_EQ(CurrentMap->LOADED, 1);
}

TEST_F(EditorToGame, AViewAcrossACeilingStepShowsWallNotTheClearColour) {
  StartOnCastle1();
  ASSERT_TRUE(CurrentMap);
  // castle1's library is four levels high; the corridor that meets it at (19, 21) two. From
  // (22, 21), facing west, the opening stands in the middle of the view and the step over the
  // corridor's ceiling fills the band above it.
  ThePlayer->TeleportCoordinates(22, 21, "W");
  PlayerHeading = 270;
  RunFrames(10);
  const auto shot = Screenshot();
  ASSERT_TRUE(shot) << "no screenshot";
  const int x0 = shot->Width() * 45 / 100, x1 = shot->Width() * 55 / 100;
  const int y0 = shot->Height() * 2 / 100, y1 = shot->Height() * 20 / 100;
  const int64_t lit = LitPixels(*shot, x0, y0, x1, y1), all = int64_t{x1 - x0} * (y1 - y0);
  // The wall's joints are dark too, but a hole to the void leaves the whole band black.
  EXPECT_GT(lit * 4, all * 3) << lit << " of " << all << " pixels above the opening show a wall";
}

}  // namespace
}  // namespace game::apptest
