/*
 * Hands short map texts to ReadMapSource and checks the result in memory, with no files and no
 * compiling. Accepted texts are checked by their counts of entities, brushes and sides, then by
 * the values of keys, face textures and patch points. Refused texts must give no map and fill the
 * MapError with the right line and words. The two table tests name the failing case in their
 * messages, so a new form or fault is one more row.
 */
#include <gtest/gtest.h>

#include "tools/mapcompiler/map_source.h"

namespace mapc {
namespace {

// A well-formed side with its three flags. Brushes built from it alone enclose no volume, yet the
// reader accepts them: it checks the form of the text, not the solid.
const char* kSide = "( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) castle/floor 0 0 0 0.5 0.5 0 0 0";

TEST(MapCompilerReader, ReadsTheFormsPrefabTextBrings) {
  struct Case {
    const char* name;
    std::string text;
    size_t entities, brushes, sides;
  };
  const std::string side = kSide;
  // The brush and side counts are those of the first entity; later entities count towards the
  // first number only.
  const Case cases[] = {
      {"carriage returns and tabs", "{\r\n\"classname\"\t\"worldspawn\"\r\n{\r\n" + side + "\r\n}\r\n}\r\n",
       1, 1, 1},
      {"extra blanks between points",
       "{\n\"classname\" \"worldspawn\"\n{\n(  0 0   0 )   ( 0 1 0 )(1 0 0)  t  0 0 0 1 1\n}\n}\n", 1, 1, 1},
      {"repeated comments",
       "// one\n// two\n//\n{\n// three\n\"classname\" \"worldspawn\"\n// brush 0\n// brush 0\n{\n" + side +
           "\n}\n}\n",
       1, 1, 1},
      {"faces without flags",
       "{\n{\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) t 0 0 0 1 1\n( 0 0 1 ) ( 1 0 1 ) ( 0 1 1 ) t 0 0 0 1 1\n}\n}\n",
       1, 1, 2},
      {"two entities, the second without brushes",
       "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"light\"\n}\n", 2, 0, 0},
      {"empty file", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    MapError error;
    const auto map = ReadMapSource(c.text, error);
    ASSERT_TRUE(map) << c.name << ": " << error.Text();
    ASSERT_EQ(map->entities.size(), c.entities) << c.name;
    // An empty file is a valid map without entities, so there is no entities[0] to look at. The
    // test on c.brushes below guards brushes[0] in the same way.
    if (c.entities == 0) continue;
    ASSERT_EQ(map->entities[0].brushes.size(), c.brushes) << c.name;
    if (c.brushes) {
      EXPECT_EQ(map->entities[0].brushes[0].sides.size(), c.sides) << c.name;
    }
  }
}

TEST(MapCompilerReader, KeepsKeysInOrderAndReadsFaceTextures) {
  MapError error;
  const auto map = ReadMapSource(
      "{\n\"classname\" \"light\"\n\"origin\" \"1 2 3\"\n\"_color\" \"1 0.5 0\"\n\"origin\" \"dup\"\n}\n"
      "{\n{\n( 1 2 3 ) ( 4 5 6 ) ( 7 8 -9.5 ) castle/wall 16 -8 90 0.25 2 0 0 0\n}\n}\n",
      error);
  ASSERT_TRUE(map) << error.Text();
  const Entity& light = map->entities[0];
  // The repeated origin stays in the list as a fourth key, although Value answers with the first
  // one.
  ASSERT_EQ(light.keys.size(), 4u);
  EXPECT_EQ(light.keys[2].first, "_color");
  EXPECT_EQ(light.Value("origin"), "1 2 3");  // the first of a repeated key
  const BrushSide& s = map->entities[1].brushes[0].sides[0];
  EXPECT_EQ(s.texture, "castle/wall");
  EXPECT_DOUBLE_EQ(s.points[2].z, -9.5);
  EXPECT_DOUBLE_EQ(s.offset[0], 16);
  EXPECT_DOUBLE_EQ(s.offset[1], -8);
  EXPECT_DOUBLE_EQ(s.rotation, 90);
  EXPECT_DOUBLE_EQ(s.scale[0], 0.25);
  EXPECT_DOUBLE_EQ(s.scale[1], 2);
  EXPECT_EQ(s.line, 9);
}

TEST(MapCompilerReader, ReadsPatchBlocks) {
  MapError error;
  const auto map = ReadMapSource(
      "{\n{\npatchDef2\n{\nstone/arch\n( 3 3 0 0 0 )\n(\n"
      "( ( 0 0 0 0 0 ) ( 64 0 0 0.5 0 ) ( 128 0 0 1 0 ) )\n"
      "( ( 0 64 32 0 0.5 ) ( 64 64 32 0.5 0.5 ) ( 128 64 32 1 0.5 ) )\n"
      "( ( 0 128 0 0 1 ) ( 64 128 0 0.5 1 ) ( 128 128 0 1 1 ) )\n)\n}\n}\n}\n",
      error);
  ASSERT_TRUE(map) << error.Text();
  ASSERT_EQ(map->entities[0].patches.size(), 1u);
  const Patch& p = map->entities[0].patches[0];
  EXPECT_EQ(p.texture, "stone/arch");
  EXPECT_EQ(p.rows, 3);
  EXPECT_EQ(p.columns, 3);
  ASSERT_EQ(p.points.size(), 9u);
  // Points are stored one group after another, so index 4 is 1 * 3 + 1, the middle point ( 64 64
  // 32 0.5 0.5 ), and index 5 is the one after it, with st 1 0.5.
  EXPECT_DOUBLE_EQ(p.points[4].pos.z, 32);
  EXPECT_DOUBLE_EQ(p.points[5].st[0], 1);
}

TEST(MapCompilerReader, BrokenInputsNameTheLine) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* words;
  };
  const std::string side = kSide;
  const Case cases[] = {
      {"open brush", "{\n\"classname\" \"worldspawn\"\n{\n" + side + "\n", 5, "open brush"},
      {"missing entity brace", "{\n\"classname\" \"light\"\n", 3, "missing \"}\""},
      {"number that is not one", "{\n{\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 zero ) t 0 0 0 1 1\n}\n}\n", 3,
       "expected a number, found \"zero\""},
      {"number that is not one (scale)", "{\n{\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 ) t 0 0 0 1 1e\n}\n}\n", 3,
       "expected a number"},
      {"infinite number", "{\n{\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 inf ) t 0 0 0 1 1\n}\n}\n", 3,
       "expected a number"},
      {"number out of range", "{\n{\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 1e300 ) t 0 0 0 1 1\n}\n}\n", 3,
       "out of range"},
      {"key without value", "{\n\"classname\"\n}\n", 3, "has no quoted value"},
      {"unterminated quote", "{\n\"classname\" \"light\n}\n", 2, "unterminated"},
      {"stray closing brace", "}\n", 1, "expected \"{\""},
      {"point without parenthesis", "{\n{\n( 0 0 0 ) 0 1 0 ) ( 1 0 0 ) t 0 0 0 1 1\n}\n}\n", 3,
       "expected \"(\""},
      {"side without texture", "{\n{\n( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 )\n}\n}\n", 4, "texture name"},
      {"unknown block", "{\n{\nbrushDef\n{\n}\n}\n}\n", 3, "unsupported block"},
      {"patch of zero size", "{\n{\npatchDef2\n{\nt\n( 0 3 0 0 0 )\n(\n)\n}\n}\n}\n", 6, "bad patch size"},
      {"patch with a short row", "{\n{\npatchDef2\n{\nt\n( 1 2 0 0 0 )\n(\n( ( 0 0 0 0 0 ) )\n)\n}\n}\n}\n",
       8, "expected \"(\""},
  };
  for (const Case& c : cases) {
    MapError error;
    EXPECT_FALSE(ReadMapSource(c.text, error)) << c.name;
    EXPECT_EQ(error.line, c.line) << c.name << ": " << error.Text();
    // Only a part of the message is compared, so its wording around these words may change.
    EXPECT_NE(error.message.find(c.words), std::string::npos) << c.name << ": " << error.Text();
  }
}

}  // namespace
}  // namespace mapc
