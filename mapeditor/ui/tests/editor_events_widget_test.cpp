// The editor driven through its event hook: menu tags, toolbar items, mouse events, gadgets.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <set>

#include "mapeditor/core/grid.h"
#include "mapeditor/ui/tests/editor_fixture.h"

namespace editor {
namespace {

// Reads through a connection of its own, so it sees what the editor has really stored, not what it
// holds in memory. The row must exist.
std::string StoredMatrix(const std::string& work, int id) {
  SQLite::Database db(work + "/data/maps/zkr.db", SQLite::OPEN_READONLY);
  SQLite::Statement q(db, "SELECT matrix FROM maps WHERE id=?");
  q.bind(1, id);
  q.executeStep();
  return q.getColumn(0).getString();
}

// Pins the state that the other tests start from: first level loaded, brush 0, saved flag set,
// undo step 1, paint panels on show.
TEST_F(EditorTest, StartsOnTheStartLevel) {
  EXPECT_EQ(rt::SelectedGadgetItem(ed_->MapSelector), 0);
  EXPECT_EQ(rt::GadgetItemText(ed_->MapSelector, 0), "Castle");
  EXPECT_EQ(rt::GadgetItemText(ed_->MapSelector, 1), "Dungeon 3");
  ASSERT_NE(ed_->CurrentMap, nullptr);
  EXPECT_EQ(ed_->CurrentMap->map, "castle1");
  EXPECT_EQ(ed_->MapMatrix[5][4], "D");
  EXPECT_EQ(rt::GadgetText(ed_->TexturePathFields[0]), "walls/castle1");
  EXPECT_EQ(rt::GadgetText(ed_->TextureXScaleFields[0]), "0.50");
  EXPECT_EQ(rt::GadgetText(ed_->StartXField), "4");
  EXPECT_EQ(rt::SelectedGadgetItem(ed_->StartFacingSelector), 1);
  EXPECT_EQ(rt::GadgetText(ed_->PrefabSettingsButton), "castle.ini");
  EXPECT_EQ(ed_->PrefabSettingsPath, ed_->PrefabFolder + "castle.ini");
  EXPECT_EQ(rt::CountGadgetItems(ed_->BrushSelector), 49);
  EXPECT_EQ(rt::SelectedGadgetItem(ed_->BrushSelector), 0);
  EXPECT_EQ(rt::CountGadgetItems(ed_->EditorToolbar), 13);
  EXPECT_EQ(ed_->MapSaved, 1);
  // Loading counts as step 1, so the first edit in the tests below leads to step 2.
  EXPECT_EQ(ed_->History.UndoStep, 1);
  for (rt::Gadget* g : ed_->PropertyGroups) EXPECT_TRUE(rt::GadgetHidden(g));
  EXPECT_FALSE(rt::GadgetHidden(ed_->BrushesPanel));
  EXPECT_TRUE(rt::GadgetHidden(ed_->ExportProgressBar));
  // Tool item 9 (icons) is pressed, 5 (colours) not, as the switches start.
  EXPECT_TRUE(rt::GadgetItemSelected(ed_->EditorToolbar, 9));
  EXPECT_FALSE(rt::GadgetItemSelected(ed_->EditorToolbar, 5));
}

// Each switch can be reached in two ways, and the flag, the menu check and the pressed toolbar
// item must agree after either. The menu flips it and the toolbar flips it back, so each case
// leaves the editor as it found it.
TEST_F(EditorTest, ViewSwitchesByMenuTagAndToolbarItem) {
  struct Case {
    // The numbers differ between the two: menu tag 8 belongs to toolbar item 6. The last column is
    // the position in OptionItems.
    int tag, tool;
    int Editor::*flag;
    size_t item;
  } cases[] = {
      {5, 5, &Editor::ShowColors, 1},         {8, 6, &Editor::ShowRaster, 4},
      {6, 7, &Editor::ShowBaseBoundaries, 2}, {7, 8, &Editor::ShowHighlightBoundaries, 3},
      {9, 9, &Editor::ShowIcons, 0},
  };
  for (const auto& c : cases) {
    const int before = (*ed_).*c.flag;
    Menu(c.tag);
    EXPECT_EQ((*ed_).*c.flag, 1 - before) << c.tag;
    EXPECT_EQ(rt::MenuChecked(ed_->OptionItems[c.item]), before == 0) << c.tag;
    EXPECT_EQ(rt::GadgetItemSelected(ed_->EditorToolbar, c.tool), before == 0) << c.tag;
    Tool(c.tool);
    EXPECT_EQ((*ed_).*c.flag, before) << "tool " << c.tool;
    EXPECT_EQ(rt::MenuChecked(ed_->OptionItems[c.item]), before == 1) << c.tool;
  }
  // A view switch is no edit of the level.
  EXPECT_EQ(ed_->MapSaved, 1);
}

TEST_F(EditorTest, MenuTagsWithoutAViewSwitch) {
  Grid before = ed_->MapMatrix;
  // None of these tags may change the grid, ask anything or end the editor; 99 stands for a tag
  // that no menu uses.
  for (int tag : {0, 4, 11, 99}) Menu(tag);
  EXPECT_EQ(ed_->MapMatrix, before);
  EXPECT_TRUE(answers_.AskedSoFar().empty());
  EXPECT_FALSE(ed_->Ended());
  // Switching the heightmap mode prints the new value, so the output is caught and compared: 1
  // from the menu, then 0 from the toolbar.
  testing::internal::CaptureStdout();
  Menu(10);
  EXPECT_EQ(ed_->HeightmapMode, 1);
  Tool(12);
  EXPECT_EQ(ed_->HeightmapMode, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "1\n0\n");
  // Exits without a question, as nothing has been edited.
  Menu(1);
  EXPECT_TRUE(ed_->Ended());
}

TEST_F(EditorTest, ToolbarItems) {
  Tool(0);
  EXPECT_EQ(Notices(), std::vector<std::string>{"Not yet implemented!"});
  Tool(10);  // the screenshot requester, cancelled
  // The notice above is recorded too, so the requester is the second entry.
  ASSERT_EQ(answers_.AskedSoFar().size(), 2u);
  EXPECT_EQ(answers_.AskedSoFar()[1].text, "Save Screenshot of map castle1 to...");
  EXPECT_EQ(answers_.AskedSoFar()[1].path, ed_->MapFolder + "castle1.png");
  EXPECT_TRUE(answers_.AskedSoFar()[1].save);
  // A cancelled requester must not write a file.
  EXPECT_FALSE(std::filesystem::exists(ed_->MapFolder + "castle1.png"));
  // Item 11 toggles EditMode: the first press hides the paint panels and the second brings them
  // back.
  Tool(11);
  EXPECT_EQ(ed_->EditMode, 1);
  EXPECT_EQ(rt::GadgetItemText(ed_->EditorToolbar, 11), "0");
  EXPECT_TRUE(rt::GadgetHidden(ed_->BrushesPanel));
  EXPECT_TRUE(rt::GadgetHidden(ed_->PrefabSettingsPanel));
  Tool(11);
  EXPECT_EQ(ed_->EditMode, 0);
  EXPECT_FALSE(rt::GadgetHidden(ed_->BrushesPanel));
}

TEST_F(EditorTest, SaveWritesTheLevelAndReportsIt) {
  // Paints with brush 0, which puts "fl" into the cell. The grid is indexed by x first, so the
  // click at (3, 5) is found at [3][5].
  Click(3, 5);
  EXPECT_EQ(ed_->MapSaved, 0);
  Tool(1);
  EXPECT_EQ(Notices().back(), "Database updated: Castle");
  EXPECT_EQ(ed_->MapSaved, 1);
  // Reads the text back from the database and parses it, so the check covers the stored form as
  // well.
  EXPECT_EQ(ParseGridText(StoredMatrix(work_, 1))[3][5], "fl");
}

TEST_F(EditorTest, SaveWithoutEditsKeepsTheRow) {
  // Takes the columns as text, whatever their type, so even a number written back in another
  // format would show up as a difference.
  auto row = [&] {
    SQLite::Database db(work_ + "/data/maps/zkr.db", SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT * FROM maps WHERE id=1");
    EXPECT_TRUE(q.executeStep());
    std::vector<std::string> values;
    for (int i = 0; i < q.getColumnCount(); ++i) values.push_back(q.getColumn(i).getString());
    return values;
  };
  const auto before = row();
  Tool(1);
  EXPECT_EQ(Notices().back(), "Database updated: Castle");
  EXPECT_EQ(row(), before);
}

TEST_F(EditorTest, SaveIntoAReadOnlyDatabaseChangesNothing) {
  Click(3, 5);
  const std::string before = StoredMatrix(work_, 1);
  // Makes SQLite refuse writes on the editor's own connection, so the save fails in the database
  // and not before it.
  ed_->GameDatabase->Connection().exec("PRAGMA query_only=ON");
  Tool(1);
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back().rfind("DATABASE ERROR: ", 0), 0u) << Notices().back();
  // The flag must stay at 0 after a failed save; otherwise the editor could be closed without a
  // question and the edit lost.
  EXPECT_EQ(ed_->MapSaved, 0);
  EXPECT_EQ(StoredMatrix(work_, 1), before);
}

TEST_F(EditorTest, ClosingRightAfterStartAsksNothing) {
  Emit(rt::EVENT_WINDOWCLOSE, ed_->MainWindow);
  EXPECT_TRUE(ed_->Ended());
  EXPECT_EQ(Questions(), 0);
}

// The window's close button, the end of the application and the menu's exit must all ask, and a
// refusal must leave the grid, the undo step and the flag as they were.
TEST_F(EditorTest, ClosingWithUnsavedChangesAsks) {
  Click(3, 5);
  Grid painted = ed_->MapMatrix;
  const int step = ed_->History.UndoStep;
  for (int id : {rt::EVENT_WINDOWCLOSE, rt::EVENT_APPTERMINATE}) {
    answers_.AnswerConfirm(0);
    Emit(id, ed_->MainWindow);
    EXPECT_FALSE(ed_->Ended());
  }
  Menu(1);  // File "Exit", unscripted: answered no
  EXPECT_FALSE(ed_->Ended());
  // Two events from the loop and one menu choice make three questions.
  EXPECT_EQ(Questions(), 3);
  EXPECT_EQ(answers_.AskedSoFar()[0].text, DiscardQuestion);
  EXPECT_FALSE(answers_.AskedSoFar()[0].serious);
  EXPECT_EQ(ed_->MapMatrix, painted);
  EXPECT_EQ(ed_->History.UndoStep, step);
  EXPECT_EQ(ed_->MapSaved, 0);
  // The same event with a yes ends the editor, which shows that the refusals did not block closing
  // for good.
  answers_.AnswerConfirm(1);
  Emit(rt::EVENT_WINDOWCLOSE, ed_->MainWindow);
  EXPECT_TRUE(ed_->Ended());
}

TEST_F(EditorTest, PaintUndoRedo) {
  // CurrentBrush counts from 0 and legend ids from 1.
  ed_->CurrentBrush = 1;  // legend id 2: "W"
  Click(3, 5);
  EXPECT_EQ(ed_->MapMatrix[3][5], "W");
  // The record's text follows the grid on each edit, not only on saving.
  EXPECT_EQ(ParseGridText(ed_->CurrentMap->mapmatrix)[3][5], "W");
  EXPECT_EQ(ed_->History.UndoStep, 2);
  EXPECT_EQ(ed_->History.UndoMax, 2);
  Click(4, 5);
  EXPECT_EQ(ed_->History.UndoStep, 3);
  // Set by hand, so that the check after the undo shows the undo itself clearing it.
  ed_->MapSaved = 1;
  Tool(3);
  EXPECT_EQ(ed_->MapMatrix[4][5], "F");
  EXPECT_EQ(ed_->MapMatrix[3][5], "W");
  EXPECT_EQ(ed_->MapSaved, 0);  // undo leaves the level unsaved
  // The first undo led from step 3 to 2. The next leads to 1, and the last one finds nothing older
  // and stays there.
  Tool(3);
  Tool(3);
  EXPECT_EQ(ed_->History.UndoStep, 1);
  EXPECT_EQ(ed_->MapMatrix[3][5], "F");
  // Two redos lead from step 1 back to 3; the third has nothing left to redo.
  Tool(4);
  Tool(4);
  Tool(4);
  EXPECT_EQ(ed_->History.UndoStep, 3);
  EXPECT_EQ(ed_->MapMatrix[4][5], "W");
}

TEST_F(EditorTest, UndoRightAfterLoadingChangesNothing) {
  // Written past the history on purpose: an undo at step 1 that restored any stored state would
  // wipe out this "Q".
  ed_->MapMatrix[1][1] = "Q";
  Tool(3);
  EXPECT_EQ(ed_->MapMatrix[1][1], "Q");
  EXPECT_EQ(ed_->MapSaved, 1);
}

TEST_F(EditorTest, FirstRightPressAfterALoadCanBeUndone) {
  // In paint mode a right click changes no cell but is a step; in heightmap mode it lowers the
  // height. Either way the press stores the state before it, so undo brings that back.
  struct Case {
    bool heightmap;
    const char* after;  // the height of (3, 5) after the click
  } cases[] = {{false, "2"}, {true, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heightmap ? "heightmap" : "paint");
    // Starts the editor afresh for each case, so the steps count from 1 again.
    Start();
    if (c.heightmap) Menu(MenuHeightmap);
    const Grid matrix = ed_->MapMatrix, height = ed_->MapHeight;
    Click(3, 5, 2);
    EXPECT_EQ(ed_->MapMatrix, matrix);
    EXPECT_EQ(ed_->MapHeight[3][5], c.after);
    EXPECT_EQ(ed_->MapSaved, 0);
    // The right press counts as a step in both modes, even in paint mode, where no cell changes.
    EXPECT_EQ(ed_->History.UndoStep, 2);
    Tool(3);
    EXPECT_EQ(ed_->History.UndoStep, 1);
    EXPECT_EQ(ed_->MapHeight, height);
    EXPECT_EQ(ed_->MapMatrix, matrix);
    // Redo has to bring back the state after the click, which was not stored when the button went
    // down.
    Tool(4);
    EXPECT_EQ(ed_->MapHeight[3][5], c.after);
  }
}

TEST_F(EditorTest, QuickClickEditsItsCell) {
  // Press and release arrive in one poll, before the main loop's next pass.
  struct Case {
    bool heightmap;
    int button;
    const char* code;    // of (3, 5) afterwards
    const char* height;  // of (3, 5) afterwards
  } cases[] = {{false, 1, "W", "2"}, {false, 2, "F", "2"}, {true, 1, "F", "3"}, {true, 2, "F", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.heightmap ? "heightmap" : "paint") + " button " + std::to_string(c.button));
    Start();
    if (c.heightmap) Menu(MenuHeightmap);
    Gadget(ed_->BrushButtons[1][0]);  // brush 2: "W"
    const Grid before = ed_->MapMatrix;
    QuickClick(3, 5, c.button);
    EXPECT_EQ(ed_->MapMatrix[3][5], c.code);
    EXPECT_EQ(ed_->MapHeight[3][5], c.height);
    // Puts the old value back into the clicked cell of a copy. If the copy then equals the earlier
    // grid, no other cell was touched.
    Grid others = ed_->MapMatrix;
    others[3][5] = before[3][5];
    EXPECT_EQ(others, before);
    EXPECT_EQ(ParseGridText(ed_->CurrentMap->mapmatrix)[3][5], c.code);
    EXPECT_EQ(ed_->MapSaved, 0);
    EXPECT_EQ(ed_->History.UndoStep, 2);
    EXPECT_EQ(ed_->History.UndoMax, 2);
    // Checks both grids, since one undo step covers codes and heights together.
    Tool(3);
    EXPECT_EQ(ed_->MapMatrix[3][5], "F");
    EXPECT_EQ(ed_->MapHeight[3][5], "2");
  }
}

TEST_F(EditorTest, DragPaintsEveryCellItCrosses) {
  // The pointer jumps (a fast drag): a row of cells, then a diagonal through cell corners.
  ed_->CurrentBrush = 1;  // "W"
  const Grid before = ed_->MapMatrix;
  // Queued events reach the editor together at Deliver, so it sees only the end points of each
  // jump and must fill in the cells between them.
  Queue(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, Px(2), Px(20));
  Queue(rt::EVENT_MOUSEDOWN, ed_->MapCanvas, 1, Px(2), Px(20));
  Queue(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, Px(9), Px(20));
  Deliver();
  // A pass of the main loop in the middle of the drag must neither end the stroke nor start a new
  // undo step.
  Loop();
  Queue(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, Px(13), Px(24));
  Queue(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, 40 * 24, Px(24));  // off the canvas
  Queue(rt::EVENT_MOUSEUP, ed_->MapCanvas, 1, 40 * 24, Px(24));
  Deliver();
  // The expected cells: 8 along the row, 4 on the diagonal and 21 on the way off the canvas, 33 in
  // all. The diagonal runs through cell corners, so the cells beside it must stay untouched.
  std::set<std::pair<int, int>> painted;
  for (int x = 2; x <= 9; ++x) painted.insert({x, 20});
  for (int k = 1; k <= 4; ++k) painted.insert({9 + k, 20 + k});
  for (int x = 14; x <= 34; ++x) painted.insert({x, 24});
  // Compares the whole grid, so a cell painted by mistake is reported with its place.
  for (int x = 0; x < GridSize; ++x)
    for (int y = 0; y < GridSize; ++y) {
      const bool want = painted.count({x, y}) != 0;
      EXPECT_EQ(ed_->MapMatrix[x][y], want ? "W" : before[x][y]) << x << "," << y;
    }
  EXPECT_EQ(ed_->History.UndoStep, 2);  // one step for the whole drag
  Tool(3);
  EXPECT_EQ(ed_->MapMatrix, before);
}

TEST_F(EditorTest, HeightDragChangesEachCellOnce) {
  Menu(MenuHeightmap);
  // Back and forth over the same cells in one press.
  Queue(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, Px(4), Px(9));
  // The stroke starts at column 4, runs to 8 and returns to 3. Columns 4 to 7 are crossed twice
  // but rise only once, from 2 to 3, and columns 2 and 9 just outside keep their 2.
  Queue(rt::EVENT_MOUSEDOWN, ed_->MapCanvas, 1, Px(4), Px(9));
  Queue(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, Px(8), Px(9));
  Queue(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, Px(3), Px(9));
  Queue(rt::EVENT_MOUSEUP, ed_->MapCanvas, 1, Px(3), Px(9));
  Deliver();
  for (int x = 2; x <= 9; ++x) EXPECT_EQ(ed_->MapHeight[x][9], x >= 3 && x <= 8 ? "3" : "2") << x;
  EXPECT_EQ(ed_->History.UndoStep, 2);
}

TEST_F(EditorTest, MouseUpFromAnotherGadgetAddsNoStep) {
  // The release marks the level as unsaved, but without a press on the canvas it adds no undo
  // step.
  Emit(rt::EVENT_MOUSEUP, ed_->Sidebar, 1);
  EXPECT_EQ(ed_->MapSaved, 0);
  EXPECT_EQ(ed_->History.UndoStep, 1);
}

TEST_F(EditorTest, PointerOutsideTheCanvasPaintsNothing) {
  Grid before = ed_->MapMatrix;
  // The press lies on the canvas gadget, but x = 900 is beyond the last column.
  Emit(rt::EVENT_MOUSEDOWN, ed_->MapCanvas, 1, 900, 10);
  Loop();
  Emit(rt::EVENT_MOUSEUP, ed_->MapCanvas, 1, 900, 10);
  EXPECT_EQ(ed_->MapMatrix, before);
  ed_->CurrentBrush = -1;  // a negative brush paints nothing
  Click(3, 5);
  EXPECT_EQ(ed_->MapMatrix, before);
}

// Heights move between 1 and 5. An empty cell becomes 1 on a left press and stays empty on a right
// press.
TEST_F(EditorTest, HeightLimits) {
  Menu(10);
  struct Case {
    int x, y;
    const char* start;
    int button;
    const char* want;
  } cases[] = {
      {1, 1, "5", 1, "5"}, {1, 1, "1", 2, "1"}, {1, 1, "", 1, "1"},
      {1, 1, "", 2, ""},   {1, 1, "3", 1, "4"}, {1, 1, "3", 2, "2"},
  };
  for (const auto& c : cases) {
    ed_->MapHeight[c.x][c.y] = c.start;
    // The middle of the cell at 24 pixels each: cell 1 gives 24 + 12 = 36.
    const int px = c.x * 24 + 12, py = c.y * 24 + 12;
    Emit(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, px, py);
    Emit(rt::EVENT_MOUSEDOWN, ed_->MapCanvas, c.button, px, py);
    // The button stays down for three passes, so a height that rose on each pass would show up
    // here: 3 would not stop at 4.
    for (int pass = 0; pass < 3; ++pass) Loop();  // one level per press
    Emit(rt::EVENT_MOUSEUP, ed_->MapCanvas, c.button, px, py);
    EXPECT_EQ(ed_->MapHeight[c.x][c.y], c.want) << c.start << " button " << c.button;
    // The pending value must be gone after the release, or it would carry over into the next
    // press.
    EXPECT_EQ(ed_->PendingHeight[c.x][c.y], "");
  }
  Grid before = ed_->MapMatrix;
  Click(6, 6);  // heightmap mode does not paint
  EXPECT_EQ(ed_->MapMatrix, before);
}

// Goes through the codes by the group they open. The same cell is used again, so each case also
// proves that the group of the case before has been hidden.
TEST_F(EditorTest, CellProperties) {
  Tool(11);
  struct Case {
    const char* code;
    int group;  // Event, Chest, Stair, Block, Door, Trap; -1 none
  } cases[] = {{"DL2", 4}, {"SU", 2},  {"E1", 0}, {"!", 1},  {"Q", 3}, {"H4", 3},
               {"Y", 3},   {"PLO", 5}, {"W", -1}, {"D", -1}, {"", -1}};
  for (const auto& c : cases) {
    ed_->MapMatrix[7][8] = c.code;
    Click(7, 8);
    // Checks all six groups, so exactly the wanted one may be visible, and none for -1.
    for (size_t g = 0; g < 6; ++g)
      EXPECT_EQ(rt::GadgetHidden(ed_->PropertyGroups[g]), static_cast<int>(g) != c.group)
          << c.code << " group " << g;
    if (c.group >= 0) {
      EXPECT_EQ(rt::GadgetText(ed_->FieldIdFields[static_cast<size_t>(c.group)]), c.code);
    }
  }
  EXPECT_EQ(ed_->MapMatrix[7][8], "");  // inspecting paints nothing
  // Returning to paint mode must leave no property group on show.
  Tool(11);
  for (rt::Gadget* g : ed_->PropertyGroups) EXPECT_TRUE(rt::GadgetHidden(g));
}

TEST_F(EditorTest, BrushButtonsAndSelector) {
  // Indexed by column, then row: n = 9 lies at [1][1] and gives the brush number 8.
  Gadget(ed_->BrushButtons[1][1]);  // brush 9: second row, second column
  EXPECT_EQ(ed_->CurrentBrush, 8);
  EXPECT_EQ(rt::SelectedGadgetItem(ed_->BrushSelector), 8);
  Gadget(ed_->BrushSelector, 20);
  EXPECT_EQ(ed_->CurrentBrush, 20);
  Gadget(ed_->StartXField);  // any gadget action selects the brush again
  EXPECT_EQ(rt::SelectedGadgetItem(ed_->BrushSelector), 20);
  // With nothing selected the brush becomes -1, and the click that follows must leave the cell at
  // "F".
  Gadget(ed_->BrushSelector, -1);
  Click(3, 5);
  EXPECT_EQ(ed_->MapMatrix[3][5], "F");
}

TEST_F(EditorTest, FieldsMarkUnsavedButTypeAndAmbientDoNot) {
  rt::SelectGadgetItem(ed_->TypeSelector, 2);
  Gadget(ed_->TypeSelector, 2);
  Gadget(ed_->AmbientSelector, 4);
  EXPECT_EQ(ed_->CurrentMap->maptype, 2);
  EXPECT_EQ(ed_->CurrentMap->mapambient, 4);
  EXPECT_EQ(ed_->MapSaved, 1);
  for (rt::Gadget* g :
       {ed_->StartXField, ed_->StartYField, ed_->StartFacingSelector, ed_->TexturePathFields[2],
        ed_->TextureAngleFields[0], ed_->TextureXScaleFields[3], ed_->TextureYScaleFields[1]}) {
    // Set again for each gadget, so that every one of them has to clear the flag itself.
    ed_->MapSaved = 1;
    Gadget(g);
    EXPECT_EQ(ed_->MapSaved, 0);
  }
  // Changed without an event, so the save can get these values only from the gadgets.
  rt::SetGadgetText(ed_->StartXField, "12");
  rt::SelectGadgetItem(ed_->StartFacingSelector, 3);
  Tool(1);
  SQLite::Database db(work_ + "/data/maps/zkr.db", SQLite::OPEN_READONLY);
  SQLite::Statement q(db, "SELECT type, ambient, startx, startang FROM maps WHERE id=1");
  ASSERT_TRUE(q.executeStep());
  // The type and ambient chosen above live in the record only; the stored row still holds 0 for
  // both after the save.
  EXPECT_EQ(q.getColumn(0).getInt(), 0);
  EXPECT_EQ(q.getColumn(1).getInt(), 0);
  EXPECT_EQ(q.getColumn(2).getString(), "12");
  EXPECT_EQ(q.getColumn(3).getString(), "3");
}

TEST_F(EditorTest, LevelSwitchAnsweredNoChangesNothing) {
  Click(3, 5);
  // No event goes with this text. It would be lost if a refused switch loaded the level's settings
  // again.
  rt::SetGadgetText(ed_->TexturePathFields[0], "typed");
  Grid painted = ed_->MapMatrix;
  answers_.AnswerConfirm(0);
  // Moves the selector as a user would before the event arrives, so the test can see it being put
  // back.
  rt::SelectGadgetItem(ed_->MapSelector, 1);
  Gadget(ed_->MapSelector, 1);
  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(rt::SelectedGadgetItem(ed_->MapSelector), 0);
  EXPECT_EQ(rt::SelectedGadgetItem(ed_->TypeSelector), 0);
  EXPECT_EQ(ed_->CurrentMap->map, "castle1");
  EXPECT_EQ(ed_->MapMatrix, painted);
  EXPECT_EQ(ed_->History.UndoStep, 2);
  EXPECT_EQ(rt::GadgetText(ed_->TexturePathFields[0]), "typed");
  // A refusal does not count as saving: the edit is still open.
  EXPECT_EQ(ed_->MapSaved, 0);
}

TEST_F(EditorTest, LevelSwitchAnsweredYesLoadsTheStoredLevel) {
  Click(3, 5);
  answers_.AnswerConfirm(1);
  rt::SelectGadgetItem(ed_->MapSelector, 1);
  Gadget(ed_->MapSelector, 1);
  EXPECT_EQ(ed_->CurrentMap->map, "dungeon");
  // Type and ambient must follow the new level and not keep the values of the old one.
  EXPECT_EQ(rt::SelectedGadgetItem(ed_->TypeSelector), 1);
  EXPECT_EQ(rt::SelectedGadgetItem(ed_->AmbientSelector), 6);
  EXPECT_EQ(ed_->MapSaved, 1);
  EXPECT_EQ(ed_->History.UndoStep, 1);
  EXPECT_EQ(rt::GadgetText(ed_->TexturePathFields[0]), "walls/dungeon");
  // Back to the first level without a question: its stored grid, not the discarded edit.
  rt::SelectGadgetItem(ed_->MapSelector, 0);
  Gadget(ed_->MapSelector, 0);
  // Still the one question from the first switch: loading a level sets the saved flag, so the way
  // back asks nothing.
  EXPECT_EQ(Questions(), 1);
  EXPECT_EQ(ed_->MapMatrix[3][5], "F");
  EXPECT_EQ(ed_->MapMatrix, fixture::CastleMatrix());
}

TEST_F(EditorTest, TextureRequester) {
  // Mixed case and an extension on purpose: the field must show the name in lower case and without
  // it.
  answers_.AnswerFile(ed_->TextureFolder + "Walls/Stone.TGA");
  Gadget(ed_->TextureButtons[1]);
  ASSERT_EQ(answers_.AskedSoFar().size(), 1u);
  EXPECT_EQ(answers_.AskedSoFar()[0].text, "Load Texture");
  EXPECT_EQ(answers_.AskedSoFar()[0].filter, "Textures:tga,jpg,png");
  EXPECT_EQ(answers_.AskedSoFar()[0].path, ed_->TextureFolder);
  EXPECT_EQ(rt::GadgetText(ed_->TexturePathFields[1]), "walls/stone");
  EXPECT_EQ(ed_->MapSaved, 0);
  // Set back to 1, so that a cancelled requester which marked the level as unsaved would be
  // noticed.
  ed_->MapSaved = 1;
  Gadget(ed_->TextureButtons[1]);  // cancelled
  EXPECT_EQ(rt::GadgetText(ed_->TexturePathFields[1]), "walls/stone");
  EXPECT_EQ(ed_->MapSaved, 1);
}

TEST_F(EditorTest, PrefabRequester) {
  answers_.AnswerFile(ed_->PrefabFolder + "Keep.INI");
  Gadget(ed_->PrefabSettingsButton);
  EXPECT_EQ(answers_.AskedSoFar()[0].text, "Select Prefabs Settings");
  EXPECT_EQ(answers_.AskedSoFar()[0].filter, "Prefab Config Files:ini");
  EXPECT_EQ(answers_.AskedSoFar()[0].path, ed_->PrefabFolder);
  // The name as chosen: a lower-cased "keep.ini" would be another file.
  EXPECT_EQ(rt::GadgetText(ed_->PrefabSettingsButton), "Keep.INI");
  EXPECT_EQ(ed_->PrefabSettingsPath, ed_->PrefabFolder + "Keep.INI");
  Gadget(ed_->PrefabSettingsButton);  // cancelled: the chosen file stays
  EXPECT_EQ(ed_->PrefabSettingsPath, ed_->PrefabFolder + "Keep.INI");
  EXPECT_EQ(rt::GadgetText(ed_->PrefabSettingsButton), "Keep.INI");
  // Emptied by hand, as the placeholder is set only on a button without text.
  rt::SetGadgetText(ed_->PrefabSettingsButton, "");
  Gadget(ed_->PrefabSettingsButton);
  EXPECT_EQ(rt::GadgetText(ed_->PrefabSettingsButton), "No Prefab Settings loaded");
  Tool(1);
  SQLite::Database db(work_ + "/data/maps/zkr.db", SQLite::OPEN_READONLY);
  SQLite::Statement q(db, "SELECT prefabs FROM maps WHERE id=1");
  ASSERT_TRUE(q.executeStep());
  // Stored without the extension. The button shows the placeholder by now, so the name can only
  // come from PrefabSettingsPath, which the cancelled requester left alone.
  EXPECT_EQ(q.getColumn(0).getString(), "Keep");
}

TEST_F(EditorTest, EventsWithoutAnEffectOnTheLevel) {
  int other = 0;
  // A tick from a foreign source and one from the editor's own timer; neither may mark the level
  // as changed.
  Emit(rt::EVENT_TIMERTICK, &other);
  Emit(rt::EVENT_TIMERTICK, ed_->RedrawTimer.get());
  Emit(rt::EVENT_MOUSEWHEEL, ed_->MapCanvas, 1);
  Emit(0x4002, ed_->MainWindow);  // WindowSize
  Emit(rt::EVENT_GADGETPAINT, ed_->MapCanvas);
  EXPECT_EQ(ed_->MapSaved, 1);
}

}  // namespace
}  // namespace editor
