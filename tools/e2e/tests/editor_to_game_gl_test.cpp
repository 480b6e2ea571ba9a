// The whole road from the editor to the game, on the built data tree: the level database's
// castle1, exported and compiled by the data build, is started in the game (a real window,
// needs a display) with its command line; with the HUD and the overlay off the level fills a
// screenshot, stepping onto a stair cell starts the load of another level, and where a higher
// ceiling meets a lower one the step between them is wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/engine.h"
#include "game/app/frameloop.h"
#include "game/app/tests/app_fixture.h"
#include "game/objects/player.h"
#include "runtime/core/keys.h"
#include "runtime/core/pixmap.h"

namespace game::apptest {
namespace {

namespace fs = std::filesystem;

using EditorToGame = WindowedGameFixture;

TEST_F(EditorToGame, Castle1FillsTheViewAndItsStairsLoadAnotherLevel) {
  const std::string root = VR_SHIPPED_DATA_DIR;
  if (!fs::exists(root + "/maps/castle1.bsp")) GTEST_SKIP() << "the data tree is not built";
  fs::create_directory_symlink(root, "data");
  fs::create_directories("screenshots");
  rt::ClearPathCache();

  Start({"castle1", "true"});
  ASSERT_TRUE(GameWindow) << "no window";
  ASSERT_TRUE(CurrentMap);
  ASSERT_EQ(CurrentMap->MAPNAME, "castle1");
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;

  for (const char* flag : {"GUI", "FPS", "CURSOR", "DEBUG"}) GameFlags.Set(flag, 0);
  RunFrames(10);
  // The start cell is no stair: the level is still the first one loaded.
  EXPECT_EQ(CurrentMap->MAPNAME, "castle1");
  EXPECT_EQ(Loads(), 1);
  Press(rt::KEY_NUMSUBTRACT);
  Release(rt::KEY_NUMSUBTRACT);
  RunFrames(2);
  const auto shot = rt::LoadPixmap("screenshots/Screenshot 0000.jpg");
  ASSERT_TRUE(shot) << "no screenshot";
  int64_t lit = 0;
  for (int y = 0; y < shot->Height(); ++y)
    for (int x = 0; x < shot->Width(); ++x) {
      const uint32_t p = shot->ReadPixel(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      lit += std::max({r, g, b}) > 8 ? 1 : 0;  // the clear colour is black; JPEG adds a little noise
    }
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
  const std::string root = VR_SHIPPED_DATA_DIR;
  if (!fs::exists(root + "/maps/castle1.bsp")) GTEST_SKIP() << "the data tree is not built";
  fs::create_directory_symlink(root, "data");
  fs::create_directories("screenshots");
  rt::ClearPathCache();

  Start({"castle1", "true"});
  ASSERT_TRUE(CurrentMap);
  for (const char* flag : {"GUI", "FPS", "CURSOR", "DEBUG"}) GameFlags.Set(flag, 0);
  // castle1's library is four levels high; the corridor that meets it at (19, 21) two. From
  // (22, 21), facing west, the opening stands in the middle of the view and the step over the
  // corridor's ceiling fills the band above it.
  ThePlayer->TeleportCoordinates(22, 21, "W");
  PlayerHeading = 270;
  RunFrames(10);
  Press(rt::KEY_NUMSUBTRACT);
  Release(rt::KEY_NUMSUBTRACT);
  RunFrames(2);
  const auto shot = rt::LoadPixmap("screenshots/Screenshot 0000.jpg");
  ASSERT_TRUE(shot) << "no screenshot";
  int64_t lit = 0, all = 0;
  for (int y = shot->Height() * 2 / 100; y < shot->Height() * 20 / 100; ++y)
    for (int x = shot->Width() * 45 / 100; x < shot->Width() * 55 / 100; ++x) {
      const uint32_t p = shot->ReadPixel(x, y);
      lit += std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) > 8 ? 1 : 0;
      ++all;
    }
  // The wall's joints are dark too, but a hole to the void leaves the whole band black.
  EXPECT_GT(lit * 4, all * 3) << lit << " of " << all << " pixels above the opening show a wall";
}

}  // namespace
}  // namespace game::apptest
