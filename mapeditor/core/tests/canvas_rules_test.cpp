/*
 * Checks the canvas rules as plain functions, largely through tables of inputs and wanted results,
 * from pixel-to-cell mapping through tile choice and outlines to the tooltip. The numbers share
 * one geometry: 36 cells of 24 pixels give a canvas of 864, and outline lengths count a cell as 16
 * units scaled by 1.5. Each test builds its own grids, so their order does not matter.
 */
#include "mapeditor/core/canvas_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace editor {
namespace {

// The two ends behave differently: a negative index is reflected (-1 gives 1, -35 gives 35), while
// one past 35 wraps round (36 gives 0, 37 gives 1).
TEST(CanvasRules, NeighbourMirrorsAtTheEdges) {
  struct Case {
    int k, want;
  } cases[] = {{-1, 1}, {36, 0}, {0, 0}, {35, 35}, {-35, 35}, {37, 1}};
  for (const auto& c : cases) EXPECT_EQ(Neighbour(c.k), c.want) << c.k;
}

// A cell owns its first pixel but not the one after its last: 23 is still cell 0, 24 starts cell
// 1, and 864 is already outside. -1 must be tested before dividing, since -1 / 24 truncates to 0
// and would pass for column 0.
TEST(CanvasRules, CellUnderThePointer) {
  struct Case {
    int mx, my;
    std::optional<Cell> want;
  } cases[] = {
      {0, 0, Cell{0, 0}},       {23, 23, Cell{0, 0}},    {24, 47, Cell{1, 1}},   {863, 863, Cell{35, 35}},
      {444, 456, Cell{18, 19}}, {864, 10, std::nullopt}, {-1, 10, std::nullopt}, {10, 900, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CellAtPointer(c.mx, c.my), c.want) << c.mx << "," << c.my;
}

// The cells come in walking order from the first point to the second. A line exactly through a
// corner steps diagonally, but from (23, 23) to (25, 24) it reaches x = 24 at y = 23.5, still in
// row 0, so (1, 0) comes before (1, 1). Parts outside the canvas are dropped, even when an end
// lies near the limit of int.
TEST(CanvasRules, CellsAlongALine) {
  using C = std::vector<Cell>;
  struct Case {
    const char* what;
    int x0, y0, x1, y1;
    C want;
  } cases[] = {
      {"one point", 30, 30, 30, 30, C{{1, 1}}},
      {"inside one cell", 25, 25, 47, 30, C{{1, 1}}},
      {"a row", 12, 36, 84, 36, C{{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"a column upwards", 60, 84, 60, 12, C{{2, 3}, {2, 2}, {2, 1}, {2, 0}}},
      {"through the corners", 12, 12, 84, 84, C{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      // Shallow: the line crosses the edge between rows 0 and 1 at x = 83.5, in column 3.
      {"shallow", 0, 0, 167, 47, C{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
      {"just past a corner", 23, 23, 25, 24, C{{0, 0}, {1, 0}, {1, 1}}},
      {"into the canvas", -30, 12, 30, 12, C{{0, 0}, {1, 0}}},
      {"out of the canvas", 852, 12, 900, 12, C{{35, 0}}},
      {"outside", -100, -100, -10, 900, C{}},
      {"far away", 2000000000, 12, 12, 12,
       C{{35, 0}, {34, 0}, {33, 0}, {32, 0}, {31, 0}, {30, 0}, {29, 0}, {28, 0}, {27, 0},
         {26, 0}, {25, 0}, {24, 0}, {23, 0}, {22, 0}, {21, 0}, {20, 0}, {19, 0}, {18, 0},
         {17, 0}, {16, 0}, {15, 0}, {14, 0}, {13, 0}, {12, 0}, {11, 0}, {10, 0}, {9, 0},
         {8, 0},  {7, 0},  {6, 0},  {5, 0},  {4, 0},  {3, 0},  {2, 0},  {1, 0},  {0, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellsAlong(c.x0, c.y0, c.x1, c.y1), c.want) << c.what;
    // The other way round the line crosses the same cells.
    C back = CellsAlong(c.x1, c.y1, c.x0, c.y0);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, c.want) << c.what << " reversed";
  }
}

// W, D and B count alike here. The result is 1 when both north and south are such cells, or when
// one of them is and neither west nor east is; hence D north with B west gives 0, while B north
// and W south win over D west.
TEST(CanvasRules, Orientation) {
  struct Case {
    const char *n, *s, *w, *e;
    int want;
  } cases[] = {
      {"W", "W", "F", "F", 1},  // walls north and south
      {"F", "F", "W", "W", 0},  // walls east and west
      {"W", "W", "W", "W", 1},  // walls on all sides
      {"D", "F", "F", "F", 1},  // a door north, nothing east or west
      {"D", "F", "B", "F", 0}, {"F", "F", "F", "F", 0}, {"B", "W", "D", "F", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Orientation(c.n, c.s, c.w, c.e), c.want) << c.n << c.s << c.w << c.e;
}

// The first number of a tile is the legend id the fixture uses, the second its variant. Tile 1
// comes first in each list and carries the level as variant; the second tile takes the level for F
// and E, but the orientation for D, DL and B. With icons off, X, D and E lose their second tile
// while W, F, B and R keep theirs.
TEST(CanvasRules, TilesForCells) {
  using T = std::vector<Tile>;
  struct Case {
    const char* code;
    bool icons;
    int level, orient;
    T want;
  } cases[] = {
      {"W", true, 1, 0, T{{1, 1}, {2, 0}}},
      {"W", false, 0, 0, T{{1, 0}, {2, 0}}},
      {"F", false, 1, 0, T{{1, 1}, {3, 1}}},
      {"X", true, 0, 0, T{{1, 0}, {9, 0}}},
      {"X3", true, 0, 0, T{{1, 0}}},  // a code with digits is not "X"
      {"X", false, 0, 0, T{{1, 0}}},
      {"D", true, 0, 1, T{{1, 0}, {11, 1}}},
      {"D", false, 0, 1, T{{1, 0}}},
      {"B", false, 0, 1, T{{1, 0}, {16, 1}}},
      {"E12", true, 1, 0, T{{1, 1}, {7, 1}}},
      {"E12", false, 1, 0, T{{1, 1}}},
      {"R5", false, 0, 0, T{{1, 0}, {30, 0}}},
      {"DL2", true, 0, 1, T{{1, 0}, {12, 1}}},
      {"SU", true, 0, 0, T{{1, 0}, {18, 0}}},
      {"SD1", true, 0, 0, T{{1, 0}, {19, 0}}},
      {"S", true, 0, 0, T{{1, 0}}},
      {"PLO", true, 0, 0, T{{1, 0}, {35, 0}}},
      {"PAT", true, 0, 0, T{{1, 0}, {49, 0}}},
      {"MD", true, 0, 0, T{{1, 0}, {26, 0}}},
      {"C7", true, 0, 0, T{{1, 0}, {21, 0}}},
      {"", true, 0, 0, T{{1, 0}}},
      {"w", true, 0, 0, T{{1, 0}}},  // case matters
  };
  for (const auto& c : cases) EXPECT_EQ(TilesForCell(c.code, c.icons, c.level, c.orient), c.want) << c.code;
}

// For (0, 0) the single W in row 1 is both the south neighbour and the reflected north one, which
// gives 1. In the second grid the W in column 1 is likewise both west and east of (0, 5), with
// nothing north or south, so the result is 0.
TEST(CanvasRules, CellOrientationUsesMirroredNeighbours) {
  Grid m;
  m[0][1] = "W";  // row 1 is the mirror of row -1 for the cell (0, 0)
  EXPECT_EQ(CellOrientation(m, 0, 0), 1);
  Grid e;
  e[1][5] = "W";
  e[34][5] = "F";
  EXPECT_EQ(CellOrientation(e, 0, 5), 0);
  Grid d;
  d[5][3] = "W";
  d[5][5] = "W";
  EXPECT_EQ(CellOrientation(d, 5, 4), 1);
}

// The first flag decides whether there is an outline. Adding the second halves the thickness from
// 1.125 to 0.5625; the base origin is half the base thickness.
TEST(CanvasRules, OutlineStyles) {
  EXPECT_FALSE(OutlineStyleFor(false, false));
  auto base = OutlineStyleFor(true, false);
  ASSERT_TRUE(base);
  EXPECT_FALSE(base->highlight);
  EXPECT_FLOAT_EQ(base->thickness, 1.125f);
  EXPECT_FLOAT_EQ(base->origin, 0.5625f);
  auto both = OutlineStyleFor(true, true);
  EXPECT_TRUE(both->highlight);
  EXPECT_FLOAT_EQ(both->thickness, 0.5625f);
}

TEST(CanvasRules, OutlineRectsAroundAnOpenCell) {
  std::array<std::array<int, GridSize>, GridSize> solid{};
  for (auto& column : solid) column.fill(1);
  solid[2][3] = 0;
  // For the cell at (48, 72) to (72, 96) this gives g = 1.6875 and len = 25.6875. The expected
  // order counts, since the vectors are compared as they stand. East and south have negative
  // extents: the east strip runs from 72 back to 70.3125.
  const float t = 1.125f, g = t * 1.5f, len = (16 + t) * 1.5f;
  std::vector<Rect> want = {
      {48 - g, 72 - g, g, len},  // west
      {72, 72 - g, -g, len},     // east
      {48 - g, 72 - g, len, g},  // north
      {48 - g, 96, len, -g},     // south
  };
  EXPECT_EQ(OutlineRects(solid, t), want);
  solid[1][3] = 0;  // an open west neighbour: no edge there
  // Two open cells have eight sides; the side they share drops out for both, which leaves six.
  EXPECT_EQ(OutlineRects(solid, t).size(), 6u);
  std::array<std::array<int, GridSize>, GridSize> open{};
  EXPECT_TRUE(OutlineRects(open, t).empty());
}

// Levels outside 1 to 5 fall back to one colour, on both sides of the range.
TEST(CanvasRules, HeightColors) {
  struct Case {
    int level;
    Rgb want;
  } cases[] = {{1, {255, 0, 0}},   {2, {255, 128, 0}}, {3, {255, 255, 0}}, {4, {0, 255, 0}},
               {5, {0, 255, 255}}, {0, {255, 0, 255}}, {6, {255, 0, 255}}};
  for (const auto& c : cases) EXPECT_EQ(HeightColor(c.level), c.want) << c.level;
}

// The phase advances by 3 and wraps at 360, so 120 calls make one round: call 119 gives 357 and
// call 120 gives 0.
TEST(CanvasRules, HighlightPulse) {
  int phase = 0;
  std::vector<int> seen;
  for (int k = 0; k < 120; ++k) seen.push_back(phase = NextPulsePhase(phase));
  EXPECT_EQ(seen[0], 3);
  EXPECT_EQ(seen[118], 357);
  EXPECT_EQ(seen[119], 0);
  EXPECT_EQ(PulseColor(90), (Rgb{255, 127, 127}));
  EXPECT_EQ(PulseColor(0), (Rgb{127, 255, 127}));
  EXPECT_FLOAT_EQ(PulseAlpha(180), 1.0f);
  EXPECT_NEAR(PulseAlpha(0), 0.5f, 1e-6);
}

// The cases fit left = 24 * x + 18 and top = 24 * y - 18, held inside the canvas: column 35 would
// start at 858 and is pulled back to 864 - 100 = 764, and row 0 would start at -18 and is raised
// to 0.
TEST(CanvasRules, TooltipStaysOnTheCanvas) {
  struct Case {
    int x, y;
    float w, h;
    int left, top;
  } cases[] = {
      {5, 5, 100, 20, 138, 102},
      {35, 5, 100, 20, 764, 102},  // column 35: ends at pixel 864
      {5, 0, 100, 20, 138, 0},     // row 0: at the top edge
      {0, 1, 10, 20, 18, 6},
  };
  for (const auto& c : cases) {
    TooltipBox b = TooltipPlacement(c.x, c.y, c.w, c.h);
    EXPECT_EQ(b.left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(b.top, c.top) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(b.height, 1.25f * c.h);
  }
}

// Directions go clockwise from north, with y growing downwards, so 0 has a negative y. A value
// outside 0 to 3 gives no offset, hence no line.
TEST(CanvasRules, FacingLine) {
  EXPECT_EQ(FacingOffset(0), (std::array<float, 2>{0, -0.75f}));
  EXPECT_EQ(FacingOffset(1), (std::array<float, 2>{0.75f, 0}));
  EXPECT_EQ(FacingOffset(2), (std::array<float, 2>{0, 0.75f}));
  EXPECT_EQ(FacingOffset(3), (std::array<float, 2>{-0.75f, 0}));
  EXPECT_EQ(FacingOffset(-1), (std::array<float, 2>{0, 0}));
}

}  // namespace
}  // namespace editor
