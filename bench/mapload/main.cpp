// mapload [--gl] [FILE.bsp ...]
//
// Loads each compiled map (a large generated one when none is given) and unloads it again,
// printing the time of each load phase, the level's counts, and the time to read the file's
// bytes (the floor) with the ratio of parsing and assembly to it. Without --gl the null
// renderer stands in; with --gl (needs a display, e.g. under xvfb-run) the maps load into a GL
// window with their textures and shaders, a frame is drawn to upload everything, and the
// number of linked programs, textures held and the peak memory are printed too.
// A map inside a "data/maps/" folder is loaded from the folder above "data", so its textures,
// models and shaders are found; other maps run in a temporary folder with the shipped shaders.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "game/core/log.h"
#include "game/map/tbsp.h"
#include "game/map/tests/bsp_writer.h"
#include "runtime/graphics/window.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(int64_t us) { return double(us) / 1000.0; }

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A map of 64 models with 40 shaders and 16 lightmap indexes, 100 000 quads and 2000 entities.
void WriteGeneratedMap(const std::string& path) {
  game::testing::BspWriter w;
  for (int s = 0; s < 40; ++s) w.shaders.push_back("textures/generated/wall" + std::to_string(s));
  int face = 0;
  for (int m = 0; m < 64; ++m) {
    const int first = face;
    for (int q = 0; q < 1562; ++q, ++face) {
      const float x = float(q % 40) * 64, y = float(q / 40) * 64, z = float(m) * 16;
      ibsp::Vertex corners[4];
      const float px[4] = {0, 64, 64, 0}, py[4] = {0, 0, 64, 64};
      for (int c = 0; c < 4; ++c) {
        corners[c].pos[0] = x + px[c];
        corners[c].pos[1] = y + py[c];
        corners[c].pos[2] = z;
        corners[c].st[0] = px[c] / 64;
        corners[c].st[1] = py[c] / 64;
        corners[c].lm[0] = px[c] / 64;
        corners[c].lm[1] = py[c] / 64;
      }
      w.AddQuad(corners, (q * 7 + m) % 40, (q + m) % 16);
    }
    w.models.push_back({{0, 0, 0}, {2560, 2560, float(m) * 16}, first, face - first});
  }
  for (int e = 0; e < 2000; ++e) {
    const std::string origin =
        std::to_string(e % 36 * 128 + 64) + " " + std::to_string(e / 36 % 36 * 128 + 64) + " 32";
    const char* cls = e % 4 == 0 ? "light" : "info_marker";
    w.entities += "{\n\"classname\" \"" + std::string(cls) + "\"\n\"origin\" \"" + origin +
                  "\"\n\"_color\" \"1 0.8 0.5\"\n\"light\" \"200\"\n\"text\" \"A marker's text\"\n}\n";
  }
  w.Write(path);
}

double ReadFloorMs(const std::string& path) {
  const auto start = Clock::now();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  std::vector<char> bytes;
  char block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + n);
  std::fclose(file);
  return Since(start);
}

int SurfaceTotal(const game::TBSP& map) {
  int total = 0;
  for (const int n : map.SURFACECOUNT) total += n;
  return total;
}

void Run(const std::string& file, bool gl) {
  const fs::path path = fs::absolute(file);
  const std::string folder = path.parent_path().string() + "/";
  const double floor = ReadFloorMs(path.string());
  const auto start = Clock::now();
  game::TBSP map;
  map.MAPPATH = folder;
  map.MAPNAME = path.stem().string();
  map.Load();
  const double total = Since(start);
  const game::TBSPLoadTimes& t = map.LoadTimes;

  double upload = 0;
  if (gl) {
    const engine::Entity camera = engine::CreateCamera();
    const auto drawStart = Clock::now();
    engine::RenderWorld();
    upload = Since(drawStart);
    engine::FreeEntity(camera);
  }
  const int programs = int(engine::detail::GetWorld().programs.size());
  const int textures = engine::detail::GetWorld().textures.Live();
  const auto unloadStart = Clock::now();
  map.Unload();
  const double unload = Since(unloadStart);

  const double parse = Ms(t.header + t.geometry + t.entities + t.assembly);
  std::printf("\n%s (%ju bytes)\n", path.string().c_str(), uintmax_t(fs::file_size(path)));
  std::printf(
      "  phases ms: header %.2f  geometry %.2f  entities %.2f  lightmaps %.2f  textures %.2f  assembly %.2f"
      "  shaders %.2f  scene %.2f  total %.2f  unload %.2f\n",
      Ms(t.header), Ms(t.geometry), Ms(t.entities), Ms(t.lightmaps), Ms(t.textures), Ms(t.assembly),
      Ms(t.shaders), Ms(t.scene), total, unload);
  std::printf("  counts: meshes %d  vertices %d  faces %d  shaders %d  entities %d  surfaces %d\n",
              map.MESHCOUNT, map.VERTEXCOUNT, map.FACECOUNT, map.TEXTURECOUNT, map.ENTITYCOUNT,
              SurfaceTotal(map));
  std::printf("  floor (file read) %.2f ms; parse and assembly %.2f ms = %.1f x the floor (target 5 x)\n",
              floor, parse, floor > 0 ? parse / floor : 0.0);
  if (gl) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "  gl: first frame (upload) %.2f ms  programs linked %d  textures held %d  peak memory %ld MB\n",
        upload, programs, textures, usage.ru_maxrss / 1024);
  }
  std::printf("  live engine objects after unload: %d\n", engine::LiveObjectCount());
}

}  // namespace

int main(int argc, char** argv) {
  bool gl = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--gl") {
      gl = true;
    } else {
      files.push_back(fs::absolute(arg).string());
    }
  }
  game::LogEcho = 0;
  game::LogToFile = 0;

  const fs::path work = fs::temp_directory_path() / ("mapload-" + std::to_string(::getpid()));
  fs::create_directories(work / "data/maps");
  fs::copy(VR_SOURCE_DIR "/data/shader", work / "data/shader", fs::copy_options::recursive);
  if (files.empty()) {
    files.push_back((work / "data/maps/generated.bsp").string());
    WriteGeneratedMap(files.back());
  }

  std::unique_ptr<rt::GraphicsWindow> window;
  if (gl) {
    rt::GraphicsSettings settings;
    settings.title = "mapload";
    settings.width = 640;
    settings.height = 480;
    window = rt::GraphicsWindow::Open(settings);
    if (!window || !engine::StartGL(640, 480)) {
      std::fprintf(stderr, "mapload: no GL window: %s\n", rt::LastGraphicsError().c_str());
      return 1;
    }
  } else {
    engine::StartNull(640, 480);
  }
  for (const std::string& file : files) {
    // Maps of a data tree load from the folder above "data", so their images and models are found.
    const size_t at = file.rfind("/data/maps/");
    fs::current_path(at != std::string::npos ? fs::path(file.substr(0, at)) : work);
    Run(file, gl);
  }
  engine::EndGraphics();
  window.reset();
  fs::current_path(fs::temp_directory_path());
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
