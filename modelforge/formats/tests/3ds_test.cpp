/*
 * Checks Read3ds and Load3ds, the former on files built in memory: chunk trees come from Square,
 * NamedMesh and MeshFile, and Serialize turns them into bytes. Broken input is made by altering a
 * mesh, a chunk's length or data, or the finished bytes. The tests then look at the transfer
 * objects and frame names in the ModelStore and at the returned result. Each read gets a new
 * store, so that a failed one can be checked for leaving it empty.
 */
#include <gtest/gtest.h>

#include <functional>

#include "modelforge/formats/3ds.h"
#include "modelforge/formats/tests/builder_3ds.h"
#include "modelforge/formats/tests/test_helpers.h"

namespace modelforge {
namespace {

using test::Chunk;

using test::MeshFile;
using test::NamedMesh;
using test::Serialize;
using test::Square;

std::vector<std::string> Names(const ModelStore& store) {
  std::vector<std::string> names;
  for (const auto& object : store.m_transferObjects) {
    names.push_back(object->m_name);
  }
  return names;
}

// The cases set the bone rule: "Bip" in this exact case with at least one more character behind
// it. So "Bipe" goes, while "Bip" and "bip01" stay.
TEST(Reader3ds, SkipsBonesAndEmptyMeshesAndKeepsFileOrder) {
  struct Case {
    const char* what;
    std::vector<test::Mesh3dsSpec> meshes;
    std::vector<std::string> names;
  };
  auto noFaces = Square("Flat");
  noFaces.faces.clear();
  auto noVertices = Square("Void");
  noVertices.vertices.clear();
  const Case cases[] = {
      {"a box and a bone", {Square("Box01"), Square("Bip01 Pelvis")}, {"Box01"}},
      {"Bip of 3 characters", {Square("Bip")}, {"Bip"}},
      {"Bip01 in lower case", {Square("bip01")}, {"bip01"}},
      {"Bipe is a bone", {Square("Bipe")}, {}},
      {"no faces", {noFaces, Square("B")}, {"B"}},
      {"no vertices", {noVertices}, {}},
      {"file order", {Square("Zeta"), Square("Alpha")}, {"Zeta", "Alpha"}},
      {"names cut at 10 characters", {Square("LongName12345")}, {"LongName12"}},
  };
  for (const Case& c : cases) {
    std::vector<Chunk> objects;
    for (const auto& mesh : c.meshes) {
      objects.push_back(NamedMesh(mesh));
    }
    ModelStore store;
    // A file whose meshes are all skipped still reads without an error.
    ASSERT_TRUE(Read3ds(Serialize(MeshFile(objects)), store).ok()) << c.what;
    EXPECT_EQ(Names(store), c.names) << c.what;
    // "From 3DS" once, and only when something was read.
    EXPECT_EQ(store.m_transferFrameNames,
              c.names.empty() ? std::vector<std::string>{} : std::vector<std::string>{"From 3DS"})
        << c.what;
  }
}

// The axes go (x, y, z) -> (x, z, -y) and texture v becomes 1 - v. The numbers used are exact in
// floating point, so they are compared without a tolerance.
TEST(Reader3ds, MapsAxesTextureCoordinatesAndWinding) {
  // The three points lie on one line, 3 apart on each axis, so the face has no area to take a
  // normal from; normals with y = 1 are expected all the same.
  test::Mesh3dsSpec mesh{
      "Tri", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 2, 1}}, {{0.25f, 0.25f}, {1, 0}, {0, 1}}, true};
  ModelStore store;
  ASSERT_TRUE(Read3ds(Serialize(MeshFile({NamedMesh(mesh)})), store).ok());
  ASSERT_EQ(store.m_transferObjects.size(), 1u);
  const ModelObject& o = *store.m_transferObjects[0];
  EXPECT_EQ(CheckObject(o, 1), "");
  EXPECT_EQ(o.m_shader, "");
  // Corners a, b, c in file order: old vertices 0, 2, 1 become new 0, 1, 2.
  EXPECT_EQ(o.m_triangles, (std::vector<Triangle>{{0, 1, 2}}));
  const ModelFrame& f = o.m_frames[0];
  // (1, 2, 3) -> (1, 3, -2), not moved by the mesh matrix.
  EXPECT_EQ(f.m_positions[0].x, 1);
  EXPECT_EQ(f.m_positions[0].y, 3);
  EXPECT_EQ(f.m_positions[0].z, -2);
  // New vertex 1 is the file's vertex 2, at (7, 8, 9): the numbers follow the corners of the face,
  // not the file's vertex order.
  EXPECT_EQ(f.m_positions[1].x, 7);
  for (const Vec3& n : f.m_normals) {
    EXPECT_EQ(n.y, 1);
  }
  // (0.25, 0.25) -> (0.25, 0.75); (0, 1) -> (0, 0).
  EXPECT_EQ(o.m_texCoords[0].u, 0.25);
  EXPECT_EQ(o.m_texCoords[0].v, 0.75);
  EXPECT_EQ(o.m_texCoords[1].v, 0);
}

// A missing texture vertex gives (0, 1), just as one at (0, 0) would with v turned over. A list
// that is too short still supplies the vertices it reaches.
TEST(Reader3ds, MeshWithoutTextureVerticesGetsZeroOneEverywhere) {
  auto square = Square("Plain");
  square.withTex = false;
  auto fewer = Square("Fewer");
  fewer.tex.resize(2);  // vertices 2 and 3 have no texture vertex of their own
  ModelStore store;
  ASSERT_TRUE(Read3ds(Serialize(MeshFile({NamedMesh(square), NamedMesh(fewer)})), store).ok());
  ASSERT_EQ(store.m_transferObjects.size(), 2u);
  const ModelObject& plain = *store.m_transferObjects[0];
  EXPECT_EQ(plain.m_vertexCount, 4);  // nothing split
  for (const TexCoord& t : plain.m_texCoords) {
    EXPECT_EQ(t.u, 0);
    EXPECT_EQ(t.v, 1);
  }
  const ModelObject& part = *store.m_transferObjects[1];
  EXPECT_EQ(part.m_vertexCount, 4);
  EXPECT_EQ(part.m_texCoords[1].u, 1);  // texture vertex 1 = (1, 0) -> (1, 1)
  EXPECT_EQ(part.m_texCoords[2].u, 0);  // vertex 2 without one: (0, 1)
  EXPECT_EQ(part.m_texCoords[2].v, 1);
}

// Unknown chunks stand at two levels: a material beside the objects, and a named object whose only
// child is a light. A name alone makes no mesh.
TEST(Reader3ds, SkipsChunksItDoesNotKnow) {
  rt::ByteWriter light;
  light.F32(1);
  light.F32(2);
  light.F32(3);
  rt::ByteWriter lampName;
  lampName.Text("Lamp");
  lampName.U8(0);
  const Chunk lamp{0x4000, lampName.bytes(), {{0x4600, light.bytes(), {}, {}}}, {}};
  const Chunk material{0xAFFF, {}, {{0xA000, {'m', 0}, {}, {}}}, {}};
  ModelStore store;
  ASSERT_TRUE(Read3ds(Serialize(MeshFile({material, lamp, NamedMesh(Square("Box"))})), store).ok());
  EXPECT_EQ(Names(store), std::vector<std::string>{"Box"});
}

// A wrong root id gets its own message, apart from the one for a damaged file. The first two cases
// are well-formed chunks under another id.
TEST(Reader3ds, FileThatIsNotAMeshFile) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"project file root", Serialize(MeshFile({NamedMesh(Square("Box"))}, 0x3DAA))},
      {"material library root", Serialize(MeshFile({}, 0xC2C2))},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
  };
  for (const Case& c : cases) {
    ModelStore store;
    EXPECT_EQ(Read3ds(c.bytes, store).error, "This is not a mesh storage 3DS!") << c.what;
    EXPECT_TRUE(store.m_transferObjects.empty()) << c.what;
    EXPECT_TRUE(store.m_transferFrameNames.empty()) << c.what;
  }
}

TEST(Reader3ds, BrokenFilesGiveTheLoadMessageWithErrorLines) {
  auto badIndex = Square("Bad");
  badIndex.faces[1][2] = 4;
  Chunk longChild = NamedMesh(Square("Long"));
  // The path down is named object, triangle object, point chunk; a `length` set here stands in for
  // the true one.
  longChild.children[0].children[0].length = 1000;  // the point chunk overruns its parent
  Chunk shortChunk = NamedMesh(Square("Short"));
  shortChunk.children[0].children[0].length = 3;  // shorter than a chunk header
  Chunk noName{0x4000, {'a', 'b', 'c'}, {}, {}};  // the name has no terminating zero
  Chunk countTooLarge = NamedMesh(Square("Count"));
  countTooLarge.children[0].children[0].data[0] = 200;  // 200 points in a chunk of 4
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> rootTooLong = Serialize(MeshFile({NamedMesh(Square("Box"))}));
  // Byte 2 is the lowest byte of the root's length, right behind the two id bytes.
  rootTooLong[2] = 0xFF;
  const Case cases[] = {
      {"one byte", {0x4D}},
      {"face index beyond the vertices", Serialize(MeshFile({NamedMesh(Square("Ok")), NamedMesh(badIndex)}))},
      {"child longer than its parent", Serialize(MeshFile({longChild}))},
      {"chunk shorter than its header", Serialize(MeshFile({shortChunk}))},
      {"name without end", Serialize(MeshFile({noName}))},
      {"count beyond the chunk", Serialize(MeshFile({countTooLarge}))},
      {"root longer than the file", rootTooLong},
  };
  // The good mesh "Ok" in front of the bad one must not reach the store either.
  for (const Case& c : cases) {
    ModelStore store;
    const FormatResult result = Read3ds(c.bytes, store);
    EXPECT_EQ(result.error, "There was an error loading the specified file!") << c.what;
    EXPECT_FALSE(result.details.empty()) << c.what;
    EXPECT_TRUE(store.m_transferObjects.empty()) << c.what;
    EXPECT_TRUE(store.m_transferFrameNames.empty()) << c.what;
  }
}

TEST(Reader3ds, MissingFileNamesTheError) {
  ModelStore store;
  // Load3ds prints its error line itself, so the capture must be on before the call.
  testing::internal::CaptureStderr();
  const FormatResult result = Load3ds("missing.3ds", store);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.error, "There was an error loading the specified file!");
  EXPECT_EQ(printed, "ERR_NO_SUCH_FILE: The filename passed as an argument for reading does not exist\n");
}

// The root chunk's length covers the whole file, so each shorter prefix breaks it, even one cut
// right after mesh A. The loop stops before the full size, which is a good file.
TEST(Reader3ds, EveryTruncationIsRefusedAndAddsNothing) {
  const auto whole = Serialize(MeshFile({NamedMesh(Square("A")), NamedMesh(Square("B"))}));
  for (std::size_t size = 0; size < whole.size(); ++size) {
    ModelStore store;
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(Read3ds(cut, store).ok()) << size;
    EXPECT_TRUE(store.m_transferObjects.empty()) << size;
  }
}

}  // namespace
}  // namespace modelforge
