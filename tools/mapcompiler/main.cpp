// mapcompiler MAP [OUTDIR]: compiles a map source file into OUTDIR/<name>.bsp and the lightmap
// images OUTDIR/<name>/lm_NNNN.tga (OUTDIR defaults to the folder of MAP). Textures are looked
// up in the "textures" folder beside OUTDIR (data/maps -> data/textures), else in
// "data/textures/" of the working folder.
#include <chrono>
#include <cstdio>
#include <string>

#include "runtime/core/files.h"
#include "tools/mapcompiler/compiler.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: mapcompiler MAP [OUTDIR]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::string mapPath = argv[1];
  std::string outDir = rt::ExtractDir(mapPath);
  if (argc > 2) outDir.assign(argv[2]);
  if (outDir.empty()) outDir.assign(".");
  const std::string name = rt::StripExt(rt::StripDir(mapPath));

  const auto bytes = rt::ReadFileBytes(mapPath);
  if (!bytes) {
    std::fprintf(stderr, "%s: cannot read the file\n", mapPath.c_str());
    return 1;
  }
  mapc::MapError error;
  const auto source = mapc::ReadMapSource(std::string(bytes->begin(), bytes->end()), error);
  if (!source) {
    std::fprintf(stderr, "%s:%d: %s\n", mapPath.c_str(), error.line, error.message.c_str());
    return 1;
  }

  mapc::CompileOptions options;
  std::string beside = outDir;
  beside.append("/../textures/");
  if (rt::FileType(beside) == rt::FILETYPE_DIR) options.textureFolder = beside;
  options.warn = [&](const std::string& text) {
    std::fprintf(stderr, "%s: warning: %s\n", mapPath.c_str(), text.c_str());
  };
  const mapc::CompiledMap map = mapc::CompileMap(*source, options);

  const std::string failure = mapc::WriteCompiledMap(map, outDir + "/" + name + ".bsp", outDir + "/" + name);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s: %s\n", mapPath.c_str(), failure.c_str());
    return 1;
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %zu models, %zu faces, %zu triangles, %zu lightmaps, %lld ms\n", name.c_str(),
              map.models.size(), map.faces.size(), map.TriangleCount(), map.lightmaps.size(),
              static_cast<long long>(ms));
  return 0;
}
