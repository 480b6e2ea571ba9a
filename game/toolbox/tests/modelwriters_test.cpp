/*
 * Builds small meshes on a null engine, writes them as B3D and OBJ files, and checks the results
 * from the raw bytes, by loading them back into the engine and by running the assimp command line
 * tool. MakeMesh gives vertices whose position, colour and uv follow from their surface and index,
 * so expected values can be worked out by hand. Several tests write the same names, such as
 * two.b3d, into the working directory, so a test has to write its file before it reads it. The
 * last tests cover the texture name reader, on a written file and on damaged ones.
 */
#include "game/toolbox/modelwriters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "runtime/core/binary.h"

namespace game {
namespace {

// A file that cannot be opened gives an empty vector, because the iterator of a failed stream is
// already at its end.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built on the binary read, so carriage returns survive for ObjTextLines to check.
std::string FileText(const std::string& path) {
  const auto bytes = FileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Does no bounds check: the caller must know that four bytes exist from this offset on.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t at) { return rt::LoadI32(bytes.data() + at); }

// Output of a command (stderr included).
std::string RunCommand(const std::string& command) {
  std::string out;
  // The pipe is closed on every return, and pclose is not called when popen gave null. The exit
  // status is dropped, so a command that fails shows up only through its text.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
  return out;
}

// The number after "label" in assimp's summary, -1 when absent.
int AssimpCount(const std::string& info, const std::string& label) {
  // The newline in front ties the label to the start of a line, so the same word inside another
  // line does not match. The + 1 below skips that newline, and atoi skips the padding before the
  // number.
  const size_t at = info.find("\n" + label);
  if (at == std::string::npos) return -1;
  return std::atoi(info.c_str() + at + 1 + label.size());
}

// Starts and ends the engine around each test, so entity and surface handles must not be kept from
// one test to the next.
class ModelWritersTest : public testing::Test {
 protected:
  void SetUp() override { engine::StartNull(64, 64); }
  void TearDown() override { engine::EndGraphics(); }

  // A mesh of surfaces with the given vertex counts: vertex i of surface s at (s, i, 0.5 i) with
  // a fan of triangles, colour (s * 10, 128, 255, 0.5), normal (0, -0, 1), uv (i, 0.25 i).
  engine::Entity MakeMesh(const std::vector<int>& vertexCounts) {
    const engine::Entity mesh = engine::CreateMesh();
    int s = 0;
    for (const int count : vertexCounts) {
      // Counted before use, so the first surface is 1, as in engine::GetSurface. Its vertices have
      // x = 1 and red = 10, those of the second x = 2 and red = 20.
      ++s;
      const engine::Surface surface = engine::CreateSurface(mesh);
      for (int i = 0; i < count; ++i) {
        const int v = engine::AddVertex(surface, static_cast<float>(s), static_cast<float>(i),
                                        0.5f * static_cast<float>(i), static_cast<float>(i),
                                        0.25f * static_cast<float>(i));
        // The negative zero is deliberate input for ObjTextLines, which expects it to be written
        // as plain 0.
        engine::VertexNormal(surface, v, 0.0f, -0.0f, 1.0f);
        engine::VertexColor(surface, v, 10.0f * static_cast<float>(s), 128.0f, 255.0f, 0.5f);
      }
      // Three vertices give the triangle (0, 1, 2); four give (0, 1, 2) and (0, 2, 3). Fewer than
      // three give none.
      for (int i = 1; i + 1 < count; ++i) engine::AddTriangle(surface, 0, i, i + 1);
    }
    return mesh;
  }
};

// Walks the chunks of a B3D image; every chunk's content must end exactly at its parent's end.
void CheckChunks(const std::vector<uint8_t>& bytes, size_t begin, size_t end, std::vector<std::string>& tags,
                 int depth) {
  // The tags go out through a parameter because gtest's ASSERT macros need a void function. A
  // failed ASSERT leaves only this level of the recursion.
  size_t at = begin;
  while (at < end) {
    // A chunk header is 8 bytes: a four-letter tag, then a length that counts the content without
    // the header.
    ASSERT_LE(at + 8, end);
    const std::string tag(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 4));
    const int32_t length = IntAt(bytes, at + 4);
    ASSERT_GE(length, 0);
    ASSERT_LE(at + 8 + static_cast<size_t>(length), end) << tag;
    // One leading space per level, so the flat list also records the nesting: " NODE" lies in BB3D
    // and "  MESH" in NODE.
    tags.push_back(std::string(static_cast<size_t>(depth), ' ') + tag);
    // Containers hold fixed fields before their first child; these must be skipped or the walk
    // would read them as a chunk header.
    size_t inner = at + 8;
    if (tag == "BB3D") inner += 4;  // version
    if (tag == "NODE") {            // name, then 10 floats
      while (bytes[inner] != 0) ++inner;
      inner += 1 + 40;
    }
    if (tag == "MESH") inner += 4;  // brush
    // Other tags are leaves here: their length is checked but their content is not walked.
    if (tag == "BB3D" || tag == "NODE" || tag == "MESH")
      CheckChunks(bytes, inner, at + 8 + static_cast<size_t>(length), tags, depth + 1);
    at += 8 + static_cast<size_t>(length);
  }
  EXPECT_EQ(at, end);
}

TEST_F(ModelWritersTest, B3DLayoutAndChunkLengths) {
  ASSERT_TRUE(SaveB3D(MakeMesh({3, 4}), "two.b3d"));
  const auto bytes = FileBytes("two.b3d");
  std::vector<std::string> tags;
  CheckChunks(bytes, 0, bytes.size(), tags, 0);
  // Two surfaces still give seven brushes. All surfaces share one VRTS chunk, while each has a
  // TRIS chunk of its own.
  const std::vector<std::string> expected = {"BB3D",   " TEXS",   " BRUS",   " BRUS",  " BRUS",
                                             " BRUS",  " BRUS",   " BRUS",   " BRUS",  " NODE",
                                             "  MESH", "   VRTS", "   TRIS", "   TRIS"};
  EXPECT_EQ(tags, expected);
  EXPECT_EQ(IntAt(bytes, 8), 1);  // version
  // The second surface's triangles count from the first surface's 3 vertices.
  const size_t lastTris = bytes.size() - (4 + 4 + 4 + 2 * 12);
  ASSERT_EQ(std::string(bytes.begin() + static_cast<long>(lastTris),
                        bytes.begin() + static_cast<long>(lastTris + 4)),
            "TRIS");
  EXPECT_EQ(IntAt(bytes, lastTris + 8), 1);  // brush of surface 1
  const std::vector<int> corners = {IntAt(bytes, lastTris + 12), IntAt(bytes, lastTris + 16),
                                    IntAt(bytes, lastTris + 20), IntAt(bytes, lastTris + 24),
                                    IntAt(bytes, lastTris + 28), IntAt(bytes, lastTris + 32)};
  // The fan (0, 1, 2), (0, 2, 3) with 3 added to each corner.
  EXPECT_EQ(corners, (std::vector<int>{3, 4, 5, 3, 5, 6}));
}

TEST_F(ModelWritersTest, B3DReadBackByTheEngineKeepsVerticesAndColours) {
  const engine::Entity mesh = MakeMesh({3, 4});
  ASSERT_TRUE(SaveB3D(mesh, "two.b3d"));
  const engine::Entity loaded = engine::LoadAnimMesh("two.b3d");
  ASSERT_TRUE(engine::EntityExists(loaded));
  // The loaded model may be the mesh itself or hold it.
  engine::Entity found = engine::CountSurfaces(loaded) > 0 ? loaded : engine::GetChild(loaded, 1);
  ASSERT_EQ(engine::CountSurfaces(found), 2);
  // Surfaces are numbered from 1, vertices from 0.
  for (int s = 1; s <= 2; ++s) {
    const engine::Surface a = engine::GetSurface(mesh, s);
    const engine::Surface b = engine::GetSurface(found, s);
    ASSERT_EQ(engine::CountVertices(b), engine::CountVertices(a)) << s;
    ASSERT_EQ(engine::CountTriangles(b), engine::CountTriangles(a)) << s;
    for (int v = 0; v < engine::CountVertices(a); ++v) {
      EXPECT_FLOAT_EQ(engine::VertexY(b, v), engine::VertexY(a, v));
      EXPECT_FLOAT_EQ(engine::VertexZ(b, v), engine::VertexZ(a, v));
      EXPECT_FLOAT_EQ(engine::VertexV(b, v), engine::VertexV(a, v));
      // Colours come back on the engine's scale, not 255 times too bright.
      EXPECT_NEAR(engine::VertexRed(b, v), 10.0f * static_cast<float>(s), 1e-3f);
      EXPECT_NEAR(engine::VertexBlue(b, v), 255.0f, 1e-3f);
      EXPECT_NEAR(engine::VertexAlpha(b, v), 0.5f, 1e-6f);
    }
  }
}

TEST_F(ModelWritersTest, MoreSurfacesThanTextureSlotsGetABrushEach) {
  ASSERT_TRUE(SaveB3D(MakeMesh({3, 3, 3, 3, 3, 3, 3, 3, 3}), "nine.b3d"));
  const auto bytes = FileBytes("nine.b3d");
  std::vector<std::string> tags;
  CheckChunks(bytes, 0, bytes.size(), tags, 0);
  int brushes = 0;
  // The leading space is the depth mark from CheckChunks, so this counts brushes directly under
  // BB3D.
  for (const auto& tag : tags) brushes += tag == " BRUS";
  EXPECT_EQ(brushes, 9);
  const engine::Entity loaded = engine::LoadAnimMesh("nine.b3d");
  ASSERT_TRUE(engine::EntityExists(loaded));
  engine::Entity found = engine::CountSurfaces(loaded) > 0 ? loaded : engine::GetChild(loaded, 1);
  EXPECT_EQ(engine::CountSurfaces(found), 9);
}

TEST_F(ModelWritersTest, B3DAndObjReadByAssimp) {
  const engine::Entity mesh = MakeMesh({3, 4});
  ASSERT_TRUE(SaveB3D(mesh, "two.b3d"));
  ASSERT_TRUE(SaveOBJ(mesh, "two.obj"));
  // assimp turns B3D's left-handed axes into its right-handed ones by mirroring Z.
  struct Case {
    const char* file;
    const char* minimum;
    const char* maximum;
  };
  // x runs over the surface numbers 1 and 2, y over the vertex indices 0 to 3, and z = 0.5 y
  // reaches 1.5. The mirrored B3D therefore spans z from -1.5 to 0, the OBJ from 0 to 1.5.
  const Case cases[] = {
      {"two.b3d", "(1.000000 0.000000 -1.500000)", "(2.000000 3.000000 0.000000)"},
      {"two.obj", "(1.000000 0.000000 0.000000)", "(2.000000 3.000000 1.500000)"},
  };
  for (const Case& c : cases) {
    const std::string info = RunCommand(std::string("assimp info ") + c.file);
    EXPECT_NE(info.find("Importing file ...                   OK"), std::string::npos) << info;
    // One triangle from the first surface and two from the second; the vertices are 3 + 4.
    EXPECT_EQ(AssimpCount(info, "Faces:"), 3) << c.file << "\n" << info;
    EXPECT_EQ(AssimpCount(info, "Vertices:"), 7) << c.file << "\n" << info;
    EXPECT_NE(info.find(std::string("Minimum point      ") + c.minimum), std::string::npos) << c.file;
    EXPECT_NE(info.find(std::string("Maximum point      ") + c.maximum), std::string::npos) << c.file;
  }
}

TEST_F(ModelWritersTest, ObjTextLines) {
  ASSERT_TRUE(SaveOBJ(MakeMesh({3, 4}), "two.obj"));
  const std::string text = FileText("two.obj");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Must come before back(), which is undefined on an empty string. getline removes the line
    // feed only, so the carriage return is still there to check.
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 7u + 7u + 7u + 3u);
  EXPECT_EQ(lines[0], "v 1.00000000 0.00000000 0.00000000");
  EXPECT_EQ(lines[4], "v 2.00000000 1.00000000 0.500000000");
  EXPECT_EQ(lines[7], "vn 0 0 1.00000000");  // -0 written as 0
  EXPECT_EQ(lines[15], "vt 1.00000000 -0.250000000");
  EXPECT_EQ(lines[21], "f 1/1 2/2 3/3");
  EXPECT_EQ(lines[22], "f 4/4 5/5 6/6");  // second surface from vertex 4
  EXPECT_EQ(lines[23], "f 4/4 6/6 7/7");
}

TEST_F(ModelWritersTest, WritersReportFilesThatCannotBeCreated) {
  const engine::Entity mesh = MakeMesh({3});
  // The writers do not create folders, which is why TextureNamesOfAWrittenFile makes its own
  // first.
  EXPECT_FALSE(SaveB3D(mesh, "no/such/folder/m.b3d"));
  EXPECT_FALSE(SaveOBJ(mesh, "no/such/folder/m.obj"));
}

TEST_F(ModelWritersTest, TextureNamesOfAWrittenFile) {
  std::filesystem::create_directories("models");
  B3DTextureNames[1] = "wood.png";
  B3DTextureNames[3] = "sub/stone.tga";
  ASSERT_TRUE(SaveB3D(MakeMesh({3}), "models/box.b3d"));
  // The names are global. Clearing them before the read proves that the result comes from the
  // file, and keeps them out of later tests.
  B3DTextureNames[1].clear();
  B3DTextureNames[3].clear();
  const auto names = ReadB3DTextures("models/box.b3d");
  ASSERT_EQ(names.size(), 99u);
  EXPECT_EQ(names[0], "");
  // The reader puts the model's folder in front and drops the extension. Slots without a name, 2
  // and 4 to 7, come back as the folder alone.
  EXPECT_EQ(names[1], "models/wood");
  EXPECT_EQ(names[2], "models/");
  EXPECT_EQ(names[3], "models/sub/stone");
  for (int i = 4; i <= 7; ++i) EXPECT_EQ(names[static_cast<size_t>(i)], "models/") << i;
  EXPECT_EQ(names[8], "");
}

TEST_F(ModelWritersTest, TextureReaderSurvivesBrokenFiles) {
  ASSERT_TRUE(SaveB3D(MakeMesh({3}), "good.b3d"));
  const auto good = FileBytes("good.b3d");
  auto write = [](const std::string& name, const std::vector<uint8_t>& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the reader opens it.
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 40);
  std::vector<uint8_t> hugeLength = good;
  ASSERT_GT(good.size(), 40u);
  // TEXS follows the 12 bytes of BB3D tag, length and version, so its length sits at 16 to 19 with
  // the highest byte last.
  hugeLength.at(19) = 0x7f;  // TEXS length far past the file
  std::vector<uint8_t> negativeLength = good;
  // The BB3D length sits at 4 to 7; 0x80 in its highest byte sets the sign bit.
  negativeLength.at(7) = 0x80;  // BB3D length negative
  std::vector<uint8_t> notTexs = good;
  std::memcpy(notTexs.data() + 12, "BRUX", 4);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* first;  // entry 1
  };
  const Case cases[] = {
      {"empty.b3d", {}, ""},        {"truncated.b3d", truncated, ""},
      {"huge.b3d", hugeLength, ""}, {"negative.b3d", negativeLength, ""},
      {"nottexs.b3d", notTexs, ""},
  };
  for (const Case& c : cases) {
    write(c.name, c.bytes);
    const auto names = ReadB3DTextures(c.name);
    // The result keeps its 99 entries however the file is damaged, so callers can index it without
    // checking the size.
    ASSERT_EQ(names.size(), 99u) << c.name;
    EXPECT_EQ(names[1], c.first) << c.name;
  }
  EXPECT_EQ(ReadB3DTextures("missing.b3d"), std::vector<std::string>(99));
}

}  // namespace
}  // namespace game
