// The main window under a display: it opens with the view and the options bar, the view clears
// to the background colour and draws a lit quad in the colour the two lights give.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QShortcut>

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

TEST_F(Window, FrameKeysAndMenuItemsReachTheirCommands) {
  MakeModel(app.store, 1, 3);
  app.store.m_hoverFrame = -1;
  auto press = [&](const char* key) {
    for (QShortcut* s : frame->findChildren<QShortcut*>())
      if (s->key() == QKeySequence(key))
        emit s->activated();
  };
  press("[");
  EXPECT_EQ(app.store.m_currentFrame, 2);
  press("]");
  press("]");
  EXPECT_EQ(app.store.m_currentFrame, 1);
  EXPECT_EQ(frame->Bar()->Counter()->text(), "1 /  ");
  ui.colourResult = Rgb{0.25f, 0.5f, 0.75f};
  for (QAction* menu : frame->menuBar()->actions())
    for (QAction* item : menu->menu()->actions())
      if (item->text() == "Background Color...")
        item->trigger();
  EXPECT_EQ(app.store.m_backgroundColor, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 0}));
  ExpectPixel(Read(3, 3), 64, 128, 191);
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
