/*
 * Holds grid snapshots by step number, with UndoStep as the current step and UndoMax as the redo
 * limit. A press and its release bracket an edit, and Undo and Redo move the step before copying a
 * snapshot out.
 */
#include "mapeditor/core/history.h"

namespace editor {

// Step 1 starts without a snapshot, so the first BeginPress fills it and CommitPress makes step 2,
// which lifts UndoMax above 1.
void UndoHistory::Reset(const Grid& matrix, const Grid& height) {
  UndoStates.clear();
  UndoStep = 0;
  UndoMax = 0;
  Push(matrix, height);
  UndoStep = 1;
  UndoMax = 1;
}

void UndoHistory::Push(const Grid& matrix, const Grid& height) {
  TUndo& u = UndoStates[UndoStep];
  u.matrix = matrix;
  u.Height = height;
}

void UndoHistory::BeginPress(const Grid& matrix, const Grid& height) {
  if (!HasSnapshot(UndoStep)) Push(matrix, height);
}

void UndoHistory::CommitPress(const Grid& matrix, const Grid& height) {
  ++UndoStep;
  if (UndoMax < UndoStep) UndoMax = UndoStep;
  Push(matrix, height);
}

bool UndoHistory::Restore(Grid& matrix, Grid& height) const {
  auto it = UndoStates.find(UndoStep);
  if (it == UndoStates.end()) return false;
  matrix = it->second.matrix;
  height = it->second.Height;
  return true;
}

bool UndoHistory::Undo(Grid& matrix, Grid& height) {
  UndoStep = UndoStep - 1 < 1 ? 1 : UndoStep - 1;
  return UndoMax > 1 && Restore(matrix, height);
}

bool UndoHistory::Redo(Grid& matrix, Grid& height) {
  UndoStep = UndoStep + 1 > UndoMax ? UndoMax : UndoStep + 1;
  return UndoMax > 1 && Restore(matrix, height);
}

}  // namespace editor
