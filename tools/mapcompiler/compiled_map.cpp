#include "tools/mapcompiler/compiled_map.h"

#include <cstring>

#include "runtime/core/files.h"
#include "runtime/core/paths.h"
#include "runtime/core/replace_file.h"

namespace mapc {

size_t CompiledMap::TriangleCount() const {
  size_t n = 0;
  for (const OutFace& f : faces) n += static_cast<size_t>(f.offsetCount) / 3;
  return n;
}

namespace {

class Out {
 public:
  std::vector<uint8_t> bytes;
  void I32(int32_t v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void F32(float f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    I32(v);
  }
  void Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  void Put32(size_t at, int32_t v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(u >> (8 * i));
  }
};

constexpr int kLumps = 17;

}  // namespace

std::vector<uint8_t> BuildBspBytes(const CompiledMap& map) {
  Out o;
  o.Raw("IBSP", 4);
  o.I32(46);
  const size_t dir = o.bytes.size();
  o.bytes.resize(dir + 8 * kLumps, 0);
  auto lump = [&](int index, auto&& write) {
    while (o.bytes.size() % 4 != 0) o.bytes.push_back(0);
    const size_t start = o.bytes.size();
    write();
    o.Put32(dir + 8 * static_cast<size_t>(index), static_cast<int32_t>(start));
    o.Put32(dir + 8 * static_cast<size_t>(index) + 4, static_cast<int32_t>(o.bytes.size() - start));
  };
  lump(0, [&] {
    o.Raw(map.entities.data(), map.entities.size());
    o.bytes.push_back(0);
  });
  lump(1, [&] {
    for (const std::string& s : map.shaders) {
      char name[64] = {};
      std::memcpy(name, s.data(), std::min<size_t>(s.size(), 63));
      o.Raw(name, 64);
      o.I32(0);  // surface flags
      o.I32(1);  // contents: solid
    }
  });
  lump(2, [&] {
    for (const OutPlane& p : map.planes) {
      for (float f : p.n) o.F32(f);
      o.F32(p.d);
    }
  });
  lump(3, [] {});  // no nodes: the one leaf holds everything
  const OutModel world = map.models.empty() ? OutModel{} : map.models[0];
  lump(4, [&] {
    o.I32(0);  // cluster
    o.I32(0);  // area
    for (float f : world.mins) o.I32(static_cast<int32_t>(f) - 1);
    for (float f : world.maxs) o.I32(static_cast<int32_t>(f) + 1);
    o.I32(0);
    o.I32(world.faceCount);
    o.I32(0);
    o.I32(world.brushCount);
  });
  lump(5, [&] {
    for (int32_t i = 0; i < world.faceCount; ++i) o.I32(world.firstFace + i);
  });
  lump(6, [&] {
    for (int32_t i = 0; i < world.brushCount; ++i) o.I32(world.firstBrush + i);
  });
  lump(7, [&] {
    for (const OutModel& m : map.models) {
      for (float f : m.mins) o.F32(f);
      for (float f : m.maxs) o.F32(f);
      o.I32(m.firstFace);
      o.I32(m.faceCount);
      o.I32(m.firstBrush);
      o.I32(m.brushCount);
    }
  });
  lump(8, [&] {
    for (const OutBrush& b : map.brushes) {
      o.I32(b.firstSide);
      o.I32(b.sideCount);
      o.I32(b.shader);
    }
  });
  lump(9, [&] {
    for (const OutBrushSide& s : map.brushSides) {
      o.I32(s.plane);
      o.I32(s.shader);
    }
  });
  lump(10, [&] {
    for (const OutVertex& v : map.vertices) {
      for (float f : v.pos) o.F32(f);
      for (float f : v.st) o.F32(f);
      for (float f : v.lm) o.F32(f);
      for (float f : v.normal) o.F32(f);
      o.Raw(v.rgba, 4);
    }
  });
  lump(11, [&] {
    for (int32_t i : map.offsets) o.I32(i);
  });
  lump(12, [] {});  // no fogs
  lump(13, [&] {
    for (const OutFace& f : map.faces) {
      o.I32(f.shader);
      o.I32(-1);  // fog
      o.I32(f.type);
      o.I32(f.firstVertex);
      o.I32(f.vertexCount);
      o.I32(f.firstOffset);
      o.I32(f.offsetCount);
      o.I32(f.lightmap);
      o.I32(f.lmCorner[0]);
      o.I32(f.lmCorner[1]);
      o.I32(f.lmSize[0]);
      o.I32(f.lmSize[1]);
      for (float v : f.lmOrigin) o.F32(v);
      for (const auto& axis : f.lmVecs)
        for (float v : axis) o.F32(v);
      for (float v : f.normal) o.F32(v);
      o.I32(0);
      o.I32(0);
    }
  });
  lump(14, [&] {
    for (const auto& page : map.lightmaps) o.Raw(page.data(), page.size());
  });
  lump(15, [] {});  // no light volumes
  lump(16, [&] {
    o.I32(1);  // one cluster, which sees itself
    o.I32(1);
    o.bytes.push_back(1);
  });
  return o.bytes;
}

namespace {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  rt::ReplacingFile file(path);
  if (!file.File()) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.File()) != bytes.size()) return false;
  return file.Commit();
}

std::vector<uint8_t> TgaBytes(const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> t(18, 0);
  t[2] = 2;  // uncompressed true colour
  t[12] = kLightmapSize & 0xFF;
  t[13] = kLightmapSize >> 8;
  t[14] = kLightmapSize & 0xFF;
  t[15] = kLightmapSize >> 8;
  t[16] = 24;
  t[17] = 0x20;  // rows top to bottom
  t.reserve(18 + rgb.size());
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    t.push_back(rgb[i + 2]);
    t.push_back(rgb[i + 1]);
    t.push_back(rgb[i]);
  }
  return t;
}

}  // namespace

std::string WriteCompiledMap(const CompiledMap& map, const std::string& path, const std::string& lightmapDir) {
  if (!rt::CreateDir(lightmapDir, true)) return "cannot create the folder " + lightmapDir;
  for (const std::string& name : rt::ReadDir(lightmapDir))
    if (name.rfind("lm_", 0) == 0 && rt::FileType(lightmapDir + "/" + name) == rt::FILETYPE_FILE &&
        !rt::DeleteFile(lightmapDir + "/" + name))
      return "cannot remove the old lightmap " + lightmapDir + "/" + name;
  for (size_t i = 0; i < map.lightmaps.size(); ++i) {
    std::string number = std::to_string(i);
    if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
    const std::string file = lightmapDir + "/lm_" + number + ".tga";
    if (!WriteBytes(file, TgaBytes(map.lightmaps[i]))) return "cannot write " + file;
  }
  if (!WriteBytes(path, BuildBspBytes(map))) return "cannot write " + path;
  rt::ClearPathCache();
  return "";
}

}  // namespace mapc
