// The fixture of the tests that need a display: a folder per test with a small game data tree
// (locale and level databases and two one-triangle maps, written with the game fixture's
// helpers, the map shaders, made-up menu pictures and button skins, the title font when the
// system has it), an exit handler that throws, and the game shut down afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/events.h"
#include "game/app/mapswitch.h"
#include "game/app/startup.h"
#include "game/app/tests/app_fixture.h"
#include "game/core/flags.h"
#include "game/core/globals.h"
#include "game/core/input.h"
#include "game/core/log.h"
#include "game/core/screen.h"
#include "game/media/media.h"
#include "game/ui/launcher.h"
#include "game/ui/menu.h"
#include "runtime/core/clock.h"
#include "runtime/core/events.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"
#include "runtime/core/program.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/graphics/input.h"

namespace game::uitest {

using apptest::Emit;
using apptest::ExitCalled;

// A 1024 x 128 button skin: a dark rim and a body of the given colour.
inline rt::Pixmap ButtonSkin(uint32_t body) {
  rt::Pixmap skin(1024, 128, 0xFF202020u);
  for (int y = 6; y < 122; ++y)
    for (int x = 6; x < 1018; ++x) skin.WritePixel(x, y, body);
  return skin;
}

inline constexpr uint32_t kOffBody = 0xFF3050D0u;  // blue
inline constexpr uint32_t kOnBody = 0xFF30D050u;   // green

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    LogEcho = 0;
    LaunchStep = ShowLauncher;  // the game starts through the launcher window
    rt::SetExitHandler([](int code) { throw ExitCalled{code}; });
    rt::ResetInput();
    rt::FlushEvents();
    TFlag::RemoveAddedFlags();
    TMedia::ResetRegistry();
    MapFileList.clear();
    LoaderBackgroundList.clear();
    StartMapName = "castle1";
    AutoLaunch = "false";
    ScreenWidth = 1280;
    ScreenHeight = 800;
    MouseClicked1 = 0;
    MakeDataTree();
  }

  void TearDown() override {
    rt::RemoveHook(rt::EmitEventHook, OnEvent, nullptr);
    ShutDownGame();
    TButton::ClearList();
    GameGUI = TGUI();
    TFlag::RemoveAddedFlags();
    TMedia::ResetRegistry();
    rt::SetClockSource(nullptr);
    rt::SetExitHandler(nullptr);
  }

  static void MakeDataTree() {
    namespace fs = std::filesystem;
    fs::remove_all("data");
    for (const char* folder :
         {"data/locale", "data/maps", "data/gfx", "data/fonts/Cinzel", "data/textures/loader"}) {
      fs::create_directories(folder);
    }
    fs::copy(VR_SOURCE_DIR "/data/shader", "data/shader", fs::copy_options::recursive);
    apptest::WriteLocaleDatabase({
        {"ARRAY", "MENU", "New Game|Load|Save|Options|Credits|Quit",
         "Neues Spiel|Laden|Sichern|Optionen|Credits|Ende"},
        {"ARRAY", "SHADERMODE", "Normal|Lightmap", "Normal|Lichtkarte"},
        {"MENU", "LAUNCH", "Launch", "Starten"},
        {"MENU", "CANCEL", "Cancel", "Abbrechen"},
        {"MENU", "PANEL", "Settings", "Einstellungen"},
    });
    apptest::WriteLevelDatabase({"('one', 1, 1, 0, 0, 0)", "('two', 1, 1, 0, 0, 1)"});
    ASSERT_TRUE(apptest::WriteMap("data/maps/one.bsp", "", 64));
    ASSERT_TRUE(apptest::WriteMap("data/maps/two.bsp", "", 64));
    // The picture loaders go by content, so PNG bytes serve under the ".tga" names.
    ASSERT_TRUE(rt::SavePixmapPNG(ButtonSkin(kOffBody), "data/gfx/button_off.png"));
    ASSERT_TRUE(rt::SavePixmapPNG(ButtonSkin(kOnBody), "data/gfx/button_on.png"));
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(1024, 1024, 0xFF808080u), "data/gfx/back.tga"));
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(512, 128, 0xFFE0B040u), "data/gfx/logo.tga"));
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(64, 64, 0xFFFFFFFFu), "data/gfx/sword.png"));
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(400, 150, 0xFF402010u), "data/gfx/title.tga"));
    const char* font = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_DR.otf";
    if (fs::exists(font)) fs::copy_file(font, "data/fonts/Cinzel/CinzelMedium.otf");
    rt::ClearPathCache();
  }

  // Starts the game as the command line "dungeon <map> true" does: the launcher launches at once.
  static void StartThroughTheLauncher(const std::string& map) { StartGame({"dungeon", map, "true"}); }
};

}  // namespace game::uitest
