// Moving prefab text onto cells and taking brushes, entities and doors out of it.
#include <gtest/gtest.h>

#include <cmath>

#include "mapeditor/export/mapexport.h"
#include "mapeditor/export/prefab_settings.h"
#include "mapeditor/export/tests/fixtures.h"

namespace editor::test {
namespace {

// In the input "#" stands for a line end and "*****" for the end of the text; whatever follows the
// marker is dropped. A point moves by x + 128, -y - 128 and z, so at x 256, y 384 the point 0 0 0
// lands on 384 -512 0.
TEST(RelocatePrefab, Lines) {
  struct Case {
    std::string text;
    int x, y, z;
    float angle;
    std::string want;
  };
  // Plane points are cut towards zero after the move (128.5 gives 128, 7.9 gives 7), while origins
  // and patch points keep six decimals. In the turned case 90 is subtracted from each angle key,
  // and an origin at the cell centre stays on the centre. In the last case nan and inf come out as
  // 0 and 1e300 as 1073741824, which is 2 to the power of 30.
  const Case cases[] = {
      {"( 0 0 0 ) ( 0 128 0 ) ( -128 0 0 ) stone 0 0 0 0.5 0.5 0 0 0#*****", 256, 384, 0, 0,
       "( 384 -512 0 )  ( 384 -384 0 )  ( 256 -512 0 ) stone 0.00000000 0.00000000 0.00000000 0.5 0.5 0 0 0 "
       "\n"},
      {"patchDef2#{#( ( 0 0 0 0 0 ) )#}#*****", 128, 0, 0, 0,
       "patchDef2\n{\n( ( 256.000000 -128.000000 0.00000000 0.00000000 0.00000000 ) )\n}\n"},
      {"\"classname\" \"light\"#\"origin\" \"-64 64 96\"#*****", 384, 256, 0, 0,
       "\"classname\" \"light\"\n\"origin\" \"448.000000 -320.000000 96.000000\"\n"},
      {"\"angle\" \"0\"#\"angle\" \"180\"#\"origin\" \"-64 64 0\"#*****", 0, 0, 0, 90,
       "\"angle\" \"-90.000000\"\n\"angle\" \"90.000000\"\n\"origin\" \"64.000000 -64.000000 0.000000\"\n"},
      // Only the key lines move: a texture named like a key and other keys stay as they are.
      {"( 0 0 0 ) ( 0 128 0 ) ( -128 0 0 ) common/origin 0 0 0 0.5 0.5 0 0 0#\"angles\" \"0 90 0\"#"
       "\"_origin_note\" \"x\"#*****",
       0, 0, 16, 0,
       "( 128 -128 16 )  ( 128 0 16 )  ( 0 -128 16 ) common/origin 0.00000000 0.00000000 0.00000000 0.5 0.5 "
       "0 0 0 \n"
       "\"angles\" \"0 90 0\"\n\"_origin_note\" \"x\"\n"},
      {"( 0.5 -0.5 7.9 ) ( 0 128 0 ) ( -128 0 0 ) t 1.5 2 45 1 1 0 0 0#*****", 0, 0, 0, 0,
       "( 128 -128 7 )  ( 128 0 0 )  ( 0 -128 0 ) t 1.50000000 2.00000000 45.0000000 1 1 0 0 0 \n"},
      {"a#*****#after", 0, 0, 0, 0, "a\n"},
      {"0", 0, 0, 0, 0, ""},
      {"", 0, 0, 0, 0, ""},
      {"( nan inf 1e300 ) ( 0 0 0 ) ( 0 0 0 ) t 0 0 0 1 1 0 0 0#*****", 0, 0, 0, 0,
       "( 128 -128 1073741824 )  ( 128 -128 0 )  ( 128 -128 0 ) t 0.00000000 0.00000000 0.00000000 1 1 0 0 0 "
       "\n"},
  };
  // One object runs all cases, so a result must not depend on the prefabs moved before it.
  TMapexport ex;
  for (const Case& c : cases)
    EXPECT_EQ(ex.RelocatePrefab(c.text, c.x, c.y, c.z, c.angle, 0), c.want) << c.text;
}

// The copy placed at cell 0, 0 is the reference rather than the raw prefab, because even that
// placement moves the points by 128 and -128. What remains between two copies is just the cell
// offset.
TEST(RelocatePrefab, EveryPointMovesOntoTheCell) {
  const std::string door = JoinPrefabLines(DoorPrefab());
  TMapexport ex;
  const std::string original = ex.RelocatePrefab(door, 0, 0, 0, 0, 0);
  for (const auto& [cx, cy, z] : {std::array<int, 3>{0, 0, 0}, {3, 2, 128}, {35, 35, 256}}) {
    // Names the cell as one number in failure messages: cell 3, 2 shows as 302.
    SCOPED_TRACE(cx * 100 + cy);
    const std::string moved = ex.RelocatePrefab(door, 128 * cx, 128 * cy, z, 0, 0);
    const MapFile a = CheckedMap(original), b = CheckedMap(moved);
    ASSERT_EQ(a.entities.size(), b.entities.size());
    for (size_t e = 0; e < a.entities.size(); ++e)
      for (size_t k = 0; k < a.entities[e].brushes.size(); ++k) {
        const MapBrush &p = a.entities[e].brushes[k], &q = b.entities[e].brushes[k];
        // Rows grow towards -Y, hence the minus sign: cell 3, 2 at height 128 shifts the bounds by
        // 384, -256 and 128.
        EXPECT_EQ(q.min, (Vec3{p.min[0] + 128 * cx, p.min[1] - 128 * cy, p.min[2] + z}));
        EXPECT_NEAR(q.volume, p.volume, p.volume * 1e-9);
      }
    // The frame's outer faces lie on the cell box.
    const MapBrush& west = b.entities.at(1).brushes.at(0);
    // Entity 1 is the func_group and its first brush the west side of the frame. For cell 3, 2 it
    // has to start at x = 384 and reach from y = -384 to -256.
    EXPECT_EQ(west.min[0], 128.0 * cx);
    EXPECT_EQ(west.max[1], -128.0 * cy);
    EXPECT_EQ(west.min[1], -128.0 * cy - 128);
  }
}

// Positive angles turn clockwise seen from above. The point 0 64 lies 64 east of the centre -64
// 64; 90 degrees takes it 64 south, to -64 0, and 270 degrees 64 north, to -64 128.
TEST(RotateOrigin, QuarterTurnsAboutTheCellCentre) {
  struct Case {
    float angle;
    std::array<float, 2> p, want;
  };
  const Case cases[] = {
      {0, {0, 64}, {0, 64}}, {90, {0, 64}, {-64, 0}}, {180, {0, 64}, {-128, 64}}, {270, {0, 64}, {-64, 128}}};
  for (const Case& c : cases) {
    // A fresh copy is needed for each case, because the call changes its argument.
    std::array<float, 2> p = c.p;
    const auto r = TMapexport::RotateOrigin(p, {-64, 64}, c.angle);
    // Exact after truncation: the turn is computed in double, so 180 degrees gives 64, not 63.
    EXPECT_EQ(std::trunc(r[0]), c.want[0]) << c.angle;
    EXPECT_EQ(std::trunc(r[1]), c.want[1]) << c.angle;
    // After the call p holds the offset from the centre, not the turned point: 0 - (-64) = 64. The
    // result has to be taken from the return value.
    EXPECT_EQ(p[0], c.p[0] + 64);  // the point is moved in place
  }
}

// Takes one placed prefab apart into its three uses: func_group brushes for the worldspawn, plain
// entities, and doors. Each part is put back into a small map, so the pieces must also be well
// formed and not just counted.
TEST(Extraction, DoorPrefabPieces) {
  TMapexport ex;
  const std::string placed = ex.RelocatePrefab(JoinPrefabLines(DoorPrefab()), 0, 0, 0, 0, 0);
  ex.BRUSHCOUNT = 700;
  const std::string brushes = ex.FuncGroupToWorldSpawn(placed, 700, 0);
  // The counter moves on by the two brushes of the func_group; the brushes of the func_door are
  // not included.
  EXPECT_EQ(ex.BRUSHCOUNT, 702);
  EXPECT_EQ(brushes.find("// brush 700\n{\n"), 0u);
  EXPECT_NE(brushes.find("\n// brush 701\n{\n"), std::string::npos);
  CheckedMap("{\n\"classname\" \"worldspawn\"\n" + brushes + "}\n");

  ex.ENTITYCOUNT = 10;
  const std::string entities = ex.ParsePrefabEntities(placed, 10);
  const std::string doors = ex.ParsePrefabDoors(placed, 0);
  // The light and the door each add one. The door's comment still carries the fixed number 999,
  // not a counted one.
  EXPECT_EQ(ex.ENTITYCOUNT, 12);
  const MapFile f = CheckedMap("{\n\"classname\" \"worldspawn\"\n}\n" + entities + doors);
  ASSERT_EQ(f.entities.size(), 3u);
  EXPECT_EQ(f.entities[1].comment, 12);
  EXPECT_EQ(f.entities[1].Key("classname"), "light");
  EXPECT_EQ(f.entities[1].Key("_color"), "1 0.8 0.6");
  EXPECT_EQ(f.entities[2].comment, 999);
  EXPECT_EQ(f.entities[2].Key("classname"), "func_door");
  EXPECT_EQ(f.entities[2].brushes.size(), 1u);  // only the first brush of a door is kept
}

// Shows which entities each function picks up. A func_group is recognised only when classname is
// its first key; otherwise it counts neither as brushes nor as an entity. A trigger keeps its
// brushes and counts as one entity, and a door counts even with no brush.
TEST(Extraction, TablesOfOddPrefabs) {
  const std::string world = "// entity 0\n{\n\"classname\" \"worldspawn\"\n}\n";
  const std::string brush = PrefabBrush(0, -128, 0, 0, 128, 0, 16, "t");
  struct Case {
    const char* what;
    std::string prefab;
    int brushes, entities;
  };
  const Case cases[] = {
      {"no func_group", world + "// entity 1\n{\n\"classname\" \"light\"\n\"origin\" \"0 0 0\"\n}\n", 0, 1},
      {"classname not the first key",
       world + "// entity 1\n{\n\"_x\" \"1\"\n\"classname\" \"func_group\"\n" + brush + "}\n", 0, 0},
      {"brush entity without func is kept whole",
       world + "// entity 1\n{\n\"classname\" \"trigger_multiple\"\n" + brush +
           PrefabBrush(1, -64, 0, 0, 64, 0, 8, "t") + "}\n",
       0, 1},
      {"door without brushes", world + "// entity 1\n{\n\"classname\" \"func_door\"\n}\n", 0, 1},
      {"without brush comments the brushes are copied uncounted",
       "{\n\"classname\" \"func_group\"\n" + brush.substr(brush.find('{')) + "}\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMapexport ex;
    const std::string placed = ex.RelocatePrefab(JoinPrefabLines(c.prefab), 256, 128, 0, 0, 0);
    const std::string b = ex.FuncGroupToWorldSpawn(placed, 0, 0);
    const std::string e = ex.ParsePrefabEntities(placed, 1) + ex.ParsePrefabDoors(placed, 0);
    EXPECT_EQ(ex.BRUSHCOUNT, c.brushes);
    EXPECT_EQ(ex.ENTITYCOUNT, c.entities);
    const MapFile f = CheckedMap("{\n\"classname\" \"worldspawn\"\n" + b + "\n}\n" + e);
    // The extra checks are tied to the start of the case's label, so renaming that case would
    // silently skip them.
    if (std::string(c.what).rfind("brush entity", 0) == 0) {
      ASSERT_EQ(f.entities.size(), 2u);
      EXPECT_EQ(f.entities[1].brushes.size(), 2u);
      // The brush starts at -128 in the prefab, so at x = 256 it lands on 256 + 128 - 128 = 256.
      EXPECT_EQ(f.entities[1].brushes[0].min[0], 256.0);
    }
  }
}

// Custom prefabs are passed as whole text, with no joining or relocation, and the last argument is
// 1 instead of 0.
TEST(Extraction, CustomPrefabsWithLfOrCrLfAlike) {
  Folders f;
  WriteTestPrefabs(f.prefab);
  const std::string crlf = ReadFile(f.prefab + "t_arch.map");
  // Makes sure the fixture really has CR LF ends; without them both passes of the loop would test
  // the same text.
  ASSERT_NE(crlf.find("\r\n"), std::string::npos);
  std::string lf;
  for (char c : crlf)
    if (c != '\r') lf += c;
  for (const std::string& text : {crlf, lf}) {
    // A new object for each text starts the brush counter afresh, so both line endings must reach
    // the same totals.
    TMapexport ex;
    ex.ENTITYCOUNT = 1;
    const std::string brushes = ex.FuncGroupToWorldSpawn(text, 0, 1);
    const std::string entities = ex.ParsePrefabEntities(text, 1) + ex.FuncBrushToWorldSpawn(text, 0, 2, 1);
    EXPECT_EQ(ex.BRUSHCOUNT, 3);  // two func_group brushes and the func_brush
    EXPECT_EQ(brushes.find('\r'), std::string::npos);
    const MapFile m = CheckedMap("{\n\"classname\" \"worldspawn\"\n" + brushes + "}\n" + entities);
    ASSERT_EQ(m.entities.size(), 3u);
    EXPECT_EQ(m.entities[0].brushes.size(), 2u);
    EXPECT_EQ(m.entities[1].Key("origin"), "448 -576 96");  // custom text is not moved
    EXPECT_EQ(m.entities[2].Key("classname"), "func_brush");
    EXPECT_EQ(m.entities[2].brushes.size(), 1u);
  }
}

// A match limit of 1 makes the search give up. That has to surface as an ExportFailure with the
// "Error : " prefix, not as an empty result that would pass for a prefab without brushes.
TEST(Extraction, ExpressionErrorsStopTheExport) {
  TMapexport ex;
  ex.matchLimit = 1;
  // The limit is already set here and the call stands outside the try block, so moving the prefab
  // has to work even under this limit.
  const std::string placed = ex.RelocatePrefab(JoinPrefabLines(DoorPrefab()), 0, 0, 0, 0, 0);
  try {
    ex.FuncGroupToWorldSpawn(placed, 0, 0);
    FAIL() << "no failure";
  } catch (const ExportFailure& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Error : ", 0), 0u) << e.what();
  }
  // The limit still holds after the first failure, and the entity search has to report it in the
  // same way.
  EXPECT_THROW(ex.ParsePrefabEntities(placed, 0), ExportFailure);
}

}  // namespace
}  // namespace editor::test
