// The built mapeditor driven as a user drives it: real X input (xdotool) on a display of its
// own (Xvfb), so that no other test's windows or pointer get in the way. The pointer is where
// the editor puts it at start-up; a brush button is clicked, then a cell with press and release
// at once, then a fast drag over a row; a screenshot of the display shows the painted cells.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "mapeditor/core/tests/fixture.h"
#include "runtime/core/pixmap.h"

extern char** environ;

namespace editor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A process of the test, ended by the test (by its own id) when the test ends.
struct Process {
  pid_t pid = 0;
  ~Process() { Stop(SIGKILL); }
  void Stop(int signal) {
    if (pid <= 0) return;
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    pid = 0;
  }
};

bool Spawn(Process& p, const std::vector<std::string>& args, const std::vector<std::string>& env,
           const posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  return posix_spawnp(&p.pid, argv[0], actions, nullptr, argv.data(), envp.data()) == 0;
}

// This process's environment with DISPLAY set and no Qt platform chosen.
std::vector<std::string> Environment(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(entry);
  }
  env.push_back("DISPLAY=" + display);
  return env;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, f) != nullptr) out += buffer;
    pclose(f);
  }
  return out;
}

bool Installed(const char* tool) { return Output(std::string("command -v ") + tool).size() > 0; }

class EditorProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
      ASSERT_TRUE(Installed(tool)) << tool << " is not installed (scripts/setup installs it)";
    // A display of the test's own: Xvfb picks a free number and writes it to the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    ASSERT_TRUE(Spawn(xvfb_,
                      {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "+extension",
                       "GLX", "-nolisten", "tcp"},
                      Environment(""), &actions));
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
    display_ = ":" + number;

    // The program beside a level database of its own, as the editor finds it.
    work_ = fs::current_path().string() + "/program";
    fixture::MakeWorkFolder(work_);
    fs::copy_file(VR_BIN_DIR "/mapeditor", work_ + "/mapeditor");
    fs::permissions(work_ + "/mapeditor", fs::perms::owner_all);
  }

  std::string X(const std::string& args) { return Output("DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null"); }

  // The pointer's place on the screen.
  std::pair<int, int> Pointer() {
    int x = -1, y = -1;
    std::sscanf(X("getmouselocation").c_str(), "x:%d y:%d", &x, &y);
    return {x, y};
  }

  rt::Pixmap Screenshot() {
    const std::string path = work_ + "/screen.png";
    EXPECT_EQ(std::system(("import -display " + display_ + " -window root " + path).c_str()), 0);
    auto shot = rt::LoadPixmap(path);
    EXPECT_TRUE(shot);
    return shot ? *shot : rt::Pixmap();
  }

  Process xvfb_, editor_;
  std::string display_, work_;
};

TEST_F(EditorProgram, AClickWithPressAndReleaseAtOncePaintsTheCellWithTheChosenBrush) {
  const std::pair<int, int> before = Pointer();
  const std::string log = work_ + "/editor.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  ASSERT_TRUE(Spawn(editor_, {work_ + "/mapeditor"}, Environment(display_), &actions));
  posix_spawn_file_actions_destroy(&actions);

  // The editor puts the pointer in the middle of cell (18, 19) once its window shows.
  std::pair<int, int> at = before;
  for (int k = 0; k < 200 && at == before; ++k) {
    std::this_thread::sleep_for(100ms);
    at = Pointer();
  }
  ASSERT_NE(at, before) << "the pointer was not placed; the editor said:\n" << Output("cat " + log);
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
  std::this_thread::sleep_for(500ms);

  const rt::Pixmap shot = Screenshot();
  ASSERT_FALSE(shot.Empty());
  auto pixel = [&](int x, int y) { return shot.ReadPixel(left + x * 24 + 12, top + y * 24 + 12); };
  // The border of the level is wall: its corners give the wall tile (and show that the canvas
  // is where the pointer said).
  const uint32_t wall = pixel(0, 0);
  EXPECT_EQ(pixel(35, 35), wall);
  EXPECT_EQ(pixel(0, 35), wall);
  EXPECT_EQ(pixel(18, 19), wall) << "the click did not paint its cell";
  for (int x = 5; x <= 12; ++x) EXPECT_EQ(pixel(x, 22), wall) << "the drag left out cell " << x << ",22";
  for (const auto& [x, y] : {std::pair{18, 20}, {18, 18}, {4, 22}, {13, 22}, {12, 21}})
    EXPECT_NE(pixel(x, y), wall) << x << "," << y << " was painted";
  const std::string artefacts = std::string(VR_BIN_DIR) + "/../test-artifacts";
  fs::create_directories(artefacts);
  fs::copy_file(work_ + "/screen.png", artefacts + "/mapeditor_program.png", fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace editor
