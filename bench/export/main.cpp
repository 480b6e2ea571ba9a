// export_bench [--runs N] [--check]
//
// Exports a generated 36 x 36 level that uses every prefab kind (doors both ways, secret doors,
// door-to-wall pieces, stairs up and down in all four directions, columns, blocks, diggable
// blocks, bookshelves, the ceiling prefab on every open cell, chests, trees and a custom
// prefab) with the shipped prefabs, and prints the median time of each stage (cell passes,
// custom prefabs, prefab placement, file text) and of the whole export with its file write,
// the output size, and the time to write the same number of bytes (the floor). With --check
// the exit code is 1 when the export takes more than ten times the floor.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mapeditor/export/export_level.h"

namespace fs = std::filesystem;
using editor::Grid;

namespace {

int64_t Micros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Set(Grid& m, Grid& h, int x, int y, const char* code, const char* height = "1") {
  m[static_cast<size_t>(x)][static_cast<size_t>(y)] = code;
  h[static_cast<size_t>(x)][static_cast<size_t>(y)] = height;
}

// Rooms of 5 x 5 cells on a 6-cell pitch, joined by doors of every kind, with a stair alcove,
// a column, blocks, shelves and props in each room.
void Level(Grid& m, Grid& h) {
  for (auto& c : m) c.fill("W");
  for (auto& c : h) c.fill("2");
  const char* doors[] = {"D", "DS", "DW", "DL"};
  int k = 0;
  for (int rx = 0; rx < 6; ++rx)
    for (int ry = 0; ry < 6; ++ry, ++k) {
      const int x0 = rx * 6 + 1, y0 = ry * 6 + 1;
      if (x0 + 4 > 34 || y0 + 4 > 34) continue;
      for (int x = x0; x < x0 + 4; ++x)
        for (int y = y0; y < y0 + 4; ++y) Set(m, h, x, y, "", (k % 3 == 0) ? "2" : "1");
      if (x0 + 5 < 35) Set(m, h, x0 + 4, y0 + 1, doors[k % 4], "1");        // door in the east wall (X)
      if (y0 + 5 < 35) Set(m, h, x0 + 2, y0 + 4, doors[(k + 1) % 4], "1");  // door in the south wall (Y)
      Set(m, h, x0 + 1, y0 + 1, "W", "2");  // a column: nothing solid around it
      Set(m, h, x0 + 3, y0 + 3, (k % 2) ? "Q" : "Y");
      Set(m, h, x0, y0 + 3, "B");
      Set(m, h, x0 + 3, y0, ("X" + std::to_string(k)).c_str());
      Set(m, h, x0 + 2, y0 + 3, "F");
      // A stair in the wall cell above the room, opening south into it (leads north).
      if (y0 >= 3 && k % 2 == 0) Set(m, h, x0 + 2, y0 - 1, (k % 4 == 0) ? "SU" : "SD");
    }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 15;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (std::strcmp(argv[i], "--check") == 0) check = true;
  }
  const fs::path root = fs::temp_directory_path() / ("export_bench_" + std::to_string(Micros()));
  const std::string maps = (root / "maps").string() + "/", prefab = maps + "prefab/";
  fs::create_directories(prefab);
  fs::copy(std::string(VR_SOURCE_DIR) + "/data/prefabs", prefab, fs::copy_options::recursive);

  Grid m, h;
  Level(m, h);
  editor::ExportInput in;
  in.name = "bench";
  in.matrix = &m;
  in.height = &h;
  for (auto& t : in.settings.textures) t = {"castle/wall", "0", "1", "1"};
  in.settings.startx = "2";
  in.settings.starty = "2";
  in.settings.startang = "1";
  in.mapFolder = maps;
  in.prefabFolder = prefab;
  in.prefabSettingsPath = prefab + "vaulted.ini";
  in.console = [](const std::string&) {};
  in.clock = Micros;

  std::vector<double> stage[4], total, floor;
  size_t bytes = 0;
  int brushes = 0, prefabs = 0;
  for (int r = 0; r < runs; ++r) {
    const int64_t start = Micros();
    const editor::ExportOutcome out = editor::RunExport(in);
    total.push_back(double(Micros() - start) / 1000.0);
    if (!out.ok) {
      std::fprintf(stderr, "export failed: %s\n", out.message.c_str());
      return 2;
    }
    const auto& s = out.exporter->stageMs;
    for (int i = 0; i < 4; ++i)
      stage[i].push_back(double(s[static_cast<size_t>(i) + 1] - s[static_cast<size_t>(i)]) / 1000.0);
    bytes = out.exporter->CONTENT.size();
    brushes = out.exporter->BRUSHCOUNT;
    prefabs = static_cast<int>(out.exporter->prefabs.size());
    // The floor: the same number of bytes written to a new file in one piece.
    const std::string path = maps + "floor.bin";
    const int64_t w = Micros();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(out.exporter->CONTENT.data(), 1, bytes, f);
    std::fclose(f);
    floor.push_back(double(Micros() - w) / 1000.0);
  }
  const char* names[] = {"cell passes", "custom prefabs", "prefab placement", "file text"};
  std::printf("export of a 36 x 36 level: %zu bytes, %d brushes, %d prefab records, %d runs\n", bytes,
              brushes, prefabs, runs);
  for (int i = 0; i < 4; ++i) std::printf("  %-18s %8.2f ms\n", names[i], Median(stage[i]));
  const double t = Median(total), fl = Median(floor);
  std::printf("  %-18s %8.2f ms\n  %-18s %8.2f ms\n  ratio %.1f x the floor (target 10 x)\n", "whole export",
              t, "floor (write)", fl, fl > 0 ? t / fl : 0.0);
  std::error_code ec;
  fs::remove_all(root, ec);
  return check && fl > 0 && t > 10 * fl ? 1 : 0;
}
