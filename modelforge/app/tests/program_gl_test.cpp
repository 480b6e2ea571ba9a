// The built modelforge as a user drives it, on an X display of its own (Xvfb) with real X
// input (xdotool): a player model of two objects and 213 frames is imported through the open
// dialog by its name typed without extension (the dialog opens in the folder the program was
// started in), frames are stepped with "]" and "[" while the object list's field has the
// focus, every frame is marked with the Frames "All" button and one unmarked by a click in the
// frame strip, and the model is exported. Screenshots of the display show the strip's boxes;
// the exported file shows that no key went into a name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modelforge/formats/md3.h"
#include "modelforge/ui/app.h"
#include "modelforge/ui/command_ids.h"
#include "modelforge/ui/file_formats.h"
#include "modelforge/ui/main_window.h"
#include "modelforge/ui/options_bar.h"
#include "runtime/core/tests/own_display.h"

namespace modelforge::ui {
namespace {

namespace fs = std::filesystem;
using rt::testing::Environment;
using rt::testing::Output;
using rt::testing::RunCommand;

constexpr int kFrames = 213;

std::string FrameName(int k) {
  char name[16];
  std::snprintf(name, sizeof name, "frame%03d", k);
  return name;
}

// "player.md3": a quad surface "l_lower" that rises a little with every frame, and a tag
// "tag_torso" above it.
void WritePlayerModel() {
  ModelObject lower;
  lower.m_name = "l_lower";
  lower.m_shader = "models/players/l_lower";
  lower.m_vertexCount = 4;
  lower.m_triangleCount = 2;
  lower.m_texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  lower.m_triangles = {{0, 1, 2}, {0, 2, 3}};
  std::vector<TagPlacement> placements;
  for (int k = 0; k < kFrames; ++k) {
    ModelFrame frame;
    const double y = k / 64.0;
    frame.m_positions = {{-20, -20 + y, 0}, {20, -20 + y, 0}, {20, 20 + y, 0}, {-20, 20 + y, 0}};
    frame.m_normals.assign(4, {0, 0, 1});
    lower.m_frames.push_back(frame);
    TagPlacement p;
    p.origin = {0, 25, 0};
    placements.push_back(p);
  }
  const auto tag = MakeTagObject("tag_torso", placements);
  ExportSet set;
  for (const ModelObject* o : {&lower, tag.get()}) {
    ExportObject e;
    e.object = o;
    for (const ModelFrame& f : o->m_frames) e.frames.push_back(&f);
    set.objects.push_back(e);
  }
  for (int k = 0; k < kFrames; ++k) set.frameNames.push_back(FrameName(k));
  ASSERT_TRUE(WriteMd3("player.md3", set).ok());
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists("/usr/bin/xdotool")) << "xdotool is missing";
    ASSERT_TRUE(fs::exists(VR_BIN_DIR "/modelforge"));
    WritePlayerModel();
    server_ = std::make_unique<rt::testing::OwnDisplay>(1024, 768);
    display_ = server_->Name();
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    env_ = Environment({{"DISPLAY", display_},
                        {"XDG_CONFIG_HOME", (fs::current_path() / "config").string()},
                        {"QT_QPA_PLATFORM", "xcb"},
                        {"WAYLAND_DISPLAY", std::nullopt}});
    // This process looks at the same display: the screenshots, and the layout the program
    // gives its window at the size used here.
    qputenv("DISPLAY", display_.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_CONFIG_HOME", (fs::current_path() / "config").string().c_str());
    static int argc = 1;
    static char name[] = "mf_program_test";
    static char* argv[] = {name, nullptr};
    qt_ = std::make_unique<QApplication>(argc, argv);
  }

  void TearDown() override {
    program_.Stop();
    qt_.reset();
    server_.reset();
  }

  Output Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    return RunCommand(args, env_);
  }

  // The program's visible window called `title` (a regular expression), waited for (at most
  // 15 s). The search is repeated rather than left to xdotool's own wait: a window that closes
  // while xdotool walks the tree ends that search with an X error.
  std::string Window(const std::string& title) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000) {
      const Output out =
          Xdo({"search", "--all", "--onlyvisible", "--pid", std::to_string(program_.Pid()), "--name", title});
      if (out.status == 0 && !out.text.empty()) return out.text.substr(0, out.text.find('\n'));
      QThread::msleep(50);
    }
    return {};
  }

  // Waits (at most 10 s) until the program has written `path`; its writer renames a finished
  // file into place, so a file that exists is whole.
  static bool WaitForFile(const fs::path& path) {
    QElapsedTimer t;
    t.start();
    while (!fs::exists(path) && t.elapsed() < 10000) QThread::msleep(50);
    return fs::exists(path);
  }

  bool WindowGone(const std::string& title) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
      if (Xdo({"search", "--all", "--onlyvisible", "--pid", std::to_string(program_.Pid()), "--name", title})
              .status != 0)
        return true;
      QThread::msleep(50);
    }
    return false;
  }

  // Gives the keyboard to a window (there is no window manager) and puts the pointer on it.
  void Focus(const std::string& window) {
    Xdo({"windowfocus", "--sync", window});
    Xdo({"mousemove", "--window", window, "5", "5"});
  }

  void Key(const std::string& key) { Xdo({"key", key}); }
  void Type(const std::string& text) { Xdo({"type", "--delay", "50", text}); }
  void Click(QPoint p) {
    Xdo({"mousemove", "--sync", std::to_string(p.x()), std::to_string(p.y())});
    Xdo({"click", "1"});
  }

  QImage Screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

  // Screenshots until `done` holds for one (at most 10 s); the last is saved under `name`.
  bool WaitForScreen(const char* name, const std::function<bool(const QImage&)>& done) {
    QElapsedTimer t;
    t.start();
    QImage shot;
    bool ok = false;
    while (!ok && t.elapsed() < 10000) {
      shot = Screen();
      ok = done(shot);
      if (!ok) QThread::msleep(50);
    }
    shot.save(QString(name) + ".png");
    return ok;
  }

  std::unique_ptr<rt::testing::OwnDisplay> server_;
  rt::testing::Process program_{SIGTERM};
  std::unique_ptr<QApplication> qt_;
  std::string display_;
  std::vector<std::string> env_;
};

bool Near(const QImage& image, QPoint p, int grey) {
  const QColor c = image.pixelColor(p);
  return std::abs(c.red() - grey) <= 3 && std::abs(c.green() - grey) <= 3 && std::abs(c.blue() - grey) <= 3;
}

TEST_F(Program, ImportStepMarkAndExportWithRealInput) {
  program_.Start({VR_BIN_DIR "/modelforge"}, env_);
  const std::string main = Window("^Qelvrin's modelforge$");
  ASSERT_FALSE(main.empty()) << "no main window";
  constexpr int kWidth = 900, kHeight = 600;
  Xdo({"windowmove", "--sync", main, "0", "0"});
  Xdo({"windowsize", "--sync", main, std::to_string(kWidth), std::to_string(kHeight)});

  // Where the program puts things in a window of this size: the client area under the menu
  // bar, the options bar's controls, the view's frame strip along the bottom.
  ModelCompilerApp layoutApp;
  MainWnd layout(layoutApp, ModelIo{});
  layout.resize(kWidth, kHeight);
  layout.layout()->activate();
  const int top = layout.centralWidget()->y();
  ASSERT_GT(top, 0);
  const OptionsBar bar(layoutApp, nullptr);
  auto control = [&](int id) {
    const QRect g = bar.Control(id)->geometry();
    return QPoint(kWidth - kOptionsBarWidth + g.center().x(), top + g.center().y());
  };
  const int viewWidth = kWidth - kOptionsBarWidth;
  const int cx = viewWidth / 2, row = kHeight - 7;
  auto box = [&](int k) { return QPoint(cx + 12 * k, row); };
  // Boxes k steps from the current frame: -1 none, 0 unmarked, 1 marked.
  auto boxes = [&](const std::vector<std::pair<int, int>>& expected) {
    return [=](const QImage& shot) {
      for (const auto& [k, state] : expected)
        if (!Near(shot, box(k), state < 0 ? 0 : state == 0 ? 115 : 191)) return false;
      return true;
    };
  };
  ASSERT_TRUE(WaitForScreen("0-empty", [&](const QImage& shot) {
    return shot.width() >= kWidth && Near(shot, box(0), 0) &&
           shot.pixelColor(kWidth - 100, kHeight - 5) != Qt::black;
  }));

  // Import Objects: the name typed without extension in the dialog, which opens here.
  Click(control(cmd::kImportObjects));
  const std::string open = Window("^Open$");
  ASSERT_FALSE(open.empty()) << "no open dialog";
  Focus(open);
  Type("player");
  Key("Return");
  const std::string import = Window("^Import Objects$");
  ASSERT_FALSE(import.empty()) << "no Import Objects dialog";
  Focus(import);
  Key("ctrl+a");
  Screen().save("import-objects.png");
  Key("Return");
  ASSERT_TRUE(WindowGone("^Import Objects$"));
  ASSERT_TRUE(WaitForScreen("1-imported", boxes({{-1, -1}, {0, 0}, {1, 0}, {5, 0}})))
      << "frame 0 current, nothing before it";

  // "]" three times and "[" once, with the focus where the closed dialog left it: the main window
  // is not active again (no window manager gives it back), and its object name field had the
  // keyboard focus at start-up.
  for (const char* k : {"bracketright", "bracketright", "bracketright", "bracketleft"}) Key(k);
  ASSERT_TRUE(WaitForScreen("2-stepped", boxes({{-3, -1}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}})))
      << "frame 2 current";

  // Frames "All", then frame 4 unmarked with a click on its box.
  Click(control(cmd::kSelectAllFrames));
  ASSERT_TRUE(WaitForScreen("3-all-marked", boxes({{-3, -1}, {-2, 1}, {0, 1}, {2, 1}, {10, 1}})));
  Click(box(2));
  ASSERT_TRUE(WaitForScreen("4-one-unmarked", boxes({{-2, 1}, {0, 1}, {1, 1}, {2, 0}, {3, 1}})));

  // Export Objects, the name typed without extension, then Export Setup.
  Click(control(cmd::kExportObjects));
  const std::string save = Window("^Save As$");
  ASSERT_FALSE(save.empty()) << "no save dialog";
  Focus(save);
  Type("out");
  Key("Return");
  const std::string setup = Window("^Export Setup$");
  ASSERT_FALSE(setup.empty()) << "no Export Setup dialog";
  Focus(setup);
  Type("e2e");
  Key("Return");
  ASSERT_TRUE(WindowGone("^Export Setup$"));
  ASSERT_TRUE(WaitForFile("out.md3")) << "no out.md3";

  ModelStore back;
  ASSERT_TRUE(LoadMd3("out.md3", back).ok());
  ASSERT_EQ(back.m_transferObjects.size(), 2u);
  EXPECT_EQ(back.m_transferObjects[0]->m_name, "l_lower");
  EXPECT_EQ(back.m_transferObjects[1]->m_name, "tag_torso");
  EXPECT_EQ(back.m_transferObjects[1]->m_type, kTagObject);
  ASSERT_EQ(back.m_transferFrameNames.size(), static_cast<std::size_t>(kFrames));
  for (int k = 0; k < kFrames; ++k) EXPECT_EQ(back.m_transferFrameNames[k], FrameName(k)) << k;
  EXPECT_TRUE(program_.Running());
}

}  // namespace
}  // namespace modelforge::ui
