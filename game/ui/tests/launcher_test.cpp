// The launcher's choices without a display: which display modes are listed and how, which map
// is preselected, what a launch starts (also with nothing selected) and the auto-launch switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/log.h"
#include "game/core/screen.h"
#include "game/core/tests/log_lines.h"
#include "game/ui/launcher.h"
#include "runtime/core/paths.h"

namespace game::uitest {
namespace {

using game::testing::ReadLogLines;

// The launcher functions share globals: ListResolutionModes fills ResolutionList, ChooseLaunch
// reads it by index and falls back on the desktop and then the screen size. SetUp gives the
// desktop (2560 x 1440) and the screen (1280 x 800) different sizes, so a test can tell which
// fallback was used.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    LogEcho = 0;
    OpenLogFile();
    DesktopWidth = 2560;
    DesktopHeight = 1440;
    ScreenWidth = 1280;
    ScreenHeight = 800;
    MapFileList.clear();
    StartMapName = "castle1";
  }
  void TearDown() override {
    DesktopWidth = DesktopHeight = 0;
    MapFileList.clear();
    // ResolutionList is emptied slot by slot because its length stays at 999. Its slots outlive a
    // test, and the launch test counts on slot 5 being empty.
    std::fill(ResolutionList.begin(), ResolutionList.end(), std::string());
  }
};

TEST_F(Launcher, ModesOfSixtyHertzAndSevenHundredTwentyRowsAreListedOncePerSize) {
  const std::vector<rt::DisplayMode> modes = {
      {1920, 1080, 32, 60}, {1920, 1080, 32, 59}, {1280, 720, 32, 60},   {1024, 768, 32, 75},
      {1280, 720, 24, 75},  {1280, 719, 32, 60},  {2560, 1440, 32, 144}, {800, 600, 32, 60}};
  const ResolutionItems listed = ListResolutionModes(modes, 1280, 720);
  // 59 Hz is too slow and 719 rows too few; the second 1280 x 720 keeps the first one's values.
  EXPECT_EQ(listed.items, (std::vector<std::string>{"1920x1080 (32bit, 60Hz)", "1280x720 (32bit, 60Hz)",
                                                    "1024x768 (32bit, 75Hz)", "2560x1440 (32bit, 144Hz)"}));
  // The index counts listed entries, not modes: 1280 x 720 is the third mode but the second entry,
  // as the 59 Hz one was dropped.
  EXPECT_EQ(listed.selected, 1);
  EXPECT_EQ(ResolutionList[0], "1920x1080");
  EXPECT_EQ(ResolutionList[1], "1280x720");
  EXPECT_EQ(ResolutionList[3], "2560x1440");
  EXPECT_EQ(ResolutionList[4], "");
  const auto lines = ReadLogLines();
  // Eight modes give four lines, so rejected and repeated modes are not logged.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Found Resolution: ", 0) == 0; }),
            4);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Found Resolution: 1280x720"), lines.end());
}

TEST_F(Launcher, TheRequestedSizeOrTheDesktopIsPreselected) {
  const std::vector<rt::DisplayMode> modes = {
      {1280, 800, 32, 60}, {2560, 1440, 32, 60}, {1920, 1200, 32, 60}};
  // A zero in either dimension means no request and selects the desktop size, here index 1. A real
  // size that is not listed selects nothing instead of falling back to the desktop.
  const struct {
    int width, height, selected;
  } cases[] = {{1280, 800, 0}, {1920, 1200, 2}, {0, 800, 1}, {1280, 0, 1}, {1024, 768, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ListResolutionModes(modes, c.width, c.height).selected, c.selected)
        << c.width << "x" << c.height;
  }
  // A display without a qualifying mode lists nothing and selects nothing.
  const ResolutionItems none = ListResolutionModes({{1024, 600, 32, 60}, {1280, 800, 32, 59}}, 1280, 800);
  EXPECT_TRUE(none.items.empty());
  EXPECT_EQ(none.selected, -1);
}

TEST_F(Launcher, ModesOfAnUnknownRateAreListedFromSevenHundredTwentyRows) {
  // Virtual displays report 0 Hz: such a mode is not one below 60 Hz.
  const ResolutionItems listed = ListResolutionModes(
      {{1920, 1080, 24, 0}, {1280, 719, 24, 0}, {1280, 800, 24, 0}, {1280, 800, 32, 60}, {1024, 768, 32, 59}},
      1280, 800);
  // The first 1280 x 800 wins with its 24 bits and 0 Hz, although a 32-bit 60 Hz mode of that size
  // follows.
  EXPECT_EQ(listed.items, (std::vector<std::string>{"1920x1080 (24bit, 0Hz)", "1280x800 (24bit, 0Hz)"}));
  EXPECT_EQ(listed.selected, 1);
  EXPECT_EQ(ResolutionList[1], "1280x800");
}

TEST_F(Launcher, AtMostNineHundredNinetyNineSizesAreListed) {
  std::vector<rt::DisplayMode> modes;
  for (int i = 0; i < 1200; ++i) modes.push_back({1000 + i, 800, 32, 60});
  modes.push_back({1280, 800, 32, 60});  // past the limit: listed before as 1280x800 (i = 280)
  const ResolutionItems listed = ListResolutionModes(modes, 2199, 800);
  EXPECT_EQ(listed.items.size(), 999u);
  EXPECT_EQ(ResolutionList.size(), 999u);
  // Widths start at 1000, so the last slot, 998, holds 1000 + 998 = 1998.
  EXPECT_EQ(ResolutionList[998], "1998x800");
  EXPECT_EQ(listed.selected, -1);  // 2199 lies past the limit
}

TEST_F(Launcher, LaunchTakesTheSelectedSizeAndMapOrTheDefaults) {
  // Only the filled slots matter here: 0 is 1920 x 1080 and 1 is 1280 x 800. The preselection is
  // ignored because each case passes its own index.
  ListResolutionModes({{1920, 1080, 32, 60}, {1280, 800, 32, 60}}, 0, 0);
  const struct {
    int index;
    const char* map;
    bool windowed;
    int width, height;
    const char* startMap;
  } cases[] = {
      {1, "castle1", true, 1280, 800, "castle1"}, {0, "Main Menu", false, 1920, 1080, "Main Menu"},
      {-1, "thyn", true, 2560, 1440, "thyn"},  // no resolution selected: the desktop
      {1, "", true, 1280, 800, "Main Menu"},   // no map selected: the menu
      {-1, "", false, 2560, 1440, "Main Menu"},   {5, "x", true, 2560, 1440, "x"},  // an empty slot
      {5000, "x", true, 2560, 1440, "x"},                                           // past the slots
  };
  // Size and map fall back independently: index -1 with "thyn" takes the desktop size but keeps
  // the map.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const LaunchChoice choice = ChooseLaunch(c.index, c.map, c.windowed);
    EXPECT_EQ(choice.width, c.width);
    EXPECT_EQ(choice.height, c.height);
    EXPECT_EQ(choice.map, c.startMap);
    EXPECT_EQ(choice.windowed, c.windowed);
  }
  // Without a desktop (no display) the screen size stays.
  DesktopWidth = DesktopHeight = 0;
  const LaunchChoice headless = ChooseLaunch(-1, "", true);
  EXPECT_EQ(headless.width, 1280);
  EXPECT_EQ(headless.height, 800);
}

TEST_F(Launcher, TheStartMapIsPreselectedAfterTheMainMenu) {
  namespace fs = std::filesystem;
  // The test works on a real folder in the working directory. Leftovers of a run that stopped at
  // an ASSERT would change the item count.
  fs::remove_all("maps");
  fs::create_directories("maps/sub");
  // Two of the four files count as maps: the extension matches in any case, subfolders are
  // searched, and "x.bsp.txt" fails because its last extension is .txt.
  for (const char* name : {"maps/Castle1.BSP", "maps/sub/foo.bsp", "maps/notes.txt", "maps/sub/x.bsp.txt"}) {
    std::ofstream(name) << "x";
  }
  rt::ClearPathCache();
  const struct {
    const char* start;
    // Listed names are lower case without folder or extension, and the start map is compared
    // exactly, so "Castle1" finds nothing. "Main Menu" also gives -1, although it is item 0.
    const char* selected;  // nullptr: none
  } cases[] = {{"castle1", "castle1"}, {"foo", "foo"}, {"Main Menu", nullptr}, {"Castle1", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    // Emptied each round so that the count of 2 below comes from a single listing.
    MapFileList.clear();
    StartMapName = c.start;
    const MapItems maps = ListMapChoices("maps");
    ASSERT_EQ(maps.items.size(), 3u);
    EXPECT_EQ(maps.items[0], "Main Menu");
    std::vector<std::string> levels(maps.items.begin() + 1, maps.items.end());
    // Directory order is unspecified, so the levels are sorted before comparing; only the menu has
    // a fixed place.
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<std::string>{"castle1", "foo"}));
    EXPECT_EQ(MapFileList.size(), 2u);
    if (c.selected == nullptr) {
      EXPECT_EQ(maps.selected, -1);
    } else {
      // Item 0 is the menu, so a level's index is at least 1. Stopping here also keeps -1 from
      // becoming a huge index in the cast.
      ASSERT_GE(maps.selected, 1);
      EXPECT_EQ(maps.items[static_cast<size_t>(maps.selected)], c.selected);
    }
  }
  fs::remove_all("maps");
}

TEST_F(Launcher, AMissingMapFolderOffersOnlyTheMainMenu) {
  const MapItems maps = ListMapChoices("no-such-folder");
  EXPECT_EQ(maps.items, std::vector<std::string>{"Main Menu"});
  // The start map "castle1" from SetUp is not listed, so nothing is preselected.
  EXPECT_EQ(maps.selected, -1);
  EXPECT_EQ(ChooseLaunch(-1, "", true).map, "Main Menu");
}

// The whole text must match: a leading space or an extra letter is enough to refuse. No fixture is
// needed, as the answer is checked from the text alone.
TEST(AutoLaunch, OnlyTrueInAnyCaseLaunches) {
  const struct {
    const char* text;
    bool launch;
  } cases[] = {{"true", true}, {"True", true},   {"TRUE", true},   {"false", false},
               {"", false},    {"truex", false}, {" true", false}, {"1", false}};
  for (const auto& c : cases) EXPECT_EQ(WantsAutoLaunch(c.text), c.launch) << c.text;
}

}  // namespace
}  // namespace game::uitest
