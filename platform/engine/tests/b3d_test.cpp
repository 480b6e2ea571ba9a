// The B3D reader: a file built here is read back exactly, is accepted by an independent reader
// (assimp's command-line tool), and every broken variant yields nothing and leaks nothing.
#include "engine/b3d.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "engine/tests/b3d_builder.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"

namespace {

using namespace engine;
using engine::test::SampleB3D;
using engine::test::SampleOptions;

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Binary mode matters: text mode may translate newline bytes on some platforms, which would
  // shift the chunk contents against their lengths.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bytes with some of them replaced from offset at.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, const std::vector<uint8_t>& values) {
  // Writing stops at the end of the bytes, so the size stays the same. The vector is taken by
  // value, which leaves the caller's good file intact for the next variant.
  for (size_t i = 0; i < values.size() && at + i < bytes.size(); ++i) bytes[at + i] = values[i];
  return bytes;
}

// Gives each test a started null renderer and a models folder with a fresh texture and sample
// model, so a test may delete or add files without upsetting the next one.
class B3DTest : public testing::Test {
 protected:
  void SetUp() override {
    StartNull(640, 480);
    std::filesystem::create_directories("models");
    // The 8 by 4 size gives the texture a width that the first test can recognise.
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(8, 4, 0xFF00FF00u), "models/skin.png"));
    WriteFile("models/quad.b3d", SampleB3D());
    // Comes after the files are written, so that path lookups remembered from an earlier test do
    // not hide them.
    rt::ClearPathCache();
  }
  void TearDown() override { EndGraphics(); }
};

// The expected values repeat the formulas of SampleB3D. Vertex 2, for example, is stored with red
// 0.4 and alpha 0.75, read back as 102 and 0.75; its coordinates are 2 and 2.5 in set 0, and 12
// and 12.5 in set 1. Changing the sample means changing these checks too.
TEST_F(B3DTest, ReadsNodesMeshesVerticesTrianglesAndBrushes) {
  const Entity parent = CreatePivot();
  const Entity root = LoadAnimMesh("models/quad.b3d", parent);
  ASSERT_TRUE(EntityExists(root));
  EXPECT_EQ(GetParent(root), parent);
  EXPECT_EQ(EntityName(root), "root");
  EXPECT_FLOAT_EQ(EntityX(root), 1.0f);
  EXPECT_FLOAT_EQ(EntityZ(root), 3.0f);
  ASSERT_EQ(CountSurfaces(root), 1);
  const Surface s = GetSurface(root, 1);
  // The counts are asserted rather than expected, because the loops below index vertices and
  // triangles by them.
  ASSERT_EQ(CountVertices(s), 4);
  ASSERT_EQ(CountTriangles(s), 2);
  const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (int t = 0; t < 2; ++t) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(TriangleVertex(s, t, c), triangles[t][c]);
  }
  const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(VertexX(s, v), corners[v][0]);
    EXPECT_FLOAT_EQ(VertexY(s, v), corners[v][1]);
    EXPECT_FLOAT_EQ(VertexNZ(s, v), -1.0f);
    // Colours are stored on 0-1 and read on the engine's 0-255 scale; alpha stays 0-1.
    EXPECT_FLOAT_EQ(VertexRed(s, v), 0.2f * static_cast<float>(v) * 255.0f);
    EXPECT_FLOAT_EQ(VertexGreen(s, v), 127.5f);
    EXPECT_FLOAT_EQ(VertexAlpha(s, v), 0.25f * static_cast<float>(v + 1));
    EXPECT_FLOAT_EQ(VertexU(s, v, 0), static_cast<float>(v));
    EXPECT_FLOAT_EQ(VertexV(s, v, 0), static_cast<float>(v) + 0.5f);
    EXPECT_FLOAT_EQ(VertexU(s, v, 1), static_cast<float>(10 + v));
    EXPECT_FLOAT_EQ(VertexV(s, v, 1), static_cast<float>(10 + v) + 0.5f);
  }
  const Brush brush = GetSurfaceBrush(s);
  const Texture texture = GetBrushTexture(brush, 0);
  ASSERT_TRUE(TextureExists(texture));
  EXPECT_EQ(TextureWidth(texture), 8);
  FreeBrush(brush);
  // The child pivot: position, scale and a quarter turn about Y (w, x, y, z = c, 0, s, 0).
  ASSERT_EQ(CountChildren(root), 1);
  const Entity child = GetChild(root, 1);
  EXPECT_EQ(EntityName(child), "child");
  EXPECT_EQ(CountSurfaces(child), 0);
  EXPECT_FLOAT_EQ(EntityY(child), 5.0f);
  EXPECT_NEAR(EntityScaleX(child), 2.0f, 1e-5f);
  // The quaternion holds the cosine and sine of half the angle: 0.70710678 belongs to 45 degrees,
  // so the yaw is 90. The constant is rounded, hence the tolerance.
  EXPECT_NEAR(EntityYaw(child), 90.0f, 1e-3f);
}

TEST_F(B3DTest, ModelTexturesAreFreedWithTheLastCopy) {
  // Taken after SetUp, so it covers whatever the fixture itself keeps alive.
  const int baseline = LiveObjectCount();
  const Entity root = LoadAnimMesh("models/quad.b3d");
  const Entity copy = CopyEntity(root);
  // Frees the original first: the copy shares the texture set, so its texture must still exist
  // afterwards and go only when the copy is freed.
  FreeEntity(root);
  const Brush brush = GetSurfaceBrush(GetSurface(copy, 1));
  EXPECT_TRUE(TextureExists(GetBrushTexture(brush, 0)));
  // The brush is the test's own to free and has to be gone before the live objects are compared.
  FreeBrush(brush);
  FreeEntity(copy);
  EXPECT_EQ(LiveObjectCount(), baseline);
}

TEST_F(B3DTest, MissingTextureLeavesTheModelUntextured) {
  std::filesystem::remove("models/skin.png");
  // Without this the removed file could still be found through a remembered lookup.
  rt::ClearPathCache();
  const Entity root = LoadAnimMesh("models/quad.b3d");
  ASSERT_TRUE(EntityExists(root));
  const Brush brush = GetSurfaceBrush(GetSurface(root, 1));
  EXPECT_FALSE(GetBrushTexture(brush, 0));
  FreeBrush(brush);
}

TEST_F(B3DTest, MissingFileGivesNone) {
  EXPECT_FALSE(LoadAnimMesh("models/none.b3d"));
  EXPECT_FALSE(LoadAnimMesh(""));
  // The size is not zero, so the null pointer itself has to be what stops the load.
  EXPECT_FALSE(LoadAnimMeshFromMemory(nullptr, 10, "."));
}

TEST_F(B3DTest, BrokenFilesGiveNoneAndLeakNothing) {
  const std::vector<uint8_t> good = SampleB3D();
  // Builds a sample with one option changed, so a case differs from the good file in a single
  // rule.
  auto with = [](auto change) {
    SampleOptions o;
    change(o);
    return SampleB3D(o);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The cuts follow the layout: 8 bytes are the outer tag and its length, and byte 30 lies inside
  // the texture flags, since the name starts at 20 and takes 9 bytes with its zero. The sample has
  // one texture, one brush and four vertices, so texture 5, brush 1 and corner 4 are out of range.
  std::vector<Case> table = {
      {"empty", {}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
      {"truncated in TEXS", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"truncated at the end", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"version 2.00", with([](SampleOptions& o) { o.version = 200; })},
      {"brush names texture 5", with([](SampleOptions& o) { o.brush_texture = 5; })},
      {"triangles name brush 1", with([](SampleOptions& o) { o.tris_brush = 1; })},
      {"triangle corner 4 of 4 vertices", with([](SampleOptions& o) { o.bad_index = 4; })},
      {"nine coordinate sets", with([](SampleOptions& o) { o.sets = 9; })},
      {"set size five", with([](SampleOptions& o) { o.set_size = 5; })},
      {"triangles before vertices", with([](SampleOptions& o) { o.tris_before_vrts = true; })},
      {"nodes nested too deep", with([](SampleOptions& o) { o.nesting = 200; })},
  };
  table.push_back({"not BB3D", Patched(good, 0, {'X'})});
  // Bytes 4 to 7 hold the outer chunk's length, lowest byte first. These make 0x7F0000FF, positive
  // but far larger than the file; the next case makes 0x80000000, the lowest negative 32-bit
  // number.
  table.push_back({"length beyond the file", Patched(good, 4, {0xFF, 0, 0, 0x7F})});
  table.push_back({"negative length", Patched(good, 4, {0, 0, 0, 0x80})});
  // The TEXS name runs to the end of its chunk without its terminating zero (the name starts at
  // byte 20; the TEXS chunk holds 9 + 28 bytes).
  table.push_back({"unterminated name", Patched(good, 20, std::vector<uint8_t>(37, 'a'))});
  const int baseline = LiveObjectCount();
  for (const Case& c : table) {
    EXPECT_FALSE(LoadAnimMeshFromMemory(c.bytes.data(), c.bytes.size(), "models")) << c.what;
    // Compared inside the loop, so a leak is reported under the case that caused it.
    EXPECT_EQ(LiveObjectCount(), baseline) << c.what;
  }
  // The variants differ from the good file only in the broken rule.
  EXPECT_TRUE(LoadAnimMeshFromMemory(good.data(), good.size(), "models"));
  // With the case of 200 above, this brackets the nesting limit: 100 child nodes must load and 200
  // must not.
  const std::vector<uint8_t> shallow = with([](SampleOptions& o) { o.nesting = 100; });
  EXPECT_TRUE(LoadAnimMeshFromMemory(shallow.data(), shallow.size(), "models"));
}

TEST_F(B3DTest, ModelFileTexturesMayNotLeaveTheModelFolder) {
  std::filesystem::create_directories("models/sub");
  // Built by hand because SampleOptions has no setting for the texture's name. The node has no
  // mesh, so a successful load adds one pivot and anything more shows up in the count.
  test::B3DBuilder b;
  b.Begin("BB3D");
  b.Int(1);
  b.Begin("TEXS");
  b.String("../models/skin.png");
  b.Int(1);
  b.Int(2);
  b.Floats({0, 0, 1, 1, 0});
  b.End();
  b.Begin("BRUS");
  b.Int(1);
  b.String("b");
  b.Floats({1, 1, 1, 1, 0});
  b.Int(1);
  b.Int(0);
  b.Int(0);
  b.End();
  b.Begin("NODE");
  b.String("n");
  b.Floats({0, 0, 0, 1, 1, 1, 1, 0, 0, 0});
  b.End();
  b.End();
  WriteFile("models/sub/up.b3d", b.Bytes());
  rt::ClearPathCache();
  const int baseline = LiveObjectCount();
  const Entity root = LoadAnimMesh("models/sub/up.b3d");
  // The load is expected to succeed without the texture, not to fail as a whole.
  ASSERT_TRUE(EntityExists(root));
  // Only the pivot: the texture outside models/sub was refused.
  EXPECT_EQ(LiveObjectCount(), baseline + 1);
}

// assimp's command-line tool reads the same files on its own.
class IndependentReader : public B3DTest {
 protected:
  // Returns what the tool printed, with its error output merged in so that a failed check shows
  // the reason. An exit status other than 0 fails the test.
  static std::string Info(const std::string& path) {
#ifdef VR_ASSIMP_TOOL
    const std::string command = std::string(VR_ASSIMP_TOOL) + " info " + path + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
    EXPECT_EQ(pclose(pipe), 0) << output;
    return output;
#else
    return {};
#endif
  }
  // Reads the number after the first occurrence of the name; stoi skips the spaces between. A
  // missing name gives -1, which matches none of the expected counts.
  static int Field(const std::string& output, const std::string& name) {
    const size_t at = output.find(name);
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + name.size()));
  }
  void SetUp() override {
#ifndef VR_ASSIMP_TOOL
    // Leaves SetUp and keeps the test body from running, so the empty result of Info in such a
    // build is not checked.
    GTEST_SKIP() << "assimp not installed";
#endif
    B3DTest::SetUp();
  }
};

TEST_F(IndependentReader, AcceptsTheSampleFile) {
  const std::string output = Info("models/quad.b3d");
  EXPECT_EQ(Field(output, "Meshes:"), 1) << output;
  EXPECT_EQ(Field(output, "Faces:"), 2) << output;
  EXPECT_EQ(Field(output, "Vertices:"), 4) << output;
  // The root and its one child; the sample's default nesting is 1.
  EXPECT_EQ(Field(output, "Nodes:"), 2) << output;
  EXPECT_NE(output.find("'brush0'"), std::string::npos) << output;
  EXPECT_NE(output.find("'skin.png'"), std::string::npos) << output;
  // The quad (x and y from -1 to 1) under its node at (1, 2, 3); the reader turns the scene
  // right-handed, so z comes out negated.
  EXPECT_NE(output.find("Center point       (1.000000 2.000000 -3.000000)"), std::string::npos) << output;
}

// A node turned by a quarter turn about Y: both readers put its triangle at the same place
// (the other reader's z negated).
TEST_F(IndependentReader, AgreesOnNodeRotation) {
  test::B3DBuilder b;
  b.Begin("BB3D");
  b.Int(1);
  b.Begin("NODE");
  b.String("turned");
  b.Floats({0, 0, 0, 1, 1, 1, 0.70710678f, 0, 0.70710678f, 0});
  b.Begin("MESH");
  b.Int(-1);
  b.Begin("VRTS");
  // Flags 0 and no coordinate sets: a vertex is three floats here, so the nine below make (2, 0,
  // 0), (3, 0, 0) and (3, 1, 0).
  b.Int(0);
  b.Int(0);
  b.Int(0);
  b.Floats({2, 0, 0, 3, 0, 0, 3, 1, 0});
  b.End();
  b.Begin("TRIS");
  // No brush: the file has no BRUS chunk an index could refer to.
  b.Int(-1);
  b.Int(0);
  b.Int(1);
  b.Int(2);
  b.End();
  b.End();
  b.End();
  b.End();
  WriteFile("models/turned.b3d", b.Bytes());
  rt::ClearPathCache();
  const Entity root = LoadAnimMesh("models/turned.b3d");
  ASSERT_TRUE(EntityExists(root));
  // The empty entity stands for world space. The turn takes +X to +Z, so (2, 0, 0) lands on (0, 0,
  // 2) and (3, 1, 0) on (0, 1, 3).
  TFormPoint(2, 0, 0, root, {});
  EXPECT_NEAR(TFormedX(), 0.0f, 1e-5f);
  EXPECT_NEAR(TFormedZ(), 2.0f, 1e-5f);
  TFormPoint(3, 1, 0, root, {});
  EXPECT_NEAR(TFormedZ(), 3.0f, 1e-5f);
  const std::string output = Info("models/turned.b3d");
  // With z negated the corners are (0, 0, -2), (0, 0, -3) and (0, 1, -3), which gives this minimum
  // and the maximum below.
  EXPECT_NE(output.find("Minimum point      (0.000000 0.000000 -3.000000)"), std::string::npos) << output;
  EXPECT_NE(output.find("Maximum point      (0.000000 1.000000 -2.000000)"), std::string::npos) << output;
}

}  // namespace
