// Numbers, brushes and point entities of the map source text, and the test reader itself.
#include <gtest/gtest.h>

#include <clocale>

#include "mapeditor/export/mapexport.h"
#include "mapeditor/export/tests/fixtures.h"
#include "mapeditor/export/tests/map_reader.h"

namespace editor::test {
namespace {

// Digits after the first decimal are cut off, not rounded, and then filled with zeros. That is why
// 1.3f, stored as about 1.29999995, gives 1.2 and 0.7f gives 0.6. The second argument is the
// number of decimals, and the third the least number of digits before the point: width 3 turns 5
// into 005, with the sign not counted.
TEST(FillZero, KeepsOneDecimalAndTheSign) {
  struct Case {
    float v;
    int d, w;
    const char* want;
  };
  const Case cases[] = {
      {2240.0f, 6, 0, "2240.000000"}, {-320.0f, 6, 0, "-320.000000"},
      {123.45f, 6, 0, "123.400000"},  {-63.75f, 6, 0, "-63.700000"},
      {-0.5f, 6, 0, "-0.500000"},     {0.04f, 6, 0, "0.000000"},
      {359.97f, 6, 0, "359.900000"},  {5.0f, 6, 3, "005.000000"},
      {-0.5f, 6, 3, "-000.500000"},   {12.7f, 0, 0, "12"},
      {1.3f, 6, 0, "1.200000"},       {0.7f, 6, 0, "0.600000"},
  };
  for (const Case& c : cases) EXPECT_EQ(TMapexport::FILLZERO(c.v, c.d, c.w), c.want) << c.v;
}

TEST(FillZero, IgnoresACommaLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The name is copied because a later setlocale call may overwrite the string it returned.
  const std::string saved = old ? old : "C";
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
  TMapexport ex;
  ex.TEXTURE_CAULK = "c";
  const std::string e = ex.WriteEntity(1, TMapEntity{"tree", 3, 128, 0, 0, 45.5f});
  // The old locale is restored before the checks, so a failure here does not leave the comma
  // locale to later tests.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_NE(e.find("\"angle\" \"45.500000\""), std::string::npos) << e;
  // Besides the decimal point, this relies on the first tree scale of a new TMapexport being below
  // 1.
  EXPECT_NE(e.find("\"modelscale\" \"0."), std::string::npos) << e;
  EXPECT_EQ(e.find(','), std::string::npos) << e;
}

// Each texture starts with a different word, so a test can tell from the first word of a face
// which one was chosen.
TMapexport Textured() {
  TMapexport ex;
  ex.TEXTURE_CAULK = "CAULK 0 0 0 1 1 0 0 0";
  ex.TEXTURE_TOP = "TOP 0 0 0 1 1 0 0 0";
  ex.TEXTURE_CEILING = "CEILING 0 0 0 1 1 0 0 0";
  return ex;
}

// The box is passed as xmax, xmin, ymin, ymax, zmax, zmin, and the planes come out as top, north,
// east, bottom, south, west. Only the top argument is 1 here, so only the first plane carries
// FLOOR. The full text is compared because order and blanks are part of the output.
TEST(WriteBrush, FloorSlabUnderTheFirstCell) {
  const TMapexport ex = Textured();
  EXPECT_EQ(ex.WriteBrush(0, 128, 0, -128, 0, 0, -128, "FLOOR", 1, 0, 0, 0, 0, 0, 0, 0),
            "// brush 0\n{\n"
            "( 128 0 0 ) ( 128 -128 0 ) ( 0 0 0 ) FLOOR\n"
            "( 128 0 0 ) ( 0 0 0 ) ( 128 0 -128 ) CAULK 0 0 0 1 1 0 0 0\n"
            "( 128 0 0 ) ( 128 0 -128 ) ( 128 -128 0 ) CAULK 0 0 0 1 1 0 0 0\n"
            "( 0 -128 -128 ) ( 128 -128 -128 ) ( 0 0 -128 ) CAULK 0 0 0 1 1 0 0 0\n"
            "( 0 -128 -128 ) ( 0 -128 0 ) ( 128 -128 -128 ) CAULK 0 0 0 1 1 0 0 0\n"
            "( 0 -128 -128 ) ( 0 0 -128 ) ( 0 -128 0 ) CAULK 0 0 0 1 1 0 0 0\n"
            "}\n");
}

// A face argument of 1 picks the given texture, while 0 and 2 give caulk. The flags override this:
// the third case has top 0 and still gets TOP, and the fourth has bottom 1 but gets CEILING
// instead of T.
TEST(WriteBrush, FaceArgumentsAndFlagsPickTheTextures) {
  struct Case {
    std::array<int, 8> args;  // top north east bottom south west topFlag ceilFlag
    std::array<const char*, 6> want;
  };
  const Case cases[] = {
      {{1, 0, 0, 0, 0, 0, 0, 0}, {"T", "CAULK", "CAULK", "CAULK", "CAULK", "CAULK"}},
      {{2, 2, 2, 2, 2, 2, 0, 0}, {"CAULK", "CAULK", "CAULK", "CAULK", "CAULK", "CAULK"}},
      {{0, 1, 1, 0, 1, 1, 1, 0}, {"TOP", "T", "T", "CAULK", "T", "T"}},
      {{1, 0, 0, 1, 0, 0, 0, 1}, {"T", "CAULK", "CAULK", "CEILING", "CAULK", "CAULK"}},
  };
  const TMapexport ex = Textured();
  for (const Case& c : cases) {
    const auto& a = c.args;
    // The substr(10) cuts off "// brush 3", which is exactly ten characters, so a brush number of
    // two digits would need another offset. The brush is then read without a comment line.
    const MapFile f = CheckedMap("{\n\"classname\" \"worldspawn\"\n" +
                                 ex.WriteBrush(3, 10, -20, -40, 30, 50, -60, "T 0 0 0 1 1 0 0 0", a[0], a[1],
                                               a[2], a[3], a[4], a[5], a[6], a[7])
                                     .substr(10) +
                                 "}\n");
    ASSERT_EQ(f.entities.size(), 1u);
    ASSERT_EQ(f.entities[0].brushes.size(), 1u);
    const MapBrush& b = f.entities[0].brushes[0];
    // The faces share the same eight numbers, so comparing the first word is enough to tell the
    // textures apart.
    for (size_t i = 0; i < 6; ++i)
      EXPECT_EQ(b.planes[i].texture.substr(0, b.planes[i].texture.find(' ')), c.want[i]) << i;
  }
}

// Reads the written planes back and rebuilds the box from them, so a wrong point order or swapped
// bound shows up in the geometry. The boxes cover negative coordinates and unequal sides.
TEST(WriteBrush, PlanesBoundExactlyTheBox) {
  const TMapexport ex = Textured();
  struct Box {
    int xmin, xmax, ymin, ymax, zmin, zmax;
  };
  const Box boxes[] = {
      {0, 128, -128, 0, -128, 0}, {-640, -512, -4608, -4544, 128, 256}, {64, 128, -64, 0, 0, 640}};
  for (const Box& b : boxes) {
    const std::string text = "{\n\"classname\" \"worldspawn\"\n" +
                             ex.WriteBrush(0, b.xmax, b.xmin, b.ymin, b.ymax, b.zmax, b.zmin,
                                           "T 0 0 0 1 1 0 0 0", 1, 1, 1, 1, 1, 1, 0, 0) +
                             "}\n";
    const MapFile f = CheckedMap(text);
    const MapBrush& br = f.entities.at(0).brushes.at(0);
    // Exact comparison works because the planes lie along the axes at whole numbers, which gives
    // unit normals and corners without rounding. The volume goes through averages and thirds and
    // so gets a relative tolerance.
    EXPECT_EQ(br.min, (Vec3{double(b.xmin), double(b.ymin), double(b.zmin)}));
    EXPECT_EQ(br.max, (Vec3{double(b.xmax), double(b.ymax), double(b.zmax)}));
    const double volume = double(b.xmax - b.xmin) * (b.ymax - b.ymin) * (b.zmax - b.zmin);
    EXPECT_NEAR(br.volume, volume, volume * 1e-9);
  }
}

// Each broken text differs from the valid one in a single respect. The expected word only has to
// occur somewhere in the joined errors, because one fault can cause several messages: a second
// worldspawn is also reported as not being the first entity.
TEST(MapReader, FindsBrokenFiles) {
  const std::string face = " t 0 0 0 1 1 0 0 0\n";
  const std::string box =
      "( 128 0 0 ) ( 128 -128 0 ) ( 0 0 0 )" + face + "( 128 0 0 ) ( 0 0 0 ) ( 128 0 -128 )" + face +
      "( 128 0 0 ) ( 128 0 -128 ) ( 128 -128 0 )" + face + "( 0 -128 -128 ) ( 128 -128 -128 ) ( 0 0 -128 )" +
      face + "( 0 -128 -128 ) ( 0 -128 0 ) ( 128 -128 -128 )" + face +
      "( 0 -128 -128 ) ( 0 0 -128 ) ( 0 -128 0 )" + face;
  const std::string world = "{\n\"classname\" \"worldspawn\"\n";
  // The top plane with its points in the other turn: its normal points into the box.
  const std::string inverted = "( 128 0 0 ) ( 0 0 0 ) ( 128 -128 0 )" + face + box.substr(box.find('\n') + 1);
  // Without the west plane the solid is open towards -X.
  const std::string open = box.substr(0, box.rfind("( 0 -128 -128 ) ( 0 0 -128 )"));
  // A null error means that the reader must report nothing at all.
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"valid", world + "{\n" + box + "}\n}\n", nullptr},
      {"unclosed entity", world + "{\n" + box + "}\n", "unbalanced"},
      {"two worldspawns", world + "}\n" + world + "}\n", "worldspawn count is 2"},
      {"no worldspawn", "{\n\"classname\" \"light\"\n}\n", "worldspawn count is 0"},
      {"inverted plane", world + "{\n" + inverted + "}\n}\n", "brush"},
      {"open solid", world + "{\n" + open + "}\n}\n", "brush"},
      {"eight-word face",
       world + "{\n" + box.substr(0, box.find(" 0 0 0\n")) + " 0 0\n" + box.substr(box.find('\n') + 1) +
           "}\n}\n",
       "nine words"},
      {"key after brush", world + "{\n" + box + "}\n\"a\" \"b\"\n}\n", "key line after a brush"},
      {"stray text", "junk\n" + world + "}\n", "outside an entity"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    ReadMapSource(c.text, errors);
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    if (c.error == nullptr) {
      EXPECT_TRUE(errors.empty()) << c.what << ": " << all;
    } else {
      EXPECT_NE(all.find(c.error), std::string::npos) << c.what << ": " << all;
    }
  }
}

// The written origin is 64 below the given x and y, while z stays: 2304 -256 48 becomes 2240 -320
// 48. An unknown kind still gets an entity, but with an empty classname and no model keys.
TEST(WriteEntity, KeysByKind) {
  TMapexport ex;
  const std::string start = ex.WriteEntity(1, TMapEntity{"start", 0, 2304, -256, 48, 90});
  EXPECT_EQ(start,
            "// entity 1\n{\n\"classname\" \"info_player_start\"\n\"origin\" \"2240.000000 -320.000000 "
            "48.000000\"\n"
            "\"angle\" \"90.000000\"\n}\n");
  struct Case {
    TMapEntity e;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  const Case cases[] = {
      {{"chest", 12, 256, -128, 0, 359.97f},
       {{"classname", "misc_gamemodel"},
        {"origin", "192.000000 -192.000000 0.000000"},
        {"angle", "359.900000"},
        {"model", "models/props/chest/chest.md3"},
        {"modelscale", "1"},
        {"spawnflags", "2"},
        {"id", "12"}}},
      {{"chest", 0, 128, 0, 0, 0},
       {{"classname", "misc_gamemodel"},
        {"origin", "64.000000 -64.000000 0.000000"},
        {"angle", "0.000000"},
        {"model", "models/props/chest/chest.md3"},
        {"modelscale", "1"},
        {"spawnflags", "2"},
        {"id", "0"}}},
      {{"other", 0, 64, 64, 8, 0},
       {{"classname", ""}, {"origin", "0.000000 0.000000 8.000000"}, {"angle", "0.000000"}}},
  };
  for (const Case& c : cases) {
    const std::string text = ex.WriteEntity(5, c.e);
    // The errors are collected but not compared, since the reader reports the empty classname of
    // the "other" case as a fault.
    std::vector<std::string> errors;
    const MapFile f = ReadMapSource("{\n\"classname\" \"worldspawn\"\n}\n" + text, errors);
    ASSERT_EQ(f.entities.size(), 2u) << text;
    EXPECT_EQ(f.entities[1].comment, 5);
    // Comparing the whole list also fixes the order of the keys and rules out extra ones.
    EXPECT_EQ(f.entities[1].keys, c.keys) << text;
  }
}

// The bounds are 0.9f and 1.1f widened to double, with the upper one excluded. One TMapexport
// serves all three draws, so later draws are tested as well as the first.
TEST(WriteEntity, TreeScaleIsDrawnBetweenTheFloatBounds) {
  TMapexport ex;
  for (int draw = 0; draw < 3; ++draw) {
    std::vector<std::string> errors;
    const MapFile f = ReadMapSource(
        "{\n\"classname\" \"worldspawn\"\n}\n" + ex.WriteEntity(1, {"tree", 4, 128, 0, 0, 0}), errors);
    const std::string scale = f.entities.at(1).Key("modelscale");
    // With 17 significant digits, "0." plus 17 digits makes 19 characters, and a digit, the point
    // and 16 more make 18.
    EXPECT_EQ(scale.size(), scale[0] == '0' ? 19u : 18u) << scale;  // 17 significant digits
    const double v = std::stod(scale);
    EXPECT_GE(v, 0.89999997615814209);
    EXPECT_LT(v, 1.1000000238418579);
    EXPECT_EQ(f.entities.at(1).Key("model"), "models/nature/tree.md3");
  }
}

}  // namespace
}  // namespace editor::test
