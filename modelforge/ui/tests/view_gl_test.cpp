// The main window under a display: it opens with the view and the options bar, the view clears
// to the background colour and draws a lit quad in the colour the two lights give, the tags,
// the ring and the frame strip; the frame keys step frames wherever the focus is.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "fakes.h"
#include "modelforge/formats/md3.h"
#include "modelforge/ui/command_ids.h"
#include "modelforge/ui/file_formats.h"
#include "modelforge/ui/gl_view.h"
#include "modelforge/ui/main_window.h"
#include "modelforge/ui/options_bar.h"
#include "modelforge/ui/pixel_formats.h"
#include "qt_app.h"

namespace modelforge::ui::test {
namespace {

struct Pixel {
  int r, g, b;
};

struct Window : ::testing::Test {
  ModelCompilerApp app;
  FakeUi ui;
  std::unique_ptr<MainWnd> frame;

  void SetUp() override {
    TestApp();
    frame = std::make_unique<MainWnd>(app, ModelIo{}, &ui);
    frame->resize(700, 500);
    frame->show();
    ASSERT_TRUE(ProcessUntil([&] { return frame->View()->isValid() && frame->View()->Camera().height > 0; }));
  }

  // Renders a frame and reads the pixel at (x, y), y downwards from the view's top.
  Pixel Read(int x, int y) {
    GlView* view = frame->View();
    view->grabFramebuffer();
    view->makeCurrent();
    unsigned char rgba[4] = {0, 0, 0, 0};
    const int h = view->Camera().height;
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    view->doneCurrent();
    return {rgba[0], rgba[1], rgba[2]};
  }
};

// Pixels per unit of length at the camera's target, in the default view (looking along -z).
double PixelsPerUnit(const ViewCamera& c) {
  return (c.height / 2.0) / (double(c.distance) * std::tan(double(c.fieldOfView) / 2 * 3.141592 / 180));
}

void ExpectPixel(const Pixel& p, int r, int g, int b) {
  EXPECT_NEAR(p.r, r, 3);
  EXPECT_NEAR(p.g, g, 3);
  EXPECT_NEAR(p.b, b, 3);
}

TEST_F(Window, OpensWithTheViewAndTheOptionsBar) {
  EXPECT_EQ(frame->windowTitle(), "Qelvrin's modelforge");
  const int w = frame->centralWidget()->width();
  EXPECT_EQ(frame->Bar()->geometry(), QRect(w - 200, 0, 200, frame->centralWidget()->height()));
  EXPECT_EQ(frame->View()->geometry().width(), w - 200);
  EXPECT_TRUE(frame->View()->isVisible());
  EXPECT_TRUE(frame->Bar()->isVisible());
  EXPECT_EQ(frame->View()->Camera().width, w - 200);
  EXPECT_EQ(frame->Bar()->ObjectCombo()->count(), 0);
  EXPECT_FALSE(frame->Bar()->SelectedCheck()->isEnabled());
}

TEST_F(Window, ClearsToTheBackgroundColour) {
  app.store.m_backgroundColor = {0.2f, 0.4f, 0.6f, 0};
  ExpectPixel(Read(3, 3), 51, 102, 153);
}

TEST_F(Window, DrawsALitQuadFacingTheViewer) {
  auto quad = MakeMesh("quad", 4, 2, 1);
  quad->m_triangles = {{0, 1, 2}, {0, 2, 3}};
  quad->m_frames[0].m_positions = {{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}};
  app.store.m_objects.push_back(std::move(quad));
  app.store.m_frameCount = 1;
  app.store.m_frameNames = {"f"};
  app.store.m_currentObject = 0;
  const ViewCamera& c = frame->View()->Camera();
  // Red: ambient 0.5 + diffuse 1 * cos 54.7 degrees, saturated; green: the two ambients
  // 0.25 + 0.25; blue: ambient 0.5 (the blue light shines from behind).
  ExpectPixel(Read(c.width / 2, c.height / 2), 255, 128, 128);
  // Outside the quad: the black background.
  ExpectPixel(Read(3, 3), 0, 0, 0);
}

// The frame keys as the window system delivers them, through the shortcut override that a
// focused text field would claim: they step frames from the field that has the focus when the
// window opens (the object list's edit) and from the frame-name edit, and are never typed. A
// letter still reaches the field.
TEST_F(Window, FrameKeysStepFramesWhereverTheFocusIs) {
  MakeModel(app.store, 2, 3);
  app.store.m_hoverFrame = -1;
  app.UpdateFrameText();
  app.UpdateControls();
  QWindow* window = frame->windowHandle();
  auto key = [&](Qt::Key k) {
    frame->activateWindow();
    ASSERT_TRUE(ProcessUntil([&] { return frame->isActiveWindow(); }));
    QTest::keyClick(window, k);
  };
  OptionsBar* bar = frame->Bar();
  QLineEdit* objectEdit = bar->ObjectCombo()->lineEdit();
  frame->activateWindow();
  ASSERT_TRUE(ProcessUntil([&] { return frame->isActiveWindow(); }));
  ASSERT_EQ(QApplication::focusWidget(), bar->ObjectCombo());

  key(Qt::Key_BracketLeft);
  EXPECT_EQ(app.store.m_currentFrame, 2);
  key(Qt::Key_BracketRight);
  key(Qt::Key_BracketRight);
  EXPECT_EQ(app.store.m_currentFrame, 1);
  EXPECT_EQ(objectEdit->text().toStdString(), "o0");
  EXPECT_EQ(app.store.m_objects[0]->m_name, "o0");
  EXPECT_EQ(bar->Counter()->text().toStdString(), "1 /  ");

  QLineEdit* frameName = bar->FrameNameEdit();
  frameName->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), frameName);
  EXPECT_EQ(frameName->text().toStdString(), "f1");
  key(Qt::Key_BracketRight);
  EXPECT_EQ(app.store.m_currentFrame, 2);
  EXPECT_EQ(frameName->text().toStdString(), "f2");
  key(Qt::Key_X);
  EXPECT_EQ(frameName->text().toStdString(), "f2x");
  key(Qt::Key_BracketLeft);
  EXPECT_EQ(app.store.m_currentFrame, 1);
  EXPECT_EQ(app.store.m_frameNames, (std::vector<std::string>{"f0", "f1", "f2x"}));
  EXPECT_EQ(objectEdit->text().toStdString(), "o0");
}

TEST_F(Window, BackgroundColourMenuItemReachesItsCommand) {
  ui.colourResult = Rgb{0.25f, 0.5f, 0.75f};
  for (QAction* menu : frame->menuBar()->actions())
    for (QAction* item : menu->menu()->actions())
      if (item->text() == "Background Color...") item->trigger();
  EXPECT_EQ(app.store.m_backgroundColor, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 0}));
  ExpectPixel(Read(3, 3), 64, 128, 191);
}

// The whole view read back: a three-frame model whose frame 1 is marked, a quad in front of a
// tag. Pixels are looked for a little around where each shape must be, as wide lines may fall
// one pixel either way.
TEST_F(Window, DrawsTheFrameStripTheRingAndTheTags) {
  auto quad = MakeMesh("quad", 4, 2, 3);
  quad->m_triangles = {{0, 1, 2}, {0, 2, 3}};
  for (auto& f : quad->m_frames) f.m_positions = {{-30, -30, 10}, {30, -30, 10}, {30, 30, 10}, {-30, 30, 10}};
  app.store.m_objects.push_back(std::move(quad));
  app.store.m_objects.push_back(MakeTagObject("tag", {TagPlacement{}, TagPlacement{}, TagPlacement{}}));
  app.store.m_frameCount = 3;
  app.store.m_frameNames = {"a", "b", "c"};
  app.store.m_currentObject = 0;
  for (auto& object : app.store.m_objects) object->m_frames[1].m_selected = 1;

  const QImage image = frame->View()->grabFramebuffer();
  const int w = frame->View()->Camera().width, h = frame->View()->Camera().height;
  ASSERT_EQ(image.width(), w);
  ASSERT_EQ(image.height(), h);
  auto near = [&](int x, int y, int r, int g, int b, int reach = 1) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const QColor c = image.pixelColor(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1));
        if (std::abs(c.red() - r) <= 3 && std::abs(c.green() - g) <= 3 && std::abs(c.blue() - b) <= 3)
          return true;
      }
    return false;
  };
  auto at = [&](int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return std::to_string(c.red()) + " " + std::to_string(c.green()) + " " + std::to_string(c.blue());
  };
  const int cx = w / 2, row = h - 7;

  // Frame strip: box 0 (current, unmarked), box 1 (marked), box 2 (unmarked); nothing left of
  // the current frame; the current frame's outline white around box 0 only.
  EXPECT_EQ(at(cx, row), "115 115 115");
  EXPECT_EQ(at(cx + 12, row), "191 191 191");
  EXPECT_EQ(at(cx + 24, row), "115 115 115");
  EXPECT_EQ(at(cx - 12, row), "0 0 0");
  EXPECT_TRUE(near(cx - 6, row, 255, 255, 255)) << "left edge of the outline";
  EXPECT_TRUE(near(cx + 5, row, 255, 255, 255)) << "right edge of the outline";
  EXPECT_TRUE(near(cx, h - 13, 255, 255, 255)) << "top edge of the outline";
  EXPECT_FALSE(near(cx + 18, row, 255, 255, 255)) << "no outline round box 1";
  // The two lines bounding the timeline band.
  EXPECT_TRUE(near(10, h - 24, 255, 255, 255));
  EXPECT_TRUE(near(10, h - 14, 255, 255, 255));

  // Ring, half-transparent white over black: its bottom arc just right of the centre line and
  // the right handle's outer edge.
  const int cy = (h - 24) / 2, r = static_cast<int>(std::min(w, h - 24) * 0.45);
  EXPECT_TRUE(near(cx + 8, cy + 4 + r, 128, 128, 128, 2)) << "ring";
  EXPECT_TRUE(near(cx + r + 4, cy, 128, 128, 128, 1)) << "right handle";
  EXPECT_FALSE(near(cx + r - 20, cy, 128, 128, 128, 1)) << "inside the ring";

  // The tag at the origin behind the quad: its axes drawn over the lit quad (255, 128, 128)
  // at half strength, red along internal x (to the right), green along internal y (up).
  const ViewCamera& c = frame->View()->Camera();
  const double perUnit = PixelsPerUnit(c);
  const int two = static_cast<int>(2 * perUnit);
  EXPECT_TRUE(near(w / 2 + two, h / 2, 255, 64, 64)) << "x axis";
  EXPECT_TRUE(near(w / 2, h / 2 - two, 128, 191, 64)) << "y axis";
  EXPECT_TRUE(near(w / 2 - two, h / 2 - two, 255, 128, 128, 0)) << "the quad between the axes";
}

// A tag made of a one-triangle object with more vertices than its triangle uses: its marker
// is that triangle, not a line to the vertex no triangle uses.
TEST_F(Window, DrawsTheMarkerOfATaggedTriangleFromItsCorners) {
  auto flag = MakeMesh("flag", 4, 1, 1);
  flag->m_triangles = {{1, 3, 2}};
  flag->m_frames[0].m_positions = {{-20, 20, 0}, {0, 0, 0}, {0, -10, 0}, {10, 0, 0}};
  app.store.m_objects.push_back(std::move(flag));
  app.store.m_frameCount = 1;
  app.store.m_frameNames = {"a"};
  app.store.m_currentObject = 0;
  Commands& commands = frame->Command();
  commands.Run(cmd::kToggleTag);
  ASSERT_EQ(app.store.m_objects[0]->m_type, kTagObject);

  const QImage image = frame->View()->grabFramebuffer();
  const ViewCamera& c = frame->View()->Camera();
  const double perUnit = PixelsPerUnit(c);
  auto screen = [&](double x, double y) {
    return QPoint(static_cast<int>(c.width / 2 + x * perUnit), static_cast<int>(c.height / 2 - y * perUnit));
  };
  auto lit = [&](QPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.pixelColor(p + QPoint(dx, dy)).blue() > 60) return true;
    return false;
  };
  // The edge from (0, -10) to (10, 0) is the marker's; (-10, 10), half way to vertex 0, is on
  // no line.
  EXPECT_TRUE(lit(screen(5, -5)));
  EXPECT_FALSE(lit(screen(-10, 10)));
}

TEST_F(Window, ClosingFreesTheModelAndDetachesTheBar) {
  MakeModel(app.store, 2, 3);
  frame->close();
  EXPECT_TRUE(app.store.m_objects.empty());
  EXPECT_EQ(app.store.m_frameCount, -1);
  EXPECT_EQ(app.Bar(), nullptr);
  app.UpdateControls();  // reaches nothing
}

TEST(ImportedModel, ShowsInTheView) {
  TestApp();
  {
    auto quad = MakeMesh("quad", 4, 2, 1);
    quad->m_triangles = {{0, 1, 2}, {0, 2, 3}};
    quad->m_frames[0].m_positions = {{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}};
    ExportSet set;
    set.objects.push_back({quad.get(), {&quad->m_frames[0]}});
    set.frameNames = {"still"};
    ASSERT_TRUE(WriteMd3("quad.md3", set).ok());
  }
  ModelCompilerApp app;
  FakeUi ui;
  MainWnd frame(app, FileFormats(), &ui);
  frame.resize(700, 500);
  frame.show();
  ASSERT_TRUE(ProcessUntil([&] { return frame.View()->isValid() && frame.View()->Camera().height > 0; }));
  ui.files.push_back(FileChoice{{"quad.md3"}, 1});
  ui.importSelection = std::vector<int>{0};
  frame.Command().Run(cmd::kImportObjects);
  ASSERT_EQ(app.store.m_objects.size(), 1u);
  GlView* view = frame.View();
  view->grabFramebuffer();
  view->makeCurrent();
  unsigned char rgba[4] = {0, 0, 0, 0};
  glReadPixels(view->Camera().width / 2, view->Camera().height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  view->doneCurrent();
  // The file's normals come back through the codec, so the shade is near the exact one.
  EXPECT_NEAR(rgba[0], 255, 3);
  EXPECT_NEAR(rgba[1], 128, 6);
  EXPECT_NEAR(rgba[2], 128, 6);
}

TEST(ForcedFormat, ListsTheDisplaysFormatsAndStillDraws) {
  TestApp();
  {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Qelvrin", kProgramTitle);
    settings.setValue("Formats/Force", 0);
  }
  QFile::remove(QString::fromStdString(PixelFormatDumpPath()));
  ModelCompilerApp app;
  FakeUi ui;
  {
    MainWnd frame(app, ModelIo{}, &ui);
    frame.show();
    EXPECT_TRUE(ProcessUntil([&] { return frame.View()->isValid(); }));
    QFile dump(QString::fromStdString(PixelFormatDumpPath()));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dump.readAll().startsWith("Format Number: "));
  }
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Qelvrin", kProgramTitle);
  settings.remove("Formats/Force");
}

}  // namespace
}  // namespace modelforge::ui::test
