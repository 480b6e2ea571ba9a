/*
 * Turns a compiled map into the bytes of a BSP file and stores it with its lightmap pages as TGA
 * images. BuildBspBytes only serialises records in memory: the face, vertex and offset indices
 * must already be final, and model 0 must be the world, because the single leaf is made from it.
 * WriteCompiledMap does the disk work, images first and the map file last, and stops at the first
 * failure with a text for the caller.
 */
#include "tools/mapcompiler/compiled_map.h"

#include "runtime/core/binary.h"
#include "runtime/core/files.h"
#include "runtime/core/paths.h"
#include "runtime/core/replace_file.h"

namespace mapc {

// Each face stores its triangles as three offsets apiece, so a quad with 6 offsets counts as 2.
size_t CompiledMap::TriangleCount() const {
  size_t n = 0;
  for (const ibsp::Face& f : faces) n += static_cast<size_t>(f.offsetCount) / 3;
  return n;
}

std::vector<uint8_t> BuildBspBytes(const CompiledMap& map) {
  rt::ByteWriter o;
  ibsp::WriteHeader(o, ibsp::MAGIC, ibsp::FORMAT_VERSION, ibsp::LUMP_COUNT);
  auto lump = [&](int index, auto&& write) { ibsp::WriteLump(o, index, write); };
  lump(ibsp::LUMP_ENTITIES, [&] { o.CString(map.entities); });
  lump(ibsp::LUMP_SHADERS, [&] {
    // The name keeps a closing zero; every shader is solid.
    for (const std::string& s : map.shaders) ibsp::Shader{s.substr(0, ibsp::NAME_SIZE - 1), 0, 1}.Write(o);
  });
  lump(ibsp::LUMP_PLANES, [&] {
    for (const ibsp::Plane& p : map.planes) p.Write(o);
  });
  lump(ibsp::LUMP_NODES, [] {});  // no nodes: the one leaf holds everything
  // A map without models still gets a leaf, made from a default model record.
  const ibsp::Model world = map.models.empty() ? ibsp::Model{} : map.models[0];
  lump(ibsp::LUMP_LEAFS, [&] {
    ibsp::Leaf leaf;
    for (int k = 0; k < 3; ++k) {
      // The cast cuts towards zero, so the extra unit keeps the whole-number box around the world:
      // -10.5 becomes -10, then -11, and 10.5 becomes 10, then 11.
      leaf.mins[k] = static_cast<int32_t>(world.mins[k]) - 1;
      leaf.maxs[k] = static_cast<int32_t>(world.maxs[k]) + 1;
    }
    leaf.leafFaceCount = world.faceCount;
    leaf.leafBrushCount = world.brushCount;
    leaf.Write(o);
  });
  // Lists the faces of model 0 only; those of the other models are not part of the leaf.
  lump(ibsp::LUMP_LEAFFACES, [&] {
    for (int32_t i = 0; i < world.faceCount; ++i) o.I32(world.firstFace + i);
  });
  lump(ibsp::LUMP_LEAFBRUSHES, [&] {
    for (int32_t i = 0; i < world.brushCount; ++i) o.I32(world.firstBrush + i);
  });
  lump(ibsp::LUMP_MODELS, [&] {
    for (const ibsp::Model& m : map.models) m.Write(o);
  });
  lump(ibsp::LUMP_BRUSHES, [&] {
    for (const ibsp::Brush& b : map.brushes) b.Write(o);
  });
  lump(ibsp::LUMP_BRUSHSIDES, [&] {
    for (const ibsp::BrushSide& s : map.brushSides) s.Write(o);
  });
  lump(ibsp::LUMP_VERTICES, [&] {
    for (const ibsp::Vertex& v : map.vertices) v.Write(o);
  });
  lump(ibsp::LUMP_OFFSETS, [&] {
    for (int32_t i : map.offsets) o.I32(i);
  });
  lump(ibsp::LUMP_FOGS, [] {});
  lump(ibsp::LUMP_FACES, [&] {
    for (const ibsp::Face& f : map.faces) f.Write(o);
  });
  lump(ibsp::LUMP_LIGHTMAPS, [&] {
    for (const auto& page : map.lightmaps) o.Bytes(page);
  });
  lump(ibsp::LUMP_LIGHTVOLS, [] {});
  lump(ibsp::LUMP_VISDATA, [&] {
    o.I32(1);  // one cluster, which sees itself
    o.I32(1);
    o.U8(1);
  });
  return o.Release();
}

namespace {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  rt::ReplacingFile file(path);
  if (!file.File()) return false;
  // A short write returns before Commit, so only a complete file is committed.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.File()) != bytes.size()) return false;
  return file.Commit();
}

// Expects one page of kLightmapSize squared RGB pixels. The header fields add up to the 18 bytes
// reserved: 2 + 1 + 9 + 2 + 2 + 1 + 1.
std::vector<uint8_t> TgaBytes(const std::vector<uint8_t>& rgb) {
  rt::ByteWriter t(18 + rgb.size());
  t.Fill(2, 0);
  t.U8(2);  // uncompressed true colour
  t.Fill(9, 0);
  t.U16(kLightmapSize);
  t.U16(kLightmapSize);
  t.U8(24);
  t.U8(0x20);  // rows top to bottom
  // TGA stores each pixel as blue, green, red, so the channels are swapped.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    t.U8(rgb[i + 2]);
    t.U8(rgb[i + 1]);
    t.U8(rgb[i]);
  }
  return t.Release();
}

}  // namespace

std::string WriteCompiledMap(const CompiledMap& map, const std::string& path,
                             const std::string& lightmapDir) {
  if (!rt::CreateDir(lightmapDir, true)) return "cannot create the folder " + lightmapDir;
  // A map that had five pages and now has two would otherwise keep lm_0002 to lm_0004 from the
  // earlier compile.
  for (const std::string& name : rt::ReadDir(lightmapDir))
    if (name.rfind("lm_", 0) == 0 && rt::FileType(lightmapDir + "/" + name) == rt::FILETYPE_FILE &&
        !rt::DeleteFile(lightmapDir + "/" + name))
      return "cannot remove the old lightmap " + lightmapDir + "/" + name;
  for (size_t i = 0; i < map.lightmaps.size(); ++i) {
    std::string number = std::to_string(i);
    // Pads to four digits, so page 7 becomes lm_0007; a longer number stays whole.
    if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
    const std::string file = lightmapDir + "/lm_" + number + ".tga";
    if (!WriteBytes(file, TgaBytes(map.lightmaps[i]))) return "cannot write " + file;
  }
  if (!WriteBytes(path, BuildBspBytes(map))) return "cannot write " + path;
  // Files were added and removed above, so path lookups remembered from before may no longer hold.
  rt::ClearPathCache();
  return "";
}

}  // namespace mapc
