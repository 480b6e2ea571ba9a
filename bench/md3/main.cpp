// The model compiler's readers (and its MD3 writer) against assimp on the same files, in one
// run.
//
//   bench_md3 [benchmark flags] [FILE or FOLDER ...]
//
// Files are .md3, .md2, .3ds or .ase; a folder stands for every such file under it. For each
// file it times our read (every frame), our write of what was read to a new MD3 file, assimp's
// import (one frame: it takes the first, or a chosen key frame) and the read floor (reading the
// file's bytes into memory). It prints one row per file, keyed by its path, then a line of sums
// per format. Checked on the MD3 sums: our read within 2 x assimp's import, our write within
// 4 x our read; every read is reported against its floor (more than 10 x is flagged).
//
// Without files it generates, in a temporary folder, a set shaped like a game's player models
// (60 MD3 files of 1 to 4 surfaces, 150 to 900 triangles a surface, 190 to 240 frames, about
// 42 MB), one animated MD2, a 60 000-face 3DS and an animated ASE.
//
// Each time is the median of 3 repetitions run in random order (--benchmark_repetitions and
// --benchmark_enable_random_interleaving change that) of at least 0.05 s each
// (--benchmark_min_time).
#include <assimp/config.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <assimp/Importer.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modelforge/formats/3ds.h"
#include "modelforge/formats/ase.h"
#include "modelforge/formats/md2.h"
#include "modelforge/formats/md3.h"
#include "modelforge/formats/tests/builder_3ds.h"
#include "modelforge/formats/tests/md2_builder.h"
#include "modelforge/formats/tests/player_set.h"
#include "modelforge/formats/tests/test_helpers.h"
#include "runtime/core/text.h"

namespace {

namespace fs = std::filesystem;
using namespace modelforge;

std::string Extension(const std::string& path) { return rt::Lower(fs::path(path).extension().string()); }

FormatResult LoadAny(const std::string& path, ModelStore& store) {
  const std::string ext = Extension(path);
  if (ext == ".md3") {
    return LoadMd3(path, store);
  }
  if (ext == ".md2") {
    return LoadMd2(path, store);
  }
  if (ext == ".3ds") {
    return Load3ds(path, store);
  }
  return LoadAse(path, store);
}

// A grid of (columns x rows) quads, two triangles each, as positions and corner indices.
struct Grid {
  int columns, rows;
  int Vertex(int x, int y) const { return y * (columns + 1) + x; }
  int Vertices() const { return (columns + 1) * (rows + 1); }
};

// 1 200 vertices, 2 400 triangles, 198 frames.
std::string MakeMd2(const std::string& folder) {
  test::Md2File f;
  for (int i = 0; i < 1200; ++i) {
    f.texCoords.push_back({static_cast<std::int16_t>(i % 256), static_cast<std::int16_t>(i / 5 % 256)});
  }
  for (int t = 0; t < 2400; ++t) {
    const auto a = static_cast<std::int16_t>(t / 2);
    const auto b = static_cast<std::int16_t>((t / 2 + 1) % 1200);
    const auto c = static_cast<std::int16_t>((t / 2 + 40) % 1200);
    f.triangles.push_back({{a, b, c}, {a, b, c}});
  }
  for (int k = 0; k < 198; ++k) {
    test::Md2Frame frame;
    frame.name = "run" + std::to_string(k);
    frame.scale = {0.1f, 0.1f, 0.1f};
    for (int v = 0; v < 1200; ++v) {
      frame.vertices.push_back({static_cast<std::uint8_t>(v + k), static_cast<std::uint8_t>(v / 7),
                                static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(v % 162)});
    }
    f.frames.push_back(frame);
  }
  const std::string path = folder + "/generated.md2";
  test::WriteFile(path, test::BuildMd2(f));
  return path;
}

// One mesh of 200 x 150 quads: 30 351 vertices with texture vertices, 60 000 faces.
std::string Make3ds(const std::string& folder) {
  const Grid grid{200, 150};
  test::Mesh3dsSpec mesh;
  mesh.name = "Terrain";
  mesh.withMatrix = false;
  for (int y = 0; y <= grid.rows; ++y) {
    for (int x = 0; x <= grid.columns; ++x) {
      mesh.vertices.push_back(
          {static_cast<float>(x), static_cast<float>(y), std::sin(0.1f * static_cast<float>(x * y))});
      mesh.tex.push_back({static_cast<float>(x) / 200.0f, static_cast<float>(y) / 150.0f});
    }
  }
  for (int y = 0; y < grid.rows; ++y) {
    for (int x = 0; x < grid.columns; ++x) {
      const auto v = [&](int dx, int dy) { return static_cast<std::uint16_t>(grid.Vertex(x + dx, y + dy)); };
      mesh.faces.push_back({v(0, 0), v(1, 0), v(0, 1)});
      mesh.faces.push_back({v(1, 0), v(1, 1), v(0, 1)});
    }
  }
  const std::string path = folder + "/generated60k.3ds";
  test::WriteFile(path, test::Serialize(test::MeshFile({test::NamedMesh(mesh)})));
  return path;
}

// One object of 5 000 vertices and 9 800 faces with 20 animation samples.
std::string MakeAse(const std::string& folder) {
  const Grid grid{99, 49};
  std::string text = "*3DSMAX_ASCIIEXPORT\t200\n*GEOMOBJECT {\n\t*NODE_NAME \"Cloth\"\n";
  char line[160];
  // Two triangles a quad; texture vertex i belongs to vertex i.
  std::vector<std::array<int, 3>> faces;
  for (int y = 0; y < grid.rows; ++y) {
    for (int x = 0; x < grid.columns; ++x) {
      faces.push_back({grid.Vertex(x, y), grid.Vertex(x + 1, y), grid.Vertex(x, y + 1)});
      faces.push_back({grid.Vertex(x + 1, y), grid.Vertex(x + 1, y + 1), grid.Vertex(x, y + 1)});
    }
  }
  auto mesh = [&](int k, bool lists) {
    text += "\t*MESH {\n\t\t*MESH_NUMVERTEX " + std::to_string(grid.Vertices()) + "\n";
    text += "\t\t*MESH_NUMFACES " + std::to_string(faces.size()) + "\n\t\t*MESH_VERTEX_LIST {\n";
    for (int v = 0; v < grid.Vertices(); ++v) {
      std::snprintf(line, sizeof line, "\t\t\t*MESH_VERTEX %5d\t%.4f\t%.4f\t%.4f\n", v, v % 100 * 1.0,
                    v / 100 * 1.0, std::sin(0.1 * k + 0.01 * v));
      text += line;
    }
    text += "\t\t}\n";
    if (lists) {
      text += "\t\t*MESH_FACE_LIST {\n";
      for (std::size_t f = 0; f < faces.size(); ++f) {
        std::snprintf(
            line, sizeof line,
            "\t\t\t*MESH_FACE %5zu:    A: %5d B: %5d C: %5d AB:    1 BC:    1 CA:    0\t *MESH_SMOOTHING 1\n",
            f, faces[f][0], faces[f][1], faces[f][2]);
        text += line;
      }
      text += "\t\t}\n\t\t*MESH_NUMTVERTEX " + std::to_string(grid.Vertices()) + "\n\t\t*MESH_TVERTLIST {\n";
      for (int v = 0; v < grid.Vertices(); ++v) {
        std::snprintf(line, sizeof line, "\t\t\t*MESH_TVERT %5d\t%.4f\t%.4f\t0.0000\n", v, v % 100 / 99.0,
                      v / 100 / 49.0);
        text += line;
      }
      text += "\t\t}\n\t\t*MESH_NUMTVFACES " + std::to_string(faces.size()) + "\n\t\t*MESH_TFACELIST {\n";
      for (std::size_t f = 0; f < faces.size(); ++f) {
        std::snprintf(line, sizeof line, "\t\t\t*MESH_TFACE %5zu\t%d\t%d\t%d\n", f, faces[f][0], faces[f][1],
                      faces[f][2]);
        text += line;
      }
      text += "\t\t}\n";
    }
    text += "\t\t*MESH_NORMALS {\n";
    for (int v = 0; v < grid.Vertices(); ++v) {
      std::snprintf(line, sizeof line, "\t\t\t*MESH_VERTEXNORMAL %5d\t0.0000\t0.0000\t1.0000\n", v);
      text += line;
    }
    text += "\t\t}\n\t}\n";
  };
  mesh(0, true);
  text += "\t*MESH_ANIMATION {\n";
  for (int k = 1; k <= 20; ++k) {
    mesh(k, false);
  }
  text += "\t}\n}\n";
  const std::string path = folder + "/generated.ase";
  test::WriteFile(path, text);
  return path;
}

// The player-model set, written with our writer under `folder`.
std::vector<std::string> MakePlayerSet(const std::string& folder) {
  std::vector<std::string> paths;
  for (int i = 0; i < test::kPlayerSetSize; ++i) {
    const test::GeneratedModel model = test::MakePlayerModel(i);
    const fs::path path = fs::path(folder) / model.path;
    fs::create_directories(path.parent_path());
    WriteMd3(path.string(), model.Export());
    paths.push_back(path.string());
  }
  return paths;
}

bool IsModelFile(const fs::path& path) {
  const std::string ext = Extension(path.string());
  return ext == ".md3" || ext == ".md2" || ext == ".3ds" || ext == ".ase";
}

// The files named on the command line, each folder replaced by the model files under it.
std::vector<std::string> CollectFiles(const std::vector<std::string>& arguments) {
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    std::error_code ec;
    if (!fs::is_directory(argument, ec)) {
      files.push_back(argument);
      continue;
    }
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(argument, ec)) {
      if (entry.is_regular_file(ec) && IsModelFile(entry.path())) {
        found.push_back(entry.path().string());
      }
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::error_code ec;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fs::file_size(path, ec)));
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
  return bytes;
}

// Real time per iteration of every run, by benchmark name, one entry per repetition.
class TimeReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
        ms[run.run_name.function_name].push_back(run.GetAdjustedRealTime() /
                                                 benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The median of the repetitions; a negative value when the benchmark did not run.
  double Median(const std::string& name) const {
    const auto found = ms.find(name);
    if (found == ms.end() || found->second.empty()) {
      return -1;
    }
    std::vector<double> v = found->second;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
};

struct Target {
  std::string path;   // as read
  std::string shown;  // as printed: relative to the generated folder, else as given
  std::string format;
  std::size_t bytes = 0;
};

// Measured times of one row, in milliseconds (negative: not measured).
struct Times {
  double read = -1, write = -1, assimp = -1, floor = -1;
};

std::string Ms(double ms) {
  char text[32] = "-";
  if (ms >= 0) {
    std::snprintf(text, sizeof text, "%.3f", ms);
  }
  return text;
}

std::string Ratio(double a, double b) {
  char text[32] = "-";
  if (a >= 0 && b > 0) {
    std::snprintf(text, sizeof text, "%.1f x", a / b);
  }
  return text;
}

bool HasFlag(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], name, std::strlen(name)) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults of this benchmark unless the command line sets them.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=3";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  if (!HasFlag(argc, argv, "--benchmark_repetitions")) {
    args.push_back(repetitions.data());
  }
  if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving")) {
    args.push_back(interleaving.data());
  }
  const bool minTimeGiven = HasFlag(argc, argv, "--benchmark_min_time");
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  const fs::path work = fs::temp_directory_path() / ("bench_md3-" + std::to_string(getpid()));
  fs::create_directories(work);
  std::vector<std::string> paths = CollectFiles({args.begin() + 1, args.begin() + count});
  std::string generated;
  if (count == 1) {
    generated = (work / "set").string();
    fs::create_directories(generated);
    paths = MakePlayerSet(generated);
    for (const std::string& path : {MakeMd2(generated), Make3ds(generated), MakeAse(generated)}) {
      paths.push_back(path);
    }
  }

  std::vector<Target> targets;
  for (const std::string& path : paths) {
    ModelStore store;
    const FormatResult result = LoadAny(path, store);
    if (!result.ok() || store.m_transferObjects.empty()) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), result.ok() ? "no objects" : result.error.c_str());
      continue;
    }
    Target target{path, generated.empty() ? path : fs::relative(path, generated).string(),
                  Extension(path).substr(1), 0};
    std::error_code ec;
    target.bytes = static_cast<std::size_t>(fs::file_size(path, ec));
    targets.push_back(target);
  }

  const auto tune = [&](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond);
    if (!minTimeGiven) {
      b->MinTime(0.05);
    }
  };
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    tune(benchmark::RegisterBenchmark(("floor/" + t.path).c_str(), [t](benchmark::State& state) {
      for (auto _ : state) {
        benchmark::DoNotOptimize(ReadBytes(t.path).data());
      }
    }));
    tune(benchmark::RegisterBenchmark(("read/" + t.path).c_str(), [t](benchmark::State& state) {
      for (auto _ : state) {
        ModelStore store;
        LoadAny(t.path, store);
        benchmark::DoNotOptimize(store.m_transferObjects.data());
      }
    }));
    {
      // Every model is written as MD3: one read from MD3 keeps its normal codes, one imported
      // from another format has normals the writer encodes from their directions.
      const std::string out = (work / ("written-" + std::to_string(i) + ".md3")).string();
      tune(benchmark::RegisterBenchmark(("write/" + t.path).c_str(), [t, out](benchmark::State& state) {
        ModelStore store;
        LoadAny(t.path, store);
        const ExportSet set = test::ExportTransfer(store);
        for (auto _ : state) {
          if (!WriteMd3(out, set).ok()) {
            state.SkipWithError("write failed");
            break;
          }
          // A new file each time: replacing one costs the file system a flush of its data that
          // no writer can save (on ext4, some 1 ms for 700 KB).
          state.PauseTiming();
          std::remove(out.c_str());
          state.ResumeTiming();
        }
      }));
    }
    tune(benchmark::RegisterBenchmark(("assimp/" + t.path).c_str(), [t](benchmark::State& state) {
      for (auto _ : state) {
        Assimp::Importer importer;
        importer.SetPropertyInteger(AI_CONFIG_IMPORT_MD3_HANDLE_MULTIPART, 0);
        const aiScene* scene = importer.ReadFile(t.path, 0);
        if (!scene) {
          state.SkipWithError(importer.GetErrorString());
          break;
        }
        benchmark::DoNotOptimize(scene);
      }
    }));
  }

  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::size_t width = 4;
  for (const Target& t : targets) {
    width = std::max(width, t.shown.size());
  }
  const int w = static_cast<int>(width);
  std::printf("\n%-*s %10s %10s %10s %10s %10s %10s %12s\n", w, "file", "bytes", "read ms", "write ms",
              "assimp ms", "floor ms", "read/floor", "read/assimp");
  // Per format: each column summed over the rows that have it (shown), and each pair of columns
  // that a check compares summed over the rows that have both.
  struct Pair {
    double a = 0, b = 0;
    int rows = 0;
    void Add(double x, double y) {
      if (x >= 0 && y >= 0) {
        a += x;
        b += y;
        ++rows;
      }
    }
  };
  struct Sums {
    Times column;
    int files = 0;
    double slowestRead = 0;
    Pair readAssimp, writeRead, readFloor;
  };
  std::map<std::string, Sums> sums;
  for (const Target& t : targets) {
    Times times;
    times.read = reporter.Median("read/" + t.path);
    times.write = reporter.Median("write/" + t.path);
    times.assimp = reporter.Median("assimp/" + t.path);
    times.floor = reporter.Median("floor/" + t.path);
    std::printf("%-*s %10zu %10s %10s %10s %10s %10s %12s\n", w, t.shown.c_str(), t.bytes,
                Ms(times.read).c_str(), Ms(times.write).c_str(), Ms(times.assimp).c_str(),
                Ms(times.floor).c_str(), Ratio(times.read, times.floor).c_str(),
                Ratio(times.read, times.assimp).c_str());
    Sums& sum = sums[t.format];
    for (auto [total, ms] :
         {std::pair{&sum.column.read, times.read}, std::pair{&sum.column.write, times.write},
          std::pair{&sum.column.assimp, times.assimp}, std::pair{&sum.column.floor, times.floor}}) {
      if (ms >= 0) {
        *total = std::max(0.0, *total) + ms;
      }
    }
    ++sum.files;
    sum.slowestRead = std::max(sum.slowestRead, times.read);
    sum.readAssimp.Add(times.read, times.assimp);
    sum.writeRead.Add(times.write, times.read);
    sum.readFloor.Add(times.read, times.floor);
  }
  for (const auto& [format, sum] : sums) {
    const Times& c = sum.column;
    const std::string label = "sum of " + std::to_string(sum.files) + " " + format;
    std::printf("%-*s %10s %10s %10s %10s %10s %10s %12s\n", w, label.c_str(), "", Ms(c.read).c_str(),
                Ms(c.write).c_str(), Ms(c.assimp).c_str(), Ms(c.floor).c_str(),
                Ratio(c.read, c.floor).c_str(), Ratio(c.read, c.assimp).c_str());
  }
  std::printf("\n");
  // "over 58 of 60 files" when a check leaves rows out.
  const auto over = [](const Pair& pair, int files) {
    return pair.rows == files
               ? std::string()
               : " over " + std::to_string(pair.rows) + " of " + std::to_string(files) + " files";
  };
  for (const auto& [format, sum] : sums) {
    if (format == "md3" && sum.readAssimp.rows > 0) {
      std::printf("md3 read %s ms, within 2 x assimp's one-frame import (%s ms)%s: %s\n",
                  Ms(sum.readAssimp.a).c_str(), Ms(sum.readAssimp.b).c_str(),
                  over(sum.readAssimp, sum.files).c_str(),
                  sum.readAssimp.a <= 2 * sum.readAssimp.b ? "met" : "NOT met");
    }
    if (format == "md3" && sum.writeRead.rows > 0) {
      std::printf("md3 write %s ms, within 4 x our read (%s ms)%s: %s\n", Ms(sum.writeRead.a).c_str(),
                  Ms(sum.writeRead.b).c_str(), over(sum.writeRead, sum.files).c_str(),
                  sum.writeRead.a <= 4 * sum.writeRead.b ? "met" : "NOT met");
    }
    if (format == "3ds" && sum.column.read >= 0) {
      std::printf("3ds read of every file under a second (slowest %s ms): %s\n", Ms(sum.slowestRead).c_str(),
                  sum.slowestRead < 1000 ? "met" : "NOT met");
    }
    if (sum.readFloor.rows > 0) {
      std::printf("%s read %s its floor%s%s\n", format.c_str(),
                  Ratio(sum.readFloor.a, sum.readFloor.b).c_str(), over(sum.readFloor, sum.files).c_str(),
                  sum.readFloor.a > 10 * sum.readFloor.b ? " (more than 10 x)" : "");
    }
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
