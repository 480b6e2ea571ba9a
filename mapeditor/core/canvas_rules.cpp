/*
 * Turns pointer positions into grid cells and cell codes into tiles, outlines, colours and box
 * positions for a square level canvas. CellAtPointer handles a single point and CellsAlong a
 * stroke between two. Neighbour keeps the look-ups beside a cell inside the grid, and both
 * CellOrientation and OutlineRects depend on it at the border. The functions keep no state between
 * calls: results depend on the arguments alone, so callers hold the grid and the pulse phase
 * themselves.
 */
#include "mapeditor/core/canvas_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace editor {

// Keeps an index one step outside the grid usable: -1 gives 1 and GridSize gives 0, so a border
// cell's look-up never leaves the array.
int Neighbour(int k) { return std::abs(k % GridSize); }

// Divides by 1.5 and by 16, that is by 24 pixels per cell: pointer (444, 456) gives 18.5 and 19,
// so cell (18, 19). Positions off the canvas give no cell.
std::optional<Cell> CellAtPointer(int mx, int my) {
  if (mx < 0 || my < 0 || mx >= CanvasSize || my >= CanvasSize) return std::nullopt;
  auto cell = [](int m) { return std::abs(static_cast<int>(m * 1.0 / 1.5 / 16) % GridSize); };
  return Cell{cell(mx), cell(my)};
}

// Lists the cells a straight line passes, both ends included, in order and without repeats. Cells
// outside the grid are walked but not listed, so a stroke may leave the canvas and come back.
std::vector<Cell> CellsAlong(int x0, int y0, int x1, int y1) {
  // Exact integer steps in half pixels, where the pixels' centres are whole numbers and a cell
  // is 48 wide; one cell edge is crossed per step (both at a corner), and a step never passes
  // the last cell's column or row. No pointer lies a million pixels away: farther positions
  // are held there, which keeps the products below in range.
  static constexpr int64_t unit = 2 * CellSize, reach = 1000000;
  // The result is odd while cell edges are multiples of 48, so an end point never lies on an edge:
  // pixel 23 gives 47 (cell 0), pixel 24 gives 49 (cell 1).
  auto half = [](int v) { return 2 * std::clamp<int64_t>(v, -reach, reach) + 1; };
  // Rounds down for negative values too; plain division would put -1 into cell 0 instead of cell
  // -1.
  auto cellOf = [](int64_t v) { return static_cast<int>(v >= 0 ? v / unit : -((-v + unit - 1) / unit)); };
  const int64_t ax = half(x0), ay = half(y0), bx = half(x1), by = half(y1);
  int cx = cellOf(ax), cy = cellOf(ay);
  const int ex = cellOf(bx), ey = cellOf(by);
  const int sx = ex > cx ? 1 : -1, sy = ey > cy ? 1 : -1;
  const int64_t dx = bx > ax ? bx - ax : ax - bx, dy = by > ay ? by - ay : ay - by;
  // How far the line runs along each axis to the next column and row edge: the column edge
  // comes first when nx / dx < ny / dy.
  auto toEdge = [](int64_t from, int cell, int step) {
    return step > 0 ? (cell + int64_t{1}) * unit - from : from - cell * unit;
  };
  int64_t nx = toEdge(ax, cx, sx), ny = toEdge(ay, cy, sy);
  std::vector<Cell> cells;
  auto visit = [&] {
    if (cx >= 0 && cy >= 0 && cx < GridSize && cy < GridSize) cells.push_back({cx, cy});
  };
  visit();
  while (cx != ex || cy != ey) {
    // Cross products compare nx / dx with ny / dy without dividing, so a vertical or horizontal
    // line needs no special case. From pixel (0, 0) to (24, 24) both are 47 * 48, so the walk goes
    // diagonally from cell (0, 0) to (1, 1).
    const int64_t columnFirst = nx * dy, rowFirst = ny * dx;
    // An axis that has reached its end cell stops stepping. At least one of the two steps is taken
    // in each round, so the loop ends.
    const bool stepX = cy == ey || (cx != ex && columnFirst <= rowFirst);
    const bool stepY = cx == ex || (cy != ey && rowFirst <= columnFirst);
    if (stepX) {
      cx += sx;
      nx += unit;
    }
    if (stepY) {
      cy += sy;
      ny += unit;
    }
    visit();
  }
  return cells;
}

namespace {
std::string First(const std::string& code) { return code.substr(0, 1); }
bool WallBlockDoor(const std::string& l) { return l == "W" || l == "B" || l == "D"; }
bool WallBlock(const std::string& l) { return l == "W" || l == "B"; }
bool Starts(const std::string& code, const char* prefix) { return code.rfind(prefix, 0) == 0; }
}  // namespace

// Later checks override earlier ones. A solid west or east beats a single north or south, but
// walls or blocks on both north and south win over everything: north and west "W" give 0, and
// adding south "W" gives 1.
int Orientation(const std::string& north, const std::string& south, const std::string& west,
                const std::string& east) {
  int v = 0;
  if (WallBlockDoor(north)) v = 1;
  if (WallBlockDoor(south)) v = 1;
  if (WallBlockDoor(west)) v = 0;
  if (WallBlockDoor(east)) v = 0;
  if (WallBlock(west) && WallBlock(east)) v = 0;
  if (WallBlock(north) && WallBlock(south)) v = 1;
  return v;
}

// Only first letters are compared, so a neighbour "DS" or "DL" counts as a door like "D". The grid
// is indexed column first.
int CellOrientation(const Grid& m, int x, int y) {
  return Orientation(First(m[x][Neighbour(y - 1)]), First(m[x][Neighbour(y + 1)]),
                     First(m[Neighbour(x - 1)][y]), First(m[Neighbour(x + 1)][y]));
}

// Tile 1 comes first for every code, even an empty one, and at most one more follows. Without
// icons only F, I, W, B and codes starting with R add a tile.
std::vector<Tile> TilesForCell(const std::string& c, bool icons, int b, int v) {
  std::vector<Tile> t;
  auto add = [&](bool when, int id, int variant) {
    if (when) t.push_back({id, variant});
  };
  const std::string f = First(c);
  add(true, 1, b);
  add(c == "F", 3, b);
  add(c == "I", 4, b);
  add(icons && c == "O", 5, b);
  add(icons && c == "*", 6, b);
  add(icons && c == "X", 9, b);
  add(icons && f == "E", 7, b);
  add(icons && f == "#", 8, b);
  add(icons && f == "!", 10, b);
  add(icons && f == "?", 34, b);
  add(icons && f == "U", 32, b);
  add(icons && f == "N", 33, b);
  add(c == "W", 2, 0);
  add(c == "B", 16, v);
  add(icons && c == "G", 17, 0);
  add(icons && c == "D", 11, v);
  add(icons && c == "DS", 14, v);
  add(icons && c == "DM", 13, v);
  add(icons && c == "DW", 15, v);
  static const std::pair<const char*, int> fixed[] = {{"Z", 20},  {"MT", 22}, {"ML", 23},
                                                      {"MX", 24}, {"MB", 25}, {"MD", 26}};
  for (auto& [code, id] : fixed) add(icons && c == code, id, 0);
  static const char* const traps[] = {"PLO", "PHA", "PHB", "PAR", "PSP", "PBO", "PGA", "PGB",
                                      "PXA", "PXB", "PXC", "PFF", "PLT", "PLS", "PAT"};
  // The tile id follows from the place in the table, so the order matters: "PLO" gives 35, "PAR"
  // gives 38 and "PAT" 49.
  for (int k = 0; k < 15; ++k) add(icons && c == traps[k], 35 + k, 0);
  static const std::pair<const char*, int> firsts[] = {{"Q", 27}, {"H", 28}, {"Y", 29}, {"A", 31}, {"C", 21}};
  for (auto& [letter, id] : firsts) add(icons && f == letter, id, 0);
  add(f == "R", 30, 0);
  add(icons && Starts(c, "DL"), 12, v);
  add(icons && Starts(c, "SD"), 19, 0);
  add(icons && Starts(c, "SU"), 18, 0);
  return t;
}

std::optional<OutlineStyle> OutlineStyleFor(bool showBase, bool showHighlight) {
  std::optional<OutlineStyle> s;
  if (showBase) s = OutlineStyle{false, 0.75f * 1.5f, 0.375f * 1.5f};
  if (showHighlight) s = OutlineStyle{true, 0.75f * 1.5f * 0.5f, 0.375f * 1.5f * 0.5f};
  return s;
}

// Gives each open cell (0) a strip along every side whose neighbour is 1. Right and bottom strips
// have negative sizes and so reach back into the open cell, while left and top ones lie outside
// it. With t = 2, cell (1, 1) gets {21, 21, 3, 27} on the left and {48, 21, -3, 27} on the right.
std::vector<Rect> OutlineRects(const std::array<std::array<int, GridSize>, GridSize>& solid, float t) {
  std::vector<Rect> rects;
  const float g = t * 1.5f;
  const float len = (16 + t) * 1.5f;
  for (int y = 0; y < GridSize; ++y) {
    for (int x = 0; x < GridSize; ++x) {
      if (solid[x][y] != 0) continue;
      const float L = static_cast<float>(x * CellSize), R = static_cast<float>((x + 1) * CellSize);
      const float T = static_cast<float>(y * CellSize), B = static_cast<float>((y + 1) * CellSize);
      if (solid[Neighbour(x - 1)][y] == 1) rects.push_back({L - g, T - g, g, len});
      if (solid[Neighbour(x + 1)][y] == 1) rects.push_back({R, T - g, -g, len});
      if (solid[x][Neighbour(y - 1)] == 1) rects.push_back({L - g, T - g, len, g});
      if (solid[x][Neighbour(y + 1)] == 1) rects.push_back({L - g, B, len, -g});
    }
  }
  return rects;
}

Rgb HeightColor(int level) {
  switch (level) {
    case 1: return {255, 0, 0};
    case 2: return {255, 128, 0};
    case 3: return {255, 255, 0};
    case 4: return {0, 255, 0};
    case 5: return {0, 255, 255};
    default: return {255, 0, 255};
  }
}

namespace {
constexpr double DegToRad = 3.14159265358979323846 / 180.0;
float SinD(double d) { return static_cast<float>(std::sin(d * DegToRad)); }
float CosD(double d) { return static_cast<float>(std::cos(d * DegToRad)); }
}  // namespace

int NextPulsePhase(int phase) { return (phase + 3) % 360; }

// Each wave is shifted from -1..1 to 0..1 before scaling, so channels stay within 0 to 255; phase
// 0 gives (127, 255, 127).
Rgb PulseColor(int phase) {
  const float s = SinD(phase), c = CosD(phase);
  auto channel = [](float q) { return static_cast<int>(255.0f * q); };
  return {channel((s + 1) / 2), channel((c + 1) / 2), channel((s * c + 1) / 2)};
}

// Half the phase keeps the sine from going negative over a round: alpha rises from 0.5 to 1 at
// phase 180 and falls back, with no jump at the wrap to 0.
float PulseAlpha(int phase) { return (SinD(phase / 2.0) + 1) / 2; }

// A box too far right is moved flush with the canvas edge, and one too near the top goes to 0: row
// 0 gives -18, so 0, while row 1 gives 6 and stays there unless a tenth of the text height exceeds
// 6.
TooltipBox TooltipPlacement(int x, int y, float textWidth, float textHeight) {
  TooltipBox box;
  box.left = static_cast<int>((x + 0.75) * 16 * 1.5);
  box.top = static_cast<int>((y - 0.75) * 16 * 1.5);
  box.width = textWidth;
  box.height = 1.25f * textHeight;
  const int j = static_cast<int>(textHeight * 0.1f);
  if (box.left + textWidth > CanvasSize) box.left = static_cast<int>(CanvasSize - textWidth);
  if (box.top - j < 0) box.top = 0;
  return box;
}

// Facings 0 to 3 shift by 0.75 up, right, down and left, as y grows downwards; other values give
// no shift.
std::array<float, 2> FacingOffset(int facing) {
  switch (facing) {
    case 0: return {0, -0.5f * 1.5f};
    case 1: return {0.5f * 1.5f, 0};
    case 2: return {0, 0.5f * 1.5f};
    case 3: return {-0.5f * 1.5f, 0};
    default: return {0, 0};
  }
}

}  // namespace editor
