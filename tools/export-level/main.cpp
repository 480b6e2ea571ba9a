// export-level NAME [--seed N] [--root DIR] | --list [--root DIR]: exports one level from the
// level database without a window, as the editor's export does: the working folder becomes
// DIR (default: the program's folder, as for the editor), the level's
// row is read from data/maps/zkr.db and its map source file is written as
// data/maps/NAME.map with the prefabs of data/maps/prefab/. The seed (default 1) drives the
// random chest and tree angles and tree scales, so one seed always gives the same file.
// --list prints the names of the database's levels, one a line.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "mapeditor/core/level_db.h"
#include "mapeditor/export/export_level.h"
#include "runtime/core/files.h"

int main(int argc, char** argv) {
  std::string name;
  uint32_t seed = 1;
  bool list = false, bad = false;
  std::string root;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--list") {
      list = true;
    } else if (arg == "--root" && i + 1 < argc) {
      root = argv[++i];
    } else if (arg == "--seed" && i + 1 < argc) {
      const std::string value = argv[++i];
      const auto r = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
        std::fprintf(stderr, "export-level: the seed \"%s\" is not a number\n", value.c_str());
        return 2;
      }
    } else if (name.empty() && !arg.empty() && arg[0] != '-') {
      name = arg;
    } else {
      bad = true;
    }
  }
  if (bad || list == !name.empty()) {
    std::fprintf(stderr, "usage: export-level NAME [--seed N] [--root DIR] | --list [--root DIR]\n");
    return 2;
  }
  if (root.empty()) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) root = exe.parent_path().string();
  }
  if (!root.empty() && !rt::ChangeDir(root)) {
    std::fprintf(stderr, "export-level: cannot enter the folder %s\n", root.c_str());
    return 1;
  }

  std::string error;
  auto db = editor::LevelDatabase::Open("data/maps/zkr.db", &error);
  if (!db) {
    std::fprintf(stderr, "export-level: cannot open data/maps/zkr.db: %s\n", error.c_str());
    return 1;
  }
  if (list) {
    for (const editor::TMaps& level : db->LoadLevelList()) std::printf("%s\n", level.map.c_str());
    return 0;
  }
  const editor::ExportOutcome outcome =
      editor::ExportLevelByName(*db, name, "data/maps/", "data/maps/prefab/", seed,
                                [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  std::printf("%s\n", outcome.message.c_str());
  return outcome.ok ? 0 : 1;
}
