// Reading (and, for MD3, writing) model files with the model compiler's own readers, against
// assimp importing the same files in the same run.
//
//   bench_md3 [benchmark flags] [FILE.md3|.md2|.3ds|.ase ...]
//
// Without files it generates a large animated MD3 and MD2, a 60 000-face 3DS and an animated
// ASE in a temporary folder. Our readers take every frame; assimp takes one frame per import
// (it reads the first, or the chosen key frame), so its time for all frames is its time per
// import times the frame count. Prints each time and the ratio assimp / ours (target >= 2).
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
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

namespace {

namespace fs = std::filesystem;
using namespace modelforge;

std::string Extension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ext;
}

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

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

// A grid of (columns x rows) quads, two triangles each, as positions and corner indices.
struct Grid {
  int columns, rows;
  int Vertex(int x, int y) const { return y * (columns + 1) + x; }
  int Vertices() const { return (columns + 1) * (rows + 1); }
};

// 4 surfaces of 50 x 40 quads (2 091 vertices) in 200 frames, and 2 tags.
std::string MakeMd3(const std::string& folder) {
  const Grid grid{50, 40};
  const int frames = 200;
  ObjectList objects;
  for (int s = 0; s < 4; ++s) {
    auto object = std::make_unique<ModelObject>();
    object->m_name = "surface" + std::to_string(s);
    object->m_shader = "models/skin" + std::to_string(s);
    object->m_vertexCount = grid.Vertices();
    for (int y = 0; y < grid.rows; ++y) {
      for (int x = 0; x < grid.columns; ++x) {
        object->m_triangles.push_back({grid.Vertex(x, y), grid.Vertex(x + 1, y), grid.Vertex(x, y + 1)});
        object->m_triangles.push_back({grid.Vertex(x + 1, y), grid.Vertex(x + 1, y + 1), grid.Vertex(x, y + 1)});
      }
    }
    object->m_triangleCount = static_cast<int>(object->m_triangles.size());
    for (int v = 0; v < grid.Vertices(); ++v) {
      object->m_texCoords.push_back({(v % 51) / 50.0, (v / 51) / 40.0});
    }
    for (int k = 0; k < frames; ++k) {
      ModelFrame frame;
      for (int v = 0; v < grid.Vertices(); ++v) {
        const double wave = std::sin(0.1 * k + 0.05 * v);
        frame.m_positions.push_back({v % 51 + 0.0, 10 * wave + s, v / 51 + 0.0});
        frame.m_normals.push_back({0.1 * wave, 1, 0});
      }
      object->m_frames.push_back(std::move(frame));
    }
    objects.push_back(std::move(object));
  }
  for (int t = 0; t < 2; ++t) {
    std::vector<TagPlacement> placements(frames);
    for (int k = 0; k < frames; ++k) {
      placements[static_cast<std::size_t>(k)].origin = {static_cast<float>(k), static_cast<float>(t), 0};
    }
    objects.push_back(MakeTagObject("tag" + std::to_string(t), placements));
  }
  ExportSet set;
  for (const auto& object : objects) {
    ExportObject item{object.get(), {}};
    for (const ModelFrame& frame : object->m_frames) {
      item.frames.push_back(&frame);
    }
    set.objects.push_back(std::move(item));
  }
  set.frameNames.assign(frames, "frame");
  const std::string path = folder + "/generated.md3";
  WriteMd3(path, set);
  return path;
}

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
  WriteBytes(path, test::BuildMd2(f));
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
      mesh.vertices.push_back({static_cast<float>(x), static_cast<float>(y), std::sin(0.1f * static_cast<float>(x * y))});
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
  WriteBytes(path, test::Serialize(test::MeshFile({test::NamedMesh(mesh)})));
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
        std::snprintf(line, sizeof line,
                      "\t\t\t*MESH_FACE %5zu:    A: %5d B: %5d C: %5d AB:    1 BC:    1 CA:    0\t *MESH_SMOOTHING 1\n",
                      f, faces[f][0], faces[f][1], faces[f][2]);
        text += line;
      }
      text += "\t\t}\n\t\t*MESH_NUMTVERTEX " + std::to_string(grid.Vertices()) + "\n\t\t*MESH_TVERTLIST {\n";
      for (int v = 0; v < grid.Vertices(); ++v) {
        std::snprintf(line, sizeof line, "\t\t\t*MESH_TVERT %5d\t%.4f\t%.4f\t0.0000\n", v, v % 100 / 99.0, v / 100 / 49.0);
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
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  return path;
}

// Real time per iteration of every benchmark, by name.
class TimeReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred) {
        ms[run.benchmark_name()] = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

struct Target {
  std::string path;
  std::string name;
  int frames = 1;
  bool md3 = false;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> paths(argv + 1, argv + argc);
  std::string folder;
  if (paths.empty()) {
    folder = (fs::temp_directory_path() / ("bench_md3-" + std::to_string(getpid()))).string();
    fs::create_directories(folder);
    paths = {MakeMd3(folder), MakeMd2(folder), Make3ds(folder), MakeAse(folder)};
  }

  std::vector<Target> targets;
  for (const std::string& path : paths) {
    ModelStore store;
    const FormatResult result = LoadAny(path, store);
    if (!result.ok() || store.m_transferObjects.empty()) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), result.ok() ? "no objects" : result.error.c_str());
      continue;
    }
    std::size_t triangles = 0;
    for (const auto& object : store.m_transferObjects) {
      triangles += object->m_triangles.size();
    }
    Target target{path, fs::path(path).filename().string(),
                  static_cast<int>(store.m_transferObjects.front()->m_frames.size()), Extension(path) == ".md3"};
    std::printf("%s: %zu objects, %zu triangles, %d frames, %ju bytes\n", target.name.c_str(),
                store.m_transferObjects.size(), triangles, target.frames,
                static_cast<std::uintmax_t>(fs::file_size(path)));
    targets.push_back(target);
  }

  for (const Target& t : targets) {
    benchmark::RegisterBenchmark(("ours/read/" + t.name).c_str(), [t](benchmark::State& state) {
      for (auto _ : state) {
        ModelStore store;
        LoadAny(t.path, store);
        benchmark::DoNotOptimize(store.m_transferObjects.data());
      }
    })->Unit(benchmark::kMillisecond);
    if (t.md3) {
      ModelStore store;
      LoadMd3(t.path, store);
      auto shared = std::make_shared<ModelStore>(std::move(store));
      const std::string out = t.path + ".written.md3";
      benchmark::RegisterBenchmark(("ours/write/" + t.name).c_str(), [shared, out](benchmark::State& state) {
        ExportSet set;
        for (const auto& object : shared->m_transferObjects) {
          if (object->m_frames.size() != shared->m_transferObjects.front()->m_frames.size()) {
            continue;
          }
          ExportObject item{object.get(), {}};
          for (const ModelFrame& frame : object->m_frames) {
            item.frames.push_back(&frame);
          }
          set.objects.push_back(std::move(item));
        }
        set.frameNames = shared->m_transferFrameNames;
        for (auto _ : state) {
          if (!WriteMd3(out, set).ok()) {
            state.SkipWithError("write failed");
          }
        }
        std::remove(out.c_str());
      })->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("assimp/import/" + t.name).c_str(), [t](benchmark::State& state) {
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
    })->Unit(benchmark::kMillisecond);
  }

  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%-22s %12s %12s %14s %18s %7s\n", "file", "ours read", "ours write", "assimp import",
              "assimp all frames", "ratio");
  for (const Target& t : targets) {
    const double ours = reporter.ms["ours/read/" + t.name];
    const double assimp = reporter.ms["assimp/import/" + t.name];
    const double all = assimp * t.frames;
    char write[32] = "-";
    if (t.md3) {
      std::snprintf(write, sizeof write, "%.3f ms", reporter.ms["ours/write/" + t.name]);
    }
    const double ratio = ours > 0 ? all / ours : 0.0;
    std::printf("%-22s %9.3f ms %12s %11.3f ms %15.3f ms %7.2f%s\n", t.name.c_str(), ours, write, assimp, all, ratio,
                t.md3 ? (ratio >= 2 ? "  (target >= 2: met)" : "  (target >= 2: NOT met)") : "");
    if (Extension(t.path) == ".3ds") {
      std::printf("%-22s 3DS import %.3f ms: %s\n", "", ours, ours < 1000 ? "under a second" : "NOT under a second");
    }
  }
  if (!folder.empty()) {
    fs::remove_all(folder);
  }
  return 0;
}
