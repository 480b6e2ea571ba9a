// The options bar and main window layout as widgets (offscreen platform, no GL drawing).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "fakes.h"
#include "modelforge/ui/command_ids.h"
#include "modelforge/ui/main_window.h"
#include "modelforge/ui/options_bar.h"
#include "modelforge/ui/qt_ui.h"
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
  app.store.m_currentFrame = 9;   // invalid: the toggle does nothing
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
      {cmd::kSelectAllObjects, 3, 50, 50},       {cmd::kImportObjects, 4, 0, 200},
      {cmd::kShiftSelectedFrames, 9, 0, 200},    {cmd::kAlignOffsetSelected, 10, 0, 200},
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

// Runs `act` on the modal dialog once it is open. A dialog still open a while later (or a
// message box over it) fails the test and is closed, instead of hanging the test.
template <typename Fn>
void WithModal(Fn act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    QTimer::singleShot(5000, dialog, [] {
      ADD_FAILURE() << "a dialog is still open";
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isModal() && w->isVisible()) w->close();
    });
    act(dialog);
  });
}

QPushButton* ButtonNamed(QWidget* dialog, const QString& text) {
  for (auto* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(QtDialogs, ImportObjectsOffersOkOnlyForAValidSelection) {
  TestApp();
  QtUi ui(nullptr);
  std::vector<std::string> seen;
  WithModal([&seen](QWidget* dialog) {
    auto* list = dialog->findChild<QTreeWidget*>();
    QPushButton* ok = ButtonNamed(dialog, "OK");
    auto messageText = [dialog] {
      for (auto* l : dialog->findChildren<QLabel*>())
        if (l->text().contains("frame")) return l->text().toStdString();
      return std::string();
    };
    seen.push_back(messageText());
    EXPECT_FALSE(ok->isEnabled());
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);  // 10 and 5 frames
    EXPECT_FALSE(ok->isEnabled());
    seen.push_back(messageText());
    list->topLevelItem(1)->setSelected(false);
    list->topLevelItem(2)->setSelected(true);  // 10 and 10
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  const auto rows = ui.ImportObjects({{"a", 10}, {"b", 5}, {"c", 10}}, -1);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(*rows, (std::vector<int>{0, 2}));
  EXPECT_EQ(seen, (std::vector<std::string>{"Imported Objects must be the same framecount.",
                                            "Imported Objects must be the same framecount."}));
}

// Laid out in dialog units, the dialog keeps both columns of its list in view while the
// frame-count message shows (a selection of the wrong count, made with the mouse).
TEST(QtDialogs, ImportObjectsShowsBothColumnsBesideTheMessage) {
  TestApp();
  QtUi ui(nullptr);
  WithModal([](QWidget* dialog) {
    auto* list = dialog->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    QLabel *message = nullptr, *hint = nullptr;
    for (auto* l : dialog->findChildren<QLabel*>()) {
      if (l->text().contains("frames will be valid")) message = l;
      if (l->text().startsWith("Select")) hint = l;
    }
    ASSERT_NE(message, nullptr);
    ASSERT_NE(hint, nullptr);
    QTreeWidgetItem* row = list->topLevelItem(1);
    QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                      list->viewport()->mapTo(dialog, list->visualItemRect(row).center()));
    ASSERT_TRUE(row->isSelected());
    EXPECT_EQ(message->text().toStdString(), "Only Objects with 10 frames will be valid!");
    QPushButton* ok = ButtonNamed(dialog, "OK");
    QPushButton* cancel = ButtonNamed(dialog, "Cancel");
    EXPECT_FALSE(ok->isEnabled());

    // Both columns lie inside the list's view, each wide enough for its widest text.
    const QHeaderView* header = list->header();
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    const QFontMetrics metrics(list->font());
    const QString widest[2] = {"u_torso", "Framecount"};
    for (int column = 0; column < 2; ++column) {
      EXPECT_GE(header->sectionViewportPosition(column), 0) << column;
      EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                list->viewport()->width())
          << column;
      EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(widest[column])) << column;
      EXPECT_NEAR(header->sectionSize(column), list->viewport()->width() / 2, 1) << column;
    }
    // The message, OK and Cancel in the column right of the list, inside the dialog, top down.
    const QRect inside = dialog->rect();
    for (QWidget* w : std::initializer_list<QWidget*>{list, message, ok, cancel}) {
      EXPECT_TRUE(w->isVisible());
      EXPECT_TRUE(inside.contains(w->geometry())) << w->metaObject()->className();
    }
    EXPECT_GT(message->x(), list->geometry().right());
    EXPECT_LE(message->heightForWidth(message->width()), message->height()) << "the message fits";
    EXPECT_LE(hint->heightForWidth(hint->width()), hint->height()) << "the hint fits";
    EXPECT_LT(hint->geometry().bottom(), message->y());
    EXPECT_GT(ok->y(), message->geometry().bottom());
    EXPECT_GT(cancel->y(), ok->geometry().bottom());
    EXPECT_EQ(ok->x(), message->x());
    EXPECT_EQ(cancel->x(), message->x());
    cancel->click();
  });
  EXPECT_FALSE(ui.ImportObjects({{"l_lower", 213}, {"u_torso", 213}}, 10).has_value());
}

// The open dialog returns a name typed without extension in the folder it opens in, the
// working folder (the command completes the name); it also takes such a name when several
// files may be chosen. A typed folder opens; the next dialog starts in the folder of the file
// chosen last, or where a cancelled one was left.
TEST(QtDialogs, OpenDialogReturnsTypedNamesAndKeepsItsFolder) {
  TestApp();
  QDir().mkdir("models");
  for (const char* name : {"player.md3", "models/walk.md2"}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString here = QDir::currentPath();
  QtUi ui(nullptr);
  auto typeInto = [](QWidget* dialog, const char* text) {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    dialog->activateWindow();
    ASSERT_TRUE(ProcessUntil([dialog] { return dialog->isActiveWindow(); }));
    name->setFocus();
    QTest::keyClicks(name, text);
    QTest::keyClick(name, Qt::Key_Return);
  };

  WithModal([&](QWidget* dialog) {
    EXPECT_EQ(static_cast<QFileDialog*>(dialog)->directory().absolutePath(), here);
    typeInto(dialog, "player");
  });
  auto one = ui.OpenFiles({kImportObjectsFilter, false});
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->paths, std::vector<std::string>{(here + "/player").toStdString()});
  EXPECT_EQ(one->filterIndex, 1);

  // The third filter, chosen with the keyboard, then a folder and a name in it.
  WithModal([&](QWidget* dialog) {
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    QTest::keyClick(types, Qt::Key_Down);
    typeInto(dialog, "models");
    // The name of no file yet, taken by the Open button as by Return.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    QTest::keyClicks(name, "walk");
    QPushButton* open = ButtonNamed(dialog, "&Open");
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
  });
  auto several = ui.OpenFiles({kImportFramesFilter, true});
  ASSERT_TRUE(several.has_value());
  EXPECT_EQ(several->paths, std::vector<std::string>{(here + "/models/walk").toStdString()});
  EXPECT_EQ(several->filterIndex, 3);

  WithModal([&](QWidget* dialog) {
    EXPECT_EQ(static_cast<QFileDialog*>(dialog)->directory().absolutePath(), here + "/models");
    dialog->close();
  });
  EXPECT_FALSE(ui.OpenFiles({kImportObjectsFilter, false}).has_value());

  // A name typed with a path into another folder: the next dialog starts in the chosen file's
  // folder, not in the one the last dialog showed.
  WithModal([&](QWidget* dialog) { typeInto(dialog, "../player"); });
  ASSERT_TRUE(ui.OpenFiles({kImportObjectsFilter, false}).has_value());
  WithModal([&](QWidget* dialog) {
    EXPECT_EQ(static_cast<QFileDialog*>(dialog)->directory().absolutePath(), here);
    dialog->close();
  });
  EXPECT_FALSE(ui.OpenFiles({kImportObjectsFilter, false}).has_value());
}

TEST(QtDialogs, BackgroundColourApplyStaysOpenAndCancelReturnsNothing) {
  TestApp();
  QtUi ui(nullptr);
  std::vector<Rgb> applied;
  WithModal([](QWidget* dialog) {
    auto edits = dialog->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 3);
    edits[0]->setText("0.5");
    edits[1]->setText("1");
    edits[2]->setText("-2");
    ButtonNamed(dialog, "Apply")->click();
    EXPECT_TRUE(dialog->isVisible());
    ButtonNamed(dialog, "Cancel")->click();
  });
  const auto result = ui.BackgroundColor({0, 0, 0}, [&](const Rgb& c) { applied.push_back(c); });
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(applied, (std::vector<Rgb>{{0.5f, 1, -2}}));
}

TEST(QtDialogs, FiltersKeepEachPairsOwnPattern) {
  const QStringList filters = QtNameFilters(kImportFramesFilter);
  ASSERT_EQ(filters.size(), 6);
  EXPECT_EQ(filters[0], "Supported Formats (*.md3;*.md2;*.3ds;*.ase) (*.md3 *.md2 *.3ds *.ase)");
  EXPECT_EQ(filters[4], "ASCII Mesh Export (*.asc) (*.ase)");
  EXPECT_EQ(QtNameFilters(kExportFilter).size(), 2);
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
