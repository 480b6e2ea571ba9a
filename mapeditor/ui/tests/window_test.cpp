// The editor's window on a display (Xvfb): canvas and side bar at their places, a mouse click
// through Qt paints a cell, and a screenshot of the window is kept as a test artefact.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <filesystem>

#include "mapeditor/ui/tests/editor_fixture.h"
#include "runtime/graphics/target.h"

namespace editor {
namespace {

// Drives a real editor window with Qt mouse events sent straight to the canvas widget, so the test
// does not depend on where the display's pointer is. The test starts the editor, lets the window
// appear, checks the layout, paints one cell and grabs the window into a picture. Events only
// reach the editor's state once Pass and the polling have run, so these stand between the input
// and the checks.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(EditorWindow, OpensPaintsAndKeepsAScreenshot) {
  rt::StartGui();
  const std::string work = std::filesystem::current_path().string() + "/work";
  fixture::MakeWorkFolder(work);
  // Declared outside the editor's block so that it outlives the editor; the pointer to it is
  // withdrawn at the end, before it goes out of scope.
  rt::ScriptedRequester answers;
  rt::SetRequester(&answers);
  {
    Editor ed(work, FixtureAssets(), nullptr);  // the frame goes to the canvas's GL context
    std::string error;
    ASSERT_TRUE(ed.StartEditor(&error)) << error;
    ed.AddHook();
    QWidget* window = rt::GadgetWidget(ed.MainWindow);
    QWidget* canvas = rt::GadgetWidget(ed.MapCanvas);
    QWidget* sidebar = rt::GadgetWidget(ed.Sidebar);
    ASSERT_TRUE(window && canvas && sidebar);
    for (int k = 0; k < 20; ++k) rt::PollSystem();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(canvas->size(), QSize(864, 864));
    EXPECT_EQ(sidebar->size(), QSize(300, 864));
    const QPoint canvasAt = canvas->mapTo(window, QPoint(0, 0));
    const QPoint sidebarAt = sidebar->mapTo(window, QPoint(0, 0));
    EXPECT_EQ(sidebarAt - canvasAt, QPoint(864, 0));
    EXPECT_EQ(canvas->parentWidget(), sidebar->parentWidget());
    EXPECT_EQ(canvas->pos(), QPoint(0, 0));

    ed.CurrentBrush = 1;  // "W"
    // The middle of cell (3, 5) with cells of 24 pixels: 3 * 24 + 12 = 84 and 5 * 24 + 12 = 132.
    const QPoint cell(3 * 24 + 12, 5 * 24 + 12);
    Mouse(canvas, QEvent::MouseMove, cell, Qt::NoButton);
    Mouse(canvas, QEvent::MouseButtonPress, cell, Qt::LeftButton);
    // Runs while the button is still held, so the press is handled as a press before the release
    // arrives.
    ed.Pass();
    rt::Flip(-1);
    Mouse(canvas, QEvent::MouseButtonRelease, cell, Qt::NoButton);
    rt::PollSystem();
    EXPECT_EQ(ed.MapMatrix[3][5], "W");
    EXPECT_EQ(ed.MapSaved, 0);
    EXPECT_EQ(ed.History.UndoStep, 2);

    for (int k = 0; k < 3; ++k) {
      ed.Pass();
      rt::Flip(-1);
    }
    QImage shot = window->grab().toImage();
    const std::string folder = std::string(VR_BIN_DIR) + "/../test-artifacts";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString(folder + "/mapeditor_window.png")));
    // Canvas and side bar together: 864 + 300 = 1164. A frame around them may only add to it.
    EXPECT_GE(shot.width(), 1164);
  }
  rt::SetRequester(nullptr);
}

}  // namespace
}  // namespace editor
