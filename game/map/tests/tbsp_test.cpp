// The level loader on the null renderer: log sequences, broken files, entities in the grid,
// lightmap and texture probing, mesh assembly, shader records, lights, placed models, culling
// and unload.
#include "game/map/tbsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/renderer.h"
#include "engine/scene.h"
#include "game/map/md5.h"
#include "game/map/tests/map_fixture.h"
#include "runtime/core/random.h"

namespace game {
namespace {

using testing::AddFlatQuad;
using testing::BspWriter;
using testing::MakeTGA;
using testing::V;
using MapLoader = testing::MapFixture;

// Writes small BSP levels, loads them through the fixture and compares the log, the map's lists
// and counters, and the engine objects behind them. Most tests start from this one-triangle level
// and change one thing in the writer before Load turns it into a file and a map. The log, the
// files in the working folder, the path cache and the colour and flag globals are shared state, so
// tests clear the log before comparing unload lines and the path cache after changing files. Many
// tests end with Unload and expect the live object count to be back where it was before the load.
BspWriter MiniMap() {
  BspWriter w;
  w.entities = "{\n\"classname\" \"worldspawn\"\n}\n";
  w.shaders = {"textures/base/wall"};
  w.vertices = {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)};
  w.offsets = {0, 1, 2};
  w.faces.push_back({.shader = 0, .firstVertex = 0, .firstOffset = 0, .offsetCount = 3, .lightmap = 0});
  w.models.push_back({{0, 0, 0}, {1, 1, 0}, 0, 1});
  return w;
}

// What Unload logs when nothing was loaded. The tests compare the whole list, so wording, spelling
// and order must match the loader exactly; changing a log line there means changing it here.
const std::vector<std::string> kZeroUnload = {
    "Diffusemaps deleted: 0 of 0",    "Normalmaps deleted: 0 of 0", "Shaders deleted (Cached): 0 of 0",
    "Shaders deleted: 0 of 0",        "Gamemodels deleted: 0 of 0", "Unique Meshes deleted: 0 of 0",
    "Lights deleted: 0 of 0",         "Map Meshes deleted: 0 of 0", "Entites deleted: 0 of 0",
    "Entity Classes deleted: 0 of 0", "Lightmaps deleted: 0 of 0",
};

// ---- Log sequences and empty levels -----------------------------------------------------------

TEST_F(MapLoader, MissingFileGivesAnEmptyLevel) {
  // LoadName loads by name without writing a file first, unlike Load, which takes a writer.
  auto map = LoadName("nothere");
  // The elapsed time reads as # in these lines, so the comparison does not depend on how long the
  // load took. The closing line comes even after an error.
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"\n### LOADING BSP MAP ###", "Parsing BSP data/maps/nothere.bsp",
                                      "ERROR: couldn't find the BSP file!", "\nBSP map parsed in #ms"}));
  // LOADED says the load has finished, not that it found anything: it is 1 for a failed load too.
  EXPECT_EQ(map->LOADED, 1);
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
  ClearLog();
  map->Unload();
  EXPECT_EQ(LogLines(), kZeroUnload);
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
  // Updating after Unload, with an empty camera handle, has to return without touching anything.
  map->UpdateGameModels(engine::Entity{});
}

TEST_F(MapLoader, WrongVersionLine) {
  BspWriter w = MiniMap();
  w.version = 47;
  auto map = Load(w);
  // The version is checked before the header is announced: the "BSP Header is" line is absent, and
  // the error is followed directly by the closing time line.
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"\n### LOADING BSP MAP ###", "Parsing BSP data/maps/test.bsp",
                                      "ERROR: BSP has wrong version number (should be 46, but is 47)",
                                      "\nBSP map parsed in #ms"}));
  EXPECT_EQ(map->LOADED, 1);
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
}

TEST_F(MapLoader, WrongMagicLine) {
  BspWriter w = MiniMap();
  // The right letters in lower case are refused, so the magic is compared by exact bytes.
  w.magic = "ibsp";
  auto map = Load(w);
  EXPECT_TRUE(LogHas("ERROR: This is not a valid ZKR BSP map file!"));
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
}

TEST_F(MapLoader, DebugLoadLogSequence) {
  // With 1 as the third argument the load leaves out lightmaps, textures, assembly and shaders,
  // while entities and game models are still handled. Compare the sections in FullLoadLogSequence.
  auto map = Load(MiniMap(), "test", 1);
  EXPECT_EQ(
      LogLines(),
      (std::vector<std::string>{
          "\n### LOADING BSP MAP ###", "Parsing BSP data/maps/test.bsp", "BSP Header is IBSP, Version is 46",
          "\nPARSING BSP LUMPS", "Parsed 16 Lumps", "\nPARSING BSP MESHES", "Found 1 Meshes",
          "\nPARSING BSP VERTICES", "Found 3 Vertices", "\nPARSING BSP OFFSETS", "Found 3 Offsets",
          "\nPARSING BSP FACES", "Found 1 Faces", "\nPARSING BSP ENTITIES", "Parsed 1 Entities",
          "\nADDING GAMEMODELS", "Unique Models: 0", "Reused Models: 0", "\nBSP map parsed in #ms"}));
  map->Unload();
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
}

TEST_F(MapLoader, DetailShowsLumpLines) {
  // The fourth argument switches on the detail lines; here that adds one line per lump and one per
  // new entity class.
  auto map = Load(MiniMap(), "test", 1, 1);
  const auto lines = LogLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("Found Lump #"); }),
            16);
  EXPECT_TRUE(LogHas("Found New Class: worldspawn"));
}

TEST_F(MapLoader, FullLoadLogSequence) {
  auto map = Load(MiniMap());
  // LogFrom starts at the given heading, since the sections before it are already pinned down by
  // the debug load above. The single face is not a door, so it counts as one unique shader and no
  // reused one.
  EXPECT_EQ(LogFrom("\nPARSING BSP LIGHTMAPS"),
            (std::vector<std::string>{
                "\nPARSING BSP LIGHTMAPS", "Found 0 Lightmaps", "\nPARSING BSP TEXTURES", "Found 1 Textures",
                "\nASSEMBLING MAP", "Assembling of 1 Meshes done", "Found 0 transparent Meshes",
                "\nCREATING SHADERS", "ShaderCacheReused: 0", "ShaderCacheUnique: 1", "\nADDING GAMEMODELS",
                "Unique Models: 0", "Reused Models: 0", "\nBSP map parsed in #ms"}));
}

// Broken files load as empty levels: an error line, LOADED set, nothing made in the engine, and
// an unload that frees nothing.
TEST_F(MapLoader, BrokenFilesLoadAsEmptyLevels) {
  // Pairs a label for the trace with a function that makes the file's bytes. The lambdas capture
  // nothing, which is what lets them convert to a plain function pointer.
  struct Case {
    const char* name;
    std::vector<uint8_t> (*make)();
  };
  // The cases go from the outside of the file inwards: header, directory, lump bounds, then
  // indices inside intact lumps. The six-byte case ends in the middle of the four-byte version
  // number.
  const Case cases[] = {
      {"six bytes", [] { return std::vector<uint8_t>{'I', 'B', 'S', 'P', 46, 0}; }},
      {"cut in the directory",
       [] {
         auto b = MiniMap().Build();
         // Magic and version take 8 bytes and a directory entry takes 8 more, so 60 bytes end
         // halfway through the seventh entry: (60 - 8) / 8 = 6.5.
         b.resize(60);
         return b;
       }},
      {"cut in the lumps",
       [] {
         auto b = MiniMap().Build();
         // The header and directory survive, but some entries now describe data beyond the end of
         // the file.
         b.resize(b.size() - 200);
         return b;
       }},
      {"lump outside",
       [] {
         auto b = MiniMap().Build();
         // The length is that of a single vertex and harmless by itself; the start lies far beyond
         // the file.
         testing::SetLumpEntry(b, ibsp::LUMP_VERTICES, 0x40000000, 44);
         return b;
       }},
      {"huge length",
       [] {
         auto b = MiniMap().Build();
         // Start plus length is 200 + 2147483647, which does not fit a signed 32-bit integer. A
         // bounds check that adds the two as int would overflow instead of seeing the excess.
         testing::SetLumpEntry(b, ibsp::LUMP_FACES, 200, 0x7FFFFFFF);
         return b;
       }},
      {"huge face count",
       [] {
         BspWriter w = MiniMap();
         // The model claims about a thousand million faces where the lump holds one, so the range
         // has to be checked before anything is sized or walked by it.
         w.models[0].faceCount = 1 << 30;
         return w.Build();
       }},
      {"offset index out of range",
       [] {
         BspWriter w = MiniMap();
         // Three offsets from index 1 are 1, 2 and 3, but the lump ends at index 2. Start and
         // count are each in range; their sum is not.
         w.faces[0].firstOffset = 1;
         return w.Build();
       }},
      {"vertex index out of range",
       [] {
         BspWriter w = MiniMap();
         // The offset itself exists, but the vertex it leads to does not: the level has three.
         w.offsets[1] = 1000;
         return w.Build();
       }},
      {"shader index out of range",
       [] {
         BspWriter w = MiniMap();
         // The level has one shader record, so 0 is the only valid index.
         w.faces[0].shader = 5;
         return w.Build();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearLog();
    WriteBytes("data/maps/broken.bsp", c.make());
    auto map = LoadName("broken");
    const auto lines = LogLines();
    // Stops here if the log is too short, because the next check indexes the line before the last.
    ASSERT_GE(lines.size(), 3u);
    // Which error is reported may differ by case; what is fixed is that it stands directly before
    // the closing time line.
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("ERROR: ")) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "\nBSP map parsed in #ms");
    EXPECT_EQ(map->LOADED, 1);
    // Not even the root pivot may exist, so the file has to be checked before the first engine
    // object is made.
    EXPECT_FALSE(map->MASTERPIVOT);
    EXPECT_EQ(engine::LiveObjectCount(), baseline_);
    ClearLog();
    map->Unload();
    EXPECT_EQ(LogLines(), kZeroUnload);
    EXPECT_EQ(engine::LiveObjectCount(), baseline_);
  }
}

// The colours are globals outside the map object. Loading a level named thyn sets them, and
// neither its Unload nor the next load puts them back. The two halves look at different
// components, so a partial reset would show as well.
TEST_F(MapLoader, ThynColoursStayForLaterMaps) {
  auto thyn = Load(MiniMap(), "thyn", 1);
  EXPECT_FLOAT_EQ(FogColour[0], 118.0f / 255.0f);
  EXPECT_FLOAT_EQ(FogColour[2], 224.0f / 255.0f);
  EXPECT_FLOAT_EQ(BaseColour[1], 0.5f);
  thyn->Unload();
  auto next = Load(MiniMap(), "other", 1);
  EXPECT_FLOAT_EQ(FogColour[1], 164.0f / 255.0f);
  EXPECT_FLOAT_EQ(BaseColour[0], 0.5f);
}

TEST_F(MapLoader, ModelsBeyondTheLimitAreCut) {
  BspWriter w = MiniMap();
  // Fills up with copies of the first model, so all 1025 share face 0 and the file stays valid.
  w.models.resize(1025, w.models[0]);
  auto map = Load(w);
  // The found line reports the number in the file; the cut shows in the warning, in MESHCOUNT and
  // in the length of MESHLIST.
  EXPECT_TRUE(LogHas("Found 1025 Meshes"));
  EXPECT_TRUE(LogHas("WARNING: only the first 1024 of 1025 Meshes are built"));
  EXPECT_EQ(map->MESHCOUNT, 1024);
  EXPECT_EQ(map->MESHLIST.size(), 1024u);
  map->Unload();
  EXPECT_TRUE(LogHas("Map Meshes deleted: 1024 of 1024"));
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
}

TEST_F(MapLoader, SurfacesBeyondTheSlotsAreCut) {
  BspWriter w = MiniMap();
  w.faces.clear();
  // A surface is shared by faces with the same shader and lightmap. Giving each face its own
  // lightmap number makes 1030 different pairs, seven more than the 1023 that fit. Without offsets
  // the faces open surfaces but add no triangles.
  for (int i = 0; i < 1030; ++i)
    w.faces.push_back({.shader = 0, .firstVertex = 0, .firstOffset = 0, .offsetCount = 0, .lightmap = i});
  w.models[0].faceCount = 1030;
  auto map = Load(w);
  // The map's own count and the engine's have to agree after the cut, since surfaces are looked up
  // by number.
  EXPECT_EQ(map->SURFACECOUNT[0], 1023);
  EXPECT_EQ(engine::CountSurfaces(map->MESH[0]), 1023);
  EXPECT_TRUE(LogHas("WARNING: Map Mesh 0 needs more than 1023 Surfaces, the faces beyond are left out"));
}

// ---- Entities and the grid --------------------------------------------------------------------

TEST_F(MapLoader, EntitiesClassesAndGrid) {
  BspWriter w = MiniMap();
  // Builds an entity block with one key per line, the form the parser reads.
  auto block = [](const std::string& cls, const std::string& origin) {
    return "{\n\"classname\" \"" + cls + "\"\n\"origin\" \"" + origin + "\"\n}\n";
  };
  // Cells are 128 units wide. For info_stair, -200 / 128 is -1.56, cut to -1 and folded to column
  // 1, and 300 / 128 gives row 2. 36 * 128 + 5 still falls in column 36, the last one, while 37 *
  // 128 is one column too far. info_first and info_later both fall in cell (1, 1).
  w.entities = block("info_stair", "-200 300 0") +                       // x folds onto column 1, row 2
               block("info_a", std::to_string(36 * 128 + 5) + " 0 0") +  // column 36
               block("info_b", std::to_string(37 * 128) + " 0 0") +      // outside
               block("light", "10 10 0") + block("misc_gamemodel", "20 20 0") +
               block("info_c", "1e30 0 0") +  // far outside, no conversion
               block("info_first", "130 130 0") + block("info_later", "200 200 0") +
               "{\r\n\"classname\" \"crlf\"\n}\n";
  auto map = Load(w, "test", 1);
  // Nine blocks are written and eight are expected: the last one, with a carriage return after its
  // opening brace, is not taken as an entity. Entities outside the grid still count.
  EXPECT_EQ(map->ENTITYCOUNT, 8);
  EXPECT_EQ(map->EntityList.size(), 8u);
  EXPECT_EQ(map->ENTITYCLASSCOUNT, 8);
  ASSERT_EQ(map->ENTITYCLASSLIST.size(), 8u);
  EXPECT_EQ(map->ENTITYCLASSLIST[0]->ClassName, "info_stair");
  // ENTITYCLASSLIST runs in order of first appearance, while EntityClasses points at the class
  // added last.
  EXPECT_EQ(map->EntityClasses->ClassName, "info_later");
  // The grid is indexed by column first, then row.
  auto at = [&](int c, int r) { return map->MAPINFO[size_t(c)][size_t(r)]; };
  ASSERT_TRUE(at(1, 2));
  EXPECT_EQ(at(1, 2)->ClassName, "info_stair");
  ASSERT_TRUE(at(36, 0));
  EXPECT_EQ(at(36, 0)->ClassName, "info_a");
  ASSERT_TRUE(at(1, 1));
  // Two entities share this cell; the later one in the file replaces the earlier.
  EXPECT_EQ(at(1, 1)->ClassName, "info_later");
  EXPECT_FALSE(at(0, 0));  // the light and the model are never entered
  int entered = 0;
  for (const auto& column : map->MAPINFO)
    entered += int(std::count_if(column.begin(), column.end(), [](auto* e) { return e; }));
  // The three are info_stair, info_a and info_later. Counting the whole grid also catches an
  // entity that landed in a wrong cell.
  EXPECT_EQ(entered, 3);
  map->Unload();
  EXPECT_TRUE(LogHas("Entites deleted: 8 of 8"));
  EXPECT_TRUE(LogHas("Entity Classes deleted: 8 of 8"));
  // Unload clears the cells too, so the grid keeps no pointers to entities that have been freed.
  EXPECT_FALSE(map->MAPINFO[1][2]);
}

// ---- Lightmaps and textures -------------------------------------------------------------------

TEST_F(MapLoader, LightmapProbingTable) {
  // An empty name in loaded stands for the generated white lightmap, which is in the list although
  // count stays 0.
  struct Case {
    std::vector<std::string> files;
    int count;
    std::vector<std::string> loaded;
  };
  // Numbers are tried from 0000 up and the first gap ends the search: in the first case 0002 is
  // missing, so 0003 is not loaded, and in the second nothing is, because 0000 is missing. A .jpg
  // is passed over in favour of the .tga, and a file name in capitals is still found.
  const Case cases[] = {
      {{"lm_0000.png", "lm_0001.tga", "lm_0003.tga"}, 2, {"lm_0000.png", "lm_0001.tga"}},
      {{"lm_0001.tga"}, 0, {""}},
      {{"lm_0000.jpg", "lm_0000.tga"}, 1, {"lm_0000.tga"}},
      {{"LM_0000.TGA"}, 1, {"lm_0000.tga"}},
      {{}, 0, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.empty() ? std::string("none") : c.files[0]);
    // Starts from an empty folder, or files of the case before would fill gaps this case relies
    // on.
    std::filesystem::remove_all("data/maps/test");
    std::filesystem::create_directories("data/maps/test");
    for (const std::string& f : c.files) {
      if (f.ends_with(".png") || f.ends_with(".PNG")) {
        ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(4, 4, 0xFFFFFFFFu), "data/maps/test/" + f));
      } else if (f.ends_with(".jpg")) {
        ASSERT_TRUE(rt::SavePixmapJPEG(rt::Pixmap(4, 4, 0xFFFFFFFFu), "data/maps/test/" + f));
      } else {
        WriteBytes("data/maps/test/" + f, MakeTGA(4, 4, 0xFFFFFF));
      }
    }
    // Path lookups are cached, so the cache is cleared once the files of this case are in place
    // and before the load asks for them.
    rt::ClearPathCache();
    ClearLog();
    const int before = engine::LiveObjectCount();
    auto map = Load(MiniMap());
    EXPECT_EQ(map->LIGHTMAPCOUNT, c.count);
    EXPECT_TRUE(LogHas("Found " + std::to_string(c.count) + " Lightmaps"));
    ASSERT_EQ(map->LIGHTMAPLIST.size(), c.loaded.size());
    for (size_t i = 0; i < c.loaded.size(); ++i) {
      const auto& lm = *map->LIGHTMAPLIST[i];
      EXPECT_EQ(lm.id, int(i));
      // The stored path is the one asked for, in lower case, even where the file on disk is
      // LM_0000.TGA.
      EXPECT_EQ(lm.file, c.loaded[i].empty() ? "" : "data/maps/test/" + c.loaded[i]);
      EXPECT_TRUE(engine::TextureExists(lm.lm));
      if (c.loaded[i].empty()) {
        // The generated lightmap can be told from a file by its size: 1024 wide, where the test
        // files are 4.
        EXPECT_EQ(engine::TextureWidth(lm.lm), 1024);
      }
      // Cache and list must refer to the same object, not to equal copies.
      EXPECT_EQ(map->LIGHTMAPCACHE.at(int(i)), &lm);
    }
    ClearLog();
    map->Unload();
    // The first number is the length of the list, the second LIGHTMAPCOUNT. With no files found
    // the line therefore reads 1 of 0, for the generated lightmap.
    EXPECT_TRUE(
        LogHas("Lightmaps deleted: " + std::to_string(c.loaded.size()) + " of " + std::to_string(c.count)));
    EXPECT_EQ(engine::LiveObjectCount(), before);
  }
}

TEST_F(MapLoader, TextureProbingTable) {
  // The lists run in parallel: entry i of diffuse, normals and category is what shader i has to
  // end up with.
  struct Case {
    const char* name;
    std::vector<std::string> shaders;
    std::vector<std::string> files;  // below the working folder
    std::vector<std::string> diffuse;
    std::vector<std::string> normals;
    std::vector<std::string> category;
  };
  // For diffuse maps a .tga beats a .jpg and a .png beats a .jpg; for normal maps a .jpg beats a
  // .tga and a .png beats a .tga. A record without its own folder depends on the records before
  // it, so the order of shaders matters. Category A needs "alpha" somewhere in the path, folder
  // names included, which is why glass stays D. From data/textures, ../../secret leads to the
  // working folder, where secret.tga does exist, yet the fallback is expected.
  const Case cases[] = {
      {"tga over png over jpg",
       {"textures/a/x", "textures/a/y"},
       {"data/textures/a/x.jpg", "data/textures/a/x.tga", "data/textures/a/y.jpg", "data/textures/a/y.png"},
       {"a/x.tga", "a/y.png"},
       {"nonormals.png", "nonormals.png"},
       {"D", "D"}},
      {"normal maps the other way round",
       {"textures/a/x", "textures/a/y"},
       {"data/textures/a/x_NRM.jpg", "data/textures/a/x_NRM.tga", "data/textures/a/y_NRM.tga",
        "data/textures/a/y_NRM.png"},
       {"nodiffuse.png", "nodiffuse.png"},
       {"a/x_NRM.jpg", "a/y_NRM.png"},
       {"D", "D"}},
      {"folder of the record before",
       {"plain", "models/m/x", "y"},
       {"plain.tga", "nonormals.png", "data/models/y.tga", "data/textures/y.tga"},
       {"plain.tga", "nodiffuse.png", "y.tga"},
       {"nonormals.png", "nonormals.png", "nonormals.png"},
       {"D", "D", "D"}},
      {"alpha anywhere",
       {"textures/alpha_set/x", "textures/b/glass"},
       {},
       {"nodiffuse.png", "nodiffuse.png"},
       {"nonormals.png", "nonormals.png"},
       {"A", "D"}},
      {"case of the file differs",
       {"textures/a/x"},
       {"data/textures/A/X.TGA"},
       {"a/x.tga"},
       {"nonormals.png"},
       {"D"}},
      {"climbing out is refused",
       {"textures/../../secret"},
       {"secret.tga"},
       {"nodiffuse.png"},
       {"nonormals.png"},
       {"D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("data/textures/a");
    // Both spellings are removed because one case creates the folder with a capital A.
    std::filesystem::remove_all("data/textures/A");
    for (const std::string& f : c.files) {
      if (f.ends_with(".png")) {
        ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(2, 2, 0xFF8080FFu), f));
      } else {
        // Names ending in .jpg get TGA bytes as well. The table is about which name is chosen,
        // though the texture must still exist afterwards.
        WriteBytes(f, MakeTGA(2, 2, 0x102030));
      }
    }
    // Cleared after the files change, as lookups from the case before would otherwise still
    // answer.
    rt::ClearPathCache();
    BspWriter w = MiniMap();
    w.shaders = c.shaders;
    // Detail is on because the "Found [D] name" lines checked below belong to the detail output.
    const auto map = Load(w, "test", 0, 1);
    ASSERT_EQ(map->TEXTURECOUNT, int(c.shaders.size()));
    for (size_t i = 0; i < c.shaders.size(); ++i) {
      const TBSPTexture& t = *map->TEXTURECACHE.at(int(i));
      EXPECT_EQ(t.diffusefile, c.diffuse[i]) << i;
      EXPECT_EQ(t.normalsfile, c.normals[i]) << i;
      EXPECT_EQ(t.diffusecat, c.category[i]) << i;
      EXPECT_EQ(t.diffuseflags, 9);
      EXPECT_TRUE(engine::TextureExists(t.dm)) << i;
      EXPECT_TRUE(engine::TextureExists(t.nm)) << i;
      EXPECT_TRUE(LogHas("Found [" + t.diffusecat + "] " + t.diffusefile));
    }
    // Some files lie outside the folders cleared at the top of the loop and would be found by
    // later cases, so they are removed one by one. Unload comes afterwards and has to manage
    // without them.
    for (const std::string& f : c.files) std::filesystem::remove(f);
    map->Unload();
    EXPECT_EQ(engine::LiveObjectCount(), baseline_);
  }
}

TEST_F(MapLoader, ShortShaderLumpHasNoRecords) {
  BspWriter w = MiniMap();
  w.shaders.clear();
  // With no shader records left, a face would have a shader index out of range and the file would
  // count as broken, so the model is given no faces.
  w.models[0].faceCount = 0;
  // A shader record is 72 bytes: a 64-byte name and two integers. 71 bytes are one short, and the
  // incomplete record must be dropped rather than read.
  w.lumpPadding[ibsp::LUMP_SHADERS] = 71;
  auto map = Load(w);
  EXPECT_EQ(map->TEXTURECOUNT, 0);
  EXPECT_TRUE(map->TEXTURELIST.empty());
  EXPECT_TRUE(LogHas("Found 0 Textures"));
}

// ---- Assembly ---------------------------------------------------------------------------------

TEST_F(MapLoader, AssemblySurfacesPairsAndTransparency) {
  BspWriter w;
  w.shaders = {"textures/base/wall", "textures/base/floor", "textures/fx/alpha_glass",
               "textures/common/nodraw"};
  // AddFlatQuad appends one face of two triangles with the given shader and lightmap. The models
  // below pick their faces by first index and count, so the order of these calls matters.
  AddFlatQuad(w, 0, 0);
  AddFlatQuad(w, 0, 1);
  AddFlatQuad(w, 0, 0);
  AddFlatQuad(w, 1, 0);
  w.faces.push_back({.shader = 1,
                     .firstVertex = 0,
                     .firstOffset = 0,
                     .offsetCount = 0,
                     .lightmap = 1});  // no offsets: opens a surface without triangles
  // Faces 0 to 4 form four different pairs of shader and lightmap: (0, 0) twice, then (0, 1), (1,
  // 0) and (1, 1).
  w.models.push_back({{0, 0, 0}, {0, 0, 0}, 0, 5});
  AddFlatQuad(w, 0, 0);
  AddFlatQuad(w, 2, 0);
  // Faces 5 and 6: the transparent shader comes second, so one such face marks the whole model.
  w.models.push_back({{0, 0, 0}, {0, 0, 0}, 5, 2});
  AddFlatQuad(w, 3, 0);
  AddFlatQuad(w, 0, 0);
  // Faces 7 and 8, with nodraw in front. The ordinary wall after it is left out as well.
  w.models.push_back({{0, 0, 0}, {0, 0, 0}, 7, 2});
  auto map = Load(w);

  const engine::Entity world = map->MESH[0];
  ASSERT_EQ(engine::CountSurfaces(world), 4);
  EXPECT_EQ(map->SURFACECOUNT[0], 4);
  // In order of first appearance: (0, 0) collects two quads and so 4 triangles, (0, 1) and (1, 0)
  // get 2 each, and (1, 1) has none.
  const int triangles[4] = {4, 2, 2, 0};
  for (int s = 1; s <= 4; ++s) {
    const engine::Surface surface = engine::GetSurface(world, s);
    EXPECT_EQ(engine::CountTriangles(surface), triangles[s - 1]) << s;
    // Corners are not shared between triangles, so a surface has three vertices for each.
    EXPECT_EQ(engine::CountVertices(surface), 3 * triangles[s - 1]) << s;
  }
  // The nodraw model carries the mark too, which makes the transparent count 2.
  EXPECT_EQ(map->MESH_ALPHA, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(map->ALPHACOUNT, 2);
  EXPECT_EQ(engine::CountSurfaces(map->MESH[2]), 0);  // nodraw first: nothing of the model is built
  EXPECT_EQ(engine::detail::GetEntity(map->MESH[1])->brush.fx, 34);
  EXPECT_EQ(engine::detail::GetEntity(map->MESH[0])->brush.fx, 2);
  EXPECT_FLOAT_EQ(engine::detail::GetEntity(map->MESH[0])->brush.shininess, 1.0f);
  EXPECT_TRUE(LogHas("Found 2 transparent Meshes"));
  // One record per surface: four for the world, two for the second model and none for the nodraw
  // one.
  EXPECT_EQ(map->SHADERLIST.size(), 6u);
  EXPECT_FALSE(engine::EntityHidden(world));
  map->Unload();
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
}

TEST_F(MapLoader, WorldModelIsNeverTransparent) {
  BspWriter w = MiniMap();
  w.shaders = {"textures/alpha"};
  auto map = Load(w);
  // The mark is still recorded for model 0, but it has no effect: the model is not counted as
  // transparent and keeps the ordinary fx value.
  EXPECT_EQ(map->MESH_ALPHA[0], 1);
  EXPECT_EQ(map->ALPHACOUNT, 0);
  EXPECT_EQ(engine::detail::GetEntity(map->MESH[0])->brush.fx, 2);
}

TEST_F(MapLoader, AxisSwapAndCoordinateSets) {
  BspWriter w;
  w.shaders = {"textures/base/wall"};
  // Model 0 around the origin, model 1 with its box centre at (10, 20, 30) in file axes.
  w.vertices = {V(10, 20, 30, 0.25f, 0.5f, 0.125f, 0.75f), V(11, 20, 30), V(10, 21, 30), V(10, 20, 30)};
  // The first three offsets belong to the first face, the remaining four to the second.
  w.offsets = {0, 1, 2, 0, 1, 2, 3};
  w.faces.push_back({.shader = 0, .firstVertex = 0, .firstOffset = 0, .offsetCount = 3, .lightmap = 0});
  w.faces.push_back({.shader = 0,
                     .firstVertex = 0,
                     .firstOffset = 3,
                     .offsetCount = 4,
                     .lightmap = 0});  // four offsets: the incomplete triangle is left out
  w.models.push_back({{-5, -5, -5}, {5, 5, 5}, 0, 1});
  // The centre is half of the far corner here: (20, 40, 60) / 2 = (10, 20, 30).
  w.models.push_back({{0, 0, 0}, {20, 40, 60}, 1, 1});
  auto map = Load(w);

  const engine::Surface s0 = engine::GetSurface(map->MESH[0], 1);
  // File axes have z up, the engine has y up, so y and z change places: (10, 20, 30) becomes (10,
  // 30, 20). Model 0 is centred on the origin, so its vertices show the swap without an offset.
  EXPECT_FLOAT_EQ(engine::VertexX(s0, 0), 10);
  EXPECT_FLOAT_EQ(engine::VertexY(s0, 0), 30);
  EXPECT_FLOAT_EQ(engine::VertexZ(s0, 0), 20);
  // The third argument picks the coordinate set: 0 is for the diffuse and normal maps, 1 for the
  // lightmap.
  EXPECT_FLOAT_EQ(engine::VertexU(s0, 0, 0), 0.25f);
  EXPECT_FLOAT_EQ(engine::VertexV(s0, 0, 0), 0.5f);
  EXPECT_FLOAT_EQ(engine::VertexU(s0, 0, 1), 0.125f);
  EXPECT_FLOAT_EQ(engine::VertexV(s0, 0, 1), 0.75f);

  const engine::Entity m1 = map->MESH[1];
  // The mesh stands at its box centre, with the axes swapped in the same way.
  EXPECT_FLOAT_EQ(engine::EntityX(m1), 10);
  EXPECT_FLOAT_EQ(engine::EntityY(m1), 30);
  EXPECT_FLOAT_EQ(engine::EntityZ(m1), 20);
  const engine::Surface s1 = engine::GetSurface(m1, 1);
  ASSERT_EQ(engine::CountTriangles(s1), 1);
  // Vertices of this model are stored relative to its centre, so the point is taken back to world
  // space before it is compared with the file: (11, 20, 30) has to come out as (11, 30, 20).
  engine::TFormPoint(engine::VertexX(s1, 1), engine::VertexY(s1, 1), engine::VertexZ(s1, 1), m1,
                     engine::Entity{});
  EXPECT_NEAR(engine::TFormedX(), 11, 1e-4);
  EXPECT_NEAR(engine::TFormedY(), 30, 1e-4);
  EXPECT_NEAR(engine::TFormedZ(), 20, 1e-4);
  const auto* lm = engine::detail::GetTextureData(map->LIGHTMAPLIST[0]->lm);
  ASSERT_NE(lm, nullptr);
  // The lightmap reads the second coordinate set, the one filled with 0.125 and 0.75 above.
  EXPECT_EQ(lm->coord_set, 1);
}

TEST_F(MapLoader, FacesWithoutLoadedLightmapGetTheSharedWhiteOne) {
  std::filesystem::create_directories("data/maps/test");
  WriteBytes("data/maps/test/lm_0000.tga", MakeTGA(4, 4, 0x404040));
  BspWriter w;
  w.shaders = {"textures/base/wall"};
  AddFlatQuad(w, 0, 0);
  // -1 means the face has no lightmap, and 7 is a number for which no file was loaded. The two are
  // treated alike.
  AddFlatQuad(w, 0, -1);
  AddFlatQuad(w, 0, 7);
  w.models.push_back({{0, 0, 0}, {0, 0, 0}, 0, 3});
  const int before = engine::LiveObjectCount();
  auto map = Load(w);
  ASSERT_EQ(map->SHADERLIST.size(), 3u);
  EXPECT_EQ(map->SHADERLIST[0]->lm, map->LIGHTMAPLIST[0]->lm);
  EXPECT_EQ(map->SHADERLIST[1]->lm, map->WHITELIGHTMAP);
  EXPECT_EQ(map->SHADERLIST[2]->lm, map->WHITELIGHTMAP);
  const uint32_t* pixel = engine::TexturePixels(map->WHITELIGHTMAP);
  ASSERT_NE(pixel, nullptr);
  EXPECT_EQ(*pixel, 0xFFFFFFFFu);
  // The shared white texture is kept outside the list, so the unload line counts just the loaded
  // file. That it is freed too shows in the live object count.
  EXPECT_EQ(map->LIGHTMAPLIST.size(), 1u);
  map->Unload();
  EXPECT_TRUE(LogHas("Lightmaps deleted: 1 of 1"));
  EXPECT_EQ(engine::LiveObjectCount(), before);
}

// ---- Shader records ----------------------------------------------------------------------------

TEST_F(MapLoader, ShaderRecordsAndTheDoorRule) {
  for (const char* f : {"door_a", "door_b", "wall"}) {
    WriteBytes(std::string("data/textures/base/") + f + ".tga", MakeTGA(2, 2, 0x808080));
  }
  BspWriter w;
  w.shaders = {"textures/base/door_a", "textures/base/door_b", "textures/base/wall", "textures/base/missing"};
  // Four shaders with one lightmap give four surfaces, so records 0 to 3 match the shader order.
  for (int s = 0; s < 4; ++s) AddFlatQuad(w, s, 0);
  w.models.push_back({{0, 0, 0}, {0, 0, 0}, 0, 4});
  auto map = Load(w, "test", 0, 1);

  // The two doors count as reused, even the first one; wall and missing get shaders of their own.
  EXPECT_EQ(map->SHADERCACHEREUSED, 2);
  EXPECT_EQ(map->SHADERCACHEUNIQUE, 2);
  EXPECT_EQ(map->SHADERCACHED.size(), 2u);
  ASSERT_EQ(map->SHADERLIST.size(), 4u);
  const auto& records = map->SHADERLIST;
  EXPECT_EQ(records[3]->filename, "nodiffuse");  // a fallback is not a door
  // Door surfaces have no shader of their own in the record. It stays empty, and the surface is
  // given MAINSHADER instead, so the record has nothing to free.
  EXPECT_FALSE(records[0]->shader);
  EXPECT_FALSE(records[1]->shader);
  EXPECT_TRUE(records[2]->shader);
  EXPECT_EQ(engine::detail::GetSurfaceData(records[1]->surf)->shader, map->MAINSHADER);
  EXPECT_EQ(engine::detail::GetSurfaceData(records[2]->surf)->shader, records[2]->shader);
  // Both doors show the first door's textures.
  const auto* main = engine::detail::GetShaderData(map->MAINSHADER);
  // The three are the diffuse map, the normal map and the lightmap.
  ASSERT_EQ(main->textures.size(), 3u);
  EXPECT_EQ(main->textures[0].texture, map->TEXTURELIST[0]->dm);
  EXPECT_EQ(main->textures[1].texture, map->TEXTURELIST[0]->nm);
  // The GUID: the diffuse file and the surface's serial number.
  EXPECT_EQ(records[0]->GUID, MD5String("base/door_a.tga00000001"));
  EXPECT_EQ(records[3]->GUID, MD5String("nodiffuse.png00000004"));
  EXPECT_EQ(map->SHADERGUID.size(), 4u);
  EXPECT_TRUE(LogHas("Recycled Shader: " + records[1]->GUID + " (door_b)"));
  EXPECT_TRUE(LogHas("New Shader " + records[2]->GUID + " (wall)"));
  // One program for all materials of the two sources.
  EXPECT_EQ(engine::detail::GetShaderData(records[2]->shader)->program,
            engine::detail::GetShaderData(records[3]->shader)->program);
  EXPECT_EQ(engine::detail::GetShaderData(records[2]->shader)->program, main->program);
  map->Unload();
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
}

TEST_F(MapLoader, ShaderUniformsInOrderAndLiveBindings) {
  auto map = Load(MiniMap());
  ASSERT_EQ(map->SHADERLIST.size(), 1u);
  const auto* shader = engine::detail::GetShaderData(map->SHADERLIST[0]->shader);
  ASSERT_NE(shader, nullptr);
  ASSERT_EQ(shader->textures.size(), 3u);
  // Each sampler is tied to a fixed texture unit, and the order of the list is checked along with
  // the names.
  const std::pair<const char*, int> samplers[] = {{"diffuseMap", 0}, {"normalMap", 1}, {"lightMap", 2}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shader->textures[i].name, samplers[i].first);
    EXPECT_EQ(shader->textures[i].unit, samplers[i].second);
  }
  EXPECT_EQ(shader->textures[2].texture, map->LIGHTMAPLIST[0]->lm);
  // The colours are copied into the shader when it is set up, unlike the bindings below, which
  // keep an address.
  ASSERT_EQ(shader->floats.size(), 2u);
  EXPECT_EQ(shader->floats[0].name, "fogColor");
  EXPECT_EQ(shader->floats[1].name, "basecolor");
  EXPECT_FLOAT_EQ(shader->floats[1].values[2], BaseColour[2]);
  const std::pair<const char*, const float*> floats[] = {{"lightningshaderintensity", &LightningIntensity},
                                                         {"torchintensity", &TorchIntensity},
                                                         {"gamma", &GammaValue}};
  ASSERT_EQ(shader->float_bindings.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shader->float_bindings[i].first, floats[i].first);
    // Addresses are compared, not values: the shader has to point at the global itself for later
    // changes to reach it.
    EXPECT_EQ(shader->float_bindings[i].second, floats[i].second);
  }
  const std::pair<const char*, const int*> ints[] = {
      {"flagFog", &FogFlag},   {"lightswitch", &LightSwitchFlag},  {"flagBump", &BumpFlag},
      {"flagSpec", &SpecFlag}, {"flagLightmap", &DebugLightsFlag}, {"flagSSAO", &SsaoFlag}};
  ASSERT_EQ(shader->int_bindings.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(shader->int_bindings[i].first, ints[i].first);
    EXPECT_EQ(shader->int_bindings[i].second, ints[i].second);
  }
  // A draw reads the flag as it is now, and the fog colour as it was at set-up.
  const engine::Entity camera = engine::CreateCamera();
  // The triangle lies flat at height 0, so the camera is put five units above it and turned to
  // look straight down.
  engine::PositionEntity(camera, 0.5f, 5, 0.5f);
  engine::RotateEntity(camera, 90, 0, 0);
  const float fogBefore = FogColour[0];
  // Both globals change after the shader was set up. The draw should see the new flag, because it
  // is bound by address, and the old colour, because that was copied.
  FogFlag = 1;
  FogColour[0] = 0.75f;
  engine::RenderWorld();
  const engine::NullRecord* record = engine::GetNullRecord();
  ASSERT_NE(record, nullptr);
  // Without this the loops would pass even if nothing had been drawn with the shader.
  bool seen = false;
  for (const auto& pass : record->last_frame) {
    for (const auto& draw : pass.draws) {
      if (draw.shader != map->SHADERLIST[0]->shader) continue;
      seen = true;
      for (const auto& [name, value] : draw.ints) {
        if (name == "flagFog") {
          EXPECT_EQ(value, 1);
        }
      }
      for (const auto& [name, value] : draw.floats) {
        if (name == "fogColor") {
          EXPECT_FLOAT_EQ(value, fogBefore);
        }
      }
    }
  }
  EXPECT_TRUE(seen);
  engine::FreeEntity(camera);
}

// MAINSHADER is made for any level that is assembled, but its textures and bindings come with the
// first door.
TEST_F(MapLoader, NoDoorLeavesTheMainShaderBare) {
  auto map = Load(MiniMap());
  const auto* main = engine::detail::GetShaderData(map->MAINSHADER);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->textures.empty());
  EXPECT_TRUE(main->int_bindings.empty());
  EXPECT_EQ(map->SHADERCACHEREUSED, 0);
  EXPECT_EQ(map->SHADERCACHEUNIQUE, 1);
}

// ---- Lights, placed models and culling --------------------------------------------------------

std::string Entity(const std::string& cls, const std::string& extra) {
  // extra goes in as whole lines, so each key in it needs its own newline; otherwise the closing
  // brace would end up on the line of the last key.
  return "{\n\"classname\" \"" + cls + "\"\n" + extra + "}\n";
}

TEST_F(MapLoader, LightsMergeIntoTheRadiusMesh) {
  BspWriter w = MiniMap();
  for (int i = 0; i < 5; ++i) {
    w.entities += Entity("light", "\"origin\" \"" + std::to_string(i * 100) +
                                      " 0 0\"\n\"_color\" \"1 0.5 0\"\n\"light\" \"50\"\n");
  }
  auto map = Load(w);
  EXPECT_EQ(map->LIGHTS, 5);
  // Five sprites plus the shared radius mesh, which takes index 0. Light i is therefore at
  // LIGHTLIST[i + 1].
  ASSERT_EQ(map->LIGHTLIST.size(), 6u);
  EXPECT_EQ(map->LIGHTLIST[0], map->LIGHTRADIUS);
  // A sphere like those merged in is made just to count its triangles, so the test does not depend
  // on how the engine builds one. It is freed again at once.
  const engine::Entity probe = engine::CreateSphere(8);
  const int sphereTriangles = engine::CountTriangles(engine::GetSurface(probe, 1));
  engine::FreeEntity(probe);
  const engine::Surface radius = engine::GetSurface(map->LIGHTRADIUS, 1);
  EXPECT_EQ(engine::CountTriangles(radius), 5 * sphereTriangles);
  // Three vertices per triangle, as MergeMeshInto splits corners: 5 * 3 = 15 times the triangles
  // of one sphere.
  EXPECT_EQ(engine::CountVertices(radius), 15 * sphereTriangles);
  EXPECT_FLOAT_EQ(engine::VertexRed(radius, 0), 127);
  // Colours are cut to whole numbers: green 0.5 gives 63 in the radius mesh, where full strength
  // is 127, and 127 on the sprite below.
  EXPECT_FLOAT_EQ(engine::VertexGreen(radius, 0), 63);
  EXPECT_FLOAT_EQ(engine::VertexBlue(radius, 0), 0);
  EXPECT_FLOAT_EQ(engine::VertexAlpha(radius, 0), 0.5f);
  const auto* radiusData = engine::detail::GetEntity(map->LIGHTRADIUS);
  EXPECT_EQ(radiusData->brush.fx, 51);
  EXPECT_EQ(radiusData->brush.blend, 3);
  // Index 2 is the second light, the one at x = 100.
  const engine::Entity sprite = map->LIGHTLIST[2];
  EXPECT_FLOAT_EQ(engine::EntityX(sprite), 100);
  EXPECT_EQ(engine::detail::GetEntity(sprite)->brush.fx, 35);
  const engine::Surface spriteSurface = engine::GetSurface(sprite, 1);
  EXPECT_FLOAT_EQ(engine::VertexGreen(spriteSurface, 0), 127);
  EXPECT_FLOAT_EQ(engine::VertexAlpha(spriteSurface, 0), 1.0f);
  ClearLog();
  map->Unload();
  EXPECT_TRUE(LogHas("Lights deleted: 3 of 5"));
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
}

// Adds model files to the loader fixture. The base SetUp runs first, then three models are written
// to the folders the test levels name, so a test can place them without making files itself.
class MapPlacedModels : public MapLoader {
 protected:
  void SetUp() override {
    MapLoader::SetUp();
    WriteBytes("data/models/props/chest.b3d", testing::MakeB3D());
    WriteBytes("data/models/nature/tree.b3d", testing::MakeB3D());
    WriteBytes("data/models/props/barrel.b3d", testing::MakeB3D());
  }
  // The level names .md3 files while the files on disk are .b3d: the loader swaps the extension.
  // Angle and scale are the same for each model, so a differing yaw must come from the loader.
  static std::string Model(const std::string& path, const std::string& origin) {
    return Entity("misc_gamemodel", "\"model\" \"" + path + "\"\n\"origin\" \"" + origin +
                                        "\"\n\"angle\" \"45\"\n\"modelscale\" \"2\"\n");
  }
};

TEST_F(MapPlacedModels, UniqueAndReusedCounts) {
  BspWriter w = MiniMap();
  for (int i = 0; i < 3; ++i) w.entities += Model("models/props/chest.md3", std::to_string(i * 10) + " 0 0");
  for (int i = 0; i < 2; ++i)
    w.entities += Model("models/nature/tree.md3", "0 " + std::to_string(i * 10) + " 0");
  // Chests get a random turn during the load, so the generator is seeded first to make the run
  // repeatable.
  rt::SeedRnd(7);
  auto map = Load(w);
  // Three chests and two trees: the first of each kind is loaded, the other 2 + 1 = 3 are reused.
  EXPECT_EQ(map->MODELCACHEUNIQUE, 2);
  EXPECT_EQ(map->MODELCACHEREUSED, 3);
  EXPECT_EQ(map->GAMEMODELS, 5);
  EXPECT_EQ(map->MODELLIST.size(), 2u);
  EXPECT_TRUE(LogHas("Unique Models: 2"));
  EXPECT_TRUE(LogHas("Reused Models: 3"));
  std::vector<float> yaws;
  for (const auto& e : map->EntityList) {
    if (e->model.find("chest") == std::string::npos) continue;
    // The level asks for 45 degrees, but a chest takes a random angle from 0 up to, not including,
    // 360. Trees keep the 45.
    EXPECT_GE(e->yaw, 0.0f);
    EXPECT_LT(e->yaw, 360.0f);
    yaws.push_back(e->yaw);
  }
  ASSERT_EQ(yaws.size(), 3u);
  for (const auto& e : map->EntityList) {
    if (e->model.find("tree") != std::string::npos) {
      EXPECT_FLOAT_EQ(e->yaw, 45);
    }
  }
  // Placed models keep the order of the file: the chests take 0 to 2, so 3 is the first tree and 4
  // the second.
  const auto& tree = *map->GAMEMODELLIST[3];
  EXPECT_EQ(tree.model, "tree");
  EXPECT_EQ(tree.path, "data/models/nature/tree");
  EXPECT_FLOAT_EQ(engine::EntityZ(tree.mesh), 0);
  EXPECT_FLOAT_EQ(engine::EntityScaleX(tree.mesh), 2);
  EXPECT_FLOAT_EQ(engine::EntityYaw(map->GAMEMODELLIST[4]->mesh), 45);
  // The same seed gives the same chest turns.
  map->Unload();
  // Seeded again with the same number directly before the load, so the chests draw the same random
  // values in the same order.
  rt::SeedRnd(7);
  auto again = Load(w);
  std::vector<float> yaws2;
  for (const auto& e : again->EntityList) {
    if (e->model.find("chest") != std::string::npos) yaws2.push_back(e->yaw);
  }
  EXPECT_EQ(yaws, yaws2);
}

TEST_F(MapPlacedModels, MissingModelIsSkippedAndTriedAgain) {
  BspWriter w = MiniMap();
  // The ghost is placed twice on purpose: a failed load must not be cached, so the second try
  // gives a second error line. The last path climbs out with .. and has to fail like a missing
  // file.
  w.entities += Model("models/props/ghost.md3", "0 0 0") + Model("models/props/ghost.md3", "5 0 0") +
                Model("models/props/barrel.md3", "0 0 0") + Model("../outside", "0 0 0");
  std::filesystem::create_directories("outside");
  WriteBytes("outside.b3d", testing::MakeB3D());
  auto map = Load(w);
  const auto lines = LogLines();
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "ERROR: couldn't load Gamemodel data/models/props/ghost.b3d"),
      2);
  EXPECT_TRUE(LogHas("ERROR: couldn't load Gamemodel ../outside.b3d"));
  EXPECT_EQ(map->MODELCACHEUNIQUE, 1);
  EXPECT_EQ(map->GAMEMODELS, 1);
  // The cache is keyed by the bare model name, without folder or extension.
  EXPECT_EQ(map->MODELCACHE.count("ghost"), 0u);
  ASSERT_EQ(map->GAMEMODELLIST.size(), 1u);
  EXPECT_EQ(map->GAMEMODELLIST[0]->model, "barrel");
  EXPECT_EQ(map->GAMEMODELLIST[0]->path, "data/models/props/barrel");
  std::filesystem::remove("outside.b3d");
  map->Unload();
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
}

TEST_F(MapPlacedModels, UnloadCountLinesAndBaseline) {
  BspWriter w = MiniMap();
  w.entities += Model("models/props/barrel.md3", "0 0 0") + Model("models/props/barrel.md3", "10 0 0");
  w.entities += Entity("light", "\"origin\" \"0 0 0\"\n\"light\" \"10\"\n");
  auto map = Load(w);
  ClearLog();
  map->Unload();
  // The first number is what was deleted, the second the map's counter. They differ for the shader
  // record, set against a reused count of 0 without doors, and for the generated lightmap, which
  // LIGHTMAPCOUNT leaves out. Four entities are worldspawn, two models and a light, in three
  // classes.
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{
                "Diffusemaps deleted: 1 of 1", "Normalmaps deleted: 1 of 1",
                "Shaders deleted (Cached): 1 of 1", "Shaders deleted: 1 of 0", "Gamemodels deleted: 2 of 2",
                "Unique Meshes deleted: 1 of 1", "Lights deleted: 1 of 1", "Map Meshes deleted: 1 of 1",
                "Entites deleted: 4 of 4", "Entity Classes deleted: 3 of 3", "Lightmaps deleted: 1 of 0"}));
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
}

TEST_F(MapPlacedModels, UnloadDetailLines) {
  BspWriter w = MiniMap();
  w.entities += Model("models/props/barrel.md3", "0 0 0");
  auto map = Load(w, "test", 0, 1);
  ClearLog();
  map->Unload();
  // The numbers start at 1. Worldspawn and the barrel make two entities and two classes, hence #2
  // as the last of both.
  for (const char* line :
       {"Unloaded Texture: nodiffuse.png", "Unloaded Normalmap: nonormals.png", "Deleted Unique Shader #1",
        "Deleted Recycled Shader #1", "Deleted Gamemodel #1", "Deleted Unique Model #1", "Deleted Light #1",
        "Deleted Map Mash #1", "Deleted Entity #2", "Deleted Entityclass #2", "Delete Lightmap #1"}) {
    EXPECT_TRUE(LogHas(line)) << line;
  }
  EXPECT_EQ(engine::LiveObjectCount(), baseline_);
}

TEST_F(MapPlacedModels, CullingDistances) {
  BspWriter w = MiniMap();
  w.entities += Model("models/props/barrel.md3", "0 0 0") + Model("models/props/barrel.md3", "0 0 0");
  w.entities += Entity("light", "\"origin\" \"0 0 0\"\n");
  auto map = Load(w);
  const engine::Entity camera = engine::CreateCamera();
  // Both barrels stand at the origin: the first is the loaded original, the second a copy of it.
  // The light is there too, so one camera distance holds for them all.
  const engine::Entity original = map->MODELLIST[0];
  const engine::Entity copy = map->GAMEMODELLIST[1]->mesh;
  const engine::Entity sprite = map->LIGHTLIST[1];
  struct Case {
    float distance;
    bool shown;
  };
  // The limit is exclusive: 1499 is shown, 1500 is not. Going back to 10 checks that a hidden
  // entity is shown again.
  for (const Case c : {Case{1499, true}, Case{1500, false}, Case{10, true}, Case{1e6f, false}}) {
    SCOPED_TRACE(c.distance);
    engine::PositionEntity(camera, c.distance, 0, 0);
    map->UpdateGameModels(camera);
    EXPECT_EQ(!engine::EntityHidden(original), c.shown);
    EXPECT_EQ(!engine::EntityHidden(sprite), c.shown);
    // The merged radius mesh and the copy stay visible at all four distances; just the original
    // and the sprite are switched here.
    EXPECT_FALSE(engine::EntityHidden(map->LIGHTRADIUS));
    EXPECT_FALSE(engine::EntityHidden(copy));
  }
  EXPECT_EQ(engine::detail::GetEntity(original)->order, 0);
  // The flag takes effect at the next UpdateGameModels call, which is why the order is still 0
  // before it.
  ModelModeFlag = 1;
  map->UpdateGameModels(camera);
  EXPECT_EQ(engine::detail::GetEntity(original)->order, -1000);
  EXPECT_EQ(engine::detail::GetEntity(map->LIGHTRADIUS)->order, -1000);
  engine::FreeEntity(camera);
}

}  // namespace
}  // namespace game
