// Gadgets under Qt's offscreen platform: what the user does arrives as the runtime's events with
// the right source and data; item lists, layout locks and freeing.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "gadget_fixture.h"
#include "runtime/core/clock.h"
#include "runtime/core/events.h"
#include "runtime/gui/gui.h"

namespace rt {
namespace {

// Drives real Qt widgets with synthetic input and checks what the gadget layer reports. Click and
// PressKey send Qt events straight to a gadget's widget, and MenuAction finds a QAction to
// trigger, while the GadgetTest fixture records the runtime events in events_. The tests compare
// source and data, then read state back through gadget calls or from the Qt widget itself. Windows
// handed to Own are freed in TearDown together with their children; tests that free windows
// themselves do not use Own for them.
void Click(Gadget* g) {
  QWidget* w = GadgetWidget(g);
  // A failed ASSERT here leaves only Click; the calling test carries on.
  ASSERT_NE(w, nullptr);
  const QPointF centre(w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(centre);
  QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // Qt's buttons argument is the state after the event, so the release passes NoButton where the
  // press passes LeftButton.
  QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

// A text field inserts the event's text, not its key code, so a typing key needs text; for keys
// such as Down the empty default will do.
void PressKey(Gadget* g, int qtKey, const QString& text = {}) {
  QWidget* w = GadgetWidget(g);
  QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

// The QAction of a menu item, found by its text in the window's menu bar.
QAction* MenuAction(Gadget* window, const QString& text) {
  // The cast is unchecked, so the gadget must be a window. The search covers the items directly
  // under each top-level menu, not deeper submenus, and the first match wins.
  auto* main = static_cast<QMainWindow*>(GadgetWidget(window));
  for (QAction* top : main->menuBar()->actions()) {
    if (top->menu() == nullptr) continue;
    for (QAction* item : top->menu()->actions())
      if (item->text() == text) return item;
  }
  return nullptr;
}

TEST_F(GadgetTest, ButtonClickIsAGadgetActionOfTheButton) {
  Gadget* win = Own(CreateWindow("launcher", 10, 10, 400, 300));
  Gadget* panel = CreatePanel(20, 20, 360, 200, win, PANEL_GROUP, "Settings");
  // The buttons sit two levels down, inside the panel, yet the action's source must be the button
  // and not the panel or window.
  Gadget* launch = CreateButton("Launch", 10, 100, 128, 24, panel, BUTTON_OK);
  Gadget* cancel = CreateButton("Cancel", 150, 100, 128, 24, panel);
  Click(launch);
  Click(cancel);
  PollSystem();
  const auto actions = Events(EVENT_GADGETACTION);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].source, launch);
  EXPECT_EQ(actions[0].data, 0);
  EXPECT_EQ(actions[1].source, cancel);
  EXPECT_EQ(GadgetText(panel), "Settings");
}

TEST_F(GadgetTest, WaitEventBlocksUntilQtDeliversAnAction) {
  Gadget* win = Own(CreateWindow("waiting", 10, 10, 200, 100));
  Gadget* button = CreateButton("Later", 10, 10, 100, 24, win);
  // Empties the queue first, so that WaitEvent cannot return something left over from creating the
  // gadgets.
  FlushEvents();
  // The timer can fire only while Qt's event loop runs, which here happens inside WaitEvent; a
  // wait that did not pump Qt would never end.
  QTimer::singleShot(30, [button] { Click(button); });
  const int64_t start = Millisecs();
  const Event ev = WaitEvent();
  EXPECT_EQ(ev.id, EVENT_GADGETACTION);
  EXPECT_EQ(ev.source, button);
  // The bound lies 5 ms under the timer's 30 to allow for rounding, and still shows that the call
  // really waited.
  EXPECT_GE(Millisecs() - start, 25);
}

TEST_F(GadgetTest, AStoppedGuiLeavesQtsEventsAloneUntilAGadgetIsMade) {
  // With a gadget left, Qt stays and its events wait.
  Gadget* kept = CreateWindow("kept", 10, 10, 100, 60);
  Gadget* again = nullptr;
  {
    QObject context;  // takes the pending call with it
    bool ran = false;
    StopGui();
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // A zero timer fires on the first turn of Qt's event loop, so ran shows whether a poll still
    // runs that loop.
    QTimer::singleShot(0, &context, [&ran] { ran = true; });
    PollSystem();
    PollSystem();
    EXPECT_FALSE(ran) << "the polls still run Qt's event loop";
    // Creating a gadget registers the pump again, and the call left pending is delivered by the
    // next poll.
    again = CreateWindow("again", 10, 10, 100, 60);
    PollSystem();
    EXPECT_TRUE(ran);
  }

  // With none left, Qt ends; the next gadget starts it again, and it works.
  FreeGadget(kept);
  FreeGadget(again);
  // Both windows must be gone by now: the earlier StopGui found one left and kept the application
  // alive.
  StopGui();
  EXPECT_EQ(QCoreApplication::instance(), nullptr) << "Qt still runs without a gadget";
  Gadget* win = Own(CreateWindow("restarted", 10, 10, 200, 100));
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  Gadget* button = CreateButton("Press", 10, 10, 100, 24, win);
  // Drops events from the restart, then the click shows that a gadget of the new application still
  // reports.
  FlushEvents();
  Click(button);
  EXPECT_EQ(Events(EVENT_GADGETACTION).size(), 1u);
}

TEST_F(GadgetTest, RadioButtonsOfOnePanelExcludeEachOther) {
  Gadget* win = Own(CreateWindow("radios", 10, 10, 300, 100));
  Gadget* full = CreateButton("Fullscreen", 10, 10, 96, 24, win, BUTTON_RADIO);
  // Both radio buttons have the same parent, which makes them one group.
  Gadget* windowed = CreateButton("Windowed", 120, 10, 96, 24, win, BUTTON_RADIO);
  SetButtonState(windowed, true);
  EXPECT_TRUE(events_.empty()) << "setting a state is not an action";
  Click(full);
  EXPECT_TRUE(ButtonState(full));
  EXPECT_FALSE(ButtonState(windowed));
  const auto actions = Events(EVENT_GADGETACTION);
  // One action only: the click also unchecks the other button, but that change is not reported.
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].source, full);
  EXPECT_EQ(actions[0].data, 1);
}

TEST_F(GadgetTest, ComboSelectionByTheUserCarriesTheIndex) {
  Gadget* win = Own(CreateWindow("combo", 10, 10, 300, 100));
  Gadget* combo = CreateComboBox(10, 10, 250, 32, win);
  for (const char* item : {"Main Menu", "castle1", "dungeon2"}) AddGadgetItem(combo, item);
  EXPECT_EQ(SelectedGadgetItem(combo), -1) << "a new list has no selection";
  EXPECT_EQ(CountGadgetItems(combo), 3);
  EXPECT_EQ(GadgetItemText(combo, 2), "dungeon2");
  // The valid indices are 0 to 2; one past the end gives an empty text rather than a failure.
  EXPECT_EQ(GadgetItemText(combo, 3), "");
  // Starts at index 1, so that the Down key below has a next item to reach and must report index
  // 2.
  SelectGadgetItem(combo, 1);
  EXPECT_EQ(SelectedGadgetItem(combo), 1);
  EXPECT_TRUE(events_.empty()) << "a selection by the program is not an action";

  PressKey(combo, Qt::Key_Down);
  PollSystem();
  const auto actions = Events(EVENT_GADGETACTION);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].source, combo);
  EXPECT_EQ(actions[0].data, 2);
  EXPECT_EQ(GadgetText(combo), "dungeon2");

  // An index outside the list clears the selection; it does not leave the old index 2 in place.
  SelectGadgetItem(combo, 7);
  EXPECT_EQ(SelectedGadgetItem(combo), -1);
  ClearGadgetItems(combo);
  EXPECT_EQ(CountGadgetItems(combo), 0);
}

TEST_F(GadgetTest, MenuItemCarriesItsTag) {
  Gadget* win = Own(CreateWindow("editor", 10, 10, 400, 300, nullptr,
                                 WINDOW_TITLEBAR | WINDOW_MENU | WINDOW_STATUS | WINDOW_CLIENTCOORDS));
  // Top-level menus hang under the root that WindowMenu returns, and items hang under those menus.
  Gadget* file = CreateMenu("File", 0, WindowMenu(win));
  CreateMenu("Save Screenshot", 3, file);
  CreateMenu("", 0, file);
  Gadget* exitItem = CreateMenu("Exit", 1, file);
  Gadget* options = CreateMenu("Options", 0, WindowMenu(win));
  Gadget* icons = CreateMenu("Show Icons", 9, options);
  CheckMenu(icons);
  EXPECT_TRUE(MenuChecked(icons));
  CheckMenu(icons, false);
  EXPECT_FALSE(MenuChecked(icons));

  QAction* exitAction = MenuAction(win, "Exit");
  ASSERT_NE(exitAction, nullptr);
  exitAction->trigger();
  MenuAction(win, "Show Icons")->trigger();
  const auto menus = Events(EVENT_MENUACTION);
  // Two triggers, two events: the CheckMenu calls above report nothing.
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].source, exitItem);
  EXPECT_EQ(menus[0].data, 1);
  EXPECT_EQ(menus[1].source, icons);
  EXPECT_EQ(menus[1].data, 9);
  // Freeing one item must take only that item out of the menu, so a sibling is looked up as well.
  FreeGadget(exitItem);
  PollSystem();
  EXPECT_EQ(MenuAction(win, "Exit"), nullptr);
  EXPECT_NE(MenuAction(win, "Save Screenshot"), nullptr);
  // The client area keeps its size below the menu bar and above the status bar.
  EXPECT_EQ(GadgetWidth(win), 400);
  EXPECT_EQ(GadgetHeight(win), 300);
  SetStatusText(win, "3x5 [2]: Wall [W]");
  EXPECT_EQ(static_cast<QMainWindow*>(GadgetWidget(win))->statusBar()->currentMessage().toStdString(),
            "3x5 [2]: Wall [W]");
}

TEST_F(GadgetTest, WindowCloseIsAskedNotDone) {
  Gadget* win = Own(CreateWindow("closing", 10, 10, 200, 100));
  // close() delivers its close event before it returns, so no poll is needed before looking at the
  // record.
  GadgetWidget(win)->close();
  const auto closes = Events(EVENT_WINDOWCLOSE);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].source, win);
  EXPECT_TRUE(GadgetWidget(win)->isVisible()) << "the program decides whether it closes";
}

TEST_F(GadgetTest, ToolbarItemsFromAnIconStrip) {
  Gadget* win = Own(CreateWindow("tools", 10, 10, 400, 300));
  // The strip is 72 by 24 and cells are as wide as they are high, so it holds 72 / 24 = 3 icons,
  // numbered 0 to 2 as in the loop below.
  Pixmap strip(72, 24, 0xFF336699u);
  Gadget* bar = CreateToolbar(strip, win);
  for (int i = 0; i < 3; ++i) AddGadgetItem(bar, "", i, "tip " + std::to_string(i));
  EXPECT_EQ(CountGadgetItems(bar), 3);
  SelectGadgetItem(bar, 1);
  EXPECT_TRUE(GadgetItemSelected(bar, 1));
  DeselectGadgetItem(bar, 1);
  EXPECT_FALSE(GadgetItemSelected(bar, 1));
  // Changes the item in place: its text becomes "0" and its icon cell 1, while its index stays 2
  // and the count stays 3.
  ModifyGadgetItem(bar, 2, "0", 1, "");

  auto* toolbar = static_cast<QToolBar*>(GadgetWidget(bar));
  ASSERT_EQ(toolbar->actions().size(), 3);
  EXPECT_EQ(toolbar->actions()[0]->toolTip().toStdString(), "tip 0");
  EXPECT_FALSE(toolbar->actions()[0]->icon().isNull());
  EXPECT_EQ(toolbar->actions()[2]->text().toStdString(), "0");
  toolbar->actions()[2]->trigger();
  const auto actions = Events(EVENT_GADGETACTION);
  // Only the trigger counts; selecting and deselecting item 1 above reported nothing.
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].source, bar);
  // The data is the item's index, not its text, which is now "0".
  EXPECT_EQ(actions[0].data, 2);
}

TEST_F(GadgetTest, TypingIsAnActionSettingTextIsNot) {
  Gadget* win = Own(CreateWindow("fields", 10, 10, 300, 200));
  Gadget* field = CreateTextField(10, 10, 100, 24, win);
  Gadget* area = CreateTextArea(10, 50, 200, 100, win);
  SetGadgetText(field, "12");
  SetGadgetText(area, "line one\nline two");
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(GadgetText(area), "line one\nline two");
  // The cursor stands at the end after the text is set, so the typed 3 turns "12" into "123".
  PressKey(field, Qt::Key_3, "3");
  EXPECT_EQ(GadgetText(field), "123");
  const auto actions = Events(EVENT_GADGETACTION);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].source, field);
}

TEST_F(GadgetTest, EdgeLocksFollowTheParent) {
  Gadget* win = Own(CreateWindow("locks", 10, 10, 400, 300, nullptr,
                                 WINDOW_TITLEBAR | WINDOW_RESIZABLE | WINDOW_CLIENTCOORDS));
  Gadget* all = CreatePanel(0, 0, 400, 300, win);
  Gadget* corner = CreateLabel("x", 350, 250, 40, 40, win);
  SetGadgetLayout(all, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  // With left and top centred and right and bottom aligned, the label keeps its size and its
  // distance to the lower right corner. Growth of 100 by 50 moves it from 350, 250 to 450, 300.
  SetGadgetLayout(corner, EDGE_CENTERED, EDGE_ALIGNED, EDGE_CENTERED, EDGE_ALIGNED);
  // Grows the widget by a difference, so the test need not assume that the widget and its client
  // area are equally large.
  GadgetWidget(win)->resize(GadgetWidget(win)->width() + 100, GadgetWidget(win)->height() + 50);
  PollSystem();
  // With all four edges aligned the panel keeps its zero margins, so it stretches to the new
  // client size.
  EXPECT_EQ(GadgetWidth(all), GadgetWidth(win));
  EXPECT_EQ(GadgetHeight(all), GadgetHeight(win));
  EXPECT_EQ(GadgetX(corner), 450);
  EXPECT_EQ(GadgetY(corner), 300);
  EXPECT_EQ(GadgetWidth(corner), 40);
}

TEST_F(GadgetTest, FreeingAWindowFreesItsGadgets) {
  // Not given to Own, because the hook below frees it.
  Gadget* win = CreateWindow("freed", 10, 10, 300, 200);
  Gadget* panel = CreatePanel(10, 10, 200, 100, win);
  Gadget* button = CreateButton("Launch", 10, 10, 100, 24, panel);
  // Freeing from inside the button's own action, as a launcher does on launch.
  struct Ctx {
    Gadget* win;
  } ctx{win};
  auto freeOnAction = [](int, Event* ev, void* c) -> Event* {
    // This runs while Qt is still handling the button's release event, so the free happens with
    // the button's own handler on the call stack.
    if (ev != nullptr && ev->id == EVENT_GADGETACTION) FreeGadget(static_cast<Ctx*>(c)->win);
    return ev;
  };
  AddHook(EmitEventHook, freeOnAction, &ctx);
  Click(button);
  // Removed while ctx still exists, since the hook holds its address.
  RemoveHook(EmitEventHook, freeOnAction, &ctx);
  PollSystem();
  // The handles outlive their widgets: queries on a freed gadget answer nullptr, an empty text or
  // -1 for no selection, and children answer like the window.
  EXPECT_EQ(GadgetWidget(win), nullptr);
  EXPECT_EQ(GadgetWidget(button), nullptr);
  EXPECT_EQ(GadgetText(button), "");
  EXPECT_EQ(SelectedGadgetItem(panel), -1);
  FreeGadget(win);  // a second free does nothing
  FreeGadget(nullptr);
  SetGadgetText(nullptr, "x");
  EXPECT_EQ(CountGadgetItems(nullptr), 0);
}

TEST_F(GadgetTest, ShowHideTooltipAndProgress) {
  Gadget* win = Own(CreateWindow("misc", 10, 10, 300, 200));
  Gadget* bar = CreateProgressBar(10, 10, 200, 20, win);
  Gadget* label = CreateLabel("Screen Mode:", 10, 40, 128, 24, win);
  HideGadget(bar);
  EXPECT_TRUE(GadgetHidden(bar));
  ShowGadget(bar);
  EXPECT_FALSE(GadgetHidden(bar));
  SetProgress(bar, 0.25);
  SetProgress(bar, 7.0);  // clamped
  // Progress is kept in thousandths: 7.0 is clamped to 1.0, which the bar stores as 1000.
  EXPECT_EQ(static_cast<QProgressBar*>(GadgetWidget(bar))->value(), 1000);
  SetGadgetToolTip(label, "Wall [W]");
  EXPECT_EQ(GadgetWidget(label)->toolTip().toStdString(), "Wall [W]");
  // The position is relative to the parent's client area, so it reads back exactly as set,
  // wherever the window stands on the desktop.
  SetGadgetShape(label, 5, 6, 70, 20);
  EXPECT_EQ(GadgetX(label), 5);
  EXPECT_EQ(GadgetY(label), 6);
  EXPECT_EQ(GadgetWidth(label), 70);
}

}  // namespace
}  // namespace rt
