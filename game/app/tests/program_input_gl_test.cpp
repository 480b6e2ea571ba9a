// The built game driven by real X input: the program runs on a display of its own (an Xvfb
// started by the test, so that no other test's window takes the pointer or the keys), on the
// built data tree, and the test presses its buttons and keys through the XTest extension, each
// press held some tens of milliseconds as a player's is. What the program does is read from its
// log and its exit code.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/core/tests/log_lines.h"
#include "runtime/core/tests/own_display.h"

// Last: the X headers define macros (None, Bool, Status) that clash with other headers' names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace game::apptest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits up to timeoutMs for done(), looking every 20 ms.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (Clock::now() > end) return false;
    Sleep(20);
  }
  return true;
}

int CountLogStarting(const std::string& start) {
  int n = 0;
  for (const std::string& l : testing::ReadLogLines()) n += l.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

// Real input through the XTest extension.
class XInput {
 public:
  explicit XInput(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
  ~XInput() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;
  bool Ready() const {
    int event = 0, error = 0, major = 0, minor = 0;
    return display_ != nullptr && XTestQueryExtension(display_, &event, &error, &major, &minor);
  }

  // The game's window, once it is shown: its position on the screen.
  bool FindGameWindow(int timeoutMs) {
    return WaitFor([this] { return Find(); }, timeoutMs);
  }
  // Moves the pointer to (x, y) of the game window.
  void MoveTo(int x, int y) {
    XTestFakeMotionEvent(display_, -1, originX_ + x, originY_ + y, 0);
    XFlush(display_);
  }
  // Presses and releases a button (1 left, 3 right) or a key, holding it heldMs.
  void Click(unsigned button, int heldMs = 40) {
    XTestFakeButtonEvent(display_, button, True, 0);
    XFlush(display_);
    Sleep(heldMs);
    XTestFakeButtonEvent(display_, button, False, 0);
    XFlush(display_);
  }
  void Key(KeySym key, int heldMs = 40) {
    const KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, 0);
    XFlush(display_);
    Sleep(heldMs);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
  }

 private:
  bool Find() {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
      return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
      XClassHint hint{};
      XWindowAttributes attributes{};
      if (XGetClassHint(display_, children[i], &hint) == 0) continue;
      const bool game = hint.res_name != nullptr && std::string(hint.res_name) == "dungeon";
      if (hint.res_name != nullptr) XFree(hint.res_name);
      if (hint.res_class != nullptr) XFree(hint.res_class);
      if (game && XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable) {
        originX_ = attributes.x;
        originY_ = attributes.y;
        found = true;
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  Display* display_;
  int originX_ = 0, originY_ = 0;
};

class GameUnderXInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(std::string(VR_SHIPPED_DATA_DIR) + "/maps/castle1.bsp"))
      GTEST_SKIP() << "the data tree is not built";
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb";
    home_ = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = home_ / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    // The program makes its own folder the working folder: a copy here finds the data tree here.
    fs::copy_file(VR_BIN_DIR "/dungeon", "dungeon");
    fs::create_directory_symlink(VR_SHIPPED_DATA_DIR, "data");
    // 1280 x 800: the launcher preselects that size.
    display_ = std::make_unique<rt::testing::OwnDisplay>(1280, 800);
    ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
    input_ = std::make_unique<XInput>(display_->Name());
    ASSERT_TRUE(input_->Ready()) << "no XTest on " << display_->Name();
  }
  void TearDown() override {
    game_.Stop();
    input_.reset();
    display_.reset();
    if (!home_.empty()) {
      fs::current_path(home_);
      std::error_code ec;
      fs::remove_all(folder_, ec);
    }
  }

  // Starts the program on a map (launching at once) and waits for its first frames.
  void StartGame(const std::string& map) {
    ASSERT_TRUE(game_.Start({(folder_ / "dungeon").string(), map, "true"},
                            rt::testing::Environment({{"DISPLAY", display_->Name()}})));
    ASSERT_TRUE(WaitFor([] { return CountLogStarting("Game initialized") == 1; }, 60000))
        << "the game did not start";
    ASSERT_TRUE(input_->FindGameWindow(10000)) << "no game window";
    Sleep(300);  // the frame loop runs
  }

  // The program's exit code once it ended within timeoutMs, -1 when it is still running.
  int ExitCode(int timeoutMs) {
    const bool ended = WaitFor([this] { return !game_.Running(); }, timeoutMs);
    return ended ? game_.ExitCode() : -1;
  }

  fs::path home_, folder_;
  std::unique_ptr<rt::testing::OwnDisplay> display_;
  std::unique_ptr<XInput> input_;
  rt::testing::Process game_;
};

TEST_F(GameUnderXInput, EveryRightClickSwitchesTheLight) {
  StartGame("castle1");
  input_->MoveTo(640, 400);
  Sleep(100);
  std::vector<std::string> expected;
  for (int i = 1; i <= 8; ++i) {
    input_->Click(3);
    expected.push_back(std::string("Flag LIGHTSWITCH switched to ") + (i % 2 == 1 ? "0" : "1"));
    EXPECT_TRUE(WaitFor([i] { return CountLogStarting("Flag LIGHTSWITCH switched to ") >= i; }, 5000))
        << "click " << i << " did not reach the light switch";
    Sleep(150);
  }
  std::vector<std::string> switched;
  for (const std::string& l : testing::ReadLogLines())
    if (l.rfind("Flag LIGHTSWITCH switched to ", 0) == 0) switched.push_back(l);
  EXPECT_EQ(switched, expected);
}

TEST_F(GameUnderXInput, EscapeDuringTheLoadThatXStartedEndsWithZero) {
  StartGame("castle1");
  input_->MoveTo(640, 400);
  Sleep(100);
  input_->Key(XK_x);
  ASSERT_TRUE(WaitFor([] { return CountLogStarting("\n### NEW MAP ###") == 1; }, 5000)) << "X started no map";
  input_->Key(XK_Escape);
  EXPECT_EQ(ExitCode(20000), 0);
  // It ended inside the load: only the first map's load ran to its end.
  EXPECT_EQ(CountLogStarting("\nMemory after:  "), 1);
}

TEST_F(GameUnderXInput, OneClickOnQuitInTheMainMenuEndsWithZero) {
  StartGame("Main Menu");
  // The last of the six buttons: 40 pixels high from 564 at 1280 x 800.
  input_->MoveTo(640, 584);
  Sleep(200);
  input_->Click(1);
  EXPECT_EQ(ExitCode(10000), 0);
}

}  // namespace
}  // namespace game::apptest
