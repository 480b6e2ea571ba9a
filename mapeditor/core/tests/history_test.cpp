#include "mapeditor/core/history.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// A scripted press on the canvas: store the state before (when missing), edit, release.
struct Session {
  Grid m, h;
  UndoHistory history;
  Session() {
    m[0][0] = "F";
    history.Reset(m, h);
  }
  void Press(int x, const char* code) {
    history.BeginPress(m, h);
    m[x][0] = code;
    history.CommitPress(m, h);
  }
};

TEST(UndoHistory, PaintThenUndoBringsBackTheCell) {
  Session s;
  EXPECT_EQ(s.history.UndoStep, 1);
  EXPECT_EQ(s.history.UndoMax, 1);
  s.Press(0, "W");
  EXPECT_EQ(s.history.UndoStep, 2);
  EXPECT_TRUE(s.history.Undo(s.m, s.h));
  EXPECT_EQ(s.m[0][0], "F");
  EXPECT_EQ(s.history.UndoStep, 1);
  EXPECT_TRUE(s.history.Undo(s.m, s.h));  // never below step 1
  EXPECT_EQ(s.history.UndoStep, 1);
  EXPECT_TRUE(s.history.Redo(s.m, s.h));
  EXPECT_EQ(s.m[0][0], "W");
  EXPECT_TRUE(s.history.Redo(s.m, s.h));  // never above the highest step
  EXPECT_EQ(s.history.UndoStep, 2);
}

TEST(UndoHistory, UndoRightAfterLoadingChangesNothing) {
  Session s;
  s.m[0][0] = "X";  // not through a press
  EXPECT_FALSE(s.history.Undo(s.m, s.h));
  EXPECT_EQ(s.m[0][0], "X");
  EXPECT_FALSE(s.history.Redo(s.m, s.h));
  EXPECT_EQ(s.history.UndoStep, 1);
}

TEST(UndoHistory, PaintAfterUndoKeepsHigherStepsForRedo) {
  Session s;
  s.Press(0, "W");           // step 2
  s.Press(1, "B");           // step 3
  s.history.Undo(s.m, s.h);  // step 2
  s.Press(2, "D");           // overwrites step 3 only
  EXPECT_EQ(s.history.UndoStep, 3);
  EXPECT_EQ(s.history.UndoMax, 3);
  EXPECT_EQ(s.m[1][0], "");
  EXPECT_EQ(s.m[2][0], "D");
  s.Press(3, "E");  // step 4
  s.history.Undo(s.m, s.h);
  s.history.Undo(s.m, s.h);
  s.history.Redo(s.m, s.h);
  EXPECT_EQ(s.m[2][0], "D");
  EXPECT_EQ(s.m[3][0], "");
}

TEST(UndoHistory, FirstPressAfterALoadCanBeUndone) {
  // The first press after a load stores step 1, whatever its button and whatever it changes:
  // here a height lowered in heightmap mode.
  Grid m, h;
  h[4][4] = "3";
  UndoHistory history;
  history.Reset(m, h);
  history.BeginPress(m, h);
  EXPECT_TRUE(history.HasSnapshot(1));
  h[4][4] = "2";
  history.CommitPress(m, h);
  EXPECT_TRUE(history.Undo(m, h));
  EXPECT_EQ(h[4][4], "3");
  EXPECT_EQ(history.UndoStep, 1);
}

}  // namespace
}  // namespace editor
