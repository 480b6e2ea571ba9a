// The options bar and main window layout as widgets (offscreen platform, no GL drawing).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "modelforge/ui/command_ids.h"
#include "modelforge/ui/main_window.h"
#include "modelforge/ui/options_bar.h"
#include "fakes.h"
#include "qt_app.h"

namespace modelforge::ui::test {
namespace {

void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

struct Bar : ::testing::Test {
  ModelCompilerApp app;
  FakeUi ui;
  Commands commands{app, ui, ModelIo{}};
  std::vector<int> sent;
  std::unique_ptr<OptionsBar> bar;

  void SetUp() override {
    TestApp();
    bar = std::make_unique<OptionsBar>(app, [this](int id) {
      sent.push_back(id);
      commands.Run(id);
    });
    app.AttachBar(bar.get());
    MakeModel(app.store, 3, 4);
    app.UpdateFrameText();
    app.UpdateControls();
  }
  void TearDown() override { app.AttachBar(nullptr); }
};

TEST_F(Bar, RefreshesByCodeNeverRenameOrReselect) {
  EXPECT_EQ(bar->ObjectCombo()->count(), 3);
  EXPECT_EQ(bar->ObjectCombo()->currentText(), "o0");
  app.store.m_currentObject = 2;
  app.UpdateControls();
  app.store.m_currentObject = 1;
  app.UpdateControls();
  EXPECT_EQ(app.store.m_objects[0]->m_name, "o0");
  EXPECT_EQ(app.store.m_objects[1]->m_name, "o1");
  EXPECT_EQ(app.store.m_objects[2]->m_name, "o2");
  EXPECT_EQ(app.store.m_currentObject, 1);
  EXPECT_EQ(bar->ObjectCombo()->currentText(), "o1");
}

TEST_F(Bar, TypingInTheListRenamesUnlessTheNameIsTaken) {
  QLineEdit* edit = bar->ObjectCombo()->lineEdit();
  edit->selectAll();
  Type(edit, "o");
  Type(edit, "2");  // "o2" belongs to another object
  EXPECT_EQ(app.store.m_objects[0]->m_name, "o");
  Type(edit, "x");
  EXPECT_EQ(app.store.m_objects[0]->m_name, "o2x");
  EXPECT_EQ(bar->ObjectCombo()->itemText(0), "o0");  // the list keeps the old name
}

TEST_F(Bar, FrameNameEditTakesSixteenCharacters) {
  bar->FrameNameEdit()->clear();
  Type(bar->FrameNameEdit(), "abcdefghijklmnopqrst");
  EXPECT_EQ(bar->FrameNameEdit()->text(), "abcdefghijklmnop");
  EXPECT_EQ(bar->ShaderEdit()->maxLength(), 64);
}

TEST_F(Bar, CheckBoxesShowTheModelAfterAClick) {
  auto* selected = bar->SelectedCheck();
  selected->click();
  EXPECT_EQ(sent, std::vector<int>{cmd::kToggleSelected});
  EXPECT_TRUE(selected->isChecked());
  EXPECT_EQ(app.store.m_objects[0]->m_selected, 1);
  // A click whose command changes nothing leaves the box as the model is.
  auto* tag = bar->TagCheck();
  ASSERT_TRUE(tag->isEnabled());  // one triangle
  app.store.m_currentFrame = 9;    // invalid: the toggle does nothing
  tag->click();
  EXPECT_FALSE(tag->isChecked());
  EXPECT_EQ(app.store.m_objects[0]->m_type, kMeshObject);
}

TEST_F(Bar, ButtonsSendTheirIds) {
  for (int id : {cmd::kSelectAllObjects, cmd::kSelectAllFrames, cmd::kErrorCheckObjects}) {
    auto* b = qobject_cast<QAbstractButton*>(bar->Control(id));
    ASSERT_NE(b, nullptr) << id;
    b->click();
  }
  EXPECT_EQ(sent, (std::vector<int>{cmd::kSelectAllObjects, cmd::kSelectAllFrames, cmd::kErrorCheckObjects}));
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(Bar, RowsFollowTheComboHeight) {
  const int h = bar->RowHeight();
  ASSERT_GT(h, 2);
  struct Case {
    int id, row, x, width;
  } cases[] = {
      {cmd::kSelectAllObjects, 3, 50, 50},      {cmd::kImportObjects, 4, 0, 200},
      {cmd::kShiftSelectedFrames, 9, 0, 200},   {cmd::kAlignOffsetSelected, 10, 0, 200},
      {cmd::kInvertFrameSelection, 14, 150, 50}, {cmd::kToggleTag, 2, 100, 100},
  };
  for (const auto& c : cases) {
    const QRect g = bar->Control(c.id)->geometry();
    EXPECT_EQ(g.top(), h + 2 + (c.row - 1) * (h - 1)) << c.id;
    EXPECT_EQ(g.height(), h - 2) << c.id;
    EXPECT_EQ(g.left(), c.x) << c.id;
    EXPECT_EQ(g.width(), c.width) << c.id;
  }
  EXPECT_EQ(bar->FrameNameEdit()->geometry().left(), 56);
  EXPECT_EQ(bar->Counter()->geometry().top(), h + 2 + 12 * (h - 1) + 4);
}

TEST(Layout, BarKeepsTwoHundredPixelsAtTheRight) {
  struct Case {
    int w, barX, viewW;
  } cases[] = {{800, 600, 600}, {201, 1, 1}, {200, 0, 0}, {150, -50, 0}, {0, -200, 0}};
  for (const auto& c : cases) {
    const ChildLayout l = LayoutChildren(c.w, 300);
    EXPECT_EQ(l.bar, QRect(c.barX, 0, 200, 300)) << c.w;
    EXPECT_EQ(l.view, QRect(0, 0, c.viewW, 300)) << c.w;
  }
}

}  // namespace
}  // namespace modelforge::ui::test
