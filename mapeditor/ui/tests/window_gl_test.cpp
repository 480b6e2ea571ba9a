// The editor's window on a display (an Xvfb of the test's own, so no other test's window or
// pointer gets in the way): canvas and side bar at their places, the pointer put on the canvas
// once the window shows, a click painted into the GL canvas, and an export as the screen shows
// it: the canvas dimmed and the progress bar painted as it advances. Screenshots are kept as
// test artefacts.
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "mapeditor/ui/tests/editor_fixture.h"
#include "runtime/core/clock.h"
#include "runtime/core/tests/own_display.h"

namespace editor {
namespace {

std::string Artefact(const std::string& name) {
  const std::string folder = std::string(VR_BIN_DIR) + "/../test-artifacts";
  std::filesystem::create_directories(folder);
  return folder + "/" + name;
}

class EditorWindowTest : public EditorTest {
 protected:
  void SetUp() override {
    // Taken before the toolkit starts; it lasts as long as the process.
    static const rt::testing::OwnDisplay display(1920, 1080, rt::testing::OwnDisplay::kEndsWithItsLastClient);
    ASSERT_FALSE(display.Name().empty()) << "Xvfb gave no display";
    setenv("DISPLAY", display.Name().c_str(), 1);
    onScreen_ = true;
    EditorTest::SetUp();
    window_ = rt::GadgetWidget(ed_->MainWindow);
    canvas_ = rt::GadgetWidget(ed_->MapCanvas);
    ASSERT_TRUE(window_ && canvas_);
    for (int k = 0; k < 500 && !ed_->StartPointerPlaced(); ++k) Loop();
    ASSERT_TRUE(ed_->StartPointerPlaced());
  }
  // The window as the screen shows it (read back from the display).
  QImage Screen() const {
    const QPoint at = window_->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), window_->width(), window_->height())
        .toImage();
  }
  // A canvas pixel in a screen image of the window.
  QRgb CanvasPixel(const QImage& shot, int x, int y) const {
    const QPoint p = canvas_->mapTo(window_, QPoint(x, y));
    return shot.pixel(p);
  }
  QWidget* window_ = nullptr;
  QWidget* canvas_ = nullptr;
};

TEST_F(EditorWindowTest, OpensPlacesThePointerAndPaints) {
  EXPECT_TRUE(window_->isVisible());
  QWidget* sidebar = rt::GadgetWidget(ed_->Sidebar);
  EXPECT_EQ(canvas_->size(), QSize(864, 864));
  EXPECT_EQ(sidebar->size(), QSize(300, 864));
  EXPECT_EQ(sidebar->mapTo(window_, QPoint(0, 0)) - canvas_->mapTo(window_, QPoint(0, 0)), QPoint(864, 0));
  EXPECT_EQ(canvas_->pos(), QPoint(0, 0));
  // In the middle of cell (18, 19) of the canvas where the window stands now, and the editor
  // hears of it as of any pointer move.
  EXPECT_EQ(canvas_->mapFromGlobal(QCursor::pos()), QPoint(444, 456));
  for (int k = 0; k < 100 && ed_->MouseX != 444; ++k) Loop();
  EXPECT_EQ(ed_->MouseX, 444);
  EXPECT_EQ(ed_->MouseY, 456);

  ed_->CurrentBrush = 1;  // "W"
  QuickClick(3, 5);
  EXPECT_EQ(ed_->MapMatrix[3][5], "W");
  Emit(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, Px(30), Px(30));  // the cursor layer elsewhere
  for (int k = 0; k < 3; ++k) Loop();
  const QImage shot = Screen();
  EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("mapeditor_window.png"))));
  // The painted cell shows the wall tile, as the border's walls do.
  EXPECT_EQ(CanvasPixel(shot, Px(3), Px(5)), CanvasPixel(shot, Px(0), Px(5)));
  EXPECT_NE(CanvasPixel(shot, Px(3), Px(6)), CanvasPixel(shot, Px(0), Px(5)));
}

// Records the progress bar's value at each of its paint events and keeps the screen as it was
// once the bar passed a fifth.
class BarWatch : public QObject {
 public:
  BarWatch(QProgressBar* bar, std::function<QImage()> screen) : bar_(bar), screen_(std::move(screen)) {
    bar_->installEventFilter(this);
  }
  std::vector<int> values;
  QImage during;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == bar_ && e->type() == QEvent::Paint) {
      values.push_back(bar_->value());
      if (during.isNull() && bar_->value() >= 200) during = screen_();
    }
    return false;
  }

 private:
  QProgressBar* bar_;
  std::function<QImage()> screen_;
};

int Channel(QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); }

TEST_F(EditorWindowTest, ExportShowsTheDimmedCanvasAndTheBarAsItAdvances) {
  for (int k = 0; k < 3; ++k) Loop();
  const QImage before = Screen();
  auto* bar = static_cast<QProgressBar*>(rt::GadgetWidget(ed_->ExportProgressBar));
  BarWatch watch(bar, [this] { return Screen(); });
  // A slow clock: every reading is 3 ms later, so the bar moves many times during the export.
  int64_t now = rt::Millisecs();
  rt::SetClockSource([&] { return now += 3; });
  Tool(2);
  rt::SetClockSource(nullptr);
  ASSERT_FALSE(Notices().empty());
  ASSERT_EQ(Notices().back().rfind("Map castle1 has been exported:", 0), 0u) << Notices().back();
  const QImage after = Screen();  // the final flip, before the main loop draws again

  // Painted from its start to its end, moving on between paints.
  std::vector<int> shown = watch.values;
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  ASSERT_GE(shown.size(), 5u);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_LT(shown.front(), 10);
  EXPECT_EQ(shown.back(), 1000);
  ASSERT_FALSE(watch.during.isNull());
  EXPECT_TRUE(watch.during.save(QString::fromStdString(Artefact("mapeditor_export.png"))));
  // Away from the bar the canvas is the picture under black at alpha 0.3, during and after.
  for (const QPoint cell : {QPoint(1, 1), QPoint(0, 0), QPoint(30, 30)}) {
    const QRgb was = CanvasPixel(before, Px(cell.x()), Px(cell.y()));
    for (const QImage* shot : std::initializer_list<const QImage*>{&watch.during, &after}) {
      const QRgb is = CanvasPixel(*shot, Px(cell.x()), Px(cell.y()));
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(Channel(is, k), 0.7 * Channel(was, k), 2.0) << cell.x() << "," << cell.y();
    }
  }
  // The bar shows on the screen during the export, and is gone after it.
  const QPoint barMiddle(332 + 5, 422 + 10);
  EXPECT_NE(CanvasPixel(watch.during, barMiddle.x(), barMiddle.y()),
            CanvasPixel(after, barMiddle.x(), barMiddle.y()));
  const QRgb was = CanvasPixel(before, barMiddle.x(), barMiddle.y());
  const QRgb is = CanvasPixel(after, barMiddle.x(), barMiddle.y());
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(Channel(is, k), 0.7 * Channel(was, k), 2.0);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->value(), 1000);
}

}  // namespace
}  // namespace editor
