// The grid canvas's rules, without drawing: which cell lies under the pointer, the mirrored
// neighbour of an edge cell, a cell's orientation and the legend tiles drawn for it, the
// outline rectangles between open and solid cells, the height colours, the start-marker pulse
// and the tooltip box. The canvas is 864 x 864 pixels, a cell 24 x 24.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "mapeditor/core/records.h"

namespace editor {

inline constexpr float CanvasScale = 1.5f;
inline constexpr float CellPixels = 16.0f;
inline constexpr int CanvasSize = 864;
inline constexpr int CellSize = 24;

// |k mod 36| with the remainder's sign that of k: n(-1) = 1, n(36) = 0.
int Neighbour(int k);

struct Cell {
  int x = 0, y = 0;
  bool operator==(const Cell&) const = default;
};
// The cell under a pointer at canvas pixels (mx, my); nothing outside the canvas.
std::optional<Cell> CellAtPointer(int mx, int my);
// The cells that the straight line from pixel (x0, y0) to pixel (x1, y1) passes through, from
// the first to the last, without the parts outside the canvas: the cells a drag crosses
// between two pointer positions. A line through a cell corner goes on diagonally.
std::vector<Cell> CellsAlong(int x0, int y0, int x1, int y1);

// The orientation variant of a cell from the first letters of its four neighbours.
int Orientation(const std::string& north, const std::string& south, const std::string& west,
                const std::string& east);
int CellOrientation(const Grid& matrix, int x, int y);

struct Tile {
  int id = 0;
  int variant = 0;
  bool operator==(const Tile&) const = default;
};
// The legend tiles drawn for a cell code, in drawing order (a later tile covers an earlier):
// levelRow is the variant of the first group, orientation that of the oriented tiles.
std::vector<Tile> TilesForCell(const std::string& code, bool showIcons, int levelRow, int orientation);

// The outline pass's settings from the two switches; none when both are off.
struct OutlineStyle {
  bool highlight = false;  // colour HighlightBoundaryColor, alpha 1 (else base: alpha 0.75)
  float thickness = 0;
  float origin = 0;
};
std::optional<OutlineStyle> OutlineStyleFor(bool showBase, bool showHighlight);
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};
// Filled rectangles along the edges of open cells (solid 0) with solid neighbours (solid 1),
// row by row; solid holds the integer solid value of each cell.
std::vector<Rect> OutlineRects(const std::array<std::array<int, GridSize>, GridSize>& solid, float thickness);

struct Rgb {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};
// The colour of a height level (1 to 5; other values magenta), drawn at alpha 0.75.
Rgb HeightColor(int level);
// One beat of the start marker's pulse: the next phase (degrees) and the marker colour.
int NextPulsePhase(int phase);
Rgb PulseColor(int phase);
// The marker's alpha for a phase: (sin(phase / 2) + 1) / 2.
float PulseAlpha(int phase);

// The tooltip box of cell (x, y) for a text of the given width and height, kept inside the
// canvas on the right and the top.
struct TooltipBox {
  int left = 0, top = 0;
  float width = 0, height = 0;
};
TooltipBox TooltipPlacement(int x, int y, float textWidth, float textHeight);

// The facing line's offset in cells for a facing index (0 North .. 3 West; others none).
std::array<float, 2> FacingOffset(int facing);

}  // namespace editor
