// The test fixture of the game program: a folder of its own per test with a small data tree
// (locale and level databases, two maps written by the map test writer, loading pictures), the
// null engine renderer and the recording 2D backend, a fake clock, an exit handler that throws,
// and the log read back as lines.
#pragma once

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/app/events.h"
#include "game/app/frameloop.h"
#include "game/app/mapswitch.h"
#include "game/app/startup.h"
#include "game/core/flags.h"
#include "game/core/input.h"
#include "game/core/log.h"
#include "game/core/screen.h"
#include "game/core/tests/log_lines.h"
#include "game/locale/locale.h"
#include "game/map/current_map.h"
#include "game/map/tests/bsp_writer.h"
#include "game/media/media.h"
#include "game/objects/camera.h"
#include "game/objects/debugoverlay.h"
#include "game/objects/player.h"
#include "game/ui/launcher.h"
#include "runtime/core/clock.h"
#include "runtime/core/events.h"
#include "runtime/core/paths.h"
#include "runtime/core/program.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/draw2d/recording.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/target.h"

namespace game::apptest {

struct ExitCalled {
  int code;
};

// A map of one right triangle with legs of the given size and the given entity blocks.
inline bool WriteMap(const std::string& path, const std::string& entities = "", float size = 1) {
  testing::BspWriter w;
  w.entities = "{\n\"classname\" \"worldspawn\"\n}\n" + entities;
  w.shaders = {"textures/base/wall"};
  ibsp::Vertex a, b, c;
  b.pos[0] = size;
  c.pos[1] = size;
  w.vertices = {a, b, c};
  w.offsets = {0, 1, 2};
  w.faces.push_back({.shader = 0, .firstVertex = 0, .firstOffset = 0, .offsetCount = 3, .lightmap = 0});
  w.models.push_back({{0, 0, 0}, {size, size, 0}, 0, 1});
  return w.Write(path);
}

// data/locale/locale.db with rows of (category, key, EN, DE).
inline void WriteLocaleDatabase(const std::vector<std::array<const char*, 4>>& rows) {
  SQLite::Database db("data/locale/locale.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec("CREATE TABLE locale (category TEXT, key TEXT, EN TEXT, DE TEXT)");
  for (const auto& r : rows) {
    SQLite::Statement insert(db, "INSERT INTO locale VALUES (?, ?, ?, ?)");
    for (int i = 0; i < 4; ++i) insert.bind(i + 1, r[static_cast<size_t>(i)]);
    insert.exec();
  }
}

// data/maps/zkr.db with the level rows given as SQL values "('name', type, ambient, x, y, ang)".
inline void WriteLevelDatabase(const std::vector<std::string>& rows) {
  SQLite::Database db("data/maps/zkr.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec("CREATE TABLE maps (name TEXT, type INT, ambient INT, startx INT, starty INT, startang INT)");
  for (const std::string& row : rows) db.exec("INSERT INTO maps VALUES " + row);
}

// Sends one event through the runtime's event hooks.
inline void Emit(int id, int data = 0, int x = 0, int y = 0) {
  rt::Event e;
  e.id = id;
  e.data = data;
  e.x = x;
  e.y = y;
  rt::EmitEvent(e);
}

// A system pump for the tests, standing in for the window system: events posted to it come out
// of a later poll of the runtime, one after the other, as input does. Post delivers at the next
// poll, PostAtFlip at the poll of the next flip.
class TestSystem {
 public:
  TestSystem() : pump_(rt::AddSystemPump([this](bool) { Poll(); })) {}
  ~TestSystem() { rt::RemoveSystemPump(pump_); }
  TestSystem(const TestSystem&) = delete;
  TestSystem& operator=(const TestSystem&) = delete;

  void Post(int id, int data = 0, int x = 0, int y = 0) { pending_.push_back(Make(id, data, x, y)); }
  void PostAtFlip(int id, int data = 0, int x = 0, int y = 0) {
    atFlip_.push_back(Make(id, data, x, y));
    // The flag outlives this pump: a flip after the test finds nothing to deliver.
    rt::CallBeforeFlip([flipped = flipped_] { *flipped = true; });
  }
  // A click as the window system reports it: the pointer moves there, the button goes down and up.
  void ClickAtFlip(int button, int x, int y) {
    PostAtFlip(rt::EVENT_MOUSEMOVE, 0, x, y);
    PostAtFlip(rt::EVENT_MOUSEDOWN, button, x, y);
    PostAtFlip(rt::EVENT_MOUSEUP, button, x, y);
  }
  // Runs at every poll while the pump is registered.
  std::function<void()> OnPoll;

 private:
  static rt::Event Make(int id, int data, int x, int y) {
    rt::Event e;
    e.id = id;
    e.data = data;
    e.x = x;
    e.y = y;
    return e;
  }
  void Poll() {
    if (OnPoll) OnPoll();
    if (*flipped_) {
      *flipped_ = false;
      pending_.insert(pending_.end(), atFlip_.begin(), atFlip_.end());
      atFlip_.clear();
    }
    // One at a time: a hook that polls again meanwhile gets the next ones.
    while (!pending_.empty()) {
      const rt::Event e = pending_.front();
      pending_.erase(pending_.begin());
      rt::EmitEvent(e);
    }
  }
  std::vector<rt::Event> pending_, atFlip_;
  std::shared_ptr<bool> flipped_ = std::make_shared<bool>(false);
  int pump_;
};

// An entity block standing on cell (column, row).
inline std::string EntityOnCell(const std::string& className, int column, int row) {
  return "{\n\"classname\" \"" + className + "\"\n\"origin\" \"" + std::to_string(column * 128 + 64) + " " +
         std::to_string(row * 128 + 64) + " 0\"\n}\n";
}

inline void Touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << "x";
}

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    home_ = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = home_ / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    rt::ClearPathCache();

    LogEcho = 0;
    OpenLogFile();
    HeadlessGraphics = true;
    LaunchStep = OpenWithoutLauncher;  // the tests start without the launcher window
    rt::SetClockSource([this] { return now; });
    rt::SetExitHandler([](int code) { throw ExitCalled{code}; });
    rt::SetDrawBackend(recorder);
    rt::ResetInput();
    rt::FlushEvents();
    TFlag::RemoveAddedFlags();
    TMedia::ResetRegistry();
    LoaderBackgroundList.clear();
    MapFileList.clear();
    StartMapName = "castle1";
    AutoLaunch = "false";
    MapTitle.clear();
    MapType = MapAmbient = 0;
    WheelLevel = 0;
    MouseClicked1 = MouseClicked2 = MouseClicked3 = 0;
    ScreenWidth = 1280;
    ScreenHeight = 800;
    FrameCounter = TFPS();
    MapLoadRunning = false;
    StairHold = false;
  }

  void TearDown() override {
    rt::RemoveHook(rt::EmitEventHook, OnEvent, nullptr);
    ShutDownGame();
    TFlag::RemoveAddedFlags();
    TMedia::ResetRegistry();
    rt::SetDrawBackend(nullptr);
    rt::SetExitHandler(nullptr);
    rt::SetClockSource(nullptr);
    rt::ResetInput();
    std::filesystem::current_path(home_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The data tree: locale texts, the level database with rows for "one" and "o'hara", the maps
  // "one" (a stair on cell (1, 0)) and "two", and loading pictures.
  void MakeDataTree() {
    namespace fs = std::filesystem;
    fs::create_directories("data/locale");
    fs::create_directories("data/maps");
    fs::create_directories("data/textures/loader/sub");
    if (fs::exists(VR_SOURCE_DIR "/data/shader")) {
      fs::copy(VR_SOURCE_DIR "/data/shader", "data/shader", fs::copy_options::recursive);
    }
    WriteLocaleDatabase({
        {"ARRAY", "MENU", "New|Load|Save|Options|Credits|Quit", "Neu|Laden|Sichern|Optionen|Credits|Ende"},
        {"ARRAY", "SHADERMODE", "Normal|Lightmap", "Normal|Lichtkarte"},
        {"ARRAY", "ONOFF", "Off|On", "Aus|An"},
        {"LOG", "SETRESOLUTION", "Set Resolution", "Aufloesung gesetzt"},
        {"LOG", "INITIALIZESTART", "Init start", "Start"},
        {"LOG", "INITIALIZESTOP", "Game initialized", "Spiel bereit"},
        {"LOG", "MEDIALOADED", "Media loaded", "Medien geladen"},
        {"DEBUG", "APPSUSPENDED", "App suspended", "Angehalten"},
        {"DEBUG", "APPRESUMED", "App resumed", "Fortgesetzt"},
        {"DEBUG", "RESOLUTION", "Resolution", "Aufloesung"},
    });
    WriteLevelDatabase({"('one', 2, 6, 0, 0, 1)", "('o''hara', 3, 4, 3, 4, 2)", "('wild', 1, 1, 99, -5, 7)",
                        "('nulls', NULL, NULL, NULL, NULL, NULL)"});
    ASSERT_TRUE(WriteMap("data/maps/one.bsp", EntityOnCell("info_stair", 1, 0)));
    ASSERT_TRUE(WriteMap("data/maps/two.bsp", ""));
    Touch("data/textures/loader/a.jpg");
    Touch("data/textures/loader/Vorundale Title.TGA");
    Touch("data/textures/loader/sub/C.jpg");
    Touch("data/textures/loader/notes.txt");
    rt::ClearPathCache();
  }

  // The log since it was opened, one entry per line; the title line is the first.
  static std::vector<std::string> LogLines() { return testing::ReadLogLines(); }
  static int CountLog(const std::string& line) {
    int n = 0;
    for (const std::string& l : LogLines()) n += l == line ? 1 : 0;
    return n;
  }
  static bool LogHas(const std::string& line) { return CountLog(line) > 0; }
  // Map loads so far: each writes one "Memory before" line.
  static int Loads() {
    int n = 0;
    for (const std::string& l : LogLines()) n += l.rfind("\nMemory before: ", 0) == 0 ? 1 : 0;
    return n;
  }

  void Start(std::vector<std::string> args) {
    args.insert(args.begin(), "dungeon");
    StartGame(args);
  }
  // Ends the running game as the tear-down does and starts it again with `args`.
  void Restart(std::vector<std::string> args) {
    rt::RemoveHook(rt::EmitEventHook, OnEvent, nullptr);
    ShutDownGame();
    TFlag::RemoveAddedFlags();
    TMedia::ResetRegistry();
    rt::ResetInput();
    rt::FlushEvents();
    Start(std::move(args));
  }

  static void Press(int key) { Emit(rt::EVENT_KEYDOWN, key); }
  static void Release(int key) { Emit(rt::EVENT_KEYUP, key); }

  int64_t now = 10000;
  std::shared_ptr<rt::RecordingBackend> recorder = std::make_shared<rt::RecordingBackend>(1280, 800);
  std::filesystem::path home_;
  std::filesystem::path folder_;
};

// The game in a real window (needs a display): real time, the 2D layer drawing into the window.
class WindowedGameFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    rt::SetClockSource(nullptr);  // real time: the window paces the flips
    rt::SetDrawBackend(nullptr);  // the 2D layer draws into the window
    HeadlessGraphics = false;
  }
  void TearDown() override {
    HeadlessGraphics = true;
    GameFixture::TearDown();
  }
  static void RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
      GameFlags.Set("SUSPEND", 0);  // another window on the display may take the focus
      rt::Delay(2);
      RunFrame();
    }
  }
};

}  // namespace game::apptest
