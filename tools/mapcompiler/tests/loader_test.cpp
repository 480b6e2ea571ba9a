// Compiled maps read by the game's own loader (null renderer): the winding of a compiled room
// as the engine sees it after the loader's axis swap, and the shipped levels of the data tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/engine.h"
#include "game/core/globals.h"
#include "game/core/log.h"
#include "game/map/tbsp.h"
#include "runtime/core/files.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"
#include "tools/mapcompiler/compiler.h"
#include "tools/mapcompiler/tests/map_builder.h"

namespace mapc {
namespace {

namespace fs = std::filesystem;

// Loads compiled maps with the game's own loader on the null engine and checks what the engine
// then holds. The fixture starts the engine and the log before a test; afterwards it ends the
// engine, removes the data entry and clears the path cache. One test compiles a room from text and
// checks which way its triangles face; the other links the shipped tree in as data and compares
// the levels with their .map sources. Both go through the relative folder data, so they must not
// run at the same time in one working folder.
class MapCompilerLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::StartNull(64, 64);
    game::LogEcho = 0;
    game::OpenLogFile();
  }
  void TearDown() override {
    engine::EndGraphics();
    std::error_code ec;
    // The shipped-levels test leaves data as a link, the room test as a real folder. fs::remove
    // takes away the link itself and leaves the tree behind it alone. The error code keeps a
    // missing data entry, as after a skipped test, from throwing.
    if (fs::is_symlink("data", ec))
      fs::remove("data", ec);
    else
      fs::remove_all("data", ec);
    // The next test may put another tree under the same relative name, so paths looked up in this
    // one must not outlive it.
    rt::ClearPathCache();
  }

  // Returns the log split at newlines; a log that cannot be opened gives an empty list.
  static std::vector<std::string> LogLines() {
    std::ifstream in(game::LogFileName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    std::istringstream all(text.str());
    for (std::string line; std::getline(all, line);) lines.push_back(line);
    return lines;
  }

  // MAPNAME has to be set before Load, which takes no argument; it is the bare name, "room" for
  // data/maps/room.bsp. The caller owns the map, and as a local of the test body it is destroyed
  // before TearDown ends the engine.
  static std::unique_ptr<game::TBSP> LoadLevel(const std::string& name) {
    auto map = std::make_unique<game::TBSP>();
    map->MAPNAME = name;
    map->Load();
    return map;
  }

  static int Triangles(engine::Entity mesh) {
    int n = 0;
    // Surfaces are numbered from 1 up to and including the count, while triangles and their
    // corners start at 0.
    for (int s = 1; s <= engine::CountSurfaces(mesh); ++s)
      n += engine::CountTriangles(engine::GetSurface(mesh, s));
    return n;
  }
};

// Six slabs, 16 thick, enclose the room. The loaded mesh must consist of their inner faces: an
// outer face would have the room's middle behind it and fail the sign check below.
TEST_F(MapCompilerLoader, TheEngineSeesARoomsFacesFromInside) {
  ASSERT_TRUE(testing::MakeLoaderDataTree(0xFF806040u));
  // A room 256 wide, 384 deep and 128 high, lit from its middle.
  const std::string text =
      testing::EntityText({{"classname", "worldspawn"}},
                          testing::BoxBrush(0, 256, 0, 384, -16, 0, "test/a") +
                              testing::BoxBrush(0, 256, 0, 384, 128, 144, "test/a") +
                              testing::BoxBrush(-16, 0, 0, 384, 0, 128, "test/a") +
                              testing::BoxBrush(256, 272, 0, 384, 0, 128, "test/a") +
                              testing::BoxBrush(0, 256, -16, 0, 0, 128, "test/a") +
                              testing::BoxBrush(0, 256, 384, 400, 0, 128, "test/a")) +
      testing::EntityText(
          {{"classname", "light"}, {"origin", "128 192 64"}, {"_color", "1 1 1"}, {"light", "300"}});
  ASSERT_EQ(testing::CompileInto(text, "room"), "");

  const auto map = LoadLevel("room");
  ASSERT_EQ(map->MESH.size(), 1u);
  EXPECT_GT(map->LIGHTMAPCOUNT, 0);
  const engine::Entity mesh = map->MESH[0];
  // The room's middle in engine axes (x, z up, y), relative to the mesh's origin.
  const float cx = 128 - engine::EntityX(mesh, true), cy = 64 - engine::EntityY(mesh, true),
              cz = 192 - engine::EntityZ(mesh, true);
  int triangles = 0;
  for (int s = 1; s <= engine::CountSurfaces(mesh); ++s) {
    const engine::Surface surf = engine::GetSurface(mesh, s);
    for (int t = 0; t < engine::CountTriangles(surf); ++t) {
      float p[3][3];
      for (int c = 0; c < 3; ++c) {
        const int v = engine::TriangleVertex(surf, t, c);
        p[c][0] = engine::VertexX(surf, v);
        p[c][1] = engine::VertexY(surf, v);
        p[c][2] = engine::VertexZ(surf, v);
      }
      const float e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const float e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      // Cross product of the two edges leaving corner 0. For a floor triangle (0,0,0), (0,0,1),
      // (1,0,0) the edges are (0,0,1) and (1,0,0) and n is (0,1,0), straight up; with the middle
      // 64 above the floor, toViewer is 64. Swapping two corners would turn it to -64.
      const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                          e1[0] * e2[1] - e1[1] * e2[0]};
      // The left-handed scene draws clockwise triangles, whose cross product points at the viewer.
      const float toViewer = n[0] * (cx - p[0][0]) + n[1] * (cy - p[0][1]) + n[2] * (cz - p[0][2]);
      EXPECT_GT(toViewer, 0) << "surface " << s << " triangle " << t;
      ++triangles;
    }
  }
  // Six inner faces of two triangles each. The count also keeps the loop above from passing on an
  // empty mesh.
  EXPECT_EQ(triangles, 12);
}

TEST_F(MapCompilerLoader, ShippedLevelsLoadWithTheirTexturesLightmapsAndEntities) {
  const std::string root = VR_SHIPPED_DATA_DIR;
  if (!fs::exists(root + "/maps/castle1.bsp")) GTEST_SKIP() << "the data tree is not built";
  // The link can be made because TearDown has removed the data entry of an earlier test; an
  // existing one would make this call throw.
  fs::create_directory_symlink(root, "data");
  rt::ClearPathCache();
  std::vector<std::string> names;
  // Levels are listed by their .map sources, since the entity check below needs the source text as
  // well as the compiled map.
  for (const auto& entry : fs::directory_iterator(root + "/maps"))
    if (entry.path().extension() == ".map") names.push_back(entry.path().stem().string());
  ASSERT_NE(std::find(names.begin(), names.end(), "castle1"), names.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    game::OpenLogFile();
    const auto map = LoadLevel(name);

    for (const std::string& line : LogLines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    ASSERT_FALSE(map->TEXTURELIST.empty());
    for (const auto& t : map->TEXTURELIST) EXPECT_NE(t->diffusefile, game::TBSP::NODIFFUSETEXTURE) << t->Name;
    int pages = 0;
    auto page = [&](int i) {
      const std::string n = std::to_string(i);
      // Pads the page number to four digits: 7 gives lm_0007.tga and 12 gives lm_0012.tga. The
      // size test keeps the unsigned subtraction from wrapping for numbers of more than four
      // digits.
      return root + "/maps/" + name + "/lm_" + std::string(n.size() < 4 ? 4 - n.size() : 0, '0') + n + ".tga";
    };
    while (fs::exists(page(pages))) ++pages;
    EXPECT_GT(pages, 0);
    EXPECT_EQ(map->LIGHTMAPCOUNT, pages);
    ASSERT_FALSE(map->MESH.empty());
    EXPECT_GT(Triangles(map->MESH[0]), 1000);

    // Every entity of the exported file that is neither a light nor a placed model stands in
    // the cell grid under its origin (the later one of a cell wins).
    const auto text = rt::ReadFileBytes(root + "/maps/" + name + ".map");
    ASSERT_TRUE(text);
    MapError error;
    const auto source = ReadMapSource(std::string(text->begin(), text->end()), error);
    ASSERT_TRUE(source) << error.Text();
    std::map<std::pair<int, int>, std::string> expected;
    int stairs = 0;
    for (const Entity& e : source->entities) {
      const std::string cls = e.Value("classname");
      if (cls == "light" || cls == "misc_gamemodel" || cls == "func_group") continue;
      double x = 0, y = 0;
      // An entity without an origin keeps 0 0 and is expected in cell 0x0. An origin of 300 -130.5
      // floors to 300 and -131; 300 / 128 is 2.34 and 131 / 128 is 1.02, so its cell is 2x1.
      std::istringstream(e.Value("origin")) >> x >> y;
      // Map y is the engine's z; the cell is the integer part of |coordinate| / 128.
      expected[{static_cast<int>(std::fabs(std::floor(x)) / 128),
                static_cast<int>(std::fabs(std::floor(y)) / 128)}] = cls;
      stairs += cls == "info_stair";
    }
    EXPECT_GT(stairs, 0);
    // Lights and models were left out of the grid above, so they are compared by number with the
    // loader's own counters.
    int lights = 0, models = 0;
    for (const Entity& e : source->entities) {
      lights += e.Value("classname") == "light";
      models += e.Value("classname") == "misc_gamemodel";
    }
    EXPECT_EQ(map->LIGHTS, lights);
    EXPECT_EQ(map->GAMEMODELS, models);
    for (const auto& [cell, cls] : expected) {
      const game::TBSPentities* e =
          map->MAPINFO[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)];
      ASSERT_NE(e, nullptr) << cell.first << "x" << cell.second;
      EXPECT_EQ(e->ClassName, cls) << cell.first << "x" << cell.second;
    }
  }
}

}  // namespace
}  // namespace mapc
