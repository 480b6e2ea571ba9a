// GridText, the stored text form of a level grid: 36 lines joined by "\n" (no line feed after
// the last), each of 36 cells joined by ";". Line k is row y = k, cell j is column x = j.
// Lines and cells beyond the 36th are ignored on reading, missing ones read as empty, and a
// "\r" before a line end is dropped.
#pragma once

#include <string>
#include <string_view>

#include "mapeditor/core/records.h"

namespace editor {

Grid ParseGridText(std::string_view text);
// The GridText of a grid, exactly 36 lines of 36 cells.
std::string GridToText(const Grid& grid);
// The GridText of the cell-code grid with white space removed at both ends.
std::string MatrixToString(const Grid& MapMatrix);
// Fills both grids from the level record's `mapmatrix` and `mapheight`.
void LoadMatrixFromMap(const TMaps& map, Grid& MapMatrix, Grid& MapHeight);

}  // namespace editor
