// The built mapeditor driven as a user drives it: real X input (xdotool) on a display of its
// own (Xvfb), so that no other test's windows or pointer get in the way. The pointer is where
// the editor puts it at start-up; a brush button is clicked, then a cell with press and release
// at once, then a fast drag over a row; a screenshot of the display shows the painted cells.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "mapeditor/core/tests/fixture.h"
#include "runtime/core/pixmap.h"
#include "runtime/core/tests/own_display.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rt::testing::Environment;
using rt::testing::Installed;
using rt::testing::RunCommand;

class EditorProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
      ASSERT_TRUE(Installed(tool)) << tool << " is not installed (scripts/setup installs it)";
    ASSERT_FALSE(display_.Name().empty()) << "Xvfb gave no display";

    // The program beside a level database of its own, as the editor finds it.
    work_ = fs::current_path().string() + "/program";
    fixture::MakeWorkFolder(work_);
    fs::copy_file(VR_BIN_DIR "/mapeditor", work_ + "/mapeditor");
    fs::permissions(work_ + "/mapeditor", fs::perms::owner_all);
  }

  std::string X(const std::string& args) {
    return RunCommand({"sh", "-c", "xdotool " + args + " 2>/dev/null"},
                      Environment({{"DISPLAY", display_.Name()}}))
        .text;
  }

  // The pointer's place on the screen.
  std::pair<int, int> Pointer() {
    int x = -1, y = -1;
    std::sscanf(X("getmouselocation").c_str(), "x:%d y:%d", &x, &y);
    return {x, y};
  }

  rt::Pixmap Screenshot() {
    const std::string path = work_ + "/screen.png";
    EXPECT_EQ(std::system(("import -display " + display_.Name() + " -window root " + path).c_str()), 0);
    auto shot = rt::LoadPixmap(path);
    EXPECT_TRUE(shot);
    return shot ? *shot : rt::Pixmap();
  }

  // The editor goes before its display.
  rt::testing::OwnDisplay display_{1920, 1080};
  rt::testing::Process editor_;
  std::string work_;
};

TEST_F(EditorProgram, AClickWithPressAndReleaseAtOncePaintsTheCellWithTheChosenBrush) {
  const std::pair<int, int> before = Pointer();
  const std::string log = work_ + "/editor.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  ASSERT_TRUE(editor_.Start({work_ + "/mapeditor"},
                            Environment({{"DISPLAY", display_.Name()}, {"QT_QPA_PLATFORM", std::nullopt}}),
                            &actions));
  posix_spawn_file_actions_destroy(&actions);

  // The editor puts the pointer in the middle of cell (18, 19) once its window shows.
  std::pair<int, int> at = before;
  for (int k = 0; k < 200 && at == before; ++k) {
    std::this_thread::sleep_for(100ms);
    at = Pointer();
  }
  ASSERT_NE(at, before) << "the pointer was not placed; the editor said:\n"
                        << RunCommand({"cat", log}, Environment({})).text;
  std::this_thread::sleep_for(300ms);
  const int left = at.first - 444, top = at.second - 456;  // the canvas's corner on the screen
  auto cell = [&](int x, int y) {
    return std::to_string(left + x * 24 + 12) + " " + std::to_string(top + y * 24 + 12);
  };

  // Brush 2 ("W"): the second button of the Brushes panel, right of the canvas.
  X("mousemove " + std::to_string(left + 936) + " " + std::to_string(top + 190) + " click 1");
  std::this_thread::sleep_for(200ms);
  X("mousemove " + cell(18, 19) + " mousedown 1 mouseup 1");
  std::this_thread::sleep_for(200ms);
  // A fast drag: one jump of the pointer from (5, 22) to (12, 22) while the button is held.
  X("mousemove " + cell(5, 22) + " mousedown 1 mousemove " + cell(12, 22) + " mouseup 1");
  std::this_thread::sleep_for(200ms);
  X("mousemove " + cell(30, 30));  // the cursor layer away from the cells looked at

  // The border of the level is wall: its corners give the wall tile (and show that the canvas
  // is where the pointer said). The screen is read until the editor has caught up with the
  // input (a slow build takes its time) or the time is up.
  struct Look {
    int x, y;
    bool wall;
  };
  std::vector<Look> looks = {{35, 35, true},  {0, 35, true},  {18, 19, true},  {18, 20, false},
                             {18, 18, false}, {4, 22, false}, {13, 22, false}, {12, 21, false}};
  for (int x = 5; x <= 12; ++x) looks.push_back({x, 22, true});
  rt::Pixmap shot;
  auto pixel = [&](int x, int y) { return shot.ReadPixel(left + x * 24 + 12, top + y * 24 + 12); };
  auto shown = [&] {
    for (const Look& l : looks)
      if ((pixel(l.x, l.y) == pixel(0, 0)) != l.wall) return false;
    return true;
  };
  for (int k = 0; k < 60 && (shot.Empty() || !shown()); ++k) {
    std::this_thread::sleep_for(250ms);
    shot = Screenshot();
  }
  ASSERT_FALSE(shot.Empty());
  for (const Look& l : looks)
    EXPECT_EQ(pixel(l.x, l.y) == pixel(0, 0), l.wall) << "cell " << l.x << "," << l.y;
  const std::string artefacts = std::string(VR_BIN_DIR) + "/../test-artifacts";
  fs::create_directories(artefacts);
  fs::copy_file(work_ + "/screen.png", artefacts + "/mapeditor_program.png",
                fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace editor
