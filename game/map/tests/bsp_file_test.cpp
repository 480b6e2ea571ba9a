// The map file reader: header rule, lump directory and remainders, shader names, and the checks
// that keep every record access inside its lump.
#include "game/map/bsp_file.h"

#include <gtest/gtest.h>

#include "game/map/tests/bsp_writer.h"

namespace game {
namespace {

using testing::BspWriter;
using testing::SetLumpEntry;

// Smallest map that passes validation: one shader, three vertices, offsets 0 to 2, one face using
// them and one model using that face. The tests start from it and change one thing, so a failure
// points at that change. Raising any index or count here can make the range cases below pass for
// the wrong reason.
BspWriter OneTriangleMap() {
  BspWriter w;
  w.entities = "{\n\"classname\" \"worldspawn\"\n}\n";
  w.shaders = {"textures/base/wall"};
  w.vertices.resize(3);
  w.vertices[1].pos[0] = 1;
  w.vertices[2].pos[1] = 1;
  w.offsets = {0, 1, 2};
  w.faces.push_back({.shader = 0, .firstVertex = 0, .firstOffset = 0, .offsetCount = 3, .lightmap = 0});
  // The braces hold mins, maxs, first face and face count, so the model covers face 0 alone.
  w.models.push_back({{0, 0, 0}, {1, 1, 0}, 0, 1});
  return w;
}

TEST(MapFileHeader, MagicAndVersionTable) {
  struct Case {
    std::string magic;
    int32_t version;
    std::string header;
    bool accepted;
  };
  // The NUL case passes its length of 4, because a string built from the bare literal would end
  // after two characters. In HEADER the zero byte reads as a star, while byte 5 is dropped and
  // leaves the three characters IBS.
  const Case cases[] = {
      {"IBSP", 46, "IBSP", true},  {std::string("IB\0P", 4), 46, "IB*P", false},
      {"ibsp", 46, "ibsp", false}, {"IB\x05S", 46, "IBS", false},
      {"IBSP", 47, "IBSP", false},
  };
  for (const Case& c : cases) {
    BspWriter w = OneTriangleMap();
    w.magic = c.magic;
    w.version = c.version;
    BspFile file;
    // A wrong magic or version does not make ReadHeader fail; it stores both, and the comparison
    // with IBSP and 46 is left to the caller.
    ASSERT_TRUE(file.ReadHeader(w.Build()));
    EXPECT_EQ(file.HEADER, c.header) << c.header;
    EXPECT_EQ(file.HEADER == "IBSP" && file.VERSION == 46, c.accepted) << c.header << " " << c.version;
    EXPECT_EQ(file.VERSION, c.version);
  }
}

TEST(MapFileHeader, ShortFilesAreRefusedWithoutReadingPastTheEnd) {
  BspFile tiny;
  // Six bytes hold the magic but only half of the 32-bit version, so even the header cannot be
  // read.
  EXPECT_FALSE(tiny.ReadHeader({'I', 'B', 'S', 'P', 46, 0}));
  BspFile noDirectory;
  std::vector<uint8_t> bytes = OneTriangleMap().Build();
  // The 8-byte header fits in 100 bytes, but the directory does not: eleven 8-byte entries end at
  // byte 96 and the twelfth is cut in half.
  bytes.resize(100);
  ASSERT_TRUE(noDirectory.ReadHeader(bytes));
  // ReadDirectory returns an error text on failure and nothing on success, so its truth value is
  // the opposite of ReadHeader's.
  const auto error = noDirectory.ReadDirectory();
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("100 Bytes"), std::string::npos);
  // After a refused directory a lump reads as empty, so a caller that carries on finds no records.
  EXPECT_TRUE(noDirectory.Lump(ibsp::LUMP_FACES).empty());
}

TEST(MapFileDirectory, SeventeenthEntryChangesNothing) {
  BspWriter with = OneTriangleMap();
  BspWriter without = OneTriangleMap();
  // Leaving out the last entry makes the directory shorter and moves the lumps, so the lump
  // contents are compared here and not their offsets.
  without.seventeenthEntry = false;
  BspFile a, b;
  ASSERT_TRUE(a.ReadHeader(with.Build()));
  ASSERT_TRUE(b.ReadHeader(without.Build()));
  ASSERT_FALSE(a.ReadDirectory());
  ASSERT_FALSE(b.ReadDirectory());
  for (int lump : {ibsp::LUMP_ENTITIES, ibsp::LUMP_SHADERS, ibsp::LUMP_MODELS, ibsp::LUMP_VERTICES,
                   ibsp::LUMP_OFFSETS, ibsp::LUMP_FACES}) {
    const auto la = a.Lump(lump);
    const auto lb = b.Lump(lump);
    // The four-iterator form also compares lengths; a lump that lost its tail would not pass as a
    // matching prefix.
    EXPECT_TRUE(std::equal(la.begin(), la.end(), lb.begin(), lb.end())) << lump;
  }
  EXPECT_EQ(a.Vertex(1).pos[0], 1.0f);
  EXPECT_EQ(b.Vertex(1).pos[0], 1.0f);
}

TEST(MapFileDirectory, PartialRecordsAreNotCounted) {
  BspWriter w = OneTriangleMap();
  // The other paddings are one byte less than a whole record: 103 of 104, 3 of 4, 39 of 40 and 71
  // of 72. They catch a count that rounds up.
  w.lumpPadding[ibsp::LUMP_VERTICES] = 10;  // 44 * 3 + 10 bytes
  w.lumpPadding[ibsp::LUMP_FACES] = 103;
  w.lumpPadding[ibsp::LUMP_OFFSETS] = 3;
  w.lumpPadding[ibsp::LUMP_MODELS] = 39;
  w.lumpPadding[ibsp::LUMP_SHADERS] = 71;
  BspFile file;
  ASSERT_TRUE(file.ReadHeader(w.Build()));
  ASSERT_FALSE(file.ReadDirectory());
  // Lump keeps the stray bytes, 142 in all, while Count divides and drops the remainder: 142 / 44
  // gives 3.
  EXPECT_EQ(file.Lump(ibsp::LUMP_VERTICES).size(), 44u * 3 + 10);
  EXPECT_EQ(file.Count(ibsp::LUMP_VERTICES, ibsp::VERTEX_RECORD), 3u);
  EXPECT_EQ(file.Count(ibsp::LUMP_FACES, ibsp::FACE_RECORD), 1u);
  EXPECT_EQ(file.Count(ibsp::LUMP_OFFSETS, ibsp::OFFSET_RECORD), 3u);
  EXPECT_EQ(file.Count(ibsp::LUMP_MODELS, ibsp::MODEL_RECORD), 1u);
  EXPECT_EQ(file.Count(ibsp::LUMP_SHADERS, ibsp::SHADER_RECORD), 1u);
  EXPECT_FALSE(ValidateBsp(file, 1024));
}

TEST(MapFileRecords, FieldsReadAtTheirOffsets) {
  BspWriter w = OneTriangleMap();
  // The values sit in the last vertex and differ between neighbouring fields, so a wrong record
  // size shows as well as a wrong field offset. The braces are position, texture coordinates,
  // lightmap coordinates, normal and colour.
  w.vertices[2] = {{10, 20, 30}, {0.25f, 0.5f}, {0.75f, 1.0f}, {0, 1, 0}, {1, 2, 3, 4}};
  w.faces[0] = {.shader = 0, .firstVertex = 0, .firstOffset = 0, .offsetCount = 3, .lightmap = 7};
  w.models[0] = {{-1, -2, -3}, {4, 5, 6}, 0, 1};
  BspFile file;
  ASSERT_TRUE(file.ReadHeader(w.Build()));
  ASSERT_FALSE(file.ReadDirectory());
  const ibsp::Vertex v = file.Vertex(2);
  EXPECT_EQ(v.pos[2], 30.0f);
  EXPECT_EQ(v.st[1], 0.5f);
  EXPECT_EQ(v.lm[0], 0.75f);
  EXPECT_EQ(v.normal[1], 1.0f);
  EXPECT_EQ(v.rgba[3], 4);
  const ibsp::Face f = file.Face(0);
  EXPECT_EQ(f.offsetCount, 3);
  EXPECT_EQ(f.lightmap, 7);
  const ibsp::Model m = file.Model(0);
  EXPECT_EQ(m.mins[2], -3.0f);
  EXPECT_EQ(m.maxs[0], 4.0f);
  EXPECT_EQ(m.faceCount, 1);
}

TEST(MapFileRecords, ShaderNameStopsAtNulOrKeepsAll64) {
  BspWriter w = OneTriangleMap();
  // A name of 64 characters fills its field and leaves no room for a terminator, so the reader has
  // to stop at the field's end or it would run into the bytes that follow.
  const std::string full(64, 'x');
  w.shaders = {"textures/a", full};
  BspFile file;
  ASSERT_TRUE(file.ReadHeader(w.Build()));
  ASSERT_FALSE(file.ReadDirectory());
  EXPECT_EQ(file.ShaderName(0), "textures/a");
  EXPECT_EQ(file.ShaderName(1), full);
  EXPECT_EQ(file.ShaderRaw(0).size(), 64u);
}

// Files whose directory or cross-references break the format: each must be refused with an
// error text naming what is wrong, never read outside the bytes.
TEST(MapFileValidation, BrokenFilesTable) {
  struct Case {
    const char* name;
    // Directory cases patch the finished bytes, since the writer works out the directory itself.
    // Record cases change the writer and build again, which replaces the bytes.
    void (*damage)(BspWriter&, std::vector<uint8_t>&);
    const char* error;
  };
  const Case cases[] = {
      {"lump past the end",
       [](BspWriter&, std::vector<uint8_t>& b) {
         // The lump starts inside the file, 50 bytes before its end, but is 104 long, so it runs
         // 54 bytes past. Checking the offset alone would let it through.
         SetLumpEntry(b, ibsp::LUMP_FACES, int32_t(b.size()) - 50, 104);
       },
       "Lump #13"},
      {"negative offset",
       [](BspWriter&, std::vector<uint8_t>& b) { SetLumpEntry(b, ibsp::LUMP_VERTICES, -4, 44); }, "Lump #10"},
      {"negative length",
       [](BspWriter&, std::vector<uint8_t>& b) { SetLumpEntry(b, ibsp::LUMP_OFFSETS, 0, -1); }, "Lump #11"},
      {"huge length",
       [](BspWriter&, std::vector<uint8_t>& b) { SetLumpEntry(b, ibsp::LUMP_ENTITIES, 144, 0x7FFFFFFF); },
       "Lump #0"},
      {"offset plus length overflows",
       [](BspWriter&, std::vector<uint8_t>& b) {
         // Added in 32 bits these two wrap to -32, which would look smaller than the file size;
         // the sum has to be checked without wrapping.
         SetLumpEntry(b, ibsp::LUMP_MODELS, 0x7FFFFFF0, 0x7FFFFFF0);
       },
       "Lump #7"},
      {"unused lump outside", [](BspWriter&, std::vector<uint8_t>& b) { SetLumpEntry(b, 2, 1 << 30, 8); },
       "Lump #2"},
      {"model faces out of range",
       [](BspWriter& w, std::vector<uint8_t>& b) {
         w.models[0].faceCount = 0x7FFFFFFF;
         b = w.Build();
       },
       "Mesh #0"},
      {"model first face negative",
       [](BspWriter& w, std::vector<uint8_t>& b) {
         w.models[0].firstFace = -1;
         b = w.Build();
       },
       "Mesh #0"},
      {"shader index out of range",
       [](BspWriter& w, std::vector<uint8_t>& b) {
         // With one shader the only valid index is 0, so an index equal to the count is already
         // out of range.
         w.faces[0].shader = 1;
         b = w.Build();
       },
       "Shader 1 of 1"},
      {"negative shader index",
       [](BspWriter& w, std::vector<uint8_t>& b) {
         w.faces[0].shader = -1;
         b = w.Build();
       },
       "Shader -1"},
      {"offsets past the lump",
       [](BspWriter& w, std::vector<uint8_t>& b) {
         // The error names the last offset inclusively: 0 + 6 - 1 = 5, in a lump of 3.
         w.faces[0].offsetCount = 6;
         b = w.Build();
       },
       "Offsets 0 to 5 of 3"},
      {"huge offset count",
       [](BspWriter& w, std::vector<uint8_t>& b) {
         w.faces[0].offsetCount = 0x7FFFFFFF;
         // Starting at 2 pushes first offset plus count beyond the 32-bit range, so a wrapped end
         // would come out negative and seem to fit.
         w.faces[0].firstOffset = 2;
         b = w.Build();
       },
       "Offsets"},
      {"vertex out of range",
       [](BspWriter& w, std::vector<uint8_t>& b) {
         // An offset is added to the face's first vertex: 0 + 3 names vertex 3, while the three
         // vertices are numbered 0 to 2.
         w.offsets[2] = 3;
         b = w.Build();
       },
       "Vertex 3 of 3"},
      {"first vertex overflows",
       [](BspWriter& w, std::vector<uint8_t>& b) {
         // The first corner already gives 2147483647 + 0. For the next one, adding 1 would
         // overflow a 32-bit sum.
         w.faces[0].firstVertex = 0x7FFFFFFF;
         b = w.Build();
       },
       "Vertex 2147483647"},
      {"negative vertex",
       [](BspWriter& w, std::vector<uint8_t>& b) {
         w.offsets[0] = -1;
         b = w.Build();
       },
       "Vertex -1"},
  };
  for (const Case& c : cases) {
    BspWriter w = OneTriangleMap();
    std::vector<uint8_t> bytes = w.Build();
    c.damage(w, bytes);
    BspFile file;
    ASSERT_TRUE(file.ReadHeader(bytes)) << c.name;
    auto error = file.ReadDirectory();
    // The cross-reference checks read records through the lumps, so they run only once the
    // directory has been accepted.
    if (!error) error = ValidateBsp(file, 1024);
    ASSERT_TRUE(error) << c.name;
    EXPECT_NE(error->find(c.error), std::string::npos) << c.name << ": " << *error;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(error->rfind("ERROR: ", 0), 0u) << c.name;
  }
}

TEST(MapFileValidation, IncompleteTriangleOffsetsNeedNotNameVertices) {
  BspWriter w = OneTriangleMap();
  w.offsets.push_back(99);  // a fourth offset: an incomplete triangle that is never built
  // Four offsets make one whole triangle, so only the first three are checked against the
  // vertices. The fourth must still lie inside the offset lump, which is why it was added there as
  // well.
  w.faces[0].offsetCount = 4;
  BspFile file;
  ASSERT_TRUE(file.ReadHeader(w.Build()));
  ASSERT_FALSE(file.ReadDirectory());
  EXPECT_FALSE(ValidateBsp(file, 1024));
}

TEST(MapFileValidation, ModelsBeyondTheLimitAreNotChecked) {
  BspWriter w = OneTriangleMap();
  // This model claims faces 5 to 9 of a file with one face. A limit of 1 stops after model 0 and
  // finds no error; a limit of 2 reaches this one.
  w.models.push_back({{0, 0, 0}, {0, 0, 0}, 5, 5});
  BspFile file;
  ASSERT_TRUE(file.ReadHeader(w.Build()));
  ASSERT_FALSE(file.ReadDirectory());
  EXPECT_FALSE(ValidateBsp(file, 1));
  EXPECT_TRUE(ValidateBsp(file, 2));
}

}  // namespace
}  // namespace game
