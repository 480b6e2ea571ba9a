// The compiled map layout: every record writes exactly its record size with its fields where the
// readers look for them, the records read back, and lumps land aligned with their directory
// entries filled in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ibsp.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Works for any record with a Write member. Each record gets its own writer, so offsets in the
// result count from the start of the record.
template <class Record>
Bytes Written(const Record& record) {
  rt::ByteWriter out;
  record.Write(out);
  return out.Release();
}

// Reads at a byte offset with no length check; the caller must leave four bytes from there to the
// end.
int32_t I32At(const Bytes& b, size_t at) { return rt::LoadI32(b.data() + at); }
float F32At(const Bytes& b, size_t at) { return rt::LoadF32(b.data() + at); }

// The size constants are written by hand, so a field added to or dropped from a Write shows up
// here. For a face: 12 integers (48) + origin 12 + vectors 24 + normal 12 + patch size 8 = 104.
TEST(Ibsp, EveryRecordWritesItsRecordSize) {
  const struct {
    const char* name;
    size_t written, size;
  } cases[] = {
      {"shader", Written(ibsp::Shader{"textures/a"}).size(), ibsp::SHADER_RECORD},
      {"plane", Written(ibsp::Plane{{0, 0, 1}, 8}).size(), ibsp::PLANE_RECORD},
      {"leaf", Written(ibsp::Leaf{}).size(), ibsp::LEAF_RECORD},
      {"model", Written(ibsp::Model{}).size(), ibsp::MODEL_RECORD},
      {"brush", Written(ibsp::Brush{0, 6, 0}).size(), ibsp::BRUSH_RECORD},
      {"brush side", Written(ibsp::BrushSide{0, 0}).size(), ibsp::BRUSHSIDE_RECORD},
      {"vertex", Written(ibsp::Vertex{}).size(), ibsp::VERTEX_RECORD},
      {"face", Written(ibsp::Face{}).size(), ibsp::FACE_RECORD},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written, c.size) << c.name;
}

// Sets only selected fields, often the last element of an array, and looks for them at fixed byte
// offsets. A swapped pair of fields would keep the record size right but fail here.
TEST(Ibsp, FieldsSitWhereTheFileHasThem) {
  ibsp::Model model;
  model.mins[0] = -1.5f;
  model.maxs[2] = 9;
  model.firstFace = 3;
  model.faceCount = 4;
  model.brushCount = 2;
  const Bytes m = Written(model);
  EXPECT_EQ(F32At(m, 0), -1.5f);
  // The box minimum takes bytes 0 to 11 and the maximum starts at 12, so its third float is at 12
  // + 2 * 4 = 20.
  EXPECT_EQ(F32At(m, 20), 9.0f);
  EXPECT_EQ(I32At(m, 24), 3);
  EXPECT_EQ(I32At(m, 28), 4);
  EXPECT_EQ(I32At(m, 36), 2);

  ibsp::Vertex vertex;
  vertex.pos[1] = 2;
  vertex.st[0] = 0.5f;
  vertex.lm[1] = 0.25f;
  vertex.normal[2] = -1;
  vertex.rgba[3] = 7;
  const Bytes v = Written(vertex);
  EXPECT_EQ(F32At(v, 4), 2.0f);
  EXPECT_EQ(F32At(v, 12), 0.5f);
  // Position takes 12 bytes and the texture coordinates 8, so the lightmap pair starts at 20 and
  // its second value is at 24.
  EXPECT_EQ(F32At(v, 24), 0.25f);
  EXPECT_EQ(F32At(v, 36), -1.0f);
  // The colour is stored as four single bytes, 40 to 43, and ends the record.
  EXPECT_EQ(v[43], 7);

  ibsp::Face face;
  face.shader = 5;
  face.firstVertex = 6;
  face.vertexCount = 4;
  face.firstOffset = 7;
  face.offsetCount = 9;
  face.lightmap = 2;
  face.lmSize[1] = 16;
  face.normal[2] = 1;
  face.patchSize[1] = 3;
  const Bytes f = Written(face);
  // The -1 and the first 1 are never set above; they are the defaults for fog and type.
  const int32_t fields[] = {5, -1, 1, 6, 4, 7, 9, 2};  // a polygon without fog by default
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(I32At(f, 4 * i), fields[i]) << "face field " << i;
  // Eight integers (32 bytes) and the lightmap corner (8) come first, so the size starts at 40 and
  // its second value is at 44.
  EXPECT_EQ(I32At(f, 44), 16);
  EXPECT_EQ(F32At(f, 92), 1.0f);
  EXPECT_EQ(I32At(f, 100), 3);

  // The name is longer than its field; the flags must still start at byte 64.
  const Bytes s = Written(ibsp::Shader{std::string(70, 'n'), 4, 1});
  EXPECT_EQ(std::string(s.begin(), s.begin() + 64), std::string(64, 'n'));  // cut to the field
  EXPECT_EQ(I32At(s, 64), 4);
  EXPECT_EQ(I32At(s, 68), 1);
}

// The records have no equality operator, so the copy that was read is written again and the bytes
// are compared. This covers every field, including those left at their defaults.
TEST(Ibsp, RecordsReadBackWhatWasWritten) {
  ibsp::Face face;
  face.shader = 1;
  face.type = 3;
  face.firstVertex = 10;
  face.offsetCount = 12;
  face.lmOrigin[1] = 4.5f;
  face.lmVecs[1][2] = -0.5f;
  face.patchSize[0] = 9;
  const Bytes f = Written(face);
  rt::ByteReader faceIn(f);
  const ibsp::Face faceBack = ibsp::Face::Read(faceIn);
  EXPECT_EQ(Written(faceBack), f);
  // Read must use up exactly one record, or the next one in a lump would start at the wrong byte.
  EXPECT_TRUE(faceIn.AtEnd());

  ibsp::Vertex vertex;
  vertex.pos[0] = 1;
  vertex.normal[0] = 1;
  vertex.rgba[0] = 3;
  const Bytes v = Written(vertex);
  rt::ByteReader vertexIn(v);
  EXPECT_EQ(Written(ibsp::Vertex::Read(vertexIn)), v);

  ibsp::Model model;
  model.maxs[1] = 64;
  model.firstBrush = 8;
  const Bytes m = Written(model);
  rt::ByteReader modelIn(m);
  EXPECT_EQ(Written(ibsp::Model::Read(modelIn)), m);

  // A cut record reads as far as it goes and fails.
  rt::ByteReader cut(std::span<const uint8_t>(f).first(ibsp::FACE_RECORD - 1));
  // With 103 of 104 bytes the last patch size value is one byte short. Read still returns a face,
  // so a caller learns of the failure only by asking the reader.
  ibsp::Face::Read(cut);
  EXPECT_TRUE(cut.failed());
}

TEST(Ibsp, LumpsStartAlignedWithTheirDirectoryEntriesFilledIn) {
  rt::ByteWriter out;
  ibsp::WriteHeader(out, ibsp::MAGIC, ibsp::FORMAT_VERSION, ibsp::LUMP_COUNT);
  // The entry just past the last one starts where the directory ends: 8 + 8 * 17 = 144.
  EXPECT_EQ(out.size(), ibsp::DirectoryEntry(ibsp::LUMP_COUNT));
  ibsp::WriteLump(out, ibsp::LUMP_ENTITIES, [&] { out.Text("{\n}"); });
  // An empty lump still gets a directory entry with a valid offset and a length of 0.
  ibsp::WriteLump(out, ibsp::LUMP_SHADERS, [] {});
  // The text ends at 147, so the empty lump is aligned to 148. It adds nothing, and this lump
  // therefore starts at 148 too.
  ibsp::WriteLump(out, ibsp::LUMP_OFFSETS, [&] { out.I32(2); });
  const Bytes b = out.Release();
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "IBSP");
  EXPECT_EQ(I32At(b, 4), 46);
  const struct {
    int lump;
    int32_t offset, length;
  } entries[] = {{ibsp::LUMP_ENTITIES, 144, 3},
                 {ibsp::LUMP_SHADERS, 148, 0},
                 {ibsp::LUMP_OFFSETS, 148, 4},
                 {ibsp::LUMP_FACES, 0, 0}};
  // The faces lump was never written, so its entry keeps the zeros from WriteHeader. Lengths leave
  // out padding: the text counts 3 bytes, not 4.
  for (const auto& e : entries) {
    EXPECT_EQ(I32At(b, ibsp::DirectoryEntry(e.lump)), e.offset) << "lump " << e.lump;
    EXPECT_EQ(I32At(b, ibsp::DirectoryEntry(e.lump) + 4), e.length) << "lump " << e.lump;
  }
  EXPECT_EQ(b[147], 0);  // the padding after the entities
  EXPECT_EQ(I32At(b, 148), 2);
  EXPECT_EQ(b.size(), 152u);

  rt::ByteWriter shortMagic;
  // Magic, version and entry count are parameters, so a header other than the map's own can be
  // written. The short magic is padded with zeros to 4 bytes, and the size is 8 + 8 * 16 = 136.
  ibsp::WriteHeader(shortMagic, "IB", 47, 16);
  const Bytes h = shortMagic.Release();
  EXPECT_EQ(h.size(), 136u);
  EXPECT_EQ(Bytes(h.begin(), h.begin() + 8), (Bytes{'I', 'B', 0, 0, 47, 0, 0, 0}));
}

}  // namespace
