/*
 * Builds the inputs of the export tests and checks the maps that come out. A test makes its
 * folders, writes the small prefabs into them if it needs any, fills a grid, and gets an export
 * input that ties these together. That input points into the grid instead of copying it, so the
 * grid must outlive the export. The prefab texts share a few string builders and are drawn in one
 * cell, x -128..0 and y 0..128, apart from the arch, which has map coordinates.
 */
#include "mapeditor/export/tests/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace editor::test {

namespace fs = std::filesystem;

Grids::Grids(const std::string& code, const std::string& h) {
  for (auto& column : matrix) column.fill(code);
  for (auto& column : height) column.fill(h);
}

// Both grids are written each time, so leaving out the height puts the default back over an
// earlier one. The indices are not checked and must lie inside the grid. Returning the object
// allows calls to be chained.
Grids& Grids::Set(int x, int y, const std::string& code, const std::string& h) {
  matrix[static_cast<size_t>(x)][static_cast<size_t>(y)] = code;
  height[static_cast<size_t>(x)][static_cast<size_t>(y)] = h;
  return *this;
}

// Both corners are included, so Room(1, 1, 4, 4) opens 16 cells. It overwrites what they held, so
// single cells are set afterwards.
Grids& Grids::Room(int x0, int y0, int x1, int y1, const std::string& h) {
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) Set(x, y, "", h);
  return *this;
}

TMapSettings TestSettings(const std::string& startx, const std::string& starty, const std::string& facing) {
  TMapSettings s;
  s.textures[0] = {"test/wall", "0", "1", "1"};
  s.textures[1] = {"test/floor", "0", "1", "1"};
  s.textures[2] = {"test/ceiling", "0", "1", "1"};
  s.textures[3] = {"test/top", "90", "1", "1"};
  // The start fields stay text, as a user would type them, which lets a test pass something like "
  // 5x".
  s.startx = startx;
  s.starty = starty;
  s.startang = facing;
  return s;
}

// A file that cannot be opened gives empty text and no error. Binary mode keeps CR LF pairs as
// they are.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string PrefabBrush(int number, int x0, int x1, int y0, int y1, int z0, int z1, const std::string& tex) {
  auto p = [](int x, int y, int z) {
    return "( " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " )";
  };
  const std::string face = " " + tex + " 0 0 0 0.5 0.5 0 0 0\n";
  // The first three faces (top, y1 side, x1 side) start at the upper corner, the other three at
  // the opposite one. The point order gives each plane its outward side, so swapping two points
  // would turn a face inside out. Each lower bound must be less than its upper bound.
  return "// brush " + std::to_string(number) + "\n{\n" + p(x1, y1, z1) + " " + p(x1, y0, z1) + " " +
         p(x0, y1, z1) + face + p(x1, y1, z1) + " " + p(x0, y1, z1) + " " + p(x1, y1, z0) + face +
         p(x1, y1, z1) + " " + p(x1, y1, z0) + " " + p(x1, y0, z1) + face + p(x0, y0, z0) + " " +
         p(x1, y0, z0) + " " + p(x0, y1, z0) + face + p(x0, y0, z0) + " " + p(x0, y0, z1) + " " +
         p(x1, y0, z0) + face + p(x0, y0, z0) + " " + p(x0, y1, z0) + " " + p(x0, y0, z1) + face + "}\n";
}

namespace {

const std::string kWorld = "// entity 0\n{\n\"classname\" \"worldspawn\"\n}\n";

// The group is numbered 1, so it follows kWorld directly and further entities start at 2.
std::string Group(const std::string& brushes) {
  return "// entity 1\n{\n\"classname\" \"func_group\"\n" + brushes + "}\n";
}

std::string Light(int number, const std::string& origin) {
  return "// entity " + std::to_string(number) + "\n{\n\"classname\" \"light\"\n\"origin\" \"" + origin +
         "\"\n\"_color\" \"1 0.8 0.6\"\n\"light\" \"200\"\n}\n";
}

// The input must have plain LF endings, since an existing CR would be doubled.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::string DoorPrefab() {
  return kWorld +
         Group(PrefabBrush(0, -128, -112, 0, 128, 0, 128, "t/frame") +
               PrefabBrush(1, -16, 0, 0, 128, 0, 128, "t/frame")) +
         Light(2, "-64 64 96") + "// entity 3\n{\n\"classname\" \"func_door\"\n\"angle\" \"90\"\n" +
         PrefabBrush(0, -68, -60, 16, 112, 0, 112, "t/door") +
         PrefabBrush(1, -68, -60, 112, 120, 0, 112, "t/door") + "}\n";
}

void WriteTestPrefabs(const std::string& folder) {
  WriteFile(folder + "t_door_X.map", DoorPrefab());
  WriteFile(folder + "t_door_Y.map", DoorPrefab());
  const char* dirs[] = {"N", "E", "S", "W"};
  for (const char* d : dirs) {
    const std::string stair = kWorld +
                              Group(PrefabBrush(0, -128, 0, 0, 128, -128, 0, "t/step") +
                                    PrefabBrush(1, -128, 0, 0, 64, 0, 32, "t/step") +
                                    PrefabBrush(2, -128, 0, 0, 128, 128, 256, "t/ceil")) +
                              "// entity 2\n{\n\"classname\" \"info_stair\"\n\"origin\" \"-64 64 40\"\n}\n" +
                              Light(3, "-64 64 100");
    // The settings name just "t_up" or "t_down", and the direction suffix completes the file name.
    // The four directions share one shape.
    WriteFile(folder + "t_up_" + d + ".map", stair);
    WriteFile(folder + "t_down_" + d + ".map", stair);
  }
  WriteFile(folder + "t_ceiling.map", kWorld + Group(PrefabBrush(0, -128, 0, 0, 128, 128, 256, "t/vault")));
  WriteFile(folder + "t_block.map", kWorld + Group(PrefabBrush(0, -128, 0, 0, 128, 0, 128, "t/stone")));
  WriteFile(folder + "t_column.map", kWorld + Group(PrefabBrush(0, -128, 0, 0, 128, 0, 16, "t/plinth")));
  WriteFile(
      folder + "t_shelf.map",
      kWorld + Group(PrefabBrush(0, -112, -16, 24, 104, 0, 112, "t/shelf")) +
          "// entity 2\n{\n\"classname\" \"misc_gamemodel\"\n\"origin\" \"-64 64 0\"\n\"angle\" \"0\"\n}\n"
          "// entity 3\n{\n\"classname\" \"misc_gamemodel\"\n\"origin\" \"-64 64 0\"\n\"angle\" "
          "\"180\"\n}\n");
  // The box x 384..512, y -640..-512 is grid cell (3, 4): 3 * 128 = 384 and -(4 * 128) = -512.
  WriteFile(folder + "t_arch.map",
            Crlf(kWorld +
                 Group(PrefabBrush(0, 384, 400, -640, -512, 0, 128, "t/arch") +
                       PrefabBrush(1, 496, 512, -640, -512, 0, 128, "t/arch")) +
                 Light(2, "448 -576 96") + "// entity 3\n{\n\"classname\" \"func_brush\"\n" +
                 PrefabBrush(0, 400, 496, -640, -512, 104, 128, "t/arch") + "}\n"));
  WriteFile(folder + "all.ini",
            "door=t_door\nsecretdoor=t_door\ndoortowall=t_door\nstairup=t_up\nstairdown=t_down\n"
            "ceiling=t_ceiling\nblock=t_block\ndig=t_block\ncolumn=t_column\nbookshelf=t_shelf\n"
            "custom1=t_arch.map\n");
  // These lines end in CR LF and one name carries ".map", while all.ini uses LF and mostly bare
  // names, so both spellings are exercised.
  WriteFile(folder + "doors.ini", "door=t_door.map\r\nstairup=t_up\r\n");
}

MapFile CheckedMap(const std::string& text) {
  std::vector<std::string> errors;
  MapFile file = ReadMapSource(text, errors);
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  // A parse error is recorded without stopping the test, and the map is returned as far as it was
  // read.
  EXPECT_TRUE(errors.empty()) << all;
  return file;
}

Folders::Folders() {
  // Each fixture gets its own folder, so tests of one run never see each other's files.
  static int count = 0;
  const std::string root = fs::current_path().string() + "/run" + std::to_string(++count);
  // The trailing slashes matter, because callers append file names directly.
  maps = root + "/maps/";
  prefab = maps + "prefab/";
  fs::create_directories(prefab);
}

ExportInput TestInput(const Grids& g, const Folders& f, const std::string& name) {
  ExportInput in;
  in.name = name;
  in.matrix = &g.matrix;
  in.height = &g.height;
  in.settings = TestSettings();
  in.mapFolder = f.maps;
  in.prefabFolder = f.prefab;
  in.console = [](const std::string&) {};
  return in;
}

}  // namespace editor::test
