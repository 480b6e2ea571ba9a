/*
 * Makes map source text, compiles it and looks up faces and luxels in the result. BoxBrush text
 * goes into EntityText as the body, and the joined entities go to CompileInto, which reads,
 * compiles and writes them under data/maps. MakeLoaderDataTree lays out the folders, shaders and
 * images around those maps for tests that load them. The look-ups work on a CompiledMap in memory:
 * LuxelAt picks a face through FacesWithNormal and leaves the reading to LuxelRed.
 */
#include "tools/mapcompiler/tests/map_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"
#include "tools/mapcompiler/compiler.h"

namespace mapc::testing {

std::string BoxBrush(int x0, int x1, int y0, int y1, int z0, int z1, const std::array<std::string, 6>& t) {
  // The point order fixes which side of a plane is solid: (p1 - p0) x (p2 - p0) points into the
  // box on all six sides. For the top of a 64 cube the edges are (0,-64,0) and (-64,0,0), and the
  // product's z is -4096, downwards. This holds while x0 < x1, y0 < y1 and z0 < z1.
  const int P[6][3][3] = {
      {{x1, y1, z1}, {x1, y0, z1}, {x0, y1, z1}}, {{x1, y1, z1}, {x0, y1, z1}, {x1, y1, z0}},
      {{x1, y1, z1}, {x1, y1, z0}, {x1, y0, z1}}, {{x0, y0, z0}, {x1, y0, z0}, {x0, y1, z0}},
      {{x0, y0, z0}, {x0, y0, z1}, {x1, y0, z0}}, {{x0, y0, z0}, {x0, y1, z0}, {x0, y0, z1}},
  };
  std::string s = "{\n";
  for (int f = 0; f < 6; ++f) {
    const std::string& tex = t[static_cast<size_t>(f)];
    const std::string spec = tex.find(' ') == std::string::npos ? tex + " 0 0 0 0.5 0.5 0 0 0" : tex;
    // Room for nine coordinates and the texture text; snprintf cuts a line after 319 characters,
    // newline included, so texture texts must stay short.
    char line[320];
    std::snprintf(line, sizeof line, "( %d %d %d ) ( %d %d %d ) ( %d %d %d ) %s\n", P[f][0][0], P[f][0][1],
                  P[f][0][2], P[f][1][0], P[f][1][1], P[f][1][2], P[f][2][0], P[f][2][1], P[f][2][2],
                  spec.c_str());
    s += line;
  }
  return s + "}\n";
}

std::string BoxBrush(int x0, int x1, int y0, int y1, int z0, int z1, const std::string& texture) {
  return BoxBrush(x0, x1, y0, y1, z0, z1, {texture, texture, texture, texture, texture, texture});
}

std::string EntityText(const std::vector<std::pair<std::string, std::string>>& keys,
                       const std::string& body) {
  std::string s = "{\n";
  // Keys keep the given order and repeats are written out too. Nothing is escaped, so a quote
  // inside a key or value would end it early.
  for (const auto& [k, v] : keys) s += "\"" + k + "\" \"" + v + "\"\n";
  return s + body + "}\n";
}

bool MakeLoaderDataTree(uint32_t testColour) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories("data/maps", ec);
  fs::create_directories("data/textures/test", ec);
  fs::copy(VR_SOURCE_DIR "/data/shader", "data/shader",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  const bool ok = !ec && rt::SavePixmapPNG(rt::Pixmap(2, 2, 0xFF808080u), "data/textures/nodiffuse.png") &&
                  rt::SavePixmapPNG(rt::Pixmap(2, 2, 0xFF8080FFu), "data/textures/nonormals.png") &&
                  rt::SavePixmapPNG(rt::Pixmap(8, 8, testColour), "data/textures/test/a.png");
  // The files above are new, so earlier look-ups of these paths must be forgotten before the
  // loader asks for them.
  rt::ClearPathCache();
  return ok;
}

std::string CompileInto(const std::string& text, const std::string& name) {
  MapError error;
  const auto source = ReadMapSource(text, error);
  // A source error returns here, before anything is written, and leaves older output as it was.
  if (!source) return error.Text();
  return WriteCompiledMap(CompileMap(*source, CompileOptions{}), "data/maps/" + name + ".bsp",
                          "data/maps/" + name);
}

// The pointers lead into map.faces, so the map must outlive them and its face list must not change
// meanwhile.
std::vector<const ibsp::Face*> FacesWithNormal(const CompiledMap& map, float nx, float ny, float nz) {
  std::vector<const ibsp::Face*> out;
  for (const ibsp::Face& f : map.faces)
    if (std::fabs(f.normal[0] - nx) < 1e-4f && std::fabs(f.normal[1] - ny) < 1e-4f &&
        std::fabs(f.normal[2] - nz) < 1e-4f)
      out.push_back(&f);
  return out;
}

int LuxelAt(const CompiledMap& map, float nx, float ny, float nz, float x, float y, float z) {
  const float p[3] = {x, y, z};
  for (const ibsp::Face* f : FacesWithNormal(map, nx, ny, nz)) {
    // The box starts inside out, so the first vertex sets both ends. On an axis-aligned face it is
    // flat along the normal, which tells parallel faces at different heights apart; the 0.01
    // margin below admits points on an edge.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int32_t i = 0; i < f->vertexCount; ++i)
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], map.vertices[static_cast<size_t>(f->firstVertex + i)].pos[k]);
        hi[k] = std::max(hi[k], map.vertices[static_cast<size_t>(f->firstVertex + i)].pos[k]);
      }
    bool inside = true;
    for (int k = 0; k < 3; ++k) inside = inside && p[k] >= lo[k] - 0.01f && p[k] <= hi[k] + 0.01f;
    if (inside) return LuxelRed(map, *f, x, y, z);
  }
  return -1;
}

int LuxelRed(const CompiledMap& map, const ibsp::Face& face, float x, float y, float z) {
  const float p[3] = {x, y, z};
  float u = 0, v = 0;
  for (int k = 0; k < 3; ++k) {
    // On an axis-aligned face each step vector has one non-zero part, so a plain division counts
    // the luxels from the origin. With origin 8, step 16 and a point at 40, u is (40 - 8) / 16 =
    // 2.
    if (face.lmVecs[0][k] != 0) u = (p[k] - face.lmOrigin[k]) / face.lmVecs[0][k];
    if (face.lmVecs[1][k] != 0) v = (p[k] - face.lmOrigin[k]) / face.lmVecs[1][k];
  }
  const int px = face.lmCorner[0] + static_cast<int>(std::lround(u));
  const int py = face.lmCorner[1] + static_cast<int>(std::lround(v));
  if (face.lightmap < 0 || static_cast<size_t>(face.lightmap) >= map.lightmaps.size()) return -1;
  // Outside the face's own rectangle the page may hold another face's light, so such a point gives
  // -1 instead of a neighbour's value.
  if (px < face.lmCorner[0] || py < face.lmCorner[1] || px >= face.lmCorner[0] + face.lmSize[0] ||
      py >= face.lmCorner[1] + face.lmSize[1])
    return -1;
  return map.lightmaps[static_cast<size_t>(face.lightmap)]
                      [(static_cast<size_t>(py) * kLightmapSize + static_cast<size_t>(px)) * 3];
}

}  // namespace mapc::testing
