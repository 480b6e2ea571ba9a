/*
 * Builds small map files in memory for the tests, along with the images and meshes that such maps
 * can refer to. BspWriter::Build turns the tables into bytes, header first and then the lumps in
 * index order, without checking them, so broken references can be written on purpose. AddQuad
 * extends the vertex, offset and face tables together and has to run before Build or Write; the
 * model covering those faces is left to the caller. SetLumpEntry works on bytes that are already
 * built, and a later Build does not keep its changes.
 */
#include "game/map/tests/bsp_writer.h"

#include <filesystem>
#include <fstream>

#include "engine/tests/b3d_builder.h"
#include "runtime/core/binary.h"

namespace game::testing {

// An entry is the offset followed four bytes later by the length. Negative values keep their bit
// pattern, so -1 is stored as 0xFFFFFFFF. The bytes must already contain the directory.
void SetLumpEntry(std::vector<uint8_t>& bytes, int lump, int32_t offset, int32_t length) {
  rt::StoreU32(bytes.data() + ibsp::DirectoryEntry(lump), uint32_t(offset));
  rt::StoreU32(bytes.data() + ibsp::DirectoryEntry(lump) + 4, uint32_t(length));
}

std::vector<uint8_t> BspWriter::Build() const {
  rt::ByteWriter out;
  ibsp::WriteHeader(out, magic, version, seventeenthEntry ? ibsp::LUMP_COUNT : ibsp::LUMP_COUNT - 1);
  auto lump = [&](int index, auto&& write) {
    ibsp::WriteLump(out, index, [&] {
      write();
      // The padding is written inside the lump's callback, so it counts towards the lump's length
      // instead of falling between two lumps.
      out.Fill(size_t(lumpPadding[index]), 0xAB);
    });
  };
  lump(ibsp::LUMP_ENTITIES, [&] { out.Text(entities); });
  lump(ibsp::LUMP_SHADERS, [&] {
    for (const std::string& name : shaders) ibsp::Shader{name}.Write(out);
  });
  for (int i = ibsp::LUMP_PLANES; i < ibsp::LUMP_MODELS; ++i) lump(i, [] {});
  lump(ibsp::LUMP_MODELS, [&] {
    for (const ibsp::Model& m : models) m.Write(out);
  });
  lump(ibsp::LUMP_BRUSHES, [] {});
  lump(ibsp::LUMP_BRUSHSIDES, [] {});
  lump(ibsp::LUMP_VERTICES, [&] {
    for (const ibsp::Vertex& v : vertices) v.Write(out);
  });
  lump(ibsp::LUMP_OFFSETS, [&] {
    for (int32_t o : offsets) out.I32(o);
  });
  lump(ibsp::LUMP_FOGS, [] {});
  lump(ibsp::LUMP_FACES, [&] {
    for (const ibsp::Face& f : faces) f.Write(out);
  });
  lump(ibsp::LUMP_LIGHTMAPS, [] {});
  lump(ibsp::LUMP_LIGHTVOLS, [] {});
  out.Align(4);
  // Goes round the helper above because lumpPadding has 16 elements and this lump's index would be
  // one past its end.
  if (seventeenthEntry) ibsp::WriteLump(out, ibsp::LUMP_VISDATA, [] {});
  return out.Release();
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  // An error here is not reported by itself; if the folder is absent the stream fails to open and
  // the result is false.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

bool BspWriter::Write(const std::string& path) const { return WriteFile(path, Build()); }

int BspWriter::AddQuad(const ibsp::Vertex (&corners)[4], int32_t shader, int32_t lightmap) {
  ibsp::Face face;
  face.shader = shader;
  face.lightmap = lightmap;
  // Both starts are taken before anything is appended. The offsets count from the face's own first
  // vertex, so a second quad starts at vertex 4 and its offset 3 means vertex 7.
  face.firstVertex = int32_t(vertices.size());
  face.firstOffset = int32_t(offsets.size());
  face.offsetCount = 6;
  for (const ibsp::Vertex& v : corners) vertices.push_back(v);
  for (int32_t o : {0, 1, 2, 0, 2, 3}) offsets.push_back(o);
  faces.push_back(face);
  return int(faces.size()) - 1;
}

std::vector<uint8_t> MakeTGA(int w, int h, uint32_t rgb) {
  rt::ByteWriter out;
  out.Fill(2, 0);
  out.U8(2);  // uncompressed true colour
  out.Fill(9, 0);
  out.U16(uint16_t(w));
  out.U16(uint16_t(h));
  out.U8(24);
  out.U8(0x20);  // rows top to bottom
  for (int i = 0; i < w * h; ++i) {
    // TGA stores blue, green, red, so 0xFF0000 is written as 0, 0, 255.
    out.U8(uint8_t(rgb));
    out.U8(uint8_t(rgb >> 8));
    out.U8(uint8_t(rgb >> 16));
  }
  return out.Release();
}

std::vector<uint8_t> MakeB3D(float size) {
  engine::test::B3DBuilder b;
  b.Begin("BB3D");
  b.Int(1);
  b.Begin("NODE");
  b.String("m");
  // Position 0, scale 1 and a rotation quaternion with w first, which together leave the mesh
  // untransformed.
  b.Floats({0, 0, 0, 1, 1, 1, 1, 0, 0, 0});
  b.Begin("MESH");
  b.Int(-1);
  b.Begin("VRTS");
  b.Int(0);  // flags: positions only
  b.Int(0);  // no texture coordinate sets
  b.Int(0);
  b.Floats({0, 0, 0, size, 0, 0, 0, size, 0});
  b.End();
  b.Begin("TRIS");
  b.Int(-1);
  for (int32_t i : {0, 1, 2}) b.Int(i);
  b.End();
  b.End();
  b.End();
  b.End();
  return b.Bytes();
}

}  // namespace game::testing
