/*
 * Checks the MD2 normal table and the reader. Apart from the table test, the tests start from the
 * description SmallMd2 returns, which they may change or cut, turn it into bytes with BuildMd2 and
 * pass those to ReadMd2 with a fresh ModelStore. A good file is compared field by field after its
 * conversion to internal axes and shared vertices. A broken one must give the format's message and
 * leave the store without objects or frame names. LoadMd2 adds only the step from a path to bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "modelforge/formats/md2.h"
#include "modelforge/formats/md2_normals.h"
#include "modelforge/formats/tests/md2_builder.h"
#include "modelforge/formats/tests/test_helpers.h"

namespace modelforge {
namespace {

using test::BuildMd2;
using test::Md2File;
using test::SmallMd2;

TEST(Md2NormalTable, HoldsDistinctUnitNormals) {
  EXPECT_EQ(kMd2Normals[0], (std::array<float, 3>{-0.525731f, 0, 0.850651f}));
  for (std::size_t i = 0; i < kMd2Normals.size(); ++i) {
    const auto& n = kMd2Normals[i];
    // Components rounded to six decimals, as in entry 0, are each off by up to 5e-7. That moves
    // the squared length by up to 2 * 5e-7 * 1.732, about 1.73e-6, so the tolerance is hardly
    // wider than the rounding needs.
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1, 2e-6) << i;
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NE(n, kMd2Normals[j]) << i << " " << j;
    }
  }
}

TEST(Md2Reader, ReadsASmallModel) {
  ModelStore store;
  ASSERT_TRUE(ReadMd2(BuildMd2(SmallMd2()), store).ok());
  ASSERT_EQ(store.m_transferObjects.size(), 1u);
  const ModelObject& o = *store.m_transferObjects[0];
  EXPECT_EQ(CheckObject(o, 2), "");
  EXPECT_EQ(o.m_name, "md2->unnamed");
  EXPECT_EQ(o.m_shader, "models/skin.pcx");
  EXPECT_EQ(o.m_type, kMeshObject);
  EXPECT_EQ(store.m_transferFrameNames, (std::vector<std::string>{"stand01", "a_sixteen_chars_"}));

  // Corners (a, ta), (c, tc), (b, tb): triangle 0 (0, 1, 2) gives old vertices 0, 2, 1 as new
  // 0, 1, 2; triangle 1 (1, 3, 2) gives 1 -> 2, 2 with another texture coordinate -> new 3,
  // 3 -> new 4. Vertex 4 is used by no triangle and disappears.
  EXPECT_EQ(o.m_triangles, (std::vector<Triangle>{{0, 1, 2}, {2, 3, 4}}));
  // Equal to the file's count only by chance: vertex 4 is dropped and vertex 2 is doubled.
  ASSERT_EQ(o.m_vertexCount, 5);
  // Texture coordinates s / 64, t / 32.
  EXPECT_EQ(o.m_texCoords[1].u, 0);
  EXPECT_EQ(o.m_texCoords[1].v, 0.5);
  // The copy of old vertex 2 made for triangle 1 uses coordinate 4 = (16, 8), so 16 / 64 and 8 /
  // 32. New vertex 1 keeps coordinate 2 = (0, 16). The quotients are exact in binary, which allows
  // EXPECT_EQ.
  EXPECT_EQ(o.m_texCoords[3].u, 0.25);
  EXPECT_EQ(o.m_texCoords[3].v, 0.25);
  EXPECT_EQ(o.m_texCoords[4].u, 0.5);

  // Old vertex 3 = (2, 4, 1) in frame 1: file (2 * 0.5 + 1, 4 * 0.25 - 1, 1 * 2 + 10) is
  // internal (0, 12, 2).
  const Vec3& p = o.m_frames[1].m_positions[4];
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 12);
  EXPECT_EQ(p.z, 2);
  // Normal index 0 = file (-0.525731, 0, 0.850651) -> internal (0, 0.850651, -0.525731).
  const Vec3& n = o.m_frames[0].m_normals[0];
  EXPECT_FLOAT_EQ(static_cast<float>(n.x), 0);
  EXPECT_FLOAT_EQ(static_cast<float>(n.y), 0.850651f);
  EXPECT_FLOAT_EQ(static_cast<float>(n.z), -0.525731f);
  // The split copies of old vertex 2 share its position and normal.
  EXPECT_EQ(o.m_frames[0].m_positions[1].z, o.m_frames[0].m_positions[3].z);
  EXPECT_EQ(o.m_frames[0].m_normals[1].y, o.m_frames[0].m_normals[3].y);
}

TEST(Md2Reader, NoSkinLeavesTheShaderEmpty) {
  Md2File f = SmallMd2();
  // The builder then writes a skin count of 0 and moves the texture coordinates from byte 132 to
  // byte 68.
  f.skins.clear();
  ModelStore store;
  ASSERT_TRUE(ReadMd2(BuildMd2(f), store).ok());
  EXPECT_EQ(store.m_transferObjects[0]->m_shader, "");
}

TEST(Md2Reader, MissingFileGivesTheLoadMessage) {
  ModelStore store;
  EXPECT_EQ(LoadMd2("missing.md2", store).error, "There was an error loading the specified file!");
  test::WriteFile("small.md2", BuildMd2(SmallMd2()));
  EXPECT_TRUE(LoadMd2("small.md2", store).ok());
}

TEST(Md2Reader, RefusesBrokenFiles) {
  struct Case {
    const char* what;
    std::function<void(Md2File&)> change;
  };
  // The limits are hit from outside: index 161 is accepted in the small model and 162 is refused,
  // and with 5 vertices and 5 texture coordinates index 5 is the first bad one. The 255 sits in
  // vertex 4, which no triangle uses, so unused vertices are checked too.
  const Case cases[] = {
      {"ident IDP3", [](Md2File& f) { f.ident = "IDP3"; }},
      {"normal index 162", [](Md2File& f) { f.frames[1].vertices[2][3] = 162; }},
      {"normal index 255", [](Md2File& f) { f.frames[0].vertices[4][3] = 255; }},
      {"skin width 0", [](Md2File& f) { f.skinWidth = 0; }},
      {"skin height 0", [](Md2File& f) { f.skinHeight = 0; }},
      {"vertex index equal to the vertex count", [](Md2File& f) { f.triangles[1].vertex[1] = 5; }},
      {"negative vertex index", [](Md2File& f) { f.triangles[0].vertex[0] = -1; }},
      {"texture index equal to their count", [](Md2File& f) { f.triangles[0].tex[2] = 5; }},
      {"negative texture index", [](Md2File& f) { f.triangles[1].tex[0] = -2; }},
      {"negative skin count", [](Md2File& f) { f.numSkins = -1; }},
      {"negative vertex count", [](Md2File& f) { f.numVertices = -1; }},
      {"negative triangle count", [](Md2File& f) { f.numTriangles = -1; }},
      {"negative frame count", [](Md2File& f) { f.numFrames = -1; }},
      {"frames beyond the file", [](Md2File& f) { f.numFrames = 3; }},
      {"huge vertex count", [](Md2File& f) { f.numVertices = 0x7fffffff; }},
      {"skins beyond the file", [](Md2File& f) { f.ofsSkins = 1 << 20; }},
      {"texture coordinates before the file", [](Md2File& f) { f.ofsTexCoords = -4; }},
      {"triangles beyond the file", [](Md2File& f) { f.ofsTriangles = 1 << 20; }},
  };
  for (const Case& c : cases) {
    // Each case changes its own copy before the bytes are built. Overridden counts and offsets
    // alter only the header, so the data stays in place.
    Md2File f = SmallMd2();
    c.change(f);
    ModelStore store;
    EXPECT_EQ(ReadMd2(BuildMd2(f), store).error, "This is not an MD2!") << c.what;
    EXPECT_TRUE(store.m_transferObjects.empty()) << c.what;
    EXPECT_TRUE(store.m_transferFrameNames.empty()) << c.what;
  }
}

TEST(Md2Reader, RefusesEveryTruncationOfAFile) {
  // 300 bytes: header 68, skin 64, texture coordinates 20, triangles 24, two frames of 60, GL list
  // 4. The longest cut is 295 bytes, which takes one byte from the last vertex of frame 1.
  const std::vector<std::uint8_t> whole = BuildMd2(SmallMd2());
  // Everything but the GL commands at the end is needed.
  for (std::size_t size = 0; size < whole.size() - 4; ++size) {
    ModelStore store;
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(ReadMd2(cut, store).error, "This is not an MD2!") << size;
    EXPECT_TRUE(store.m_transferObjects.empty()) << size;
  }
}

}  // namespace
}  // namespace modelforge
