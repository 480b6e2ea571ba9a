// The undo history of a level: whole-grid snapshots of the cell codes and heights by step.
// A press on the canvas, with any button, stores the state before the edit (when its step has
// none), its release the state after it at the next step. Undo never goes below step 1, redo never above
// the highest step reached; snapshots above the current step stay reachable by redo.
#pragma once

#include <map>

#include "mapeditor/core/records.h"

namespace editor {

class UndoHistory {
 public:
  // Empties the history and stores the grids as steps 0 (and the current step becomes 1).
  void Reset(const Grid& matrix, const Grid& height);
  // Stores the grids under the current step (replacing what was there).
  void Push(const Grid& matrix, const Grid& height);
  bool HasSnapshot(int step) const { return UndoStates.count(step) != 0; }
  // A press on the canvas: the state before the edit, unless the current step has one.
  void BeginPress(const Grid& matrix, const Grid& height);
  // The release of a press on the canvas: the next step, then its snapshot.
  void CommitPress(const Grid& matrix, const Grid& height);
  // One step back or forward; true when the grids were restored from a snapshot. A step
  // without a snapshot leaves the grids as they are.
  bool Undo(Grid& matrix, Grid& height);
  bool Redo(Grid& matrix, Grid& height);

  int UndoStep = 0;
  int UndoMax = 0;
  std::map<int, TUndo> UndoStates;

 private:
  bool Restore(Grid& matrix, Grid& height) const;
};

}  // namespace editor
