// bench_mapcompile [--maps DIR] [benchmark flags]: the compile time of each shipped level
// (every NAME.map in the maps folder of the shipped data tree as the data build made it, not the
// programs' own tree, whose files a user may have changed; default VR_SHIPPED_DATA_DIR/maps): read,
// compile with lightmaps, and write the compiled map and its pages into a temporary folder.
// Target: each level under 10 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/core/files.h"
#include "tools/mapcompiler/compiler.h"

namespace fs = std::filesystem;

namespace {

void CompileLevel(benchmark::State& state, const std::string& mapPath, const std::string& textures) {
  const auto bytes = rt::ReadFileBytes(mapPath);
  if (!bytes) {
    state.SkipWithError("cannot read the map");
    return;
  }
  const std::string text(bytes->begin(), bytes->end());
  const fs::path out = fs::temp_directory_path() / ("bench_mapcompile_" + fs::path(mapPath).stem().string());
  fs::create_directories(out);
  size_t triangles = 0, pages = 0;
  for (auto _ : state) {
    mapc::MapError error;
    const auto source = mapc::ReadMapSource(text, error);
    if (!source) {
      state.SkipWithError(error.Text().c_str());
      return;
    }
    mapc::CompileOptions options;
    options.textureFolder = textures;
    const mapc::CompiledMap map = mapc::CompileMap(*source, options);
    const std::string failure =
        mapc::WriteCompiledMap(map, (out / "level.bsp").string(), (out / "level").string());
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      return;
    }
    triangles = map.TriangleCount();
    pages = map.lightmaps.size();
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["lightmaps"] = static_cast<double>(pages);
  state.counters["map_bytes"] = static_cast<double>(text.size());
  fs::remove_all(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string maps = VR_SHIPPED_DATA_DIR "/maps";
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--maps") == 0 && i + 1 < argc) {
      maps = argv[++i];
      continue;
    }
    rest.push_back(argv[i]);
  }
  const std::string textures = maps + "/../textures/";
  std::vector<fs::path> levels;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(maps, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".map") levels.push_back(entry.path());
  std::sort(levels.begin(), levels.end());
  if (levels.empty()) {
    std::fprintf(stderr, "bench_mapcompile: no .map file in %s (build the data first)\n", maps.c_str());
    return 1;
  }
  for (const fs::path& level : levels)
    benchmark::RegisterBenchmark(("compile/" + level.stem().string()).c_str(), CompileLevel, level.string(),
                                 textures)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
