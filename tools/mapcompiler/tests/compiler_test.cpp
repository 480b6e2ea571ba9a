/*
 * Compiles small scenes written as map text and checks the faces, coordinates, light values and
 * files that come out. The fixture's World, Light and Room helpers and BoxBrush make the text, and
 * Build takes it through ReadMapSource and CompileMap. The fixture writes an image for test/a
 * below the working folder and gathers warnings in a list. That list grows over all the Build
 * calls of a test unless the test clears it, so the counts checked are running totals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "game/map/bsp_file.h"
#include "runtime/core/files.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"
#include "tools/mapcompiler/compiler.h"
#include "tools/mapcompiler/geometry.h"
#include "tools/mapcompiler/tests/map_builder.h"

namespace mapc {
namespace {

using testing::BoxBrush;
using testing::EntityText;
using testing::FacesWithNormal;
using testing::LuxelAt;

class MapCompiler : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("data/textures/test");
    // The sides differ in length so that texture coordinates divided by the wrong one show up.
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(64, 32, 0xFF808080u), "data/textures/test/a.png"));
    rt::ClearPathCache();
    // The callback holds a pointer to the fixture, which is fine because options_ is a member and
    // goes away with it.
    options_.warn = [this](const std::string& w) { warnings_.push_back(w); };
  }
  void TearDown() override { std::filesystem::remove_all("data"); }

  // The check is an EXPECT because gtest's ASSERT macros return without a value and cannot be used
  // in this function. A map that fails to parse marks the test as failed and gives an empty
  // result.
  CompiledMap Build(const std::string& text) {
    MapError error;
    const auto source = ReadMapSource(text, error);
    EXPECT_TRUE(source) << error.Text();
    return source ? CompileMap(*source, options_) : CompiledMap{};
  }
  static std::string World(const std::string& brushes) {
    return EntityText({{"classname", "worldspawn"}}, brushes);
  }
  static std::string Light(const std::string& origin, const std::string& radius) {
    return EntityText({{"classname", "light"}, {"origin", origin}, {"_color", "1 1 1"}, {"light", radius}});
  }
  // A closed room from 0 to size on every axis inside walls of the given thickness.
  static std::string Room(int size, int wall, const std::string& texture) {
    // The slabs meet only along the room's edges and leave the outer corners open. SpaceFill steps
    // across cell faces and never diagonally, so these corners are no leak.
    return BoxBrush(0, size, 0, size, -wall, 0, texture) +
           BoxBrush(0, size, 0, size, size, size + wall, texture) +
           BoxBrush(-wall, 0, 0, size, 0, size, texture) +
           BoxBrush(size, size + wall, 0, size, 0, size, texture) +
           BoxBrush(0, size, -wall, 0, 0, size, texture) +
           BoxBrush(0, size, size, size + wall, 0, size, texture);
  }
  static Vec3 Pos(const CompiledMap& m, int32_t v) {
    const ibsp::Vertex& o = m.vertices[static_cast<size_t>(v)];
    return {o.pos[0], o.pos[1], o.pos[2]};
  }

  CompileOptions options_;
  std::vector<std::string> warnings_;
};

// Six slabs have 36 sides, of which only the 6 that look into the room may remain. The light
// inside is what marks the room as the inside.
TEST_F(MapCompiler, BoxRoomGivesItsInwardFacesOnlyWoundForTheOpenSide) {
  const CompiledMap m = Build(World(Room(256, 16, "test/a")) + Light("128 128 128", "300"));
  ASSERT_EQ(m.faces.size(), 6u);
  const Vec3 centre{128, 128, 128};
  for (const ibsp::Face& f : m.faces) {
    const Vec3 n{f.normal[0], f.normal[1], f.normal[2]};
    // Two triangles for each square wall.
    ASSERT_EQ(f.offsetCount, 6);
    for (int32_t t = 0; t < f.offsetCount; t += 3) {
      const Vec3 a = Pos(m, f.firstVertex + m.offsets[static_cast<size_t>(f.firstOffset + t)]);
      const Vec3 b = Pos(m, f.firstVertex + m.offsets[static_cast<size_t>(f.firstOffset + t + 1)]);
      const Vec3 c = Pos(m, f.firstVertex + m.offsets[static_cast<size_t>(f.firstOffset + t + 2)]);
      // The vector from a vertex to the room's centre must run along the normal; for an outer side
      // it would run against it.
      EXPECT_GT(Dot(n, centre - a), 0) << "the face looks away from the room";
      // Clockwise seen from the room: the right-handed cross product points away from it.
      EXPECT_LT(Dot(Cross(b - a, c - a), n), 0);
      for (const Vec3& p : {a, b, c}) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 256 && p.y >= 0 && p.y <= 256 && p.z >= 0 && p.z <= 256);
      }
    }
  }
}

// The scenes have no point entity and so no seed for the space fill, which then culls nothing. The
// counts depend on brushes hiding one another and on which textures are drawn.
TEST_F(MapCompiler, SolidBrushesHideTheFacesInsideAndAgainstThem) {
  struct Case {
    const char* name;
    std::string brushes;
    size_t faces;
  };
  // Two touching cubes lose the shared side of each, 12 - 2 = 10. Equal cubes must keep one copy
  // of every side, not two or none. The glass brush loses its side against the opaque cube, but
  // the cube keeps the side behind the glass, hence 6 + 5.
  const Case cases[] = {
      {"one cube", BoxBrush(0, 64, 0, 64, 0, 64, "test/a"), 6},
      {"two cubes side by side",
       BoxBrush(0, 64, 0, 64, 0, 64, "test/a") + BoxBrush(64, 128, 0, 64, 0, 64, "test/a"), 10},
      {"a cube on a larger slab",
       BoxBrush(0, 256, 0, 256, -64, 0, "test/a") + BoxBrush(64, 128, 64, 128, 0, 64, "test/a"),
       // slab: 5 whole sides and its top cut around the cube's foot (4 pieces); cube: 5 sides
       5 + 4 + 5},
      {"a cube inside a larger one",
       BoxBrush(0, 256, 0, 256, 0, 256, "test/a") + BoxBrush(64, 128, 64, 128, 64, 128, "test/a"), 6},
      {"two equal cubes", BoxBrush(0, 64, 0, 64, 0, 64, "test/a") + BoxBrush(0, 64, 0, 64, 0, 64, "test/a"),
       6},
      {"a clip brush hides nothing",
       BoxBrush(0, 64, 0, 64, 0, 64, "test/a") + BoxBrush(64, 128, 0, 64, 0, 64, "common/clip"), 6},
      {"a transparent brush hides nothing",
       BoxBrush(0, 64, 0, 64, 0, 64, "test/a") + BoxBrush(64, 128, 0, 64, 0, 64, "test/alpha_glass"), 6 + 5},
  };
  for (const Case& c : cases) {
    const CompiledMap m = Build(World(c.brushes));
    EXPECT_EQ(m.faces.size(), c.faces) << c.name;
  }
}

TEST_F(MapCompiler, BrushesThatEncloseNoSpaceAreLeftOutWithAWarning) {
  // The six plane lines of a cube, between its braces.
  std::vector<std::string> planes;
  {
    std::istringstream in(BoxBrush(0, 64, 0, 64, 0, 64, "test/a"));
    for (std::string line; std::getline(in, line);)
      if (line.front() == '(') planes.push_back(line + "\n");
  }
  // Makes a brush of the plane lines from `from` up to but not including `to`, with `first` put
  // before them. Leaving out one line or replacing it breaks the cube in a chosen way.
  auto brush = [&](size_t from, size_t to, const std::string& first) {
    std::string b = "{\n" + first;
    for (size_t i = from; i < to; ++i) b += planes[i];
    return b + "}\n";
  };
  struct Case {
    const char* name;
    std::string brush;
    const char* words;
  };
  const Case cases[] = {
      {"five sides", brush(0, 5, ""), "not closed"},
      {"a side of points in a line", brush(1, 6, "( 0 0 0 ) ( 1 1 1 ) ( 2 2 2 ) test/a 0 0 0 1 1\n"),
       "in a line"},
      {"flat", BoxBrush(0, 64, 0, 64, 0, 0, "test/a"), "without volume"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so a warning from an earlier one cannot satisfy this one.
    warnings_.clear();
    const CompiledMap m = Build(World(c.brush + BoxBrush(200, 264, 0, 64, 0, 64, "test/a")));
    EXPECT_EQ(m.faces.size(), 6u) << c.name;  // only the sound cube
    bool warned = false;
    for (const std::string& w : warnings_) warned = warned || w.find(c.words) != std::string::npos;
    EXPECT_TRUE(warned) << c.name;
    // The sound cube ends at 264. A rejected brush that still counted towards the model's bounds
    // could push them past 300.
    EXPECT_LT(m.models[0].maxs[0], 300.0f) << c.name;
  }
}

// The first entry is the top side, so the one face left must point up. The mixed-case entry shows
// that the case of a marker name does not matter.
TEST_F(MapCompiler, CaulkAndInvisibleMarkersAreNotDrawn) {
  const std::array<std::string, 6> sides = {"test/a",           "common/caulk", "common/nodraw",
                                            "castle/blockwall", "COMMON/Caulk", "common/trigger"};
  const CompiledMap m = Build(World(BoxBrush(0, 64, 0, 64, 0, 64, sides)));
  ASSERT_EQ(m.faces.size(), 1u);
  EXPECT_FLOAT_EQ(m.faces[0].normal[2], 1.0f);
  ASSERT_EQ(m.shaders.size(), 1u);
  EXPECT_EQ(m.shaders[0], "textures/test/a");
  // A name under models/ keeps its path, while test/a above gets textures/ put in front.
  EXPECT_EQ(ShaderName("models/props/chest"), "models/props/chest");
}

// The scene mixes a world, a func_group, a light and a door, so that faces of several entities
// have to be sorted into the right model.
TEST_F(MapCompiler, ModelAndFaceTablesAgreeAndTheFileReadsBack) {
  const std::string door =
      EntityText({{"classname", "func_door"}, {"angle", "90"}},
                 BoxBrush(512, 640, 0, 16, 0, 128, "test/a") + BoxBrush(640, 768, 0, 16, 0, 128, "test/a"));
  const std::string group =
      EntityText({{"classname", "func_group"}}, BoxBrush(0, 64, 200, 264, 0, 64, "test/a"));
  const CompiledMap m =
      Build(World(BoxBrush(0, 64, 0, 64, 0, 64, "test/a")) + group + Light("300 300 64", "200") + door);
  ASSERT_EQ(m.models.size(), 2u);
  EXPECT_EQ(m.models[0].firstFace, 0);
  EXPECT_EQ(m.models[0].faceCount, 12);  // the world's cube and the func_group's cube
  // Models own consecutive runs of faces: the door's run starts where the world's ends, and
  // together they cover the table.
  EXPECT_EQ(m.models[1].firstFace, m.models[0].faceCount);
  EXPECT_EQ(m.models[1].faceCount, 10);  // the door's two halves hide their shared side
  EXPECT_EQ(static_cast<size_t>(m.models[1].firstFace + m.models[1].faceCount), m.faces.size());
  EXPECT_FLOAT_EQ(m.models[1].mins[0], 512);
  EXPECT_FLOAT_EQ(m.models[1].maxs[0], 768);
  for (const ibsp::Face& f : m.faces) {
    ASSERT_GE(f.shader, 0);
    ASSERT_LT(static_cast<size_t>(f.shader), m.shaders.size());
    ASSERT_LT(static_cast<size_t>(f.lightmap), m.lightmaps.size());
    ASSERT_EQ(f.offsetCount % 3, 0);
    ASSERT_LE(static_cast<size_t>(f.firstOffset + f.offsetCount), m.offsets.size());
    for (int32_t i = 0; i < f.offsetCount; ++i) {
      const int32_t o = m.offsets[static_cast<size_t>(f.firstOffset + i)];
      // Offsets count from the face's first vertex, not from the start of the vertex table.
      ASSERT_TRUE(o >= 0 && o < f.vertexCount);
    }
    // Each vertex's lightmap coordinates hit the centre of the luxel lit at its position,
    // inside the face's block.
    for (int32_t i = 0; i < f.vertexCount; ++i) {
      const ibsp::Vertex& v = m.vertices[static_cast<size_t>(f.firstVertex + i)];
      for (int axis = 0; axis < 2; ++axis) {
        // Number of luxel steps from the block's origin to the vertex, solved from the axis along
        // which the step vector is not zero. The boxes here are axis-aligned, so one such
        // component is enough.
        float along = 0;
        for (int k = 0; k < 3; ++k)
          if (f.lmVecs[axis][k] != 0) along = (v.pos[k] - f.lmOrigin[k]) / f.lmVecs[axis][k];
        const float texel = v.lm[axis] * kLightmapSize;
        // The half moves from a luxel's edge to its centre. A vertex at the origin of a block with
        // corner 1 must land on texel 1.5, a coordinate of 1.5 / 128.
        EXPECT_NEAR(texel, static_cast<float>(f.lmCorner[axis]) + along + 0.5f, 1e-3f);
        EXPECT_GE(texel, static_cast<float>(f.lmCorner[axis]));
        EXPECT_LE(texel, static_cast<float>(f.lmCorner[axis] + f.lmSize[axis]));
      }
    }
  }
  // The blocks and their gutters of one luxel lie inside their page and apart.
  for (size_t i = 0; i < m.faces.size(); ++i) {
    const ibsp::Face& a = m.faces[i];
    EXPECT_GE(a.lmCorner[0], 1);
    EXPECT_GE(a.lmCorner[1], 1);
    EXPECT_LE(a.lmCorner[0] + a.lmSize[0] + 1, kLightmapSize);
    EXPECT_LE(a.lmCorner[1] + a.lmSize[1] + 1, kLightmapSize);
    for (size_t j = i + 1; j < m.faces.size(); ++j) {
      const ibsp::Face& b = m.faces[j];
      if (a.lightmap != b.lightmap) continue;
      // Each block is widened by its gutter on both sides. A block at 1 that is 17 wide fills 1 to
      // 17 with its gutter at 18, so a neighbour's gutter starts at 19 at the earliest and its
      // luxels at 20.
      const bool apart = a.lmCorner[0] + a.lmSize[0] + 1 <= b.lmCorner[0] - 1 ||
                         b.lmCorner[0] + b.lmSize[0] + 1 <= a.lmCorner[0] - 1 ||
                         a.lmCorner[1] + a.lmSize[1] + 1 <= b.lmCorner[1] - 1 ||
                         b.lmCorner[1] + b.lmSize[1] + 1 <= a.lmCorner[1] - 1;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  // The func_group is gone, its brush now being the world's, and the door has gained a model key
  // that holds its index in the model table.
  EXPECT_EQ(
      m.entities,
      "{\n\"classname\" \"worldspawn\"\n}\n"
      "{\n\"classname\" \"light\"\n\"origin\" \"300 300 64\"\n\"_color\" \"1 1 1\"\n\"light\" \"200\"\n}\n"
      "{\n\"classname\" \"func_door\"\n\"angle\" \"90\"\n\"model\" \"*1\"\n}\n");

  // The game's own reader takes the file whole.
  game::BspFile file;
  ASSERT_TRUE(file.ReadHeader(BuildBspBytes(m)));
  EXPECT_EQ(file.HEADER, "IBSP");
  EXPECT_EQ(file.VERSION, 46);
  ASSERT_FALSE(file.ReadDirectory());
  EXPECT_FALSE(ValidateBsp(file, 1024));
  EXPECT_EQ(file.Count(ibsp::LUMP_FACES, ibsp::FACE_RECORD), m.faces.size());
  EXPECT_EQ(file.Count(ibsp::LUMP_MODELS, ibsp::MODEL_RECORD), 2u);
  EXPECT_EQ(file.ShaderName(0), "textures/test/a");
  EXPECT_EQ(file.Count(14, kLightmapBytes), m.lightmaps.size());
}

// Each case puts its texture on one side only and leaves the others plain, then looks up a single
// corner whose coordinates can be worked out by hand.
TEST_F(MapCompiler, TextureCoordinatesFollowTheSideProjectionAndImageSize) {
  // The image is 64 x 32 texels; the brush spans x 0..64, y -64..0, z -16..0, and the corner
  // (64, -64) of the face is checked.
  struct Case {
    const char* name;
    std::string texture;
    int face;  // 0 top, 2 east
    float z, s, t;
  };
  // On the floor s follows x and t follows -y, each divided by its scale, moved by the offset and
  // divided by the image side. The corner (64, -64) at scale 0.5 gives 128 texels both ways, so s
  // = 128 / 64 = 2 and t = 128 / 32 = 4. On the east wall s follows y and t follows -z: z = -16
  // gives 32 / 32 = 1.
  const Case cases[] = {
      {"floor, plain", "test/a 0 0 0 0.5 0.5 0 0 0", 0, 0, 128.0f / 64, 128.0f / 32},
      {"floor, offsets and scales", "test/a 16 8 0 0.5 0.25 0 0 0", 0, 0, (128.0f + 16) / 64,
       (256.0f + 8) / 32},
      {"floor, turned 90", "test/a 0 0 90 1 1 0 0 0", 0, 0, -64.0f / 64, 64.0f / 32},
      {"east wall", "test/a 0 0 0 0.5 0.5 0 0 0", 2, -16, -128.0f / 64, 32.0f / 32},
  };
  for (const Case& c : cases) {
    std::array<std::string, 6> sides;
    sides.fill("test/a");
    sides[static_cast<size_t>(c.face)] = c.texture;
    const CompiledMap m = Build(World(BoxBrush(0, 64, -64, 0, -16, 0, sides)));
    const auto faces = c.face == 0 ? FacesWithNormal(m, 0, 0, 1) : FacesWithNormal(m, 1, 0, 0);
    ASSERT_EQ(faces.size(), 1u) << c.name;
    const ibsp::Face& f = *faces[0];
    bool found = false;
    for (int32_t i = 0; i < f.vertexCount; ++i) {
      const ibsp::Vertex& v = m.vertices[static_cast<size_t>(f.firstVertex + i)];
      // Exact comparison works because these small whole numbers have exact float values.
      if (v.pos[0] != 64.0f || v.pos[1] != -64.0f || v.pos[2] != c.z) continue;
      found = true;
      EXPECT_NEAR(v.st[0], c.s, 1e-5f) << c.name;
      EXPECT_NEAR(v.st[1], c.t, 1e-5f) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
  }
  // Covers all the cases above, since the list was not cleared between them. The counts 1 and 2
  // below build on it.
  EXPECT_TRUE(warnings_.empty());
  Build(World(BoxBrush(0, 64, 0, 64, 0, 64, "test/missing")));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("test/missing"), std::string::npos);
  // A name that climbs out of the texture folder is not looked up there.
  ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(8, 8), "data/secret.png"));
  rt::ClearPathCache();
  // The image exists just where this name would lead from the texture folder, so the warning shows
  // that the name itself was turned down, not that a file was lacking.
  Build(World(BoxBrush(0, 64, 0, 64, 0, 64, "../secret")));
  ASSERT_EQ(warnings_.size(), 2u);
  EXPECT_NE(warnings_[1].find("../secret"), std::string::npos);
}

// The light hangs 128 above the floor with radius 300. Straight below, linear falloff leaves 1 -
// 128 / 300 = 0.57. The far point is 272 away, which leaves about 0.09 before the slant of the
// light lowers it further.
TEST_F(MapCompiler, LightFallsOffWithDistanceAndPillarsCastShadows) {
  // An open floor (no walls, so nothing is culled), a light above its middle and a pillar to
  // the east of the light.
  const std::string floor = BoxBrush(0, 512, 0, 512, -16, 0, "test/a");
  const std::string pillar = BoxBrush(320, 352, 240, 272, 0, 256, "test/a");
  const CompiledMap m = Build(World(floor + pillar) + Light("256 256 128", "300"));
  const int ambient = static_cast<int>(std::lround(options_.ambient * 255));
  const int under = LuxelAt(m, 0, 0, 1, 256, 256, 0);
  const int far = LuxelAt(m, 0, 0, 1, 256, 16, 0);
  const int west = LuxelAt(m, 0, 0, 1, 64, 256, 0);     // open view of the light
  // West and shadow are both 192 to the side of the light, so without the pillar they would be
  // equally bright.
  const int shadow = LuxelAt(m, 0, 0, 1, 448, 256, 0);  // behind the pillar, as far away
  ASSERT_GE(under, 0);
  ASSERT_GE(far, 0);
  ASSERT_GE(west, 0);
  ASSERT_GE(shadow, 0);
  EXPECT_GT(under, far + 40);
  EXPECT_GT(far, ambient);
  EXPECT_GT(west, ambient + 20);
  EXPECT_EQ(shadow, ambient);
  // The gutter around a block repeats its edge luxels.
  for (const ibsp::Face* f : FacesWithNormal(m, 0, 0, 1)) {
    const auto& page = m.lightmaps[static_cast<size_t>(f->lightmap)];
    // Pages are rows of three bytes per luxel. The light is white, so one channel stands for all
    // three.
    auto red = [&](int x, int y) {
      return page[(static_cast<size_t>(y) * kLightmapSize + static_cast<size_t>(x)) * 3];
    };
    const int x0 = f->lmCorner[0], y0 = f->lmCorner[1], x1 = x0 + f->lmSize[0] - 1,
              y1 = y0 + f->lmSize[1] - 1;
    for (int y = y0; y <= y1; ++y) {
      EXPECT_EQ(red(x0 - 1, y), red(x0, y));
      EXPECT_EQ(red(x1 + 1, y), red(x1, y));
    }
    // The gutter's corners touch no edge of the block and must repeat its corner luxel.
    EXPECT_EQ(red(x0 - 1, y0 - 1), red(x0, y0));
    EXPECT_EQ(red(x1 + 1, y1 + 1), red(x1, y1));
  }
  // A light sunk into a ceiling slab still lights the floor below it.
  const CompiledMap sunk =
      Build(World(floor + BoxBrush(0, 512, 0, 512, 120, 136, "test/a")) + Light("256 256 128", "300"));
  // The slab spans 120 to 136 and the light sits at 128, inside it. Blocked passes over a brush
  // that holds an end of the ray, so the slab casts no shadow from this light.
  EXPECT_GT(LuxelAt(sunk, 0, 0, 1, 256, 256, 0), ambient + 100);
  // Beyond the radius only the ambient floor is left.
  EXPECT_EQ(LuxelAt(m, 0, 0, 1, 500, 500, 0), ambient);
}

TEST_F(MapCompiler, WritesNumberedLightmapPagesAfterRemovingOldOnes) {
  std::string brushes;
  // Cubes of 256 with gaps of 44 hide nothing of each other, so 240 faces need room and spill over
  // onto a second page.
  for (int i = 0; i < 40; ++i) brushes += BoxBrush(i * 300, i * 300 + 256, 0, 256, 0, 256, "test/a");
  const CompiledMap m = Build(World(brushes));
  ASSERT_GT(m.lightmaps.size(), 1u);
  std::filesystem::create_directories("out/level");
  // Only the names matter here, not the contents. Numbered pages must go whichever of the two
  // extensions they have, even with a number past the new pages, while an unrelated file stays.
  for (const char* old : {"out/level/lm_0000.png", "out/level/lm_0099.tga", "out/level/keep.txt"})
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(1, 1), old));
  ASSERT_EQ(WriteCompiledMap(m, "out/level.bsp", "out/level"), "");
  EXPECT_FALSE(std::filesystem::exists("out/level/lm_0000.png"));
  EXPECT_FALSE(std::filesystem::exists("out/level/lm_0099.tga"));
  EXPECT_TRUE(std::filesystem::exists("out/level/keep.txt"));
  for (size_t i = 0; i < m.lightmaps.size(); ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "out/level/lm_%04zu.tga", i);
    const auto page = rt::LoadPixmap(name);
    ASSERT_TRUE(page) << name;
    EXPECT_EQ(page->Width(), 128);
    // Row 0 of the image is row 0 of the page.
    const auto& rgb = m.lightmaps[i];
    // Pixel 5 of the row is bytes 15 to 17 of the page. The mask drops alpha, and red sits in the
    // high byte.
    EXPECT_EQ(page->ReadPixel(5, 0) & 0xFFFFFFu,
              (uint32_t{rgb[15]} << 16) | (uint32_t{rgb[16]} << 8) | rgb[17]);
  }
  char after[64];
  // The name one past the last page, to show that no extra page was written.
  std::snprintf(after, sizeof after, "out/level/lm_%04zu.tga", m.lightmaps.size());
  EXPECT_FALSE(std::filesystem::exists(after));
  EXPECT_EQ(rt::FileSize("out/level.bsp"), static_cast<int64_t>(BuildBspBytes(m).size()));
  std::filesystem::remove_all("out");
}

TEST_F(MapCompiler, PatchesAreTessellatedOrSkippedWithAWarning) {
  const std::string patch =
      "{\npatchDef2\n{\ntest/a\n( 3 3 0 0 0 )\n(\n"
      "( ( 0 0 0 0 0 ) ( 64 0 0 0.5 0 ) ( 128 0 0 1 0 ) )\n"
      "( ( 0 64 64 0 0.5 ) ( 64 64 64 0.5 0.5 ) ( 128 64 64 1 0.5 ) )\n"
      "( ( 0 128 0 0 1 ) ( 64 128 0 0.5 1 ) ( 128 128 0 1 1 ) )\n)\n}\n}\n";
  const CompiledMap m = Build(World(patch));
  ASSERT_EQ(m.faces.size(), 2u);  // both sides
  const int level = options_.patchLevel;
  // Two faces of level * level cells with two triangles each; a level of 4 would give 64.
  EXPECT_EQ(m.TriangleCount(), static_cast<size_t>(2 * level * level * 2));
  // The middle of the arch lies at half the control height.
  float top = 0;
  // The three rows weigh 1/4, 1/2 and 1/4 at the middle of a quadratic curve. Only the middle row
  // is raised, to 64, so the top is 32.
  for (const ibsp::Vertex& v : m.vertices) top = std::max(top, v.pos[2]);
  EXPECT_FLOAT_EQ(top, 32.0f);
  EXPECT_TRUE(warnings_.empty());

  // Quadratic patches need an odd number of control points each way. The reader accepts 2 x 2 as a
  // size, so it is the compiler that has to skip this one.
  const std::string even =
      "{\npatchDef2\n{\ntest/a\n( 2 2 0 0 0 )\n(\n( ( 0 0 0 0 0 ) ( 1 0 0 0 0 ) )\n( ( 0 1 0 0 0 ) ( 1 1 0 0 "
      "0 ) )\n)\n}\n}\n";
  EXPECT_TRUE(Build(World(even)).faces.empty());
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("skipped"), std::string::npos);
}

}  // namespace
}  // namespace mapc
