// The cell rules, checked on the parsed brushes of exports of small grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "mapeditor/export/mapexport.h"
#include "mapeditor/export/tests/fixtures.h"

namespace editor::test {
namespace {

// The result of one export: the exporter with its counters and records, its console lines and the
// parsed map. The exporter is held by pointer, so moving a CellRun leaves it at the same address.
struct CellRun {
  std::unique_ptr<TMapexport> ex = std::make_unique<TMapexport>();
  std::vector<std::string> console;
  MapFile map;
};

// Exports g with fixed textures. Afterwards only results may be read from the exporter: MAP_MATRIX
// and MAP_HEIGHT point into g, often a temporary of the calling statement, and the console
// function refers to the local r.
CellRun Export(const Grids& g, const std::string& ceiling = "") {
  CellRun r;
  TMapexport& ex = *r.ex;
  ex.MAP_SIZE = GridSize;
  ex.MAP_MATRIX = &g.matrix;
  ex.MAP_HEIGHT = &g.height;
  // The names before the first blank must differ from one another, because BrushesOf tells the
  // faces apart by them.
  ex.TEXTURE_WALL = "test/wall 0 0 0 1 1 0 0 0";
  ex.TEXTURE_FLOOR = "test/floor 0 0 0 1 1 0 0 0";
  ex.TEXTURE_CEILING = "test/ceiling 0 0 0 1 1 0 0 0";
  ex.TEXTURE_TOP = "test/top 0 0 0 1 1 0 0 0";
  ex.TEXTURE_CAULK = "common/caulk 0 0 0 0.5 0.5 0 0 0";
  // The tests use three kinds of text: empty for no ceiling prefab, "0" for one that could not be
  // loaded, and anything else for a loaded one.
  ex.prefab.PREFAB_CEILING = ceiling;
  ex.console = [&r](const std::string& line) { r.console.push_back(line); };
  ex.BuildContent();
  r.map = CheckedMap(ex.CONTENT);
  return r;
}

// A brush as its Z range and one letter per face (top, north, east, bottom, south, west):
// W wall, F floor, C ceiling, T top, - caulk.
struct Cut {
  double zmin, zmax;
  std::string faces;
  // Filled by BrushesOf and left at 0 in the case tables, which compare only the Z range and the
  // faces.
  double ymin = 0, ymax = 0;
  bool operator==(const Cut& o) const { return zmin == o.zmin && zmax == o.zmax && faces == o.faces; }
};

// Collects the world brushes that lie wholly inside cell (x, y); one reaching over the cell's
// border is left out. A cell is 128 units wide and grid y runs against map Y, so cell (5, 4)
// covers X 640..768 and Y -640..-512.
std::vector<Cut> BrushesOf(const CellRun& r, int x, int y) {
  std::vector<Cut> out;
  for (const MapBrush& b : r.map.entities.at(0).brushes) {
    if (b.min[0] < 128.0 * x || b.max[0] > 128.0 * x + 128 || b.min[1] < -128.0 * y - 128 ||
        b.max[1] > -128.0 * y)
      continue;
    Cut c{b.min[2], b.max[2], "", b.min[1], b.max[1]};
    for (const MapPlane& p : b.planes) {
      const std::string t = p.texture.substr(0, p.texture.find(' '));
      // The letters follow the order of the planes in the brush, so a change in the order the
      // exporter writes them changes the expected strings. A texture not listed here shows as '-'
      // too, just like caulk.
      c.faces += t == "test/wall"      ? 'W'
                 : t == "test/floor"   ? 'F'
                 : t == "test/ceiling" ? 'C'
                 : t == "test/top"     ? 'T'
                                       : '-';
    }
    out.push_back(c);
  }
  return out;
}

// Writes a record as "cat@x,y angle fullcat", with the position divided by 128 to give the cell.
// Records without a fullcat end in a blank, hence expected strings like "D@3,3 0 ".
std::vector<std::string> Records(const CellRun& r) {
  std::vector<std::string> out;
  for (const TMapPrefab& p : r.ex->prefabs)
    out.push_back(p.cat + "@" + std::to_string(p.x / 128) + "," + std::to_string(p.y / 128) + " " +
                  std::to_string(static_cast<int>(p.angle)) + " " + p.fullcat);
  return out;
}

// Checks one cell per grid for its brushes, and the whole grid for its records. The expected
// brushes are listed from bottom to top.
TEST(CellRules, CellCases) {
  struct Case {
    const char* what;
    Grids grids;
    int x, y;
    std::vector<Cut> brushes;
    std::vector<std::string> records;
  };
  // Level n of a cell covers Z 128n to 128n + 128, and a floor brush lies at -128..0. In the
  // second case the room of height 1 ends at 128, so only the lowest of the wall's three brushes
  // shows a west face, and only the highest has a top. A door of height 1 leaves 0..128 open, so
  // its ceiling brush starts at 128.
  const std::vector<Case> cases = {
      {"wall of height 1 between two rooms",
       Grids().Room(2, 2, 2, 4).Room(4, 2, 4, 4),
       3,
       3,
       {{0, 128, "T-W--W"}},
       {}},
      {"wall of height 3 beside a room of height 1",
       Grids().Room(2, 2, 2, 4).Set(3, 3, "W", "3"),
       3,
       3,
       {{0, 128, "-----W"}, {128, 256, "------"}, {256, 384, "T-----"}},
       {}},
      {"door of height 1",
       Grids().Room(2, 3, 4, 3).Set(3, 3, "D"),
       3,
       3,
       {{-128, 0, "F-----"}, {128, 256, "---C--"}},
       {"D@3,3 0 "}},
      {"door of height 2: the underside of its upper wall is the opening's ceiling",
       Grids().Room(2, 3, 4, 3).Set(3, 3, "D", "2"),
       3,
       3,
       {{-128, 0, "F-----"}, {128, 256, "T--C--"}},
       {"D@3,3 0 "}},
      {"door of height 3: only its first upper level has a ceiling",
       Grids().Room(2, 3, 4, 3).Set(3, 3, "D", "3"),
       3,
       3,
       {{-128, 0, "F-----"}, {128, 256, "---C--"}, {256, 384, "T-----"}},
       {"D@3,3 0 "}},
      {"door between walls west and east",
       Grids().Room(3, 2, 3, 4).Set(3, 3, "D"),
       3,
       3,
       {{-128, 0, "F-----"}, {128, 256, "---C--"}},
       {"D@3,3 90 "}},
      {"door with a wall only to the west",
       Grids().Room(3, 2, 4, 4).Set(3, 3, "D"),
       3,
       3,
       {{-128, 0, "F-----"}, {128, 256, "---C--"}},
       {"D@3,3 90 "}},
      {"door to wall",
       Grids().Room(2, 3, 4, 3).Set(3, 3, "DW"),
       3,
       3,
       {{-128, 0, "F-----"}, {128, 256, "---C--"}},
       {"D@3,3 0 ", "DW@3,3 0 Door2Wall (X)"}},
      {"secret door",
       Grids().Room(3, 2, 3, 4).Set(3, 3, "DS"),
       3,
       3,
       {{-128, 0, "F-----"}, {128, 256, "---C--"}},
       {"SD@3,3 90 Secret Door (Y)"}},
      {"numbered secret door is a plain door",
       Grids().Room(2, 3, 4, 3).Set(3, 3, "DS1"),
       3,
       3,
       {{-128, 0, "F-----"}, {128, 256, "---C--"}},
       {"D@3,3 0 "}},
      {"stair up north", Grids().Room(5, 6, 5, 8).Set(5, 5, "SU"), 5, 5, {}, {"SUP@5,5 0 Stairs Up North"}},
      {"stair with a bookshelf as fourth side",
       Grids().Room(5, 7, 5, 8).Set(5, 6, "B").Set(5, 5, "SU"),
       5,
       5,
       {},
       {"B@5,6 90 Bookshelf (Y)"}},
      {"stair down east",
       Grids().Room(2, 5, 4, 5).Set(5, 5, "SD"),
       5,
       5,
       {},
       {"SDN@5,5 90 Stairs Down East"}},
      {"isolated wall of height 1 is no column",
       Grids().Room(8, 10, 12, 14).Set(10, 12, "W"),
       10,
       12,
       {{0, 128, "TWW-WW"}},
       {}},
      {"a code of W and a digit is open",
       Grids().Room(2, 2, 2, 4).Set(4, 3, "W1"),
       3,
       3,
       {{0, 128, "T-W--W"}},
       {}},
      {"blocks",
       Grids().Room(2, 2, 4, 2).Set(2, 2, "Q").Set(3, 2, "Y"),
       2,
       2,
       {{-128, 0, "F-----"}, {128, 256, "---C--"}},
       {"BLK@2,2 0 Block", "DIG@3,2 0 Diggable Block"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CellRun r = Export(c.grids);
    std::vector<Cut> got = BrushesOf(r, c.x, c.y);
    // Sorted by height so that the cases do not depend on the order in which the exporter writes
    // the brushes.
    std::sort(got.begin(), got.end(), [](const Cut& a, const Cut& b) { return a.zmin < b.zmin; });
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(got.size(), c.brushes.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].zmin, c.brushes[i].zmin) << i;
      EXPECT_EQ(got[i].zmax, c.brushes[i].zmax) << i;
      EXPECT_EQ(got[i].faces, c.brushes[i].faces) << i;
    }
    EXPECT_EQ(Records(r), c.records);
  }
}

// The brushes of a cell from bottom to top, as "zmin..zmax faces" (and the Y range of a brush
// that leaves part of the cell free) joined by "; ".
std::string Column(const CellRun& r, int x, int y) {
  // A plain room cell of height 1 reads "-128..0 F-----; 128..256 ---C--". A brush only 64 deep
  // gets its range added, as in " y-576..-512".
  std::vector<Cut> cuts = BrushesOf(r, x, y);
  std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.zmin < b.zmin; });
  std::string out;
  for (const Cut& c : cuts)
    out += (out.empty() ? "" : "; ") + std::to_string(static_cast<int>(c.zmin)) + ".." +
           std::to_string(static_cast<int>(c.zmax)) + " " + c.faces +
           (c.ymax - c.ymin == 128 ? ""
                                   : " y" + std::to_string(static_cast<int>(c.ymin)) + ".." +
                                         std::to_string(static_cast<int>(c.ymax)));
  return out;
}

// Where a neighbour is higher, the lower cell must close the gap between the two ceilings with one
// brush per level, textured as wall on the side facing that neighbour.
TEST(CellRules, CeilingsStepUpToHigherOpenNeighbours) {
  // The middle cell of a room of height 1, with one neighbour one or two levels higher.
  struct Side {
    const char* name;
    int dx, dy;
    size_t face;  // in top, north, east, bottom, south, west
  };
  // Grid y grows southwards, so north is dy -1. The face numbers index the six letters of Cut; 0
  // (top) and 3 (bottom) are no sides.
  const Side sides[] = {{"north", 0, -1, 1}, {"east", 1, 0, 2}, {"south", 0, 1, 4}, {"west", -1, 0, 5}};
  for (const Side& side : sides)
    for (int up : {1, 2}) {
      SCOPED_TRACE(std::string(side.name) + " +" + std::to_string(up));
      const std::string high = std::to_string(1 + up);
      // The surrounding walls are 5 levels high, above the highest ceiling tried here (3 levels).
      const CellRun r = Export(Grids("W", "5").Room(2, 2, 4, 4).Set(3 + side.dx, 3 + side.dy, "", high));
      std::string want = "-128..0 F-----";
      // For the east side and up = 2 this builds "128..256 --WC--; 256..384 --W---", and the
      // neighbour of height 3 has its ceiling at 384..512.
      for (int l = 1; l <= up; ++l) {
        std::string faces = "------";
        faces[side.face] = 'W';
        // The lowest step brush is also the ceiling of the cell, so its underside shows; the ones
        // above rest on it and have caulk there.
        if (l == 1) faces[3] = 'C';
        want += "; " + std::to_string(128 * l) + ".." + std::to_string(128 * l + 128) + " " + faces;
      }
      EXPECT_EQ(Column(r, 3, 3), want);
      // The higher cell keeps its plain ceiling.
      EXPECT_EQ(Column(r, 3 + side.dx, 3 + side.dy), "-128..0 F-----; " + std::to_string(128 * (1 + up)) +
                                                         ".." + std::to_string(128 * (2 + up)) + " ---C--");
    }
}

// Compares several cells of one grid, because a step depends on both sides of a border. An empty
// string means that the cell must have no world brush at all, as where a stair piece takes its
// place.
TEST(CellRules, SteppedCellCases) {
  struct Case {
    const char* what;
    Grids grids;
    std::vector<std::pair<std::pair<int, int>, std::string>> columns;
    std::vector<std::string> records;
  };
  // In the first case (3,3) has height 1, its north neighbour 2 and its east neighbour 3. Level 1
  // therefore shows wall to the north and east and ceiling below (-WWC--), while level 2 shows
  // wall only to the east (--W---), since the north room ends at 256. In the first stair case the
  // entrance's ceiling starts at 512 and the expected brushes run from 256 to 512, leaving the
  // space below 256 to the piece.
  const std::vector<Case> cases = {
      {"a corner where two higher neighbours meet",
       Grids("W", "5").Room(2, 2, 4, 4).Set(3, 2, "", "2").Set(4, 3, "", "3").Set(4, 2, "", "3"),
       {{{3, 3}, "-128..0 F-----; 128..256 -WWC--; 256..384 --W---"},
        {{3, 2}, "-128..0 F-----; 256..384 --WC--"},
        {{4, 2}, "-128..0 F-----; 384..512 ---C--"}},
       {}},
      {"a door of height 1 between a room of height 2 and one of height 3",
       Grids("W", "5").Room(2, 3, 4, 3).Set(2, 3, "", "2").Set(3, 3, "D").Set(4, 3, "", "3"),
       {{{3, 3}, "-128..0 F-----; 128..256 --WC-W; 256..384 --W---"},
        {{2, 3}, "-128..0 F-----; 256..384 ---C--"},
        {{4, 3}, "-128..0 F-----; 384..512 ---C--"}},
       {"D@3,3 0 "}},
      {"a door of height 2 below a room of height 3: its upper wall rises to the room's ceiling, and "
       "the room on its other side gets no step towards it",
       Grids("W", "5").Room(2, 3, 4, 3).Set(3, 3, "D", "2").Set(4, 3, "", "3"),
       {{{3, 3}, "-128..0 F-----; 128..256 --WC--; 256..384 T-W---"},
        {{2, 3}, "-128..0 F-----; 128..256 ---C--"}},
       {"D@3,3 0 "}},
      {"a wall of height 1 between rooms one and two levels higher rises to the higher ceiling",
       Grids("W", "1").Room(2, 2, 2, 4, "2").Room(4, 2, 4, 4, "3"),
       {{{3, 3}, "0..128 --W--W; 128..256 --W--W; 256..384 T-W---"},
        {{2, 1}, "0..128 ----W-; 128..256 T---W-"},
        {{3, 1}, "0..128 T-----"}},
       {}},
      {"a wall as high as its neighbours keeps its height",
       Grids("W", "2").Room(2, 2, 2, 4, "2").Room(4, 2, 4, 4, "1"),
       {{{3, 3}, "0..128 --W--W; 128..256 T----W"}},
       {}},
      {"a stair below its entrance's ceiling is closed above its piece",
       Grids("W", "5").Room(5, 6, 5, 8, "4").Set(5, 5, "SU", "1"),
       {{{5, 5}, "256..384 ----W-; 384..512 T---W-"}, {{5, 6}, "-128..0 F-----; 512..640 ---C--"}},
       {"SUP@5,5 0 Stairs Up North"}},
      {"a stair down's landing below the ceiling beyond it is closed above the piece",
       // Down north at (5,5): the landing (5,4) lies under the piece; (5,3) beyond it is open.
       Grids("W", "5").Room(5, 6, 5, 8).Set(5, 5, "SD").Room(5, 2, 5, 3, "4"),
       {{{5, 4}, "256..384 -W----; 384..512 TW----"}, {{5, 5}, ""}},
       {"SDN@5,5 0 Stairs Down North"}},
      {"a stair and its landing between steps",
       // Up north at (5,5) with height 3, entered from a corridor that rises behind its first
       // cell; beyond the landing (5,4) a cell of height 1 below one of height 2.
       Grids("W", "5")
           .Room(5, 6, 5, 8)
           .Set(5, 7, "", "2")
           .Set(5, 8, "", "2")
           .Set(5, 5, "SU", "3")
           .Room(5, 2, 5, 3)
           .Set(5, 2, "", "2"),
       {{{5, 6}, "-128..0 F-----; 128..256 ---CW-"},
        {{5, 5}, ""},
        {{5, 4},
         "0..128 -W--W- y-576..-512; 128..256 ----W- y-576..-512; 256..384 ----W- y-576..-512; "
         "384..512 ------ y-576..-512; 512..640 T----- y-576..-512"},
        {{5, 3}, "-128..0 F-----; 128..256 -W-C--"}},
       {"SUP@5,5 0 Stairs Up North"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CellRun r = Export(c.grids);
    for (const auto& [cell, want] : c.columns)
      EXPECT_EQ(Column(r, cell.first, cell.second), want) << cell.first << "," << cell.second;
    EXPECT_EQ(Records(r), c.records);
  }
}

// With a loaded ceiling prefab the cells get CEI records instead of ceiling brushes, but the step
// towards the higher cell (4,3) must still be closed by a brush.
TEST(CellRules, ACeilingPieceOverAStepGetsTheStepBrushesToo) {
  const CellRun r = Export(Grids("W", "5").Room(2, 3, 4, 3).Set(4, 3, "", "2"), "abcdef");
  EXPECT_EQ(Records(r), (std::vector<std::string>{"CEI@2,3 0 ", "CEI@3,3 0 ", "CEI@4,3 0 "}));
  EXPECT_EQ(Column(r, 2, 3), "-128..0 F-----");
  // The piece's underside shows: the step brush over it has a caulk one.
  EXPECT_EQ(Column(r, 3, 3), "-128..0 F-----; 128..256 --W---");
  EXPECT_EQ(Column(r, 4, 3), "-128..0 F-----");
}

// The up stair at (5,5) leads north into the wall cell (5,4), which covers Y -640..-512. The half
// next to the stair is cleared and -576..-512 remains, in both levels of the wall.
TEST(CellRules, StairLandingKeepsTheFarHalfOfTheWall) {
  const CellRun r = Export(Grids().Room(5, 6, 5, 8).Set(5, 5, "SU").Set(5, 4, "W", "2"));
  const std::vector<Cut> wall = BrushesOf(r, 5, 4);
  ASSERT_EQ(wall.size(), 2u);
  for (const Cut& c : wall) {
    EXPECT_EQ(c.ymin, -576);
    EXPECT_EQ(c.ymax, -512);
  }
  EXPECT_EQ(r.ex->STAIRCOUNT, 1);
}

// Two stairs claim the same wall cell with different results: the down stair alone removes it, the
// up stair keeps its far half. Cells are visited by x and then y, so the flag set from (5,5)
// replaces the one set from (5,3) and half the wall must remain.
TEST(CellRules, LaterStairFlagWins) {
  // (5,3) leads down south and flags (5,4) with HSD; (5,5), visited later, flags it HNU.
  const CellRun both = Export(Grids().Room(5, 1, 5, 2).Set(5, 3, "SD").Set(5, 5, "SU").Room(5, 6, 5, 8));
  const std::vector<Cut> wall = BrushesOf(both, 5, 4);
  ASSERT_EQ(wall.size(), 1u);
  EXPECT_EQ(wall[0].ymin, -576);
  // Alone, the down stair removes the wall cell entirely.
  EXPECT_TRUE(BrushesOf(Export(Grids().Room(5, 1, 5, 2).Set(5, 3, "SD")), 5, 4).empty());
}

// A free-standing wall becomes a column from height 2; the case "isolated wall of height 1 is no
// column" above covers the other side of that limit. The record comes in addition to the two wall
// brushes.
TEST(CellRules, ColumnRecordAndConsoleLine) {
  const CellRun r = Export(Grids().Room(8, 10, 12, 14).Set(10, 12, "W", "2"));
  EXPECT_EQ(BrushesOf(r, 10, 12).size(), 2u);
  EXPECT_EQ(Records(r), std::vector<std::string>{"COL@10,12 0 Column"});
  EXPECT_NE(std::find(r.console.begin(), r.console.end(), "COLUMN #1 at 10x12"), r.console.end());
}

// The cells beside the door get a ceiling record and keep only their floor brush, while the door
// gets no ceiling record. The text "0", which LoadPrefabFile returns on failure, must bring the
// ceiling brushes back.
TEST(CellRules, CeilingPrefabReplacesCeilingBrushesExceptOverDoors) {
  const Grids g = Grids().Room(2, 3, 4, 3, "2").Set(3, 3, "D");
  const CellRun prefab = Export(g, "abcdef");
  EXPECT_EQ(Records(prefab), (std::vector<std::string>{"CEI@2,3 0 ", "D@3,3 0 ", "CEI@4,3 0 "}));
  // The room is 2 levels high: the piece is placed at 128, one level below the 256 where a ceiling
  // brush would start.
  EXPECT_EQ(prefab.ex->prefabs[0].z, 128);
  EXPECT_EQ(BrushesOf(prefab, 2, 3).size(), 1u);  // the floor only
  const CellRun failed = Export(g, "0");
  EXPECT_EQ(Records(failed), std::vector<std::string>{"D@3,3 0 "});
  EXPECT_EQ(BrushesOf(failed, 2, 3).size(), 2u);
}

// The digits after the code become the entity's id ("!7" gives 7, "F12" gives 12), and a plain "X"
// gives 0. The origin is the middle of the cell: 2 * 128 + 64 = 320, with Y negated.
TEST(CellRules, ChestsAndTreesBecomeEntities) {
  const CellRun r = Export(Grids().Room(2, 2, 4, 2).Set(2, 2, "X").Set(3, 2, "!7").Set(4, 2, "F12"));
  const auto& e = r.map.entities;
  ASSERT_EQ(e.size(), 5u);  // worldspawn, start, two chests, a tree
  EXPECT_EQ(e[1].Key("classname"), "info_player_start");
  EXPECT_EQ(e[2].Key("id"), "0");
  EXPECT_EQ(e[2].Key("origin"), "320.000000 -320.000000 0.000000");
  EXPECT_EQ(e[3].Key("id"), "7");
  EXPECT_EQ(e[4].Key("model"), "models/nature/tree.md3");
  EXPECT_EQ(e[4].Key("id"), "12");
  for (size_t i = 2; i < 5; ++i) {
    // The test fixes no exact angle, only the range from 0 up to but not including 360.
    const double a = std::stod(e[i].Key("angle"));
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 360.0);
  }
}

// An open cell gives a floor and a ceiling brush, a solid one of height 1 a single brush, so the
// first count is twice the second. With no open cell anywhere, not even the walls at the grid's
// edge show a side.
TEST(CellRules, WholeGrids) {
  const CellRun open = Export(Grids("", "1"));
  EXPECT_EQ(open.ex->BRUSHCOUNT, 2592);
  EXPECT_EQ(open.ex->ENTITYCOUNT, 2);
  const CellRun walls = Export(Grids("W", "1"));
  EXPECT_EQ(walls.ex->BRUSHCOUNT, 1296);
  for (const MapBrush& b : walls.map.entities.at(0).brushes) {
    EXPECT_EQ(b.planes[0].texture.substr(0, 8), "test/top");
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(b.planes[i].texture.substr(0, 12), "common/caulk");
  }
}

// Checks rules that must hold for any mix of cells, rather than exact output. Codes listed several
// times are drawn more often: open cells and plain walls make up 5 of the 16 entries. The fixed
// seeds let a failure be repeated.
TEST(CellRules, RandomGridInvariants) {
  const char* codes[] = {"", "", "", "W", "W", "W1", "D", "DS", "DW", "SU", "SD", "B", "Q", "Y", "X", "F"};
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    Grids g;
    for (int x = 0; x < GridSize; ++x)
      for (int y = 0; y < GridSize; ++y)
        g.Set(x, y, codes[rng() % std::size(codes)], std::to_string(rng() % 6));
    const CellRun r = Export(g);
    const auto& world = r.map.entities.at(0).brushes;
    // The counter must agree with the brushes really written, and the numbers in their comments
    // must run from 0 without gaps.
    ASSERT_EQ(static_cast<int>(world.size()), r.ex->BRUSHCOUNT);
    for (size_t i = 0; i < world.size(); ++i) {
      const MapBrush& b = world[i];
      EXPECT_EQ(b.comment, static_cast<int>(i));
      // A brush whose volume equals that of its bounds is a full axis-aligned box. The overlap
      // check below compares only bounds and relies on this. The tolerance scales with the size of
      // the box.
      const double box = (b.max[0] - b.min[0]) * (b.max[1] - b.min[1]) * (b.max[2] - b.min[2]);
      EXPECT_NEAR(b.volume, box, box * 1e-9);
    }
    for (size_t i = 0; i < world.size(); ++i)
      for (size_t j = i + 1; j < world.size(); ++j) {
        // Two boxes are apart when, on at least one axis, one ends where the other begins or
        // before; touching faces are therefore allowed.
        bool apart = false;
        for (int k = 0; k < 3; ++k)
          apart = apart || world[i].max[k] <= world[j].min[k] || world[j].max[k] <= world[i].min[k];
        ASSERT_TRUE(apart) << "brushes " << i << " and " << j << " overlap";
      }
    // Records must come in the order of the cells, by x and then y. Equal positions are allowed
    // because one cell can give two records, as a door to wall does with D and DW.
    int lastX = -1, lastY = -1;
    for (const TMapPrefab& p : r.ex->prefabs) {
      EXPECT_TRUE(p.x > lastX || (p.x == lastX && p.y >= lastY)) << p.cat;
      lastX = p.x;
      lastY = p.y;
    }
    // A second export of the same grid must give the same text, so nothing may carry over from an
    // earlier run or vary from one to the next.
    const CellRun twice = Export(g);
    EXPECT_EQ(twice.ex->CONTENT, r.ex->CONTENT);
  }
}

}  // namespace
}  // namespace editor::test
