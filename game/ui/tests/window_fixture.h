// The fixture of the tests that need a display: a folder per test with a small game data tree
// (locale and level databases, two one-triangle maps, the map shaders, made-up menu pictures
// and button skins, the title font when the system has it), an exit handler that throws, and
// the game shut down afterwards.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/events.h"
#include "game/app/globals.h"
#include "game/app/startup.h"
#include "game/core/flags.h"
#include "game/core/globals.h"
#include "game/map/tests/bsp_writer.h"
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

struct ExitCalled {
  int code;
};

inline bool WriteMap(const std::string& path) {
  testing::BspWriter w;
  w.entities = "{\n\"classname\" \"worldspawn\"\n}\n";
  w.shaders = {"textures/base/wall"};
  testing::WVertex a, b, c;
  b.pos[0] = 64;
  c.pos[1] = 64;
  w.vertices = {a, b, c};
  w.offsets = {0, 1, 2};
  w.faces.push_back({0, 0, 0, 3, 0});
  w.models.push_back({{0, 0, 0}, {64, 64, 0}, 0, 1});
  return w.Write(path);
}

// A 1024 x 128 button skin: a dark rim and a body of the given colour.
inline rt::Pixmap ButtonSkin(uint32_t body) {
  rt::Pixmap skin(1024, 128, 0xFF202020u);
  for (int y = 6; y < 122; ++y)
    for (int x = 6; x < 1018; ++x)
      skin.WritePixel(x, y, body);
  return skin;
}

inline constexpr uint32_t kOffBody = 0xFF3050D0u;  // blue
inline constexpr uint32_t kOnBody = 0xFF30D050u;   // green

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs a display";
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
    {
      SQLite::Database db("data/locale/locale.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
      db.exec("CREATE TABLE locale (category TEXT, key TEXT, EN TEXT, DE TEXT)");
      const char* rows[][4] = {
          {"ARRAY", "MENU", "New Game|Load|Save|Options|Credits|Quit",
           "Neues Spiel|Laden|Sichern|Optionen|Credits|Ende"},
          {"ARRAY", "SHADERMODE", "Normal|Lightmap", "Normal|Lichtkarte"},
          {"MENU", "LAUNCH", "Launch", "Starten"},
          {"MENU", "CANCEL", "Cancel", "Abbrechen"},
          {"MENU", "PANEL", "Settings", "Einstellungen"},
      };
      for (const auto& r : rows) {
        SQLite::Statement insert(db, "INSERT INTO locale VALUES (?, ?, ?, ?)");
        for (int i = 0; i < 4; ++i)
          insert.bind(i + 1, r[i]);
        insert.exec();
      }
    }
    {
      SQLite::Database db("data/maps/zkr.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
      db.exec("CREATE TABLE maps (name TEXT, type INT, ambient INT, startx INT, starty INT, startang INT)");
      db.exec("INSERT INTO maps VALUES ('one', 1, 1, 0, 0, 0)");
      db.exec("INSERT INTO maps VALUES ('two', 1, 1, 0, 0, 1)");
    }
    ASSERT_TRUE(WriteMap("data/maps/one.bsp"));
    ASSERT_TRUE(WriteMap("data/maps/two.bsp"));
    // The picture loaders go by content, so PNG bytes serve under the ".tga" names.
    ASSERT_TRUE(rt::SavePixmapPNG(ButtonSkin(kOffBody), "data/gfx/button_off.png"));
    ASSERT_TRUE(rt::SavePixmapPNG(ButtonSkin(kOnBody), "data/gfx/button_on.png"));
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(1024, 1024, 0xFF808080u), "data/gfx/back.tga"));
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(512, 128, 0xFFE0B040u), "data/gfx/logo.tga"));
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(64, 64, 0xFFFFFFFFu), "data/gfx/sword.png"));
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(400, 150, 0xFF402010u), "data/gfx/title.tga"));
    const char* font = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_DR.otf";
    if (fs::exists(font))
      fs::copy_file(font, "data/fonts/Cinzel/CinzelMedium.otf");
    rt::ClearPathCache();
  }

  // Starts the game as the command line "dungeon <map> true" does: the launcher launches at once.
  static void StartThroughTheLauncher(const std::string& map) { StartGame({"dungeon", map, "true"}); }

  static void Emit(int id, int data, int x, int y) {
    rt::Event e;
    e.id = id;
    e.data = data;
    e.x = x;
    e.y = y;
    rt::EmitEvent(e);
  }
};

}  // namespace game::uitest
